// The object views of the headless player: a timer object runs on the
// headless loop's virtual clock and reports to its form (ObjectTimer) while
// its record and its object are enabled and its interval is above 0; the
// value controls read back their values as a control would show them
// (clamped into their ranges, a mask edit's text through its mask); other
// objects have no view state beyond their records.
#pragma once
#include "components/ObjectFactory.h"

namespace kv {

IObjectViewFactory& HeadlessPlayerViewFactory();

}  // namespace kv
