#include "methods/MethodDispatcher.h"

#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "methods/RuntimeWindows.h"
#include "methods/SystemFamilies.h"

namespace kv {

bool SystemFamilyActsOnWeb(int family) {
  switch (family) {
    case mfApp: case mfForm: case mfFont: case mfDialogs: case mfDateTime: case mfString:
    case mfColor: case mfRandom: case mfStrings:
      return true;
    default:
      return false;
  }
}

void DispatchObjectMethod(int family, StringView method, PVariable* args, int count, bool isWeb,
                          const ActionContext& context) {
  if (count <= 0 && family != mfApp) return;
  const MethodFamilyDef* f = GetMethodFamily(family);
  if (f == nullptr) return;
  if (isWeb && IsSystemFamily(family) && !SystemFamilyActsOnWeb(family)) return;
  const MethodDef* m = FindMethod(family, method);
  if (m == nullptr && family == mfApp) AppMinimizeOrRestore(method, isWeb);
  if (m == nullptr) return;
  if (m->common) {
    if (!f->hasCommonMethods || count < 2 || args[0] == nullptr || args[0]->PointerValue.IsNil()) return;
  } else if (!IsMethodAvailable(*m, isWeb)) {
    return;
  }
  // A listed method this version has no implementation of fails loudly
  // instead of passing as done; a web page, which shows no action errors,
  // shows it as a message of the page.
  if (m->handler == nullptr) {
    if (isWeb)
      if (IWebPageCalls* page = WebPageOf(&context)) page->ShowBrowserMessage(MethodNotImplementedMessage(method));
    RaiseMethodNotImplemented(method);
  }
  MethodCall call;
  call.family = family;
  call.method = method;
  call.args = args;
  call.count = count;
  call.isWeb = isWeb;
  call.context = &context;
  // "~~Application" puts the application object in element 0; the families
  // without an object element start with their first argument.
  if (f->objectRow.empty() && count > 0 && args[0] != nullptr && args[0]->VarType == vtRaw &&
      args[0]->PointerValue.kind == hkApplication) {
    call.args = args + 1;
    call.count = count - 1;
  }
  m->handler(call);
}

void RegisterSystemMethods() {
  RegisterTextMethods();
  RegisterDateTimeMethods();
  RegisterFileMethods();
  RegisterRegistryMethods();
  RegisterShellMethods();
  RegisterDialogMethods();
  RegisterWindowMethods();
  RegisterFontMethods();
  RegisterStringsMethods();
}

void InstallMethodDispatcher() {
  static const bool once = (RegisterSystemMethods(), true);
  (void)once;
  SetMethodInvoker(&DispatchObjectMethod);
}

}  // namespace kv
