/*
 * Gets and sets every property of a placed object through one path. The path finds the object's
 * control and props record and pulls the view's live state into the record. It then resolves the
 * key to a field of the class's field list or to one of the record's common properties, applies
 * the type's rule and stores the value. Finally it runs the rule's follow-up, tells the view, and
 * notifies listeners. Listeners sit in one process-wide copy-on-write list guarded by a mutex, so
 * notifying never holds the lock while listener code runs.
 */
#include "components/PropertyService.h"

#include <memory>
#include <mutex>
#include <vector>

#include "components/PropertyRules.h"

namespace kv {
namespace {

// An object whose control is not a TVoControl, or has no Props, yields nullptr; callers turn that
// into NoObject or return quietly.
TVoControl* ControlOf(TVoObject& object) {
  auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  return c && c->Props ? c : nullptr;
}

// ---- listeners ----------------------------------------------------------------

using ListenerList = std::vector<std::pair<int, PropertyListener>>;

// The list is only ever replaced whole, never changed in place, so a reader's shared_ptr snapshot
// stays valid while it iterates.
struct Listeners {
  std::mutex mutex;
  std::shared_ptr<const ListenerList> list = std::make_shared<ListenerList>();
  int nextId = 1;
};

Listeners& TheListeners() {
  static Listeners listeners;
  return listeners;
}

// The pointer is copied under the lock and the loop runs outside it. A listener that adds or
// removes listeners therefore neither deadlocks nor disturbs this loop, and one removed during the
// loop still hears this change.
void Notify(TVoObject& object, StringView key) {
  std::shared_ptr<const ListenerList> list;
  {
    std::lock_guard lock(TheListeners().mutex);
    list = TheListeners().list;
  }
  for (const auto& [id, listener] : *list) listener(object, key);
}

// ---- the object record's common properties -------------------------------------

enum class Common : uint8_t { None, Enabled, Visible, Left, Top, Width, Height, Bounds };

// "Bounds" is recognised so PropertyChanged treats it as common, but BoundOf has no field for it,
// so get and set answer NoKey.
Common CommonKey(StringView key) {
  if (key == u"Enabled") return Common::Enabled;
  if (key == u"Visible") return Common::Visible;
  if (key == u"Left") return Common::Left;
  if (key == u"Top") return Common::Top;
  if (key == u"Width") return Common::Width;
  if (key == u"Height") return Common::Height;
  if (key == u"Bounds") return Common::Bounds;
  return Common::None;
}

int32_t* BoundOf(TVoObject& object, Common key) {
  switch (key) {
    case Common::Left: return &object.Left;
    case Common::Top: return &object.Top;
    case Common::Width: return &object.Width;
    case Common::Height: return &object.Height;
    default: return nullptr;
  }
}

// The control follows the record's common properties; the view re-applies them.
void ApplyCommon(TVoObject& object, TVoControl& c, Common key) {
  c.Enabled = object.Enable;
  c.Shown = ObjectControlVisible(object, c.Mode);
  if (!c.View) return;
  // Enabled maps to cpEnabled and Visible to cpVisible; geometry keys pass 0, and the view
  // re-applies the common properties without either flag.
  const uint8_t bits = key == Common::Enabled ? cpEnabled : key == Common::Visible ? cpVisible : 0;
  c.View->ApplyCommon(object, bits, c.Shown);
}

// Common keys re-apply the record's common properties; any other key reaches the view by its top
// field, so "Background.Caption" arrives as "Background". Listeners always hear the full key,
// after the view.
void Tell(TVoObject& object, TVoControl& c, StringView key, bool common) {
  if (common) ApplyCommon(object, c, CommonKey(key));
  else if (c.View) c.View->ApplyProperty(*c.Props, ViewKeyOf(key));
  Notify(object, key);
}

PropertyStatus StatusOf(FieldWrite w) {
  switch (w) {
    case FieldWrite::Done: return PropertyStatus::Done;
    case FieldWrite::WrongType: return PropertyStatus::WrongType;
    case FieldWrite::OutOfRange: return PropertyStatus::OutOfRange;
  }
  // Reached only for a value outside the enumeration.
  return PropertyStatus::WrongType;
}

PropertyStatus SetCommon(TVoObject& object, TVoControl& c, Common key, const PropertyValue& value,
                         const FieldRef& field) {
  if (key == Common::Enabled || key == Common::Visible) {
    const bool* on = std::get_if<bool>(&value);
    if (on == nullptr) return PropertyStatus::WrongType;
    (key == Common::Enabled ? object.Enable : object.Visible) = *on;
    if (field) (void)WriteField(field, value);  // the timer's own Enabled
  } else {
    const int32_t* v = std::get_if<int32_t>(&value);
    if (v == nullptr) return PropertyStatus::WrongType;
    // Only sizes are refused when negative; Left and Top may be any int32.
    if ((key == Common::Width || key == Common::Height) && *v < 0) return PropertyStatus::OutOfRange;
    *BoundOf(object, key) = *v;
  }
  // The control's flags are refreshed for geometry keys too, since ObjectControlVisible reads the
  // whole record.
  c.Enabled = object.Enable;
  c.Shown = ObjectControlVisible(object, c.Mode);
  return PropertyStatus::Done;
}

}  // namespace

// For example, "Background.Caption" gives "Background", and "Caption" is returned whole.
StringView ViewKeyOf(StringView key) {
  size_t dot = key.find(u'.');
  return dot == StringView::npos ? key : key.substr(0, dot);
}

void ReadLiveState(TVoObject& object) {
  TVoControl* c = ControlOf(object);
  if (c && c->View) c->View->ReadLiveState(*c->Props);
}

PropertyStatus GetProperty(TVoObject& object, StringView key, PropertyValue& value) {
  TVoControl* c = ControlOf(object);
  if (c == nullptr) return PropertyStatus::NoObject;
  ReadLiveState(object);
  // The field list is searched first, so a class's own Enabled is read from its field and not from
  // the record.
  if (FieldRef field = FindField(*c->Props, key)) {
    value = ReadField(field);
    // For kind Other, value is still assigned (the monostate from ReadField), but the status is
    // Unsupported.
    return field.kind == FieldKind::Other ? PropertyStatus::Unsupported : PropertyStatus::Done;
  }
  const Common common = CommonKey(key);
  if (common == Common::Enabled || common == Common::Visible) {
    value = common == Common::Enabled ? object.Enable : object.Visible;
    return PropertyStatus::Done;
  }
  if (int32_t* bound = BoundOf(object, common)) {
    value = *bound;
    return PropertyStatus::Done;
  }
  return PropertyStatus::NoKey;
}

PropertyStatus SetProperty(TVoObject& object, StringView key, PropertyValue value) {
  TVoControl* c = ControlOf(object);
  if (c == nullptr) return PropertyStatus::NoObject;
  ReadLiveState(object);
  ObjectProps& props = *c->Props;
  const FieldRef field = FindField(props, key);
  // A dotted path is never a common property, even if its last part is "Left".
  Common common = key.find(u'.') == StringView::npos ? CommonKey(key) : Common::None;
  // With a class field present, only Enabled and Visible stay common; a class's own Left or Width
  // is written as a plain field.
  if (field && common != Common::Enabled && common != Common::Visible) common = Common::None;  // the class's own
  if (!field && (common == Common::None || common == Common::Bounds)) return PropertyStatus::NoKey;
  if (field && field.kind == FieldKind::Other) return PropertyStatus::Unsupported;
  const PropertyRule* rule = PropertyRuleOf(props.Type(), key);
  // The check may change value (a clamp) before the store. On refusal nothing is stored, though
  // the live state has already been read in.
  if (rule && rule->check && !rule->check(props, value)) return PropertyStatus::OutOfRange;
  PropertyStatus status = PropertyStatus::Done;
  if (common != Common::None) {
    // The record's common property (with the class's field of that name).
    if (field && !std::holds_alternative<bool>(value)) return PropertyStatus::WrongType;
    status = SetCommon(object, *c, common, value, field);
  } else {
    status = StatusOf(WriteField(field, value));
  }
  // A failed store skips both the follow-up and the notification.
  if (status != PropertyStatus::Done) return status;
  // The follow-up runs only after a successful store, so dependent fields never follow a refused
  // value.
  if (rule && rule->after) rule->after(props);
  // A class field of a common name is the view's own property (the timer's
  // Enabled starts and stops it); the record's are re-applied as a whole.
  Tell(object, *c, key, common != Common::None && !field);
  return PropertyStatus::Done;
}

void PropertyChanged(TVoObject& object, StringView key) {
  TVoControl* c = ControlOf(object);
  if (c == nullptr) return;
  // A common key with a class field of the same name counts as the view's own property. The branch
  // below still refreshes the control from the record, because the caller may have edited
  // object.Enable or object.Visible.
  const bool common = CommonKey(key) != Common::None && !FindField(*c->Props, key);
  if (!common && (key == u"Enabled" || key == u"Visible")) {
    c->Enabled = object.Enable;
    c->Shown = ObjectControlVisible(object, c->Mode);
  }
  Tell(object, *c, key, common);
}

void ViewRequest(TVoObject& object, StringView request) {
  TVoControl* c = ControlOf(object);
  if (c && c->View) c->View->ApplyProperty(*c->Props, request);
}

// Copy-on-write: a new list is built and swapped in under the lock. Ids count up from 1 and are
// not reused.
int AddPropertyListener(PropertyListener listener) {
  Listeners& l = TheListeners();
  std::lock_guard lock(l.mutex);
  auto list = std::make_shared<ListenerList>(*l.list);
  const int id = l.nextId++;
  list->emplace_back(id, std::move(listener));
  l.list = std::move(list);
  return id;
}

// An unknown id leaves the list's content unchanged, though a copy is still made.
void RemovePropertyListener(int id) {
  Listeners& l = TheListeners();
  std::lock_guard lock(l.mutex);
  auto list = std::make_shared<ListenerList>(*l.list);
  std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
  l.list = std::move(list);
}

}  // namespace kv
