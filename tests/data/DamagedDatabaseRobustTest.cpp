// Damaged SQLite files: bytes of a real database overwritten page by page.
// Opening and reading each copy either works or fails with one DbError;
// nothing crashes and a sound database opens afterwards.
#include <fstream>
#include <iterator>

#include "DataTestSupport.h"
#include "data/DataSet.h"
#include "data/DbSchema.h"

namespace kv::test {
namespace {

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DamagedDatabaseRobust, EveryDamagedCopyFailsCleanlyOrReads) {
  TempDir dir;
  std::string good = dir.File("good.db");
  ASSERT_TRUE(CreateEmptyDatabase(FromUtf8(good)));
  {
    auto s = OpenSqliteSession(FromUtf8(good), false, 0);
    RunSql(*s, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, v DOUBLE)");
    RunSql(*s, "CREATE INDEX ix ON t (name)");
    RunSql(*s, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO t SELECT i, 'name ' || i, i * 1.5 FROM n");
  }
  std::vector<char> bytes = ReadAll(good);
  ASSERT_GT(bytes.size(), 8192u);
  int failures = 0, reads = 0;
  for (size_t at = 0; at < bytes.size(); at += 1531) {
    std::vector<char> damaged = bytes;
    for (size_t k = at; k < at + 24 && k < damaged.size(); ++k) damaged[k] = static_cast<char>(damaged[k] ^ 0x5A);
    std::string path = dir.File("damaged.db");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(damaged.data(), std::streamsize(damaged.size()));
    try {
      TConnectionData record;
      record.Name = u"D";
      record.ConnectionType = dctString;
      record.ConnectionString = FromUtf8(path);
      TDbConnection c(record);
      c.DoOpen(2);
      TDbDataSet t(TDbDataSet::Kind::Table);
      t.Connection = &c;
      t.TableName = u"t";
      t.IndexFieldNames = u"name";
      t.Open();
      int64_t n = 0;
      for (; !t.Eof(); t.Next()) n += t.FieldByName(u"name").AsString().size() > 0;
      EXPECT_LE(n, 3000);
      ++reads;
    } catch (const DbError& e) {
      EXPECT_FALSE(e.Message().empty());
      ++failures;
    }
  }
  EXPECT_GT(failures, 0);
  // The application goes on: the sound file still opens and reads.
  auto s = OpenSqliteSession(FromUtf8(good), false, 0);
  auto st = s->Prepare(u"SELECT COUNT(*) FROM t");
  st->Execute();
  std::vector<DbValue> row;
  ASSERT_TRUE(st->Fetch(row));
  EXPECT_EQ(row[0], DbValue::Int(3000));
  std::printf("damaged copies: %d failed cleanly, %d read\n", failures, reads);
}

}  // namespace
}  // namespace kv::test
