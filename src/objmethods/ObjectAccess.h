// Access to the placed object a method call names in element 0: its
// control, its property record of the expected class, and the view that
// shows it. A method reads the record after ReadLiveState (what the user
// sees) and tells the view each property it changed (ApplyProperty).
#pragma once
#include "components/ObjectFactory.h"
#include "methods/MethodDispatch.h"

namespace kv {

// The placed object in element 0 (an object element or an Object
// variable); nullptr when element 0 holds no live placed object.
TVoObject* PlacedObject(const MethodCall& call);
TVoControl* PlacedControl(const MethodCall& call);

// The record of element 0's object when it is of class T, with the view's
// live state read into it; nullptr otherwise.
template <class T>
T* LiveProps(const MethodCall& call, TVoControl** control = nullptr) {
  TVoControl* c = PlacedControl(call);
  if (c == nullptr) return nullptr;
  T* props = dynamic_cast<T*>(c->Props.get());
  if (props == nullptr) return nullptr;
  if (c->View) c->View->ReadLiveState(*props);
  if (control) *control = c;
  return props;
}

// SetFocus on the desktop: the view of element 0's object takes the focus
// when the object is enabled and shown; in a web page the page focuses the
// object's element after its answer (IActionForm::FocusObject).
void FocusPlacedControl(MethodCall& call);

// Tells the view that one property of the record changed.
void PropertyChanged(const MethodCall& call, StringView name);

// Re-applies the object's common properties (bounds, enabled, visible).
void CommonChanged(TVoControl& control);

}  // namespace kv
