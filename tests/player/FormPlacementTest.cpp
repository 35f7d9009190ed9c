// Placing, fading and clamping arithmetic of the runtime form, with values
// worked out by hand.
#include "player/FormPlacement.h"

#include <gtest/gtest.h>

#include "model/Project.h"
#include "components/DisplayClamp.h"

namespace kv {
namespace {

TEST(FormPlacementTest, AllFourteenPositionsOnAKnownWorkArea) {
  // Work area left 100, top 50, right 1124, bottom 818 (1024 x 768);
  // window 300 x 200 at (1, 2); margin 10; designed offsets x 7, y 5.
  const TFormRect area{100, 50, 1124, 818};
  struct Case {
    TFormPosition position;
    int left, top, width, height;
  } cases[] = {
      {fpDesigned, 117, 65, 300, 200},          // L + m + x, T + m + y
      {fpCenter, 462, 334, 300, 200},           // 100 + 724/2, 50 + 568/2
      {fpLeftCenter, 110, 334, 300, 200},
      {fpTopCenter, 462, 60, 300, 200},
      {fpRightCenter, 814, 334, 300, 200},      // 1124 - 300 - 10
      {fpBottomCenter, 462, 608, 300, 200},     // 818 - 200 - 10
      {fpLeft, 110, 60, 300, 748},              // height 768 - 20
      {fpTop, 110, 60, 1004, 200},              // width 1024 - 20
      {fpRight, 814, 60, 300, 748},
      {fpBottom, 110, 608, 1004, 200},
      {fpLeftTopCorner, 110, 60, 300, 200},
      {fpTopRightCorner, 814, 60, 300, 200},
      {fpRightBottomCorner, 814, 608, 300, 200},
      {fpBottomLeftCorner, 110, 608, 300, 200},
  };
  for (const Case& c : cases) {
    TFormRect bounds{1, 2, 301, 202};
    ASSERT_TRUE(PlaceFormRect(c.position, 10, 7, 5, area, bounds)) << int(c.position);
    EXPECT_EQ(bounds, (TFormRect{c.left, c.top, c.left + c.width, c.top + c.height})) << int(c.position);
  }
  TFormRect untouched{1, 2, 301, 202};
  EXPECT_FALSE(PlaceFormRect(14, 10, 0, 0, area, untouched));
  EXPECT_EQ(untouched, (TFormRect{1, 2, 301, 202}));
}

TEST(FormPlacementTest, CentredPositionsIgnoreTheMarginAndHalveTowardZero) {
  TFormRect bounds{0, 0, 300, 100};
  ASSERT_TRUE(PlaceFormRect(fpRightCenter, 10, 0, 0, {0, 0, 1024, 738}, bounds));
  EXPECT_EQ(bounds.Left, 714);
  EXPECT_EQ(bounds.Top, 319);
  // A window wider than the area: (100 - 301) div 2 = -100, not -101.
  TFormRect wide{0, 0, 301, 10};
  ASSERT_TRUE(PlaceFormRect(fpCenter, 50, 0, 0, {0, 0, 100, 10}, wide));
  EXPECT_EQ(wide.Left, -100);
  EXPECT_EQ(wide.Top, 0);
}

TEST(FormPlacementTest, FadeStepsFromZeroToTheTarget) {
  // Alpha 50 %: target 127, step 10 % = 25 per 25 ms.
  EXPECT_EQ(FadeTarget(50), 127);
  EXPECT_EQ(FadeInValues(50, 10), (std::vector<int>{0, 25, 50, 75, 100, 125}));
  // Opaque: stops when the next value would pass 254.
  EXPECT_EQ(FadeInValues(100, 10),
            (std::vector<int>{0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250}));
  // A zero or negative step still moves by 1; a huge one takes one step.
  EXPECT_EQ(FadeInValues(1, 0), (std::vector<int>{0, 1}));  // target 2
  EXPECT_EQ(FadeInValues(100, 1000), (std::vector<int>{0}));
  EXPECT_EQ(FadeOutValues(127, 50), (std::vector<int>{127}));  // 127 - 127 = 0
  EXPECT_EQ(FadeOutValues(60, 10), (std::vector<int>{60, 35, 10}));
  EXPECT_TRUE(FadeOutValues(0, 10).empty());
}

TEST(FormPlacementTest, AbsurdValuesAreClampedForDisplay) {
  EXPECT_EQ(ClampDisplayRect(-5, 7, -10, 5'000'000), (TFormRect{-5, 7, -5, 7 + kMaxDisplaySize}));
  EXPECT_EQ(ClampDisplayRect(int64_t(1) << 40, -(int64_t(1) << 40), 10, 10),
            (TFormRect{kMaxDisplayCoord, -kMaxDisplayCoord, kMaxDisplayCoord + 10, -kMaxDisplayCoord + 10}));
  EXPECT_EQ(ClampFontSize(0), 8);
  EXPECT_EQ(ClampFontSize(10'000), 500);
  EXPECT_EQ(ClampFontSize(-10'000), -500);
  EXPECT_EQ(ClampFontSize(12), 12);
  EXPECT_EQ(ClampItemCount(-3), 0);
  EXPECT_EQ(ClampItemCount(int64_t(3) << 33), kMaxDisplayItems);
  EXPECT_EQ(ClampPercent(250), 100);
  // A fade to an alpha above 100 % is a fade to opaque.
  EXPECT_EQ(FadeTarget(250), 255);
}

}  // namespace
}  // namespace kv
