/*
 * Finds a property field of an ObjectProps by a dotted path and reads or writes it through a typed
 * variant. FindField runs FieldFinder over the props' Visit walk, which records the kind, address
 * and enum info of the field whose record names and field name match the path. The returned
 * FieldRef points into those props. ReadField widens every integer kind to int32_t. WriteField
 * requires the matching variant alternative and checks integer ranges and set bits before it
 * stores anything.
 */
#include "components/PropertyFields.h"

#include <limits>

namespace kv {
namespace {

// Compares each byte of name, zero-extended, with the UTF-16 key, keeping case, and succeeds only
// when both end together. For example, "Font" does not match "Fonts" or "font".
bool SameName(const char* name, StringView key) {
  size_t i = 0;
  for (; name[i] != 0; ++i)
    if (i >= key.size() || key[i] != static_cast<char16_t>(static_cast<unsigned char>(name[i]))) return false;
  return i == key.size();
}

// Walks the field list once and remembers the field whose path is the key.
// It reads and writes nothing; counted lists are not entered.
class FieldFinder final : public FieldVisitor {
 public:
  // Splits the key at each dot, keeping empty segments: "Font.Color" gives ["Font","Color"] and
  // "a..b" gives ["a","","b"].
  FieldFinder(StringView key, int version) {
    size_t start = 0;
    for (size_t dot = key.find(u'.'); dot != StringView::npos; dot = key.find(u'.', start)) {
      path_.push_back(key.substr(start, dot - start));
      start = dot + 1;
    }
    path_.push_back(key.substr(start));
    version_ = version;
  }
  FieldRef found;

  FieldPass Pass() const override { return FieldPass::Other; }
  void Byte(const char* n, uint8_t& v) override { Match(n, FieldKind::Byte, &v); }
  void Bool(const char* n, bool& v) override { Match(n, FieldKind::Bool, &v); }
  void Int16(const char* n, int16_t& v) override { Match(n, FieldKind::Int16, &v); }
  void UInt16(const char* n, uint16_t& v) override { Match(n, FieldKind::UInt16, &v); }
  void Int32(const char* n, int32_t& v) override { Match(n, FieldKind::Int32, &v); }
  void Double(const char* n, double& v) override { Match(n, FieldKind::Double, &v); }
  // Extended, Actions and Group fields can be found, but as Other they read as empty and refuse
  // every write.
  void Extended(const char* n, TExtended80& v) override { Match(n, FieldKind::Other, &v); }
  void Color(const char* n, int32_t& v) override { Match(n, FieldKind::Color, &v); }
  void Enum(const char* n, uint8_t& v, const EnumInfo& info) override { Match(n, FieldKind::Enum, &v, &info); }
  void Set(const char* n, uint8_t& v, const EnumInfo& info) override { Match(n, FieldKind::Set, &v, &info); }
  void Set16(const char* n, uint16_t& v, const EnumInfo& info) override { Match(n, FieldKind::Set16, &v, &info); }
  void Str(const char* n, String& v) override { Match(n, FieldKind::Str, &v); }
  void Lines(const char* n, String& v) override { Match(n, FieldKind::Lines, &v); }
  void Font(const char* n, TFont& v) override { Match(n, FieldKind::Font, &v); }
  void Picture(const char* n, TPicture& v) override { Match(n, FieldKind::Picture, &v); }
  void Blob(const char* n, std::vector<uint8_t>& v) override { Match(n, FieldKind::Blob, &v); }
  void BmpFile(const char* n, std::vector<uint8_t>& v) override { Match(n, FieldKind::Blob, &v); }
  void Actions(const char* n, TVoActions& v) override { Match(n, FieldKind::Other, &v); }
  void Group(const char* n, TVoActionsGroup& v) override { Match(n, FieldKind::Other, &v); }

 protected:
  int VersionWord(int current) override { return current; }
  // matched_ counts how many leading path segments equal the enclosing records. A record adds to
  // it only when all outer records matched, when a segment is left for the leaf, and when its name
  // equals the segment at this depth.
  void BeginRecord(const char* name) override {
    if (matched_ == depth_ && depth_ + 1 < path_.size() && SameName(name, path_[depth_])) ++matched_;
    ++depth_;
  }
  // On leaving a record, matched_ is cut back to the new depth, so a match made inside a record
  // does not carry over to its siblings.
  void EndRecord() override {
    --depth_;
    if (matched_ > depth_) matched_ = depth_;
  }
  // Returning 0 as the element count makes the walk skip every element of the list.
  size_t BeginList(const char*, size_t, int64_t) override { return 0; }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}

 private:
  // A leaf matches only at depth path.size()-1, inside fully matched records, with its name equal
  // to the last segment. The first match wins. For "Font.Color", a field Color inside record Font
  // matches, while a top-level Color fails the depth test.
  void Match(const char* name, FieldKind kind, void* field, const EnumInfo* info = nullptr) {
    if (found || depth_ + 1 != path_.size() || matched_ != depth_ || !SameName(name, path_.back())) return;
    found = FieldRef{kind, field, info};
  }
  std::vector<StringView> path_;
  size_t depth_ = 0;
  size_t matched_ = 0;
};

template <class T>
T& As(const FieldRef& ref) {
  return *static_cast<T*>(ref.field);
}

// An integer value inside [low, high] stored as T.
template <class T>
FieldWrite StoreInt(const FieldRef& ref, const PropertyValue& value, int64_t low, int64_t high) {
  const int32_t* v = std::get_if<int32_t>(&value);
  if (v == nullptr) return FieldWrite::WrongType;
  // low and high are inclusive and compared as int64_t before the cast, so the cast never
  // truncates.
  if (*v < low || *v > high) return FieldWrite::OutOfRange;
  As<T>(ref) = static_cast<T>(*v);
  return FieldWrite::Done;
}

template <class T>
FieldWrite Store(const FieldRef& ref, const PropertyValue& value) {
  // The variant must hold exactly T. For example, an int32_t sent to a Double field returns
  // WrongType; it is not converted.
  const T* v = std::get_if<T>(&value);
  if (v == nullptr) return FieldWrite::WrongType;
  As<T>(ref) = *v;
  return FieldWrite::Done;
}

// The mask keeps the low min(count, bits) bits, or all bits when there is no info. A count of 5
// gives 31, and bits 8 with no info gives 255.
int64_t SetMask(const EnumInfo* info, int bits) {
  const int count = info && info->count < bits ? info->count : bits;
  return (int64_t{1} << count) - 1;
}

}  // namespace

// An empty key finds nothing without walking the props. The walk follows the props' current
// layout.
FieldRef FindField(ObjectProps& props, StringView key) {
  if (key.empty()) return {};
  FieldFinder finder(key, props.CurrentVersion());
  props.Visit(finder);
  return finder.found;
}

// Byte, Enum, Set, Int16, UInt16 and Set16 values all come back as int32_t. An empty ref or an
// Other field gives a default PropertyValue.
PropertyValue ReadField(const FieldRef& ref) {
  if (!ref) return {};
  switch (ref.kind) {
    case FieldKind::Bool: return As<bool>(ref);
    case FieldKind::Byte:
    case FieldKind::Enum:
    case FieldKind::Set: return int32_t{As<uint8_t>(ref)};
    case FieldKind::Int16: return int32_t{As<int16_t>(ref)};
    case FieldKind::UInt16:
    case FieldKind::Set16: return int32_t{As<uint16_t>(ref)};
    case FieldKind::Int32:
    case FieldKind::Color: return As<int32_t>(ref);
    case FieldKind::Double: return As<double>(ref);
    case FieldKind::Str:
    case FieldKind::Lines: return As<String>(ref);
    case FieldKind::Font: return As<TFont>(ref);
    case FieldKind::Picture: return As<TPicture>(ref);
    case FieldKind::Blob: return As<std::vector<uint8_t>>(ref);
    case FieldKind::Other: break;
  }
  return {};
}

FieldWrite WriteField(const FieldRef& ref, const PropertyValue& value) {
  if (!ref) return FieldWrite::WrongType;
  constexpr int64_t kInt32Low = std::numeric_limits<int32_t>::min(), kInt32High = std::numeric_limits<int32_t>::max();
  switch (ref.kind) {
    case FieldKind::Bool: return Store<bool>(ref, value);
    case FieldKind::Byte: return StoreInt<uint8_t>(ref, value, 0, 255);
    // With info, the allowed range is 0..count-1, so a count of 0 rejects every value. Without
    // info, the range is 0..255.
    case FieldKind::Enum: return StoreInt<uint8_t>(ref, value, 0, (ref.info ? ref.info->count : 256) - 1);
    case FieldKind::Set: {
      const int32_t* v = std::get_if<int32_t>(&value);
      // A bit outside the mask, or any negative value, is OutOfRange. For example, with a count of
      // 3 the mask is 7, and 9 fails because of bit 8. A value that is not int32_t skips this
      // test, and StoreInt reports WrongType.
      if (v && (*v & ~SetMask(ref.info, 8)) != 0) return FieldWrite::OutOfRange;
      return StoreInt<uint8_t>(ref, value, 0, 255);
    }
    case FieldKind::Set16: {
      const int32_t* v = std::get_if<int32_t>(&value);
      if (v && (*v & ~SetMask(ref.info, 16)) != 0) return FieldWrite::OutOfRange;
      return StoreInt<uint16_t>(ref, value, 0, 65535);
    }
    case FieldKind::Int16: return StoreInt<int16_t>(ref, value, -32768, 32767);
    case FieldKind::UInt16: return StoreInt<uint16_t>(ref, value, 0, 65535);
    case FieldKind::Int32:
    case FieldKind::Color: return StoreInt<int32_t>(ref, value, kInt32Low, kInt32High);
    case FieldKind::Double: return Store<double>(ref, value);
    case FieldKind::Str:
    case FieldKind::Lines: return Store<String>(ref, value);
    case FieldKind::Font: return Store<TFont>(ref, value);
    case FieldKind::Picture: return Store<TPicture>(ref, value);
    case FieldKind::Blob: return Store<std::vector<uint8_t>>(ref, value);
    case FieldKind::Other: break;
  }
  return FieldWrite::WrongType;
}

}  // namespace kv
