// Query and table streams: the layouts of every version (newer fields at
// the head), hand-built streams read field by field, and the table's index
// rule.
#include <gtest/gtest.h>

#include "components/DbDataSets.h"
#include "model/Records.h"
#include "DbTestFill.h"

namespace kv::test {
namespace {

// Event groups are compared by the names of their lists, taken from each list's StringParam in
// order.
std::vector<String> EventNames(const TVoActionsGroup& g) {
  std::vector<String> names;
  for (const auto& list : g.ActionsGroup) names.push_back(list->StringParam);
  return names;
}
// The events a query or table holds by default; streams older than the version that stores events
// must leave exactly these three.
const std::vector<String> kDataSetEvents = {u"AfterScroll", u"AfterInsert", u"OnCalcFields"};

// One field record: its own version word 0, name, type byte, size, key fields, lookup data set,
// lookup key fields and result field.
void WriteField(Stream& s, StringView name, uint8_t type, int32_t size, StringView keys,
                StringView lookupSet, StringView lookupKeys, StringView result) {
  WriteInt32(s, 0);
  WriteStringRecord(s, name);
  WriteByte(s, type);
  WriteInt32(s, size);
  WriteStringRecord(s, keys);
  WriteStringRecord(s, lookupSet);
  WriteStringRecord(s, lookupKeys);
  WriteStringRecord(s, result);
}

// Each query version adds one head field: 1 the parameters, 2 the calculated fields, 3 the lock
// type, 4 the events, 5 the field formats. Fields are present at every version and Fill gives each
// list two elements, so older versions show 0 where newer ones show 2.
TEST(DbQueryStream, EachVersionCarriesOnlyItsFieldsAndOlderOnesKeepDefaults) {
  TVoDBQueryProps full;
  Fill(full);
  for (int version = 0; version <= 5; ++version) {
    SCOPED_TRACE(version);
    int64_t left = -1;
    auto read = ReadWhole(otDBQuery, StreamAt(full, version), &left);
    EXPECT_EQ(left, 0);
    auto& q = static_cast<TVoDBQueryProps&>(*read);
    EXPECT_EQ(q.DatabaseName, full.DatabaseName);
    EXPECT_EQ(q.Active, full.Active);
    EXPECT_EQ(q.SQL, full.SQL);
    ASSERT_EQ(q.Fields.size(), 2u);
    EXPECT_EQ(q.Fields[1].LookupResultField, full.Fields[1].LookupResultField);
    EXPECT_EQ(q.Params.size(), version >= 1 ? 2u : 0u);
    EXPECT_EQ(q.CalFields.size(), version >= 2 ? 2u : 0u);
    EXPECT_EQ(q.LockType, version >= 3 ? full.LockType : kLockTypeOptimistic);
    EXPECT_EQ(EventNames(q.Events), version >= 4 ? EventNames(full.Events) : kDataSetEvents);
    EXPECT_EQ(q.FieldFormats.size(), version >= 5 ? 2u : 0u);
  }
  // Setting the first byte to 6 makes the version word 6, one past the newest query layout, which
  // must be refused.
  std::vector<uint8_t> tooNew = StreamAt(full, 5);
  tooNew[0] = 6;
  EXPECT_THROW(ReadWhole(otDBQuery, tooNew), DataVersionException);
}

// The version 0 query layout: database name, active flag, SQL, then the field count and fields;
// the trailing word after them must still be readable.
TEST(DbQueryStream, Version0ReadsNameActiveSqlAndFields) {
  MemoryStream m;
  WriteInt32(m, 0);
  WriteStringRecord(m, u"Northwind");
  WriteBool(m, true);
  WriteStringRecord(m, u"SELECT * FROM Orders");
  WriteInt32(m, 1);
  // A non-empty lookup data set makes the field a lookup field.
  WriteField(m, u"CustomerName", 24, 50, u"CustomerID", u"DBTable1", u"ID", u"Name");
  WriteInt32(m, 0x5EED);
  m.Seek(0);
  TVoDBQueryProps q;
  ReadObjectProps(m, q);
  EXPECT_EQ(ReadInt32(m), 0x5EED);
  EXPECT_EQ(q.DatabaseName, u"Northwind");
  EXPECT_TRUE(q.Active);
  EXPECT_EQ(q.SQL, u"SELECT * FROM Orders");
  ASSERT_EQ(q.Fields.size(), 1u);
  EXPECT_EQ(q.Fields[0].FieldName, u"CustomerName");
  EXPECT_EQ(q.Fields[0].FieldType, 24);
  EXPECT_EQ(q.Fields[0].FieldSize, 50);
  EXPECT_EQ(q.Fields[0].KeyFields, u"CustomerID");
  EXPECT_TRUE(q.Fields[0].IsLookup());
  EXPECT_EQ(q.Fields[0].LookupKeyFields, u"ID");
  EXPECT_EQ(q.Fields[0].LookupResultField, u"Name");
}

// At version 5 the newer fields come first, newest to oldest (formats, events, lock type,
// calculated fields, parameters), and the version 0 fields follow.
TEST(DbQueryStream, Version5HeadIsFormatsEventsLockCalFieldsParams) {
  MemoryStream m;
  WriteInt32(m, 5);
  WriteInt32(m, 1);  // field formats
  WriteStringRecord(m, u"Price");
  WriteStringRecord(m, u"#,##0.00");
  TVoActionsGroup events;
  events.ActionsGroup.push_back(std::make_unique<TVoActions>());
  events.ActionsGroup.back()->StringParam = u"AfterScroll";
  WriteActionsGroupRecord(m, events);
  WriteByte(m, 1);   // ltReadOnly
  WriteInt32(m, 1);  // calculated fields
  // Each calculated field opens with its own version word 0, then name, type byte and size; each
  // plus or minus term is three strings, the first read as Multiply and the third as Divide.
  WriteInt32(m, 0);
  WriteStringRecord(m, u"Total");
  WriteByte(m, 6);  // ftFloat
  WriteInt32(m, 0);
  WriteInt32(m, 1);  // plus terms
  WriteStringRecord(m, u"Qty");
  WriteStringRecord(m, u"Price");
  WriteStringRecord(m, u"");
  WriteInt32(m, 1);  // minus terms
  WriteStringRecord(m, u"");
  WriteStringRecord(m, u"Discount");
  WriteStringRecord(m, u"100");
  WriteInt32(m, 1);  // parameters
  WriteStringRecord(m, u":id");
  WriteStringRecord(m, u"Edit1");
  WriteStringRecord(m, u"");
  WriteStringRecord(m, u"Db");
  WriteBool(m, false);
  WriteStringRecord(m, u"SELECT * FROM T WHERE id = :id");
  WriteInt32(m, 0);
  m.Seek(0);
  TVoDBQueryProps q;
  ReadObjectProps(m, q);
  EXPECT_EQ(m.Remaining(), 0);
  ASSERT_EQ(q.FieldFormats.size(), 1u);
  EXPECT_EQ(q.FieldFormats[0].Format, u"#,##0.00");
  EXPECT_EQ(EventNames(q.Events), std::vector<String>{u"AfterScroll"});
  EXPECT_EQ(q.LockType, 1);
  ASSERT_EQ(q.CalFields.size(), 1u);
  EXPECT_EQ(q.CalFields[0].PlusFields[0].Multiply, u"Qty");
  EXPECT_EQ(q.CalFields[0].MinusFields[0].Divide, u"100");
  ASSERT_EQ(q.Params.size(), 1u);
  EXPECT_EQ(q.Params[0].ObjectName, u"Edit1");
  EXPECT_EQ(q.SQL, u"SELECT * FROM T WHERE id = :id");
  // Rewriting gives the same bytes.
  m.Seek(0);
  std::vector<uint8_t> original = m.Bytes();
  EXPECT_EQ(StreamOf(q), original);
}

// Reading must replace the list: a version 0 stream holds no formats, so any formats held before
// have to be gone afterwards, not kept.
TEST(DbQueryStream, LoadingDisposesOfFieldFormatsHeldBefore) {
  TVoDBQueryProps q;
  q.FieldFormats.push_back({u"A", u"0"});
  TVoDBQueryProps v0;
  MemoryStream m(StreamAt(v0, 0));
  ReadObjectProps(m, q);
  EXPECT_TRUE(q.FieldFormats.empty());
}

// Each stream ends right after the huge count, so the read must fail with StreamReadError once it
// finds too little data behind the count.
TEST(DbQueryStream, HugeCountsFailBeforeAllocating) {
  for (int version : {0, 5}) {
    MemoryStream m;
    WriteInt32(m, version);
    WriteInt32(m, 0x7FFFFFFF);  // v0: the database name's length; v5: the format count
    m.Seek(0);
    TVoDBQueryProps q;
    EXPECT_THROW(ReadObjectProps(m, q), StreamReadError);
  }
}

// Each table version adds one head field: 1 the calculated fields, 2 the lock type, 3 the events,
// 4 the field formats; table name, master source, index name and the two fields are present at
// every version.
TEST(DbTableStream, EachVersionCarriesOnlyItsFieldsAndOlderOnesKeepDefaults) {
  TVoDBTableProps full;
  Fill(full);
  for (int version = 0; version <= 4; ++version) {
    SCOPED_TRACE(version);
    int64_t left = -1;
    auto read = ReadWhole(otDBTable, StreamAt(full, version), &left);
    EXPECT_EQ(left, 0);
    auto& t = static_cast<TVoDBTableProps&>(*read);
    EXPECT_EQ(t.TableName, full.TableName);
    EXPECT_EQ(t.MasterSource, full.MasterSource);
    EXPECT_EQ(t.IndexName, full.IndexName);
    EXPECT_EQ(t.Fields.size(), 2u);
    EXPECT_EQ(t.CalFields.size(), version >= 1 ? 2u : 0u);
    EXPECT_EQ(t.LockType, version >= 2 ? full.LockType : kLockTypeOptimistic);
    EXPECT_EQ(EventNames(t.Events), version >= 3 ? EventNames(full.Events) : kDataSetEvents);
    EXPECT_EQ(t.FieldFormats.size(), version >= 4 ? 2u : 0u);
  }
  // A version word of 5 is one past the newest table layout.
  std::vector<uint8_t> tooNew = StreamAt(full, 4);
  tooNew[0] = 5;
  EXPECT_THROW(ReadWhole(otDBTable, tooNew), DataVersionException);
}

// The version 0 table layout: database name, active, filter, filtered, index field names, index
// name, master fields, table name, master source, and a field count of 0.
void WriteTableV0(Stream& m, StringView indexFieldNames, StringView indexName) {
  WriteInt32(m, 0);
  WriteStringRecord(m, u"Db");
  WriteBool(m, true);
  WriteStringRecord(m, u"Country = 'NL'");
  WriteBool(m, true);
  WriteStringRecord(m, indexFieldNames);
  WriteStringRecord(m, indexName);
  WriteStringRecord(m, u"CustID");
  WriteStringRecord(m, u"Orders");
  WriteStringRecord(m, u"DBTable1");
  WriteInt32(m, 0);
}

TEST(DbTableStream, Version0LayoutAndEmptyIndexLeavesIndexUntouched) {
  MemoryStream m;
  WriteTableV0(m, u"Name;City", u"ByName");
  m.Seek(0);
  TVoDBTableProps t;
  ReadObjectProps(m, t);
  EXPECT_EQ(m.Remaining(), 0);
  EXPECT_EQ(t.DatabaseName, u"Db");
  EXPECT_TRUE(t.Active);
  EXPECT_EQ(t.Filter, u"Country = 'NL'");
  EXPECT_TRUE(t.Filtered);
  EXPECT_EQ(t.IndexFieldNames, u"Name;City");
  EXPECT_EQ(t.IndexName, u"ByName");
  EXPECT_EQ(t.MasterFields, u"CustID");
  EXPECT_EQ(t.TableName, u"Orders");
  EXPECT_EQ(t.MasterSource, u"DBTable1");
  EXPECT_TRUE(t.CalFields.empty());
  EXPECT_EQ(EventNames(t.Events), std::vector<String>{});  // a plain record has none

  // A second version 0 stream whose two index strings are empty is read into the same record: the
  // index values read first must survive, so an empty index string leaves the field as it was.
  MemoryStream empty;
  WriteTableV0(empty, u"", u"");
  empty.Seek(0);
  ReadObjectProps(empty, t);
  EXPECT_EQ(t.IndexFieldNames, u"Name;City");
  EXPECT_EQ(t.IndexName, u"ByName");
}

}  // namespace
}  // namespace kv::test
