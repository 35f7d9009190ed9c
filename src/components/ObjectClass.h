// The class interface every object type implements: a portable property
// record (the source of truth, holding the defaults of a new object) whose
// single field list drives the stream reader, the stream writer and the JSON
// form of a project.
//
// Usage, for one type:
//
//   struct TVoMemoProps : ObjectPropsWithEvents<TVoMemoProps, otMemo, 2> {
//     bool ReadOnly = false;                // defaults of a new object
//     String Lines;
//     int32_t Color = clWindow;
//     void Visit(FieldVisitor& v) override {
//       if (v.Since(2)) v.Group("CustomEvents", Events);  // [v 2] field
//       if (v.Since(1)) v.Bool("ReadOnly", ReadOnly);     // [v 1] field
//       v.Lines("Lines", Lines);
//       v.Color("Color", Color);
//     }
//   };
//
// Visit lists the fields in stream order, after the class's version word.
// `v.Since(n)` is true when the stored version (reading) is at least n; it is
// always true when writing, since writers write the newest version.
// Nested blocks with their own version word: `v.Versioned("Fade", fade)`
// where the block type has `static constexpr int kVersion` and
// `void Visit(FieldVisitor&)`; blocks without one: `v.Record("Effect", e)`;
// counted lists (int32 count, then the records): `v.List("Items", items)`,
// or `v.VersionedList("Columns", cols)` when each record has a version word.
// A field that the stream carries but the reader ignores is visited through
// a local and only when `v.IsStream()`.
//
// Registering: each family of classes has a function that calls
// `RegisterObjectClass(type, &NewProps<TVoMemoProps>)` for its types.
// `RegisterVisualObjectClasses` (VisualClasses.cpp) covers the visual and
// non-database types; `RegisterDataObjectClasses` (DbRegistry.cpp, owned by
// the database, chart and report classes) covers the rest. The registry
// calls both once, on first use. The type table (names, new sizes, initial
// custom events, non-visual flags, versions) is in ObjectTypes.h.
//
// Errors: a version word outside 0..kVersion throws DataVersionException
// ("Invalid data, maybe software version problem.", shown with caption
// "Data Error"); damaged bytes throw StreamReadError; a class that refuses a
// value it cannot represent throws ObjectDataError with the system's message
// (for example "Unknown chart series type!").
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Stream.h"
#include "components/ReportExtended.h"  // TExtended80: ten-byte floats kept bit-exact
#include "model/Project.h"
#include "model/Records.h"

namespace kv {

// Colours as stored: 0x00BBGGRR, or a system colour (high byte 0xFF).
constexpr int32_t clBlack = 0x000000, clWhite = 0xFFFFFF, clBlue = 0xFF0000, clRed = 0x0000FF,
                  clNavy = 0x800000, clGray = 0x808080, clSilver = 0xC0C0C0,
                  clYellow = 0x00FFFF, clLime = 0x00FF00, clMaroon = 0x000080;
constexpr int32_t clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr int32_t clScrollBar = int32_t(0xFF000000), clBackground = int32_t(0xFF000001),
                  clActiveCaption = int32_t(0xFF000002), clWindow = int32_t(0xFF000005),
                  clWindowText = int32_t(0xFF000008), clBtnFace = int32_t(0xFF00000F),
                  clBtnShadow = int32_t(0xFF000010), clBtnText = int32_t(0xFF000012),
                  clBtnHighlight = int32_t(0xFF000014), clHighlight = int32_t(0xFF00000D),
                  clInfoBk = int32_t(0xFF000018);

// A class value the system refuses, with the message the user sees
// (caption "Error").
class ObjectDataError : public StreamReadError {
 public:
  using StreamReadError::StreamReadError;
};

// The names of an enumeration's ordinals (or of a set's bits), used by the
// JSON form; values past the table are kept and written as numbers.
struct EnumInfo {
  const char* name;
  const char* const* values;
  int count;
};
template <size_t N>
constexpr EnumInfo MakeEnum(const char* name, const char* const (&values)[N]) {
  return EnumInfo{name, values, static_cast<int>(N)};
}

enum class FieldPass : uint8_t { StreamRead, StreamWrite, JsonRead, JsonWrite, Other };

// One pass over a record's fields. Concrete visitors: the stream reader and
// writer (ObjectStreams.h) and the JSON reader and writer (ObjectJson.h).
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual FieldPass Pass() const = 0;
  bool IsReading() const { return Pass() == FieldPass::StreamRead || Pass() == FieldPass::JsonRead; }
  bool IsWriting() const { return !IsReading(); }
  bool IsStream() const { return Pass() == FieldPass::StreamRead || Pass() == FieldPass::StreamWrite; }
  bool IsJson() const { return Pass() == FieldPass::JsonRead || Pass() == FieldPass::JsonWrite; }

  // Version of the innermost versioned block being visited (the stored one
  // when reading a stream, the current one otherwise).
  int Version() const { return version_; }
  bool Since(int version) const { return version_ >= version; }

  virtual void Byte(const char* name, uint8_t& value) = 0;
  virtual void Bool(const char* name, bool& value) = 0;
  virtual void Int16(const char* name, int16_t& value) = 0;
  virtual void UInt16(const char* name, uint16_t& value) = 0;
  virtual void Int32(const char* name, int32_t& value) = 0;
  virtual void Double(const char* name, double& value) = 0;
  virtual void Extended(const char* name, TExtended80& value) = 0;
  virtual void Color(const char* name, int32_t& value) = 0;  // int32 TColor
  virtual void Enum(const char* name, uint8_t& value, const EnumInfo& info) = 0;
  virtual void Set(const char* name, uint8_t& value, const EnumInfo& info) = 0;     // byte mask
  virtual void Set16(const char* name, uint16_t& value, const EnumInfo& info) = 0;  // int16 mask
  virtual void Str(const char* name, String& value) = 0;
  virtual void Lines(const char* name, String& value) = 0;  // string: lines each ending CR LF
  virtual void Font(const char* name, TFont& value) = 0;
  virtual void Picture(const char* name, TPicture& value) = 0;
  virtual void Blob(const char* name, std::vector<uint8_t>& value) = 0;  // int32 n, n bytes
  virtual void BmpFile(const char* name, std::vector<uint8_t>& value) = 0;  // a whole BMP file
  virtual void Actions(const char* name, TVoActions& value) = 0;
  virtual void Group(const char* name, TVoActionsGroup& value) = 0;

  // A nested record without a version word.
  template <class T>
  void Record(const char* name, T& record) {
    BeginRecord(name);
    record.Visit(*this);
    EndRecord();
  }
  // A nested block that starts with its own int32 version (T::kVersion).
  template <class T>
  void Versioned(const char* name, T& block) {
    BeginRecord(name);
    int saved = version_;
    version_ = VersionWord(T::kVersion);
    block.Visit(*this);
    version_ = saved;
    EndRecord();
  }
  // int32 count, then the records (each visited with T::Visit).
  // minElementSize: the fewest bytes one stored element can take (guards
  // the count against the remaining bytes).
  template <class T>
  void List(const char* name, std::vector<T>& items, int64_t minElementSize = 1) {
    size_t n = BeginList(name, items.size(), minElementSize);
    if (IsReading()) {
      items.clear();
      items.resize(n);
    }
    for (size_t i = 0; i < n; ++i) {
      BeginElement(i);
      VisitElement(items[i]);
      EndElement();
    }
    EndList();
  }

  // The same for records held one per allocation (their addresses stay put
  // while the list grows or shrinks: live handles point at them).
  template <class T>
  void List(const char* name, std::vector<std::unique_ptr<T>>& items, int64_t minElementSize = 1) {
    size_t n = BeginList(name, items.size(), minElementSize);
    if (IsReading()) Renew(items, n);
    for (size_t i = 0; i < n; ++i) {
      BeginElement(i);
      VisitElement(*items[i]);
      EndElement();
    }
    EndList();
  }

  // int32 count, then the records, each starting with its own version word
  // (T::kVersion).
  template <class T>
  void VersionedList(const char* name, std::vector<T>& items, int64_t minElementSize = 4) {
    size_t n = BeginList(name, items.size(), minElementSize);
    if (IsReading()) {
      items.clear();
      items.resize(n);
    }
    for (size_t i = 0; i < n; ++i) {
      BeginElement(i);
      int saved = version_;
      version_ = VersionWord(T::kVersion);
      items[i].Visit(*this);
      version_ = saved;
      EndElement();
    }
    EndList();
  }

  template <class T>
  void VersionedList(const char* name, std::vector<std::unique_ptr<T>>& items, int64_t minElementSize = 4) {
    size_t n = BeginList(name, items.size(), minElementSize);
    if (IsReading()) Renew(items, n);
    for (size_t i = 0; i < n; ++i) {
      BeginElement(i);
      int saved = version_;
      version_ = VersionWord(T::kVersion);
      items[i]->Visit(*this);
      version_ = saved;
      EndElement();
    }
    EndList();
  }

 protected:
  template <class T>
  void VisitElement(T& item) { item.Visit(*this); }
  // n fresh records in place of the list's.
  template <class T>
  static void Renew(std::vector<std::unique_ptr<T>>& items, size_t n) {
    items.clear();
    items.reserve(n);
    for (size_t i = 0; i < n; ++i) items.push_back(std::make_unique<T>());
  }
  // Reads (and checks) or writes a version word; answers the version that
  // governs the block's fields.
  virtual int VersionWord(int current) = 0;
  virtual void BeginRecord(const char* name) = 0;
  virtual void EndRecord() = 0;
  // Answers the number of elements to visit (the stored count when reading).
  virtual size_t BeginList(const char* name, size_t count, int64_t minElementSize) = 0;
  virtual void BeginElement(size_t index) = 0;
  virtual void EndElement() = 0;
  virtual void EndList() = 0;

  int version_ = 0;
};

// The property record of one object type.
class ObjectProps {
 public:
  virtual ~ObjectProps() = default;
  virtual TObjectType Type() const = 0;
  // The version written at the head of the class stream.
  virtual int CurrentVersion() const = 0;
  // The fields after the version word, in stream order.
  virtual void Visit(FieldVisitor& v) = 0;
  // The object's custom events (nullptr for types without them).
  virtual TVoActionsGroup* CustomEvents() { return nullptr; }
  // Called after the whole class stream was read (stream or JSON).
  virtual void AfterRead() {}
  // Action lists held inside the properties (list items, tree nodes...),
  // named for the script tools; the default has none.
  virtual void NamedActionLists(std::vector<std::pair<String, TVoActions*>>& out) {}
};

// Convenience base: fixes the type and the version.
template <class Derived, TObjectType kType, int kVer>
class ObjectPropsOf : public ObjectProps {
 public:
  static constexpr TObjectType kObjectType = kType;
  static constexpr int kVersion = kVer;
  TObjectType Type() const override { return kType; }
  int CurrentVersion() const override { return kVer; }
};

// Base for types whose record holds CustomEvents: the registry fills the
// group with the type's initial events when a new record is made.
template <class Derived, TObjectType kType, int kVer>
class ObjectPropsWithEvents : public ObjectPropsOf<Derived, kType, kVer> {
 public:
  TVoActionsGroup Events;
  TVoActionsGroup* CustomEvents() override { return &Events; }
};

using ObjectPropsFactory = std::unique_ptr<ObjectProps> (*)();
template <class T>
std::unique_ptr<ObjectProps> NewProps() {
  return std::make_unique<T>();
}

// Registry hook. Registering a type twice replaces the factory.
void RegisterObjectClass(TObjectType type, ObjectPropsFactory factory);
void RegisterVisualObjectClasses();  // VisualClasses.cpp
void RegisterDataObjectClasses();    // DbRegistry.cpp

// A new record of a type with the defaults of a new object, initial custom
// events included; nullptr for an unknown or unregistered type.
std::unique_ptr<ObjectProps> NewObjectProps(TObjectType type);
std::unique_ptr<ObjectProps> NewObjectProps(uint8_t typeByte);
bool IsRegisteredObjectType(uint8_t typeByte);

// The class property stream: int32 version, then the fields. The reader
// throws DataVersionException for a version outside 0..CurrentVersion().
void WriteObjectProps(Stream& s, ObjectProps& props);
void ReadObjectProps(Stream& s, ObjectProps& props);
// A deep copy through the stream form.
std::unique_ptr<ObjectProps> CloneObjectProps(ObjectProps& props);

}  // namespace kv
