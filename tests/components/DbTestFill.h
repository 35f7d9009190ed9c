// Test helpers of the database, chart and report records: a field pass that
// gives every field a value different from its default (lists get two
// elements), stream helpers, and helpers that place objects on a form.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "components/FormModel.h"
#include "components/ObjectClass.h"
#include "components/ObjectStreams.h"

namespace kv::test {

// Fills every field visited with a non-default value that changes from
// field to field. It presents itself as a stream reader so that lists are
// resized and readers' hooks run, but it reads nothing.
class FillVisitor : public FieldVisitor {
 public:
  explicit FillVisitor(int seed = 1) : n_(seed) {}
  FieldPass Pass() const override { return FieldPass::StreamRead; }
  template <class T>
  void Top(T& record, int version) {
    version_ = version;
    record.Visit(*this);
  }

  void Byte(const char*, uint8_t& v) override { v = uint8_t(Next() % 200 + 1); }
  void Bool(const char*, bool& v) override { v = !v; }
  void Int16(const char*, int16_t& v) override { v = int16_t(Next() + 7); }
  void UInt16(const char*, uint16_t& v) override { v = uint16_t(Next() * 3 + 1); }
  void Int32(const char*, int32_t& v) override { v = Next() * 1000 + 17; }
  void Double(const char*, double& v) override { v = Next() + 0.25; }
  void Extended(const char*, TExtended80& v) override {
    // A value a double cannot hold: low significand bits set.
    int k = Next();
    v.Bytes = {uint8_t(k), 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0xA3, 0x05, 0x40};
  }
  void Color(const char*, int32_t& v) override { v = 0x00102030 + Next(); }
  void Enum(const char*, uint8_t& v, const EnumInfo& info) override {
    uint8_t next = uint8_t((v + 1 + Next() % 3) % (info.count > 0 ? info.count : 256));
    v = next == v ? uint8_t((v + 1) % info.count) : next;
  }
  void Set(const char*, uint8_t& v, const EnumInfo&) override { v = uint8_t(v ^ 0x05); }
  void Set16(const char*, uint16_t& v, const EnumInfo&) override { v = uint16_t(v ^ 0x0105); }
  void Str(const char*, String& v) override { v = u"s" + Num(); }
  void Lines(const char*, String& v) override { v = u"line " + Num() + u"\r\nnext\r\n"; }
  void Font(const char*, TFont& v) override {
    v.Name = u"Courier " + Num();
    v.Color = 0x0000FF;
    v.Size = 14;
    v.Charset = 0;
    v.Style = 5;
  }
  void Picture(const char*, TPicture& v) override {
    v.ClassName = u"TBitmap";
    v.Data = {'B', 'M', uint8_t(Next()), 1, 2, 3};
  }
  void Blob(const char*, std::vector<uint8_t>& v) override { v = {'{', '\\', 'r', 't', 'f', uint8_t(Next())}; }
  void BmpFile(const char*, std::vector<uint8_t>&) override {}
  void Actions(const char*, TVoActions& v) override { v.StringParam = u"list " + Num(); }
  void Group(const char*, TVoActionsGroup& v) override {
    v.ActionsGroup.clear();
    auto list = std::make_unique<TVoActions>();
    list->StringParam = u"Event" + Num();
    v.ActionsGroup.push_back(std::move(list));
  }

 protected:
  int VersionWord(int current) override { return current; }
  void BeginRecord(const char*) override {}
  void EndRecord() override {}
  size_t BeginList(const char*, size_t, int64_t) override { return 2; }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}

 private:
  int Next() { return ++n_; }
  String Num() {
    std::string s = std::to_string(Next());
    return String(s.begin(), s.end());
  }
  int n_;
};

inline void Fill(ObjectProps& props, int seed = 1) {
  FillVisitor f(seed);
  f.Top(props, props.CurrentVersion());
}

// The class stream of props at the given version (older layouts leave out
// the newer fields).
inline std::vector<uint8_t> StreamAt(ObjectProps& props, int version) {
  MemoryStream m;
  StreamFieldWriter w(m);
  w.Top(props, version);
  return m.Bytes();
}
inline std::vector<uint8_t> StreamOf(ObjectProps& props) {
  return StreamAt(props, props.CurrentVersion());
}

// Reads a class stream into a new record of type; the stream must be
// consumed exactly.
inline std::unique_ptr<ObjectProps> ReadWhole(TObjectType type, const std::vector<uint8_t>& bytes,
                                              int64_t* left = nullptr) {
  MemoryStream m(bytes);
  auto props = NewObjectProps(type);
  ReadObjectProps(m, *props);
  if (left) *left = m.Remaining();
  return props;
}

// Adds a new object of type to the form's page panel (as a designer drop).
inline TVoObject& AddObject(TFormModel& form, TObjectType type, StringView name) {
  auto object = std::make_unique<TVoObject>();
  object->ObjectType = type;
  object->ObjectName = String(name);
  object->Parent = form.PanelObject.get();
  EXPECT_TRUE(CreateObjectControl(*object, form.PanelObject.get(), &form, nullptr, form.Mode));
  form.PanelObject->Objects.push_back(std::move(object));
  return *form.PanelObject->Objects.back();
}

inline size_t FindBytes(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
  auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
  return it == haystack.end() ? std::string::npos : size_t(it - haystack.begin());
}

}  // namespace kv::test
