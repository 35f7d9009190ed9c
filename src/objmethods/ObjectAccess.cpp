/*
 * Resolves element 0 of a method call to a placed object and its control, and routes focus and
 * property changes through them. PlacedObject accepts only a raw or pointer element and resolves
 * its handle. Every other helper starts from it, so an element that does not resolve makes each
 * one do nothing or return NoObject. Focus goes through the page's form in a web call and to the
 * view on the desktop.
 */
#include "objmethods/ObjectAccess.h"

#include "actions/Handles.h"

namespace kv {

TVoObject* PlacedObject(const MethodCall& call) {
  TVariable* a = call.Arg(0);
  // Any other element type, such as a string, gives nullptr.
  if (a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return nullptr;
  return ResolveControlHandle(a->PointerValue);
}

TVoControl* PlacedControl(const MethodCall& call) {
  TVoObject* object = PlacedObject(call);
  // An object whose control is not a TVoControl also gives nullptr.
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

PropertyStatus SetPlacedProperty(const MethodCall& call, StringView key, PropertyValue value) {
  TVoObject* object = PlacedObject(call);
  return object ? SetProperty(*object, key, std::move(value)) : PropertyStatus::NoObject;
}

void PlacedPropertyChanged(const MethodCall& call, StringView key) {
  if (TVoObject* object = PlacedObject(call)) PropertyChanged(*object, key);
}

}  // namespace kv
