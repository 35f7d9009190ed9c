/*
 * Checks objects against golden byte streams. FieldRecorder is a FieldVisitor that reports itself
 * as a stream-write pass and records each field it visits, both as a "name=value" leaf entry and
 * under a dotted path of the enclosing records and list elements. ListFields runs it over an
 * object, starting with the current version word. ExpectGolden reads the golden bytes into a fresh
 * object, requires every byte to be consumed, and compares the leaf list with the expected entries
 * in order. It then writes the object back and compares that output with the golden bytes byte by
 * byte. ExpectOlderGolden instead checks that fields missing from the stream keep the values a
 * fresh object has.
 */
#include "GoldenStream.h"

#include <algorithm>
#include <map>

#include "components/ObjectStreams.h"

namespace kv::golden {
namespace {

// Lists the fields a stream writer would write, with their values, without
// writing anything.
class FieldRecorder : public FieldVisitor {
 public:
  // Reporting the write pass makes each Visit function take the branches it takes when writing, so
  // the list follows the written order.
  FieldPass Pass() const override { return FieldPass::StreamWrite; }
  // Filled by Add and BeginList; ListFields moves it out once the visit ends.
  FieldList list;

  // Top records the class's current version, not the version that was read.
  void Top(ObjectProps& props) {
    version_ = props.CurrentVersion();
    Add("version", nullptr, std::to_string(version_));
    props.Visit(*this);
  }

  void Byte(const char* n, uint8_t& v) override { Add(n, &v, std::to_string(v)); }
  void Bool(const char* n, bool& v) override { Add(n, &v, v ? "true" : "false"); }
  void Int16(const char* n, int16_t& v) override { Add(n, &v, std::to_string(v)); }
  void UInt16(const char* n, uint16_t& v) override { Add(n, &v, std::to_string(v)); }
  void Int32(const char* n, int32_t& v) override { Add(n, &v, std::to_string(v)); }
  // Seventeen significant digits tell any two doubles apart. A value that is exact in binary
  // prints short, so 45000.25 prints as "45000.25".
  void Double(const char* n, double& v) override {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    Add(n, &v, b);
  }
  // Bytes 0 to 7 hold the significand low byte first, so for 12.5 only byte 7 is nonzero (0xC8).
  // Bytes 8 and 9 form the sign-and-exponent word, here 0x4002.
  void Extended(const char* n, TExtended80& v) override {
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | v.Bytes[i];
    Add(n, &v, Bytes::F80Text(significand, uint16_t(v.Bytes[8] | v.Bytes[9] << 8)));
  }
  void Color(const char* n, int32_t& v) override { Add(n, &v, Bytes::Hex32(uint32_t(v))); }
  // A value past the name table prints as "#" plus the number, so with four names a stored 7 shows
  // as "#7" in the diff.
  void Enum(const char* n, uint8_t& v, const EnumInfo& info) override {
    Add(n, &v, v < info.count ? info.values[v] : "#" + std::to_string(v));
  }
  void Set(const char* n, uint8_t& v, const EnumInfo& info) override { Add(n, &v, SetText(v, info)); }
  void Set16(const char* n, uint16_t& v, const EnumInfo& info) override {
    Add(n, &v, SetText(v, info));
  }
  void Str(const char* n, String& v) override { Add(n, &v, ToUtf8(v)); }
  void Lines(const char* n, String& v) override { Add(n, &v, ToUtf8(v)); }
  void Font(const char* n, TFont& v) override {
    Add(n, &v, Bytes::FontText(v.Name, uint32_t(v.Color), v.Size, v.Charset, v.Style));
  }
  // An empty picture prints "none". Otherwise only the class name and the data size are listed.
  void Picture(const char* n, TPicture& v) override {
    Add(n, &v, v.Empty() ? "none" : Bytes::PictureText(ToUtf8(v.ClassName), v.Data.size()));
  }
  void Blob(const char* n, std::vector<uint8_t>& v) override {
    Add(n, &v, "<" + std::to_string(v.size()) + ">");
  }
  void BmpFile(const char* n, std::vector<uint8_t>& v) override {
    Add(n, &v, "<" + std::to_string(v.size()) + ">");
  }
  void Actions(const char* n, TVoActions& v) override { Add(n, &v, ListText(v)); }
  // With kEvents this yields "[" followed by the two list texts joined by a comma, then "]".
  void Group(const char* n, TVoActionsGroup& v) override {
    std::string text = "[";
    for (size_t i = 0; i < v.ActionsGroup.size(); ++i)
      text += (i ? "," : "") + ListText(*v.ActionsGroup[i]);
    Add(n, &v, text + "]");
  }

 protected:
  // Nested version words are listed too. Returning current unchanged keeps the visit on the
  // current layout.
  int VersionWord(int current) override {
    Add("version", nullptr, std::to_string(current));
    return current;
  }
  void BeginRecord(const char* name) override { path_.push_back(name); }
  void EndRecord() override { path_.pop_back(); }
  // The "name#count" entry goes in before the elements. Returning count unchanged makes the
  // visitor walk every element.
  size_t BeginList(const char* name, size_t count, int64_t) override {
    list.leaf.push_back(std::string(name) + "#" + std::to_string(count));
    path_.push_back(name);
    return count;
  }
  void BeginElement(size_t index) override { path_.push_back(std::to_string(index)); }
  void EndElement() override { path_.pop_back(); }
  void EndList() override { path_.pop_back(); }

 private:
  // Only bits 0 to 15 are examined. A mask of 0x29 gives the names for bits 0, 3 and 5 joined by
  // "|", and a mask of 0 gives "[]".
  static std::string SetText(unsigned mask, const EnumInfo& info) {
    std::string text;
    for (int bit = 0; bit < 16; ++bit) {
      if (!(mask >> bit & 1)) continue;
      if (!text.empty()) text += "|";
      text += bit < info.count ? info.values[bit] : "#" + std::to_string(bit);
    }
    return text.empty() ? "[]" : text;
  }
  static std::string ListText(const TVoActions& list) {
    std::vector<ActionSpec> actions;
    for (const auto& a : list.Actions) actions.push_back({a->Command, a->Param1});
    return Bytes::ListText(ToUtf8(list.StringParam), actions);
  }
  // The path key joins the open record, list and element names with dots. A field inside the
  // "Fade" record is therefore found as "Fade.FadeOutStep".
  void Add(const char* name, const void* member, const std::string& value) {
    NoteMember(name, member);
    list.leaf.push_back(std::string(name) + "=" + value);
    std::string path;
    for (const std::string& p : path_) path += p + ".";
    list.byPath.emplace_back(path + name, value);
  }

  // Two fields of different names stored in one member would pass both the
  // field list and the write-back; each member must carry one name. Fields
  // the stream carries but the reader skips are visited through locals on
  // the stack, which are left out.
  void NoteMember(const char* name, const void* member) {
    if (!member) return;  // a version word
    // The distance is unsigned, so an address below here wraps to a huge value. Only members that
    // lie less than 64 KiB above this local are skipped.
    char here = 0;
    auto distance = reinterpret_cast<uintptr_t>(member) - reinterpret_cast<uintptr_t>(&here);
    if (distance < (uintptr_t(1) << 16)) return;  // a local of a Visit function
    // The first name seen for an address is kept. A later field with a different name at the same
    // address is reported as "first and second".
    auto [it, added] = members_.emplace(member, name);
    if (!added && it->second != name)
      list.aliased.push_back(it->second + " and " + name);
  }

  std::vector<std::string> path_;
  std::map<const void*, std::string> members_;
};

}  // namespace

// At scans in order and returns the first entry whose path matches. An absent path gives
// "<missing>", which a failing comparison then prints.
std::string FieldList::At(const std::string& path) const {
  for (const auto& [p, value] : byPath)
    if (p == path) return value;
  return "<missing>";
}

// The recorder only reads the object, so the same props can be listed again or written afterwards.
FieldList ListFields(ObjectProps& props) {
  FieldRecorder recorder;
  recorder.Top(props);
  return std::move(recorder.list);
}

// Each ASSERT ends only this call, so ExpectGoldenCases still runs the remaining cases.
void ExpectGolden(TObjectType type, const Bytes& golden) {
  std::unique_ptr<ObjectProps> props = NewObjectProps(type);
  ASSERT_TRUE(props);
  MemoryStream in(golden.bytes());
  ASSERT_NO_THROW(ReadObjectProps(in, *props));
  // Any remaining bytes mean the reader stopped before the end of the class stream.
  EXPECT_EQ(in.Remaining(), 0) << "bytes left after the class stream";

  FieldList fields = ListFields(*props);
  // The message is built only when the expectation fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(fields.aliased.empty()) << "fields sharing one member: " << fields.aliased.front();
  const std::vector<std::string>& got = fields.leaf;
  const std::vector<std::string>& want = golden.expected();
  // Running to the longer length, padded with "<end>", reports a missing or extra field as well as
  // a changed one.
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    std::string g = i < got.size() ? got[i] : "<end>";
    std::string w = i < want.size() ? want[i] : "<end>";
    if (g != w) {
      ADD_FAILURE() << "field " << i << ": read " << g << ", expected " << w;
      break;  // later fields are shifted; the first difference says it
    }
  }

  // The write-back uses the object as read, so every field must survive the read unchanged to
  // reproduce the golden bytes.
  MemoryStream out;
  WriteObjectProps(out, *props);
  const std::vector<uint8_t>& bytes = out.Bytes();
  // A length mismatch is reported separately, and the byte loop stops at the shorter length.
  EXPECT_EQ(bytes.size(), golden.bytes().size()) << "written length";
  for (size_t i = 0; i < std::min(bytes.size(), golden.bytes().size()); ++i) {
    if (bytes[i] != golden.bytes()[i]) {
      ADD_FAILURE() << "written byte " << i << " is " << int(bytes[i]) << ", expected "
                    << int(golden.bytes()[i]);
      break;
    }
  }
}

namespace {
// The name ends at the first '=' or '#', so "Items#3" and "Caption=Agree" give "Items" and
// "Caption".
std::string FieldName(const std::string& entry) { return entry.substr(0, entry.find_first_of("=#")); }
// Drops the first entry named "version" and every entry whose name is listed in names.
std::vector<std::string> Without(const std::vector<std::string>& entries, const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  bool first = true;
  for (const std::string& e : entries) {
    std::string name = FieldName(e);
    if (first && name == "version") {  // the class's own version word
      first = false;
      continue;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) kept.push_back(e);
  }
  return kept;
}
}  // namespace

// Here the golden stream is in an older layout without the absent fields. There is no write-back.
void ExpectOlderGolden(TObjectType type, const Bytes& golden, const std::vector<std::string>& absent) {
  std::unique_ptr<ObjectProps> props = NewObjectProps(type);
  ASSERT_TRUE(props);
  MemoryStream in(golden.bytes());
  ASSERT_NO_THROW(ReadObjectProps(in, *props));
  EXPECT_EQ(in.Remaining(), 0) << "bytes left after the class stream";
  FieldList fields = ListFields(*props);
  // The first version entry is dropped from both sides. The recorder reports the current version,
  // while the older golden stream holds its own.
  EXPECT_EQ(Without(fields.leaf, absent), Without(golden.expected(), {}));
  // A fresh object of the same type supplies the defaults that the absent fields must keep.
  FieldList defaults = ListFields(*NewObjectProps(type));
  // Collecting every entry with a given name compares repeated fields as whole lists, in order.
  auto entries = [](const FieldList& list, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& e : list.leaf)
      if (FieldName(e) == name) found.push_back(e);
    return found;
  };
  for (const std::string& name : absent) EXPECT_EQ(entries(fields, name), entries(defaults, name));
}

// SCOPED_TRACE adds the class name to each failure message raised inside the case.
void ExpectGoldenCases(const std::vector<GoldenCase>& cases) {
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(ToUtf8(ObjectClassName(c.type)));
    ExpectGolden(c.type, c.bytes);
  }
}

}  // namespace kv::golden
