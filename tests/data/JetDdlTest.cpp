// The designer's CREATE TABLE statements with Jet type names, on a SQLite
// database: the declarations SQLite gets and the field types read back.
#include "DataTestSupport.h"
#include "data/DataSet.h"
#include "data/DbSchema.h"

namespace kv::test {
namespace {

TEST(JetDdl, TypeNamesBecomeSqliteDeclarationsAndReadBack) {
  EXPECT_EQ(TranslateJetDdl(u"CREATE TABLE t(id COUNTER PRIMARY KEY,memo MEMO NULL,pic IMAGE,ok BIT)"),
            u"CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT,memo MEMO TEXT NULL,pic IMAGE BLOB,ok BIT)");
  EXPECT_EQ(TranslateJetDdl(u"ALTER TABLE t ADD COLUMN notes MEMO"), u"ALTER TABLE t ADD COLUMN notes MEMO TEXT");
  EXPECT_EQ(TranslateJetDdl(u"SELECT 'MEMO' FROM t"), u"SELECT 'MEMO' FROM t");

  DbFixture db;
  std::string reason;
  ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
  ExecuteCommand(db.Connection(),
                 u"CREATE TABLE jet(id COUNTER PRIMARY KEY,name VARCHAR(10) NOT NULL UNIQUE,notes MEMO,"
                 u"b BYTE,s SMALLINT,n INTEGER,r REAL,d DOUBLE,c CURRENCY,at DATETIME,ok BIT,pic IMAGE)");
  const uint8_t expected[] = {ftAutoInc, ftWideString, ftWideMemo, ftByte, ftSmallint, ftInteger,
                              ftFloat, ftFloat, ftCurrency, ftDateTime, ftBoolean, ftBlob};
  auto fields = ListFields(db.Connection(), u"jet");
  ASSERT_EQ(fields.size(), std::size(expected));
  for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].fieldType, expected[i]) << ToUtf8(fields[i].name);
  EXPECT_EQ(fields[1].size, 10);

  // A memo keeps digits as text; the counter numbers new rows.
  TDbDataSet t(TDbDataSet::Kind::Table);
  t.Connection = &db.Connection();
  t.TableName = u"jet";
  t.Open();
  for (const char16_t* name : {u"a", u"b"}) {
    t.Append();
    t.FieldByName(u"name").SetAsString(name);
    t.FieldByName(u"notes").SetAsString(u"00123");
    t.FieldByName(u"c").SetAsFloat(1.0 / 3);
    t.FieldByName(u"at").SetAsString(u"2024-05-06 07:08:09");
    t.Post();
  }
  EXPECT_EQ(t.FieldByName(u"id").AsInteger(), 2);
  t.Close();
  t.Open();
  t.Last();
  EXPECT_EQ(t.FieldByName(u"id").AsInteger(), 2);
  EXPECT_EQ(t.FieldByName(u"notes").AsString(), u"00123");
  EXPECT_DOUBLE_EQ(t.FieldByName(u"c").AsFloat(), 0.3333);
  // The default short date format "yyyy/mm/dd" with "-" as date separator.
  EXPECT_EQ(t.FieldByName(u"at").AsString(), u"2024-05-06 07:08:09");
}

}  // namespace
}  // namespace kv::test
