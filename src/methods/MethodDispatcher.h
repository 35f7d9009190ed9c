// The method dispatcher. InvokeObjectMethod (actions/Arguments.h) reaches
// it once InstallMethodDispatcher has run (player/CoreServices.cpp):
//   * a call without arguments does nothing, except for the App family;
//   * in a web page only App, Form, Font, Dialogs, DateTime, String, Color,
//     Random and Strings among the system families act; a method marked for
//     the desktop only (or for the web only) does nothing in the other mode;
//   * the method is found by exact name in the family's catalogue entry and
//     its attached implementation is called; a name the family does not
//     have, or one without an implementation, does nothing;
//   * the common methods (SetEnabled, GetEnabled, SetVisible, GetVisible)
//     act for the families that have them, with at least two elements and
//     an object in element 0.
// A family without an object element reached through an object-method call
// ("~~Application") gets its arguments from element 1 on: the object
// element is left out before the call.
#pragma once
#include "methods/MethodDispatch.h"

namespace kv {

void InstallMethodDispatcher();

// The dispatcher itself (what InstallMethodDispatcher installs).
void DispatchObjectMethod(int family, StringView method, PVariable* args, int count, bool isWeb,
                          const ActionContext& context);

// Attaches the implementations of the 17 system families.
void RegisterSystemMethods();

// True when a system family acts in a web page.
bool SystemFamilyActsOnWeb(int family);

}  // namespace kv
