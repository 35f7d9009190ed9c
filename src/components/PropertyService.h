// The one way a property of a placed object changes: a command, an object
// method, a web page and (later) the designer's inspector get and set it by
// its key here, and every change ends in one notification: the object's
// view is told once (IObjectView::ApplyProperty with that key alone) and
// the listeners hear of it.
//
// Keys are the field names of the class's field list (PropertyFields.h:
// "Caption", "Text", "Font", "Color", "Items", "ItemIndex", "Checked",
// "Picture", a path such as "Background.Caption" inside a nested block) and
// the object record's common properties "Enabled", "Visible", "Left",
// "Top", "Width" and "Height" (a class field of the same name, the timer's
// "Enabled", is set together with the record's). A set reads the view's
// live state into the record first (what the user typed stays), applies
// the field's range and the type's rules (PropertyRules.h) and refuses
// what they refuse, leaving the record as it was.
//
// A key inside a nested block tells the view the block's name (the top
// field of the path: "Background" for "Background.Caption"); the common
// properties re-apply the record's common properties (ApplyCommon).
//
// Code that edits a record in place (a list of lines, a font's parts, the
// items of a tree) reads the live state first (ReadLiveState), edits, and
// ends with PropertyChanged(object, key).
//
// Listeners are called on the thread that made the change (web sessions
// change their own pages on worker threads), after the view was told.
#pragma once
#include <functional>

#include "components/ObjectFactory.h"
#include "components/PropertyFields.h"

namespace kv {

enum class PropertyStatus : uint8_t {
  Done,
  NoObject,     // the object has no control or record (never instantiated)
  NoKey,        // neither the field list nor the object record has the key
  WrongType,    // the value's type is not the field's
  OutOfRange,   // outside the field's range, or refused by the type's rule
  Unsupported   // a field without a typed value (action lists, ten-byte floats)
};

// The value of key, read after the view's live state.
PropertyStatus GetProperty(TVoObject& object, StringView key, PropertyValue& value);
// Sets key to value (see above); the view is told and the listeners called
// only when the value was stored.
PropertyStatus SetProperty(TVoObject& object, StringView key, PropertyValue value);

// The record was edited in place: tells the view once and the listeners.
void PropertyChanged(TVoObject& object, StringView key);
// Copies what the user changed on screen into the object's record.
void ReadLiveState(TVoObject& object);
// A request to the view that changes no property (a list view's
// "MakeVisible:<index>" scrolls that item into view): no listener hears it.
void ViewRequest(TVoObject& object, StringView request);

// The view-side name of a key: the top field of its path.
StringView ViewKeyOf(StringView key);

using PropertyListener = std::function<void(TVoObject& object, StringView key)>;
// Registers a listener; the answer removes it again.
int AddPropertyListener(PropertyListener listener);
void RemovePropertyListener(int id);

// A listener for the life of a scope.
class ScopedPropertyListener {
 public:
  explicit ScopedPropertyListener(PropertyListener listener) : id_(AddPropertyListener(std::move(listener))) {}
  ~ScopedPropertyListener() { RemovePropertyListener(id_); }
  ScopedPropertyListener(const ScopedPropertyListener&) = delete;
  ScopedPropertyListener& operator=(const ScopedPropertyListener&) = delete;

 private:
  int id_;
};

}  // namespace kv
