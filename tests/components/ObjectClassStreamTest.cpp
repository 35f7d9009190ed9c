// The class property streams of all 72 object types, driven by the type
// table: defaults and sample values round-trip byte-identically, every
// older version is consumed exactly, a version one too new is refused.
#include <gtest/gtest.h>

#include "components/ObjectJson.h"
#include "components/ObjectStreams.h"
#include "components/ObjectTypes.h"
#include "components/SampleProject.h"

namespace kv {
namespace {

// Marker written right after a props stream. Reading it back intact shows the reader consumed
// exactly the bytes the writer produced, no more and no fewer.
constexpr int32_t kSentinel = 0x5EA7BEEF;

// Serializes the record at its current version and returns the raw bytes, so two records can be
// compared byte for byte.
std::vector<uint8_t> Write(ObjectProps& props) {
  MemoryStream m;
  WriteObjectProps(m, props);
  return m.Bytes();
}

// Drives StreamFieldWriter directly with an explicit version, producing streams laid out as an
// older version that the current reader must still accept.
std::vector<uint8_t> WriteAt(ObjectProps& props, int version) {
  MemoryStream m;
  StreamFieldWriter w(m);
  w.Top(props, version);
  return m.Bytes();
}

// One instance per type byte from 0 to kObjectTypeCount - 1 (see the instantiation below). type()
// casts the int parameter.
class EveryType : public ::testing::TestWithParam<int> {
 protected:
  TObjectType type() const { return TObjectType(GetParam()); }
};

TEST_P(EveryType, RegisteredWithTheTableVersion) {
  auto props = NewObjectProps(type());
  ASSERT_NE(props, nullptr) << ToUtf8(ObjectClassName(type()));
  EXPECT_EQ(props->Type(), type());
  // The reader checks stream versions against the table entry, so a record reporting any other
  // version would reject or misread its own streams.
  EXPECT_EQ(props->CurrentVersion(), ObjectTypeInfoOf(type())->version);
}

TEST_P(EveryType, DefaultsAndSampleValuesRewriteByteIdentically) {
  for (bool sample : {false, true}) {
    SCOPED_TRACE(sample ? "sample values" : "defaults");
    auto props = NewObjectProps(type());
    ASSERT_NE(props, nullptr);
    if (sample) FillSampleValues(*props);
    MemoryStream m;
    WriteObjectProps(m, *props);
    // The sentinel follows the stream and reading starts at offset zero, so an over-read or an
    // under-read shows up as a wrong sentinel.
    WriteInt32(m, kSentinel);
    m.Seek(0);
    auto back = NewObjectProps(type());
    ReadObjectProps(m, *back);
    EXPECT_EQ(ReadInt32(m), kSentinel);
    // Rewriting the read-back record must give the original bytes, so every field written has also
    // been read into the right place.
    EXPECT_EQ(Write(*back), Write(*props));
  }
}

TEST_P(EveryType, SampleValuesDifferFromDefaults) {
  auto defaults = NewObjectProps(type());
  auto sample = NewObjectProps(type());
  FillSampleValues(*sample);
  // The variable list is the only type allowed to write the same bytes for sample values as for
  // defaults.
  if (type() == otVariableList) {
    EXPECT_EQ(Write(*sample), Write(*defaults));  // nothing is stored
  } else {
    EXPECT_NE(Write(*sample), Write(*defaults));
  }
}

TEST_P(EveryType, OlderVersionsAreConsumedExactly) {
  auto props = NewObjectProps(type());
  FillSampleValues(*props);
  // Runs every version from 0 up to, but not including, the current one. A type still at version 0
  // runs no iteration.
  for (int version = 0; version < props->CurrentVersion(); ++version) {
    SCOPED_TRACE(version);
    MemoryStream m(WriteAt(*props, version));
    // Move to the end before appending the sentinel, then rewind so the read starts at the
    // version.
    m.Seek(m.Size());
    WriteInt32(m, kSentinel);
    m.Seek(0);
    auto back = NewObjectProps(type());
    ReadObjectProps(m, *back);
    EXPECT_EQ(ReadInt32(m), kSentinel);
  }
}

TEST_P(EveryType, VersionOutOfRangeIsADataError) {
  auto props = NewObjectProps(type());
  // One past the current version and a negative one. The test relies on the version being the
  // stream's leading int32, which it overwrites in place.
  for (int32_t bad : {props->CurrentVersion() + 1, -1}) {
    MemoryStream m(Write(*props));
    m.Seek(0);
    WriteInt32(m, bad);
    m.Seek(0);
    auto back = NewObjectProps(type());
    try {
      ReadObjectProps(m, *back);
      // Reaching this line means nothing was thrown for the bad version.
      ADD_FAILURE() << "version " << bad << " was accepted";
    } catch (const DataVersionException& e) {
      EXPECT_STREQ(e.what(), "Invalid data, maybe software version problem.");
    }
  }
}

TEST_P(EveryType, JsonRoundTripGivesTheSameStream) {
  auto props = NewObjectProps(type());
  FillSampleValues(*props);
  Json j = PropsToJson(*props);
  Json parsed = Json::parse(j.dump());
  auto back = NewObjectProps(type());
  PropsFromJson(parsed, *back);
  EXPECT_EQ(Write(*back), Write(*props));
}

TEST_P(EveryType, TruncatedStreamsFailCleanly) {
  auto props = NewObjectProps(type());
  FillSampleValues(*props);
  std::vector<uint8_t> bytes = Write(*props);
  // Streams over 4000 bytes are cut at about 1500 evenly spaced lengths instead of at every
  // length. For example, 9000 bytes gives a step of 6. Shorter streams try every length from 0.
  size_t step = bytes.size() > 4000 ? bytes.size() / 1500 : 1;
  for (size_t n = 0; n < bytes.size(); n += step) {
    MemoryStream m(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
    auto back = NewObjectProps(type());
    // Every prefix strictly shorter than the full stream, the empty one included, must raise
    // StreamReadError rather than return a partly filled record.
    EXPECT_THROW(ReadObjectProps(m, *back), StreamReadError) << "length " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, EveryType, ::testing::Range(0, kObjectTypeCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Test names are the class names, looked up through the param cast to a
                           // type byte.
                           return ToUtf8(ObjectClassName(uint8_t(info.param)));
                         });

TEST(ObjectRegistry, UnknownTypeBytesHaveNoClass) {
  // 72 lies just past the header's 72 types numbered from zero, and 255 is the largest byte value.
  // Neither has a record class.
  EXPECT_EQ(NewObjectProps(uint8_t(72)), nullptr);
  EXPECT_EQ(NewObjectProps(uint8_t(255)), nullptr);
  EXPECT_FALSE(IsRegisteredObjectType(72));
}

TEST(ObjectRegistry, NewRecordsStartWithTheirCustomEvents) {
  struct Case {
    TObjectType type;
    std::vector<String> events;
  } cases[] = {{otMemo, {u"OnChange"}},
               {otTimer, {u"OnTimer"}},
               {otListBox, {}},
               {otDBQuery, {u"AfterScroll", u"AfterInsert", u"OnCalcFields"}}};
  for (const Case& c : cases) {
    auto props = NewObjectProps(c.type);
    ASSERT_NE(props->CustomEvents(), nullptr);
    std::vector<String> names;
    // Each action list's StringParam holds one event name, and the order must match the case
    // exactly.
    for (auto& list : props->CustomEvents()->ActionsGroup) names.push_back(list->StringParam);
    EXPECT_EQ(names, c.events) << ToUtf8(ObjectClassName(c.type));
  }
  // A standard button has no custom events block at all, unlike the list box, whose block exists
  // but is empty.
  EXPECT_EQ(NewObjectProps(otStandardButton)->CustomEvents(), nullptr);
}

}  // namespace
}  // namespace kv
