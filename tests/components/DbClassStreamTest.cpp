// Class streams of every database, chart and report type: defaults and
// filled records round-trip byte-identically with the next bytes untouched,
// through the stream and through JSON; versions out of range are refused;
// every truncation fails cleanly.
#include <gtest/gtest.h>

#include "components/ObjectJson.h"
#include "components/ObjectTypes.h"
#include "model/Records.h"
#include "support/TestSupport.h"
#include "DbTestFill.h"

namespace kv::test {
namespace {

// Written straight after the class bytes: reading it back unchanged shows the reader stopped
// exactly at the end of its own stream and took nothing that follows.
constexpr int32_t kSentinel = 0x5EED5EED;

// The parameter list: each type from otDBQuery through otRepImage that lies below otEdit, with
// otRepContainer appended on its own because the loop range does not take it in.
std::vector<TObjectType> DataTypes() {
  std::vector<TObjectType> types;
  for (int t = otDBQuery; t <= otRepImage; ++t)
    if (t < otEdit) types.push_back(TObjectType(t));
  types.push_back(otRepContainer);
  return types;
}

class DbClassStream : public ::testing::TestWithParam<TObjectType> {};

std::string TypeName(const ::testing::TestParamInfo<TObjectType>& info) {
  return ToUtf8(ObjectClassName(info.param));
}

// A default record also has to report the version its type info declares, since that is the
// version word the writer emits.
TEST_P(DbClassStream, DefaultsRoundTripWithSentinel) {
  auto props = NewObjectProps(GetParam());
  ASSERT_TRUE(props);
  EXPECT_EQ(props->CurrentVersion(), ObjectTypeInfoOf(GetParam())->version);
  std::vector<uint8_t> bytes = StreamOf(*props);
  MemoryStream m(bytes);
  // Seeking to the end first appends the sentinel instead of overwriting the start of the class
  // stream.
  m.Seek(int64_t(bytes.size()));
  WriteInt32(m, kSentinel);
  m.Seek(0);
  auto read = NewObjectProps(GetParam());
  ReadObjectProps(m, *read);
  EXPECT_EQ(ReadInt32(m), kSentinel);
  EXPECT_EQ(StreamOf(*read), bytes);
}

TEST_P(DbClassStream, FilledRecordRoundTripsThroughStreamAndJson) {
  auto props = NewObjectProps(GetParam());
  Fill(*props);
  std::vector<uint8_t> bytes = StreamOf(*props);
  // Guards the test itself: if Fill left the defaults, the round trip below would prove nothing
  // about the non-default fields.
  ASSERT_NE(bytes, StreamOf(*NewObjectProps(GetParam()))) << "filler changed nothing";

  int64_t left = -1;
  auto read = ReadWhole(GetParam(), bytes, &left);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(StreamOf(*read), bytes);

  Json j = PropsToJson(*read);
  auto fromJson = NewObjectProps(GetParam());
  PropsFromJson(j, *fromJson);
  EXPECT_EQ(StreamOf(*fromJson), bytes) << j.dump(1);
}

TEST_P(DbClassStream, VersionOutOfRangeIsDataError) {
  auto props = NewObjectProps(GetParam());
  std::vector<uint8_t> bytes = StreamOf(*props);
  // One value just past the newest layout and one negative value bracket the accepted range from
  // both sides; each overwrites the leading version word of a copy of the default stream.
  for (int32_t bad : {props->CurrentVersion() + 1, -1}) {
    std::vector<uint8_t> b = bytes;
    MemoryStream m(b);
    WriteInt32(m, bad);
    m.Seek(0);
    auto read = NewObjectProps(GetParam());
    try {
      ReadObjectProps(m, *read);
      ADD_FAILURE() << "version " << bad << " accepted";
    } catch (const DataVersionException& e) {
      EXPECT_STREQ(e.what(), "Invalid data, maybe software version problem.");
    }
  }
}

TEST_P(DbClassStream, EveryTruncationFailsWithoutCrash) {
  ScopedRecordingUi ui;  // nested shared records report their own failures
  auto props = NewObjectProps(GetParam());
  Fill(*props, 7);
  std::vector<uint8_t> bytes = StreamOf(*props);
  // Every prefix from zero bytes up to one short of the whole stream must throw StreamReadError;
  // the full length is left out because it reads cleanly.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    MemoryStream m(cut);
    auto read = NewObjectProps(GetParam());
    EXPECT_THROW(ReadObjectProps(m, *read), StreamReadError) << "prefix " << n;
  }
}

// TypeName turns each parameter into its class name, so a failure names the record type.
INSTANTIATE_TEST_SUITE_P(AllDataTypes, DbClassStream, ::testing::ValuesIn(DataTypes()), TypeName);

}  // namespace
}  // namespace kv::test
