// The stream passes of the field lists: the reader and writer of a class
// property stream (and of any record described by a Visit function).
#pragma once
#include "components/ObjectClass.h"

namespace kv {

// Writes each field straight to the stream it holds. Records and elements leave no marks, because
// nested fields simply follow one another inline; lists write only their count.
class StreamFieldWriter : public FieldVisitor {
 public:
  // Keeps a reference to s, so the stream must outlive the writer.
  explicit StreamFieldWriter(Stream& s) : s_(s) {}
  // Lets a record's Visit tell which pass is running.
  FieldPass Pass() const override { return FieldPass::StreamWrite; }
  // Writes `version`, then the record's fields.
  template <class T>
  void Top(T& record, int version) {
    // Writes the version directly, rather than through VersionWord; the bytes are the same four.
    WriteInt32(s_, version);
    version_ = version;
    record.Visit(*this);
  }

  void Byte(const char*, uint8_t& v) override;
  void Bool(const char*, bool& v) override;
  void Int16(const char*, int16_t& v) override;
  void UInt16(const char*, uint16_t& v) override;
  void Int32(const char*, int32_t& v) override;
  void Double(const char*, double& v) override;
  void Extended(const char*, TExtended80& v) override;
  void Color(const char*, int32_t& v) override;
  void Enum(const char*, uint8_t& v, const EnumInfo&) override;
  void Set(const char*, uint8_t& v, const EnumInfo&) override;
  void Set16(const char*, uint16_t& v, const EnumInfo&) override;
  void Str(const char*, String& v) override;
  void Lines(const char*, String& v) override;
  void Font(const char*, TFont& v) override;
  void Picture(const char*, TPicture& v) override;
  void Blob(const char*, std::vector<uint8_t>& v) override;
  void BmpFile(const char*, std::vector<uint8_t>& v) override;
  void Actions(const char*, TVoActions& v) override;
  void Group(const char*, TVoActionsGroup& v) override;

 protected:
  int VersionWord(int current) override;
  // Empty on purpose: a nested record is just its fields written in sequence.
  void BeginRecord(const char*) override {}
  void EndRecord() override {}
  // Writes the element count as an int32; minElementSize matters only when reading.
  size_t BeginList(const char*, size_t count, int64_t) override;
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}

 private:
  // The stream reference; the writer owns nothing.
  Stream& s_;
};

// Reads fields back in the writer's order. It keeps depth_ as the number of records and lists
// currently open, so deeply nested damaged data is refused.
class StreamFieldReader : public FieldVisitor {
 public:
  explicit StreamFieldReader(Stream& s) : s_(s) {}
  FieldPass Pass() const override { return FieldPass::StreamRead; }
  // Reads the version word (0..current, otherwise DataVersionException),
  // then the record's fields.
  template <class T>
  void Top(T& record, int current) {
    // Unlike the writer, goes through VersionWord, so an out-of-range version throws before any
    // field is read.
    version_ = VersionWord(current);
    record.Visit(*this);
  }

  void Byte(const char*, uint8_t& v) override;
  void Bool(const char*, bool& v) override;
  void Int16(const char*, int16_t& v) override;
  void UInt16(const char*, uint16_t& v) override;
  void Int32(const char*, int32_t& v) override;
  void Double(const char*, double& v) override;
  void Extended(const char*, TExtended80& v) override;
  void Color(const char*, int32_t& v) override;
  void Enum(const char*, uint8_t& v, const EnumInfo&) override;
  void Set(const char*, uint8_t& v, const EnumInfo&) override;
  void Set16(const char*, uint16_t& v, const EnumInfo&) override;
  void Str(const char*, String& v) override;
  void Lines(const char*, String& v) override;
  void Font(const char*, TFont& v) override;
  void Picture(const char*, TPicture& v) override;
  void Blob(const char*, std::vector<uint8_t>& v) override;
  void BmpFile(const char*, std::vector<uint8_t>& v) override;
  void Actions(const char*, TVoActions& v) override;
  void Group(const char*, TVoActionsGroup& v) override;

 protected:
  int VersionWord(int current) override;
  void BeginRecord(const char*) override;
  // Pairs with the increment in BeginRecord. A list whose elements are records uses two levels per
  // step, one for the list and one for each record.
  void EndRecord() override { --depth_; }
  size_t BeginList(const char*, size_t count, int64_t minElementSize) override;
  // Elements add no depth; only records and lists count against kMaxRecordNesting.
  void BeginElement(size_t) override {}
  void EndElement() override {}
  // Pairs with the increment that BeginList makes after reading the count.
  void EndList() override { --depth_; }

 private:
  Stream& s_;
  // Starts at zero for each reader, so a new reader is needed for each top-level record.
  int depth_ = 0;
};

// Deepest nesting of records inside one class stream (tree nodes, list
// items): deeper data is refused as damaged.
constexpr int kMaxRecordNesting = 256;

}  // namespace kv
