#include "objmethods/ObjectAccess.h"

#include "actions/Handles.h"

namespace kv {

TVoObject* PlacedObject(const MethodCall& call) {
  TVariable* a = call.Arg(0);
  if (a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return nullptr;
  return ResolveControlHandle(a->PointerValue);
}

TVoControl* PlacedControl(const MethodCall& call) {
  TVoObject* object = PlacedObject(call);
  return object ? dynamic_cast<TVoControl*>(object->ObjectControl.get()) : nullptr;
}

void FocusPlacedControl(MethodCall& call) {
  TVoControl* control = PlacedControl(call);
  if (control == nullptr) return;
  if (call.isWeb) {
    if (call.context && call.context->form && control->VoObject) call.context->form->FocusObject(*control->VoObject);
  } else if (control->View && control->Enabled && control->Shown) {
    control->View->SetFocus();
  }
}

void PropertyChanged(const MethodCall& call, StringView name) {
  TVoControl* c = PlacedControl(call);
  if (c && c->View && c->Props) c->View->ApplyProperty(*c->Props, name);
}

void CommonChanged(TVoControl& control) {
  if (!control.View || !control.VoObject) return;
  const ObjectTypeInfo* info = ObjectTypeInfoOf(control.VoObject->ObjectType);
  control.View->ApplyCommon(*control.VoObject, info ? info->common : 0, control.Shown);
}

}  // namespace kv
