// Method calls of action lists. ctCallObjectMethod names its object in
// Param1, resolved in this order: "~~Application" (and in script mode "app"
// in any letter case) is the application object (family -1); "~Form" (and in
// script mode "form") the window itself (family -2); then a placed object of
// the window (its object type is the family); then a menu item of the
// window's menu bar (family -6); then a status-bar panel (family -7), named
// "StatusBar - Panel[<index>]" in list mode and "statusbar.panel<index>"
// (any letter case) in script mode. A name that resolves to nothing does
// nothing. ctCallMethod calls a system family (OptionInt) directly. Both
// build their arguments from the lines of Param3 (Arguments.h) and call the
// installed dispatcher.
#pragma once
#include "actions/ActionContext.h"

namespace kv {

constexpr int kFamilyApplication = -1;
constexpr int kFamilyForm = -2;
constexpr int kFamilyMenuItem = -6;
constexpr int kFamilyStatusBarPanel = -7;

// The application object's handle (always live).
ObjectRef ApplicationHandle();

// The object Param1 of ctCallObjectMethod names, and its family; nil when
// the name resolves to nothing.
ObjectRef ResolveMethodObject(StringView name, IActionForm* form, int& family);

// ctCallObjectMethod (for the window's executor) and ctCallMethod.
void DoCallObjectMethod(const TVoAction& action, ActionContext& context);
void DoCallMethod(const TVoAction& action, ActionContext& context);

}  // namespace kv
