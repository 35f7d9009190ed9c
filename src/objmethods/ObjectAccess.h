// Access to the placed object a method call names in element 0: its
// control and its property record of the expected class, read after the
// view's live state (what the user sees). Every property a method changes
// goes through the property service: a value set by its key
// (SetPlacedProperty) or a record edited in place (PlacedPropertyChanged).
#pragma once
#include "components/ObjectFactory.h"
#include "components/PropertyService.h"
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
  if (c->VoObject) ReadLiveState(*c->VoObject);
  if (control) *control = c;
  return props;
}

// SetFocus on the desktop: the view of element 0's object takes the focus
// when the object is enabled and shown; in a web page the page focuses the
// object's element after its answer (IActionForm::FocusObject).
void FocusPlacedControl(MethodCall& call);

// Sets key of element 0's object through the property service
// (NoObject when element 0 holds no live placed object).
PropertyStatus SetPlacedProperty(const MethodCall& call, StringView key, PropertyValue value);
// Element 0's record was edited in place: the service's one notification.
void PlacedPropertyChanged(const MethodCall& call, StringView key);

}  // namespace kv
