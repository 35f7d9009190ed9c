// The call record every method implementation receives. The dispatcher
// (InvokeObjectMethod, installed with SetMethodInvoker) finds the family's
// MethodDef by exact name and calls the handler attached to it
// (AttachMethodHandler, MethodCatalogue.h).
//
// Arguments: for an object-method call element 0 holds the object (a vtRaw
// or Object variable whose PointerValue is the object's handle: hkControl for
// a placed object, hkForm, hkMenuItem, hkStatusPanel, hkApplication...); the
// other elements are the argument lines in order. Implementations read
// element i only when i < count, and never keep the array after returning
// (it lives in per-call storage).
#pragma once
#include "actions/ActionContext.h"
#include "methods/MethodCatalogue.h"

namespace kv {

struct MethodCall {
  int family = 0;
  StringView method;
  PVariable* args = nullptr;
  int count = 0;
  bool isWeb = false;  // the call comes from a web page
  const ActionContext* context = nullptr;

  // Element i, or nullptr past the end.
  TVariable* Arg(int i) const { return (i >= 0 && i < count) ? args[i] : nullptr; }
};

}  // namespace kv
