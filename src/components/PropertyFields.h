// One field of a property record found by its key in the class's field
// list, read and written as a typed value. A key is a field name of the list
// ("Caption", "Font", "ItemIndex"), or the path of a field inside a nested
// block, joined by dots ("Background.Caption"); fields inside counted lists
// have no key.
#pragma once
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "components/ObjectClass.h"

namespace kv {

// How a field is stored; the kinds below Other have a typed value.
enum class FieldKind : uint8_t {
  Bool, Byte, Int16, UInt16, Int32, Color, Enum, Set, Set16, Double, Str, Lines, Font, Picture, Blob, Other
};

// A typed value: bool, int32_t (integers, colours, enumerations and sets),
// double, String (strings and lines), TFont, TPicture, bytes (blobs).
using PropertyValue =
    std::variant<std::monostate, bool, int32_t, double, String, TFont, TPicture, std::vector<uint8_t>>;

// The field a key names in one record (valid while the record lives).
struct FieldRef {
  FieldKind kind = FieldKind::Other;
  void* field = nullptr;
  const EnumInfo* info = nullptr;  // enumerations and sets
  explicit operator bool() const { return field != nullptr; }
};

// The field of props at key; an empty ref when the field list has none.
FieldRef FindField(ObjectProps& props, StringView key);

// The field's value; monostate for a field of kind Other.
PropertyValue ReadField(const FieldRef& ref);

// The field at key as the C++ object it is stored in: String for strings
// and lines, TFont, int32_t for 32-bit integers and colours, bool. nullptr
// when the field list has no such field or stores it otherwise. For code
// that reads a record in place (the web renderer, the editing of bound
// controls); changes still go through the property service.
template <class T>
T* FieldAs(ObjectProps& props, StringView key) {
  const FieldRef ref = FindField(props, key);
  if (!ref) return nullptr;
  if constexpr (std::is_same_v<T, String>) {
    if (ref.kind == FieldKind::Str || ref.kind == FieldKind::Lines) return static_cast<T*>(ref.field);
  } else if constexpr (std::is_same_v<T, TFont>) {
    if (ref.kind == FieldKind::Font) return static_cast<T*>(ref.field);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    if (ref.kind == FieldKind::Int32 || ref.kind == FieldKind::Color) return static_cast<T*>(ref.field);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (ref.kind == FieldKind::Bool) return static_cast<T*>(ref.field);
  } else {
    static_assert(sizeof(T) == 0, "FieldAs: String, TFont, int32_t or bool");
  }
  return nullptr;
}
// The same for a key that may be absent (a type table column of nullptr).
template <class T>
T* FieldAs(ObjectProps& props, const char16_t* key) {
  return key ? FieldAs<T>(props, StringView(key)) : nullptr;
}

enum class FieldWrite : uint8_t { Done, WrongType, OutOfRange };
// Stores value when it has the field's type and lies inside the field's
// range (the width of an integer, the names of an enumeration, the bits of
// a set); otherwise the field keeps its value.
FieldWrite WriteField(const FieldRef& ref, const PropertyValue& value);

}  // namespace kv
