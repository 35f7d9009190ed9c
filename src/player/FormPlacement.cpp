/*
 * Turns placement and fade settings into plain values. PlaceFormRect computes in 64-bit before
 * ClampDisplayRect brings the rectangle back to display range. The fade helpers map percents onto
 * 0..255 blend steps.
 */
#include "player/FormPlacement.h"

#include "model/Project.h"
#include "components/DisplayClamp.h"

namespace kv {
namespace {

// The 64-bit gap is halved before narrowing, so a window wider than its area gets a negative half.
// For example, area width 100 and window width 300 give -100.
int32_t Half(int64_t value) { return static_cast<int32_t>(value / 2); }  // toward zero

int FadeIncrement(int32_t stepPercent) {
  int64_t inc = static_cast<int64_t>(stepPercent) * 255 / 100;
  // Scales the step percent to 0..255, kept at least 1 so the fade loops always progress. 0 or
  // negative gives 1, 10 gives 25, and 200 gives 255.
  return inc < 1 ? 1 : static_cast<int>(inc > 255 ? 255 : inc);
}

}  // namespace

bool PlaceFormRect(uint8_t position, int32_t margin, int32_t x, int32_t y, const TFormRect& area,
                   TFormRect& bounds) {
  const int64_t L = area.Left, T = area.Top, R = area.Right, B = area.Bottom, m = margin;
  int64_t W = bounds.Width(), H = bounds.Height();
  int64_t left = 0, top = 0;
  switch (position) {
    case fpDesigned: left = L + m + x; top = T + m + y; break;
    case fpCenter: left = L + Half(R - L - W); top = T + Half(B - T - H); break;
    case fpLeftCenter: left = L + m; top = T + Half(B - T - H); break;
    case fpTopCenter: left = L + Half(R - L - W); top = T + m; break;
    case fpRightCenter: left = R - W - m; top = T + Half(B - T - H); break;
    case fpBottomCenter: left = L + Half(R - L - W); top = B - H - m; break;
    case fpLeft: left = L + m; top = T + m; H = B - T - 2 * m; break;
    case fpTop: left = L + m; top = T + m; W = R - L - 2 * m; break;
    case fpRight: left = R - W - m; top = T + m; H = B - T - 2 * m; break;
    case fpBottom: left = L + m; top = B - H - m; W = R - L - 2 * m; break;
    case fpLeftTopCorner: left = L + m; top = T + m; break;
    case fpTopRightCorner: left = R - W - m; top = T + m; break;
    case fpRightBottomCorner: left = R - W - m; top = B - H - m; break;
    case fpBottomLeftCorner: left = L + m; top = B - H - m; break;
    default: return false;
  }
  bounds = ClampDisplayRect(left, top, W, H);
  return true;
}

int FadeTarget(int32_t alphaPercent) { return ClampPercent(alphaPercent) * 255 / 100; }

std::vector<int> FadeInValues(int32_t alphaPercent, int32_t stepPercent) {
  std::vector<int> values;
  const int target = FadeTarget(alphaPercent), inc = FadeIncrement(stepPercent);
  // Starts at 0 and stops before reaching the target or 255. Target 127 (50%) with step 25 gives
  // 0, 25, 50, 75, 100, 125; a target of 0 gives no values.
  for (int v = 0; v < 255; v += inc) {
    if (v >= target) break;
    values.push_back(v);
  }
  return values;
}

std::vector<int> FadeOutValues(int current, int32_t stepPercent) {
  std::vector<int> values;
  const int dec = FadeIncrement(stepPercent);
  for (int v = current > 255 ? 255 : current; v > 0; v -= dec) values.push_back(v);
  return values;
}

}  // namespace kv
