/*
 * Resolves the object that a method-call action names and passes the built arguments to
 * InvokeObjectMethod, along with the family number and whether the window is a web page.
 * ResolveMethodObject tries the fixed names first, then the window's objects, menu items and
 * status panels. It sets family only when it returns a live reference. Both call functions return
 * quietly when resolution or argument building fails.
 */
#include "actions/MethodCall.h"

#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "actions/Literals.h"

namespace kv {

ObjectRef ApplicationHandle() {
  struct Application {
    HandleAnchor anchor;
  };
  // The object is allocated once and never freed, so its anchor, and every handle made from it,
  // stays valid until the process ends.
  static Application* application = new Application;  // lives as long as the process
  return MakeHandle(hkApplication, application, application->anchor);
}

namespace {

// "<prefix><digits><suffix>" -> the number; false otherwise.
bool PanelIndex(StringView name, StringView prefix, StringView suffix, bool ignoreCase, int& index) {
  // The name must be longer than prefix plus suffix, so at least one character lies between them
  // for the digits.
  if (name.size() <= prefix.size() + suffix.size()) return false;
  StringView head = name.substr(0, prefix.size());
  // Only the prefix may ignore letter case; the suffix is compared exactly, and script mode passes
  // an empty suffix, which always matches.
  if (ignoreCase ? !SameTextAscii(head, prefix) : head != prefix) return false;
  StringView tail = name.substr(name.size() - suffix.size());
  if (tail != suffix) return false;
  StringView digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // At most six digits keep the value at 999999 or less, well inside int; for example, "StatusBar
  // - Panel[2]" gives 2.
  if (digits.empty() || digits.size() > 6) return false;
  int value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  index = value;
  return true;
}

}  // namespace

ObjectRef ResolveMethodObject(StringView name, IActionForm* form, int& family) {
  const bool script = ScriptNaming();
  // The application is checked before the window test, so it resolves even when there is no
  // window.
  if (name == u"~~Application" || (script && SameTextAscii(name, u"app"))) {
    family = kFamilyApplication;
    return ApplicationHandle();
  }
  if (form == nullptr) return {};
  if (name == u"~Form" || (script && SameTextAscii(name, u"form"))) {
    family = kFamilyForm;
    return form->WindowHandle();
  }
  int objectFamily = 0;
  ObjectRef ref = form->FindObject(name, objectFamily);
  if (!ref.IsNil()) {
    family = objectFamily;
    return ref;
  }
  ref = form->FindMenuItem(name);
  if (!ref.IsNil()) {
    family = kFamilyMenuItem;
    return ref;
  }
  // The panel lookup runs only when the name has the panel form; a nil reference from
  // FindStatusPanel falls through to the empty result.
  int index = -1;
  bool panel = script ? PanelIndex(name, u"statusbar.panel", u"", true, index)
                      : PanelIndex(name, u"StatusBar - Panel[", u"]", false, index);
  if (panel) {
    ref = form->FindStatusPanel(index);
    if (!ref.IsNil()) {
      family = kFamilyStatusBarPanel;
      return ref;
    }
  }
  return {};
}

void DoCallObjectMethod(const TVoAction& action, ActionContext& context) {
  int family = 0;
  ObjectRef object = ResolveMethodObject(action.Param1, context.form, family);
  if (object.IsNil()) return;
  MethodArguments args;
  // A false from Build skips the call, and nothing is reported here.
  if (!args.Build(action.Param3, context, true, object)) return;
  bool isWeb = context.form != nullptr && context.form->IsWebPage();
  InvokeObjectMethod(family, action.Param2, args.Data(), args.Count(), isWeb, context);
}

void DoCallMethod(const TVoAction& action, ActionContext& context) {
  MethodArguments args;
  // The family comes straight from OptionInt, with no name resolution; a false from Build skips
  // the call.
  if (!args.Build(action.Param3, context)) return;
  bool isWeb = context.form != nullptr && context.form->IsWebPage();
  InvokeObjectMethod(action.OptionInt, action.Param2, args.Data(), args.Count(), isWeb, context);
}

}  // namespace kv
