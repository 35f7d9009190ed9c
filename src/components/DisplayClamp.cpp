#include "components/DisplayClamp.h"

#include <algorithm>

namespace kv {

// Clamps in 64-bit before narrowing, so a stored value outside the int32 range lands on a bound
// instead of wrapping: 5000000000 with high 32000 gives 32000.
int32_t ClampInt(int64_t value, int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

void ClampDisplayBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
  left = ClampInt(left, -kMaxDisplayCoord, kMaxDisplayCoord);
  top = ClampInt(top, -kMaxDisplayCoord, kMaxDisplayCoord);
  width = ClampInt(width, 0, kMaxDisplaySize);
  height = ClampInt(height, 0, kMaxDisplaySize);
}

TFormRect ClampDisplayRect(int64_t left, int64_t top, int64_t width, int64_t height) {
  TFormRect r;
  r.Left = ClampInt(left, -kMaxDisplayCoord, kMaxDisplayCoord);
  r.Top = ClampInt(top, -kMaxDisplayCoord, kMaxDisplayCoord);
  // Right and Bottom cannot overflow: at most 32000 + 32000 = 64000, and a negative width becomes
  // 0, so Right is never left of Left.
  r.Right = r.Left + ClampInt(width, 0, kMaxDisplaySize);
  r.Bottom = r.Top + ClampInt(height, 0, kMaxDisplaySize);
  return r;
}

int32_t ClampFontSize(int32_t size) {
  // A size of 0 becomes 8 before any clamping; -600 keeps its sign and becomes -500.
  if (size == 0) return kDefaultFontSize;
  return ClampInt(size, -kMaxDisplayFontSize, kMaxDisplayFontSize);
}

TFont ClampDisplayFont(const TFont& font) {
  TFont shown = font;
  shown.Size = ClampFontSize(font.Size);
  return shown;
}

int32_t ClampItemCount(int64_t count) { return ClampInt(count, 0, kMaxDisplayItems); }

int32_t ClampPercent(int32_t percent) { return ClampInt(percent, 0, 100); }

}  // namespace kv
