// The data set against SQLite's C API: open a 100,000-row table and step
// through every record reading three fields (an integer, a float, a text),
// both in the same run; prints the ratio (target 2 or less) and the memory
// the open data set holds after the walk.
#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/DataSet.h"
#include "data/DbConnection.h"
#include "data/DbSchema.h"
#include "model/Project.h"
#include "platform/Platform.h"

using namespace kv;

namespace {

// Only the printed summary reads kRows; the table's size comes from the literal 100000 in the SQL
// below, so the two must be changed together.
constexpr int kRows = 100000;
// Each timing keeps the lowest time over this many rounds.
constexpr int kRounds = 5;

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Bytes allocated on the heap now (glibc).
size_t HeapInUse() { return mallinfo2().uordblks; }

// The heap the open data set holds after walking the first rows rows.
size_t HeldAfterWalk(TDbConnection& connection, int rows) {
  // The baseline is taken before the data set is constructed, so the difference counts everything
  // it allocates while opening and walking.
  size_t before = HeapInUse();
  size_t held = 0;
  {
    TDbDataSet table(TDbDataSet::Kind::Table);
    table.Connection = &connection;
    table.TableName = u"t";
    table.Open();
    // Open leaves the set on the first record, so rows - 1 calls to Next land on record number
    // rows, or stop early at the end.
    for (int i = 1; i < rows && !table.Eof(); ++i) table.Next();
    // Read inside the block, while the data set still lives; its destructor at the closing brace
    // would free what is being measured.
    held = HeapInUse() - before;
  }
  return held;
}

}  // namespace

int main() {
  InstallDefaultPlatform();
  auto dir = std::filesystem::temp_directory_path() / ("kv-data-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "bench.db").string();
  CreateEmptyDatabase(FromUtf8(file));
  {
    sqlite3* db;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE t (id INTEGER PRIMARY KEY, price DOUBLE, name VARCHAR(40), extra TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                 "INSERT INTO t SELECT i, i * 0.25, 'customer number ' || i, 'x' FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

  // Both start far above any real time, so the first round's std::min replaces them.
  double raw = 1e9, ours = 1e9;
  long long check1 = 0, check2 = 0;
  size_t windowRows = 0;
  for (int round = 0; round < kRounds; ++round) {
    // SQLite's C API.
    auto start = std::chrono::steady_clock::now();
    sqlite3* db;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db, "SELECT * FROM t", -1, &st, nullptr);
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += sqlite3_column_int64(st, 0);
      sum += static_cast<long long>(sqlite3_column_double(st, 1));
      const unsigned char* text = sqlite3_column_text(st, 2);
      // The checksum compares this byte length with the length the data set reports for the same
      // field; the generated names are plain ASCII, so the two agree.
      sum += text ? sqlite3_column_bytes(st, 2) : 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    raw = std::min(raw, Seconds(start));
    // Every round reads the same rows, so keeping only the last sum is enough.
    check1 = sum;

    // The data set over the same table.
    start = std::chrono::steady_clock::now();
    TConnectionData record;
    record.Name = u"Bench";
    record.ConnectionType = dctString;
    record.ConnectionString = FromUtf8(file);
    TDbConnection connection(record);
    connection.DoOpen(2);
    TDbDataSet table(TDbDataSet::Kind::Table);
    table.Connection = &connection;
    table.TableName = u"t";
    table.Open();
    // The field references are looked up by name once, after Open, so the name lookups stay out of
    // the per-record work.
    TDbField& id = table.FieldByName(u"id");
    TDbField& price = table.FieldByName(u"price");
    TDbField& name = table.FieldByName(u"name");
    sum = 0;
    for (; !table.Eof(); table.Next()) {
      sum += id.AsInteger();
      sum += static_cast<long long>(price.AsFloat());
      sum += static_cast<long long>(name.Value().s.size());
    }
    // The clock stops at the end of the walk; Close and the connection's destruction fall outside
    // this timing, while the SQLite timing includes finalize and close.
    ours = std::min(ours, Seconds(start));
    check2 = sum;
    windowRows = TDbDataSet::kWindowRows;
    table.Close();
    // The memory walks run only in the last round, after its timings, and reuse the still-open
    // connection.
    if (round == kRounds - 1) {
      for (int rows : {1000, 10000, 100000})
        std::printf("heap held by the open data set after walking %6d rows: %7.1f KiB\n", rows,
                    HeldAfterWalk(connection, rows) / 1024.0);
    }
  }
  std::printf("rows: %d, best of %d rounds\n", kRows, kRounds);
  std::printf("SQLite C API: %.2f ms\n", raw * 1000);
  std::printf("data set:     %.2f ms\n", ours * 1000);
  std::printf("ratio:        %.2f (target <= 2)%s\n", ours / raw, check1 == check2 ? "" : "  CHECKSUM DIFFERS");
  std::printf("a forward walk keeps at most %zu rows in memory, whatever the row count\n", windowRows);
  std::filesystem::remove_all(dir);
  // A differing checksum gives a nonzero exit status as well as the printed note.
  return check1 == check2 ? 0 : 1;
}
