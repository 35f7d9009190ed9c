// Limits applied to stored values before they reach a window or a control:
// a damaged or hostile record may hold negative sizes, sizes in the
// millions, a font of height 0 or 10,000 or an absurd number of items. The
// record keeps what it holds; only what is shown is clamped. The portable
// form, its platform window and the Windows views and controls share these.
#pragma once
#include <cstdint>

#include "model/Project.h"

namespace kv {

// A rectangle by its edges (right and bottom exclusive).
struct TFormRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TFormRect&, const TFormRect&) = default;
};

constexpr int32_t kMaxDisplayCoord = 32000;    // |left|, |top| of a window or control
constexpr int32_t kMaxDisplaySize = 32000;     // width, height
constexpr int32_t kMaxDisplayFontSize = 500;   // points, either sign
constexpr int32_t kDefaultFontSize = 8;        // what a font of size 0 shows with
constexpr int32_t kMaxDisplayItems = 32767;    // items of a list, panels, menu entries
constexpr int32_t kMaxStatusBarHeight = 500;

int32_t ClampInt(int64_t value, int32_t low, int32_t high);
// Left and top within +-kMaxDisplayCoord, sizes within 0..kMaxDisplaySize.
void ClampDisplayBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height);
TFormRect ClampDisplayRect(int64_t left, int64_t top, int64_t width, int64_t height);
// 0 becomes the default size; others keep their sign within the limit.
int32_t ClampFontSize(int32_t size);
TFont ClampDisplayFont(const TFont& font);
int32_t ClampItemCount(int64_t count);
// Opacity in percent within 0..100.
int32_t ClampPercent(int32_t percent);

}  // namespace kv
