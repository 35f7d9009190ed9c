// The object views of the headless player: a timer object runs on the
// headless loop's virtual clock and reports to its form (ObjectTimer) while
// its record and its object are enabled and its interval is above 0; the
// value controls read back their values as a control would show them
// (clamped into their ranges, a mask edit's text through its mask); tree
// and list views report selections made through methods to their form;
// other objects have no view state beyond their records.
#pragma once
#include "components/ObjectFactory.h"

namespace kv {

IObjectViewFactory& HeadlessPlayerViewFactory();

// A user's selection and keys on a headless tree or list view (tests and
// the command-line player): false when the object has no such view or the
// index is out of range. index -1 clears a list's selection.
bool HeadlessSelectNode(TVoObject& tree, int32_t absoluteIndex);
bool HeadlessSelectItem(TVoObject& list, int32_t index);
bool HeadlessListKey(TVoObject& list, char16_t key);

}  // namespace kv
