// The arithmetic of placing and fading a runtime form, kept apart from the
// window so that it can be checked on its own.
#pragma once
#include <vector>

#include "player/FormWindow.h"

namespace kv {

// Where DoPosition puts a window of size (width, height) inside area for
// position with margin (fpDesigned adds x, y). Answers false, leaving
// bounds alone, for a position value outside the table; otherwise bounds
// holds the new rectangle (the edge positions stretch one dimension).
bool PlaceFormRect(uint8_t position, int32_t margin, int32_t x, int32_t y, const TFormRect& area,
                   TFormRect& bounds);

// The blend values DoFadeIn sets, each followed by one 25 ms wait; the
// final value (alpha x 255 div 100) is set afterwards without a wait.
std::vector<int> FadeInValues(int32_t alphaPercent, int32_t stepPercent);
int FadeTarget(int32_t alphaPercent);
// The blend values DoFadeOut sets from current down, each followed by a
// wait; 0 is set afterwards.
std::vector<int> FadeOutValues(int current, int32_t stepPercent);

constexpr uint32_t kFadeStepMs = 25;

}  // namespace kv
