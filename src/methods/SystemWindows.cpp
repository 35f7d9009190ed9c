// The App, Form, MenuItem and StatusBarPanel families, acting through the
// installed runtime windows (RuntimeWindows.h).
#include <atomic>

#include "actions/Literals.h"
#include "methods/FilePaths.h"
#include "methods/MethodDispatcher.h"
#include "methods/MethodSupport.h"
#include "methods/RuntimeWindows.h"
#include "methods/SystemFamilies.h"
#include "model/Global.h"

namespace kv {

namespace {
// Pointer to the installed window layer, shared by the whole process and atomic so it can be
// installed and read without a lock. While it is null, the methods that need it do nothing.
std::atomic<IRuntimeWindows*> g_windows{nullptr};
}

IRuntimeWindows* RuntimeWindows() { return g_windows.load(); }
// Returns the layer that was replaced, or null if there was none.
IRuntimeWindows* SetRuntimeWindows(IRuntimeWindows* windows) { return g_windows.exchange(windows); }

namespace {

bool Designer() { return Process().DesignerMode; }

// ---- App -----------------------------------------------------------------------

void Show(MethodCall& c, int kind) {
  IRuntimeWindows* w = RuntimeWindows();
  String name;
  // Nothing happens without an installed window layer, while the designer is running, or when the
  // form name is missing or empty.
  if (w == nullptr || Designer() || !GetStringArgument(Given(c, 0), name) || name.empty()) return;
  // Web calls go to the page of the call's context instead of the window layer, and the instance
  // argument is never read there.
  if (c.isWeb) {
    if (IWebPageCalls* page = WebPageOf(c.context)) page->ShowPageNamed(name, kind);
    return;
  }
  // Only ShowForm takes an instance result variable, at argument 1.
  TVariable* instance = kind == skNormal ? Given(c, 1) : nullptr;  // read before the window opens
  ObjectRef window;
  if (!w->ShowPage(name, kind, false, kind == skFullScreenBackground ? 0 : 1, window)) return;
  // The window reference is stored only when ShowPage succeeded and ScriptNaming() allows it.
  if (instance != nullptr && ScriptNaming()) SetObjectResult(instance, window);
}

void Splash(MethodCall& c) {
  IRuntimeWindows* w = RuntimeWindows();
  String name;
  if (w == nullptr || Designer() || !GetStringArgument(Given(c, 0), name) || name.empty()) return;
  // A delay of 3000 is used unless argument 1 supplies one, and a negative delay becomes 0. The
  // splash page is always opened with skModal, with the true flag and this delay in place of the
  // value Show passes.
  int32_t after = 3000;
  GetIntegerArgument(Given(c, 1), after);
  if (after < 0) after = 0;
  ObjectRef window;
  w->ShowPage(name, skModal, true, after, window);
}

void MainForm(MethodCall& c) {
  TVariable* r = Given(c, 0);
  if (r == nullptr) return;
  IRuntimeWindows* w = RuntimeWindows();
  // The result variable is written in every case: with the main form outside the designer,
  // otherwise with an empty ObjectRef.
  SetObjectResult(r, w != nullptr && !Designer() ? w->MainForm() : ObjectRef{});
}

void AppDir(MethodCall& c) {
  if (TVariable* r = Given(c, 0)) SetStringResult(r, ApplicationFolder());
}

// When the platform reports no arguments, the executable path becomes the only entry. The list is
// therefore non-empty whenever a system service exists.
std::vector<String> CommandLine() {
  if (Platform().system == nullptr) return {};
  std::vector<String> args = Platform().system->Arguments();
  if (args.empty()) args.push_back(Platform().system->ExecutablePath());
  return args;
}

void ParamCount(MethodCall& c) {
  if (TVariable* r = Given(c, 0)) {
    size_t n = CommandLine().size();
    // Entry 0 is the program itself, so three entries give 2 parameters, and an empty list gives
    // 0.
    SetIntegerResult(r, n > 0 ? static_cast<int32_t>(n - 1) : 0);
  }
}

void ParamStr(MethodCall& c) {
  int32_t index = 0;
  // Needs the index at argument 0 and a result variable at argument 1, so fewer than two arguments
  // do nothing.
  if (c.count < 2 || !GetIntegerArgument(Given(c, 0), index)) return;
  std::vector<String> args = CommandLine();
  String value;
  // Index 0 is read from ExecutablePath directly, not from the argument list.
  if (index == 0 && Platform().system) value = Platform().system->ExecutablePath();
  else if (index > 0 && static_cast<size_t>(index) < args.size()) value = args[static_cast<size_t>(index)];
  SetStringResult(c.Arg(1), value);  // a negative index or one past the end gives ""
}

void Exit(MethodCall& c) {
  if (c.isWeb) {
    if (IWebPageCalls* page = WebPageOf(c.context)) page->EndWebApplication();
    return;
  }
  Process().ExitRequested = true;  // the running list stops and the window closes, as the Exit command
}

// ---- Form ----------------------------------------------------------------------

IRuntimeWindow* WindowOf(const MethodCall& c) {
  IRuntimeWindows* w = RuntimeWindows();
  TVariable* a = c.Arg(0);
  // The handle must be a raw or pointer variable. A handle the layer does not know yields null and
  // the Form method is skipped.
  if (w == nullptr || a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return nullptr;
  return w->Window(a->PointerValue);
}

// Builds a handler from a struct with a static Run. Each Form method thus shares the window lookup
// and runs only when argument 0 resolves to a window.
template <class F>
MethodHandler FormMethod() {
  return [](MethodCall& c) {
    if (IRuntimeWindow* window = WindowOf(c)) F::Run(c, *window);
  };
}

struct FormClose { static void Run(MethodCall&, IRuntimeWindow& w) { w.Close(); } };
struct FormSetCaption {
  static void Run(MethodCall& c, IRuntimeWindow& w) {
    String caption;
    if (GetStringArgument(Given(c, 1), caption)) w.SetCaption(caption);
  }
};
struct FormGetCaption {
  static void Run(MethodCall& c, IRuntimeWindow& w) {
    if (TVariable* r = Given(c, 1)) SetStringResult(r, w.Caption());
  }
};
struct FormGoTo {
  static void Run(MethodCall& c, IRuntimeWindow& w) {
    String name;
    // GoToForm and SetVisible are ignored in the designer; the other Form methods are not.
    if (!Designer() && GetStringArgument(Given(c, 1), name) && !name.empty()) w.GoToForm(name);
  }
};
struct FormCanClose {
  static void Run(MethodCall& c, IRuntimeWindow& w) {
    bool value = false;
    if (GetBooleanArgument(Given(c, 1), value)) w.SetCanClose(value);
  }
};
struct FormCallMethod {
  static void Run(MethodCall& c, IRuntimeWindow& w) {
    String name;
    if (GetStringArgument(Given(c, 1), name) && !name.empty()) w.CallCustomMethod(name);
  }
};
struct FormSetVisible {
  static void Run(MethodCall& c, IRuntimeWindow& w) {
    bool value = false;
    if (!Designer() && GetBooleanArgument(Given(c, 1), value)) w.SetVisible(value);
  }
};

// ---- MenuItem and StatusBarPanel -----------------------------------------------

IRuntimeMenuItem* MenuItemOf(const MethodCall& c) {
  IRuntimeWindows* w = RuntimeWindows();
  TVariable* a = c.Arg(0);
  if (w == nullptr || a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return nullptr;
  // Menu items and status panels are looked up the same way as windows, each through its own layer
  // call.
  return w->MenuItem(a->PointerValue);
}

IRuntimeStatusPanel* PanelOf(const MethodCall& c) {
  IRuntimeWindows* w = RuntimeWindows();
  TVariable* a = c.Arg(0);
  if (w == nullptr || a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return nullptr;
  return w->StatusPanel(a->PointerValue);
}

void MenuSetChecked(MethodCall& c) {
  bool value = false;
  IRuntimeMenuItem* item = MenuItemOf(c);
  if (item && GetBooleanArgument(Given(c, 1), value)) item->SetChecked(value);
}
void MenuGetChecked(MethodCall& c) {
  IRuntimeMenuItem* item = MenuItemOf(c);
  if (item) SetBooleanResult(Given(c, 1), item->Checked());
}
void MenuClick(MethodCall& c) {
  if (IRuntimeMenuItem* item = MenuItemOf(c)) item->Click();
}
void PanelSetCaption(MethodCall& c) {
  String caption;
  IRuntimeStatusPanel* panel = PanelOf(c);
  if (panel && GetStringArgument(Given(c, 1), caption)) panel->SetCaption(caption);
}
void PanelGetCaption(MethodCall& c) {
  IRuntimeStatusPanel* panel = PanelOf(c);
  if (panel) SetStringResult(Given(c, 1), panel->Caption());
}

}  // namespace

// Handles the Enabled and Visible getters and setters of menu items. It returns false only when
// argument 0 names no menu item; any other method name returns true with nothing done.
bool MenuItemCommonMethod(const MethodCall& c) {
  IRuntimeMenuItem* item = MenuItemOf(c);
  if (item == nullptr) return false;
  bool value = false;
  if (c.method == u"SetEnabled") {
    if (GetBooleanArgument(Given(c, 1), value)) item->SetEnabled(value);
  } else if (c.method == u"SetVisible") {
    if (GetBooleanArgument(Given(c, 1), value)) item->SetVisible(value);
  } else if (c.method == u"GetEnabled") {
    SetBooleanResult(Given(c, 1), item->Enabled());
  } else if (c.method == u"GetVisible") {
    SetBooleanResult(Given(c, 1), item->Visible());
  }
  return true;
}

// Minimize and Restore go to the window layer as a whole. Web calls, a missing layer and any other
// name do nothing.
void AppMinimizeOrRestore(StringView method, bool isWeb) {
  IRuntimeWindows* w = RuntimeWindows();
  if (w == nullptr || isWeb) return;
  if (method == u"Minimize") w->Minimize();
  else if (method == u"Restore") w->Restore();
}

void RegisterWindowMethods() {
  // ShowModal, ShowForm and ShowBackground differ only in the kind they pass to Show.
  AttachMethods(mfApp, {{u"ShowModal", [](MethodCall& c) { Show(c, skModal); }},
                        {u"ShowForm", [](MethodCall& c) { Show(c, skNormal); }},
                        {u"ShowSplashScreen", Splash},
                        {u"ShowBackground", [](MethodCall& c) { Show(c, skFullScreenBackground); }},
                        {u"GetMainForm", MainForm},
                        {u"GetAppDir", AppDir},
                        {u"GetParamCount", ParamCount},
                        {u"GetParamStr", ParamStr},
                        {u"Exit", Exit}});
  AttachMethods(mfForm, {{u"Close", FormMethod<FormClose>()},
                         {u"SetCaption", FormMethod<FormSetCaption>()},
                         {u"GetCaption", FormMethod<FormGetCaption>()},
                         {u"GoToForm", FormMethod<FormGoTo>()},
                         {u"OnCloseQuery_Set_CanClose", FormMethod<FormCanClose>()},
                         {u"CallMethod", FormMethod<FormCallMethod>()},
                         {u"SetVisible", FormMethod<FormSetVisible>()}});
  AttachMethods(mfMenuItem, {{u"SetChecked", MenuSetChecked}, {u"GetChecked", MenuGetChecked}, {u"Click", MenuClick}});
  AttachMethods(mfStatusBarPanel, {{u"SetCaption", PanelSetCaption}, {u"GetCaption", PanelGetCaption}});
}

}  // namespace kv
