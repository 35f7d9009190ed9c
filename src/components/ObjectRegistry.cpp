/*
 * Keeps one props factory per object type byte, and fills that table lazily: the first lookup runs
 * both registration functions exactly once under std::call_once. NewObjectProps builds a record
 * from its factory, then rebuilds the record's custom event lists from the names in the type
 * table. CloneObjectProps copies a record by writing it to a memory stream and reading it back
 * into a fresh record of the same type.
 */
#include <array>
#include <mutex>

#include "components/ObjectClass.h"
#include "components/ObjectStreams.h"
#include "components/ObjectTypes.h"

namespace kv {
namespace {

// A function-local static, so the table exists before any registration call reaches it; entries
// start empty, and an empty factory means the type is not registered.
std::array<ObjectPropsFactory, kObjectTypeCount>& Factories() {
  static std::array<ObjectPropsFactory, kObjectTypeCount> factories{};
  return factories;
}

void EnsureRegistered() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterVisualObjectClasses();
    RegisterDataObjectClasses();
  });
}

}  // namespace

void RegisterObjectClass(TObjectType type, ObjectPropsFactory factory) {
  // A type outside the table is silently ignored, and registering a type again replaces its
  // earlier factory.
  if (type < kObjectTypeCount) Factories()[type] = factory;
}

std::unique_ptr<ObjectProps> NewObjectProps(uint8_t typeByte) {
  EnsureRegistered();
  if (typeByte >= kObjectTypeCount || !Factories()[typeByte]) return nullptr;
  std::unique_ptr<ObjectProps> props = Factories()[typeByte]();
  // Any event lists the factory made are discarded, and one empty list per event name is added,
  // named by StringParam; a Memo gets one list, "OnChange", and a DBQuery gets three. The name
  // list ends at its first null entry, so a type with no events gets none.
  if (TVoActionsGroup* events = props->CustomEvents()) {
    events->ActionsGroup.clear();
    for (const char* name : ObjectTypeInfoOf(typeByte)->events) {
      if (!name) break;
      auto list = std::make_unique<TVoActions>();
      list->StringParam = FromUtf8(name);
      events->ActionsGroup.push_back(std::move(list));
    }
  }
  return props;
}

std::unique_ptr<ObjectProps> NewObjectProps(TObjectType type) {
  return NewObjectProps(static_cast<uint8_t>(type));
}

bool IsRegisteredObjectType(uint8_t typeByte) {
  EnsureRegistered();
  return typeByte < kObjectTypeCount && Factories()[typeByte] != nullptr;
}

// Returns null when the type has no factory. Because the copy goes through ReadObjectProps, it has
// also been through AfterRead.
std::unique_ptr<ObjectProps> CloneObjectProps(ObjectProps& props) {
  MemoryStream m;
  WriteObjectProps(m, props);
  m.Seek(0);
  std::unique_ptr<ObjectProps> copy = NewObjectProps(props.Type());
  if (!copy) return nullptr;
  ReadObjectProps(m, *copy);
  return copy;
}

}  // namespace kv
