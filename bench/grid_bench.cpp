// The data grid's model over a SQLite table of 1,000 and of 100,000 rows:
// the time to the first screen (open the data set, lay out the grid, read
// every cell on screen) and of one page down (move and read the new
// screen), beside the data layer alone doing the same reads (open, step
// through a screen of records reading each field). Targets: first screen
// under 0.3 s and a page down under 50 ms, whatever the table's size.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "data/DbConnection.h"
#include "data/DbSchema.h"
#include "data/FieldText.h"
#include "data/GridModel.h"
#include "platform/Platform.h"

using namespace kv;

namespace {

constexpr int kScreenRows = 30;
constexpr int kPageDowns = 200;

double Ms(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

std::string MakeTable(const std::filesystem::path& dir, int rows) {
  std::string file = (dir / ("grid" + std::to_string(rows) + ".db")).string();
  CreateEmptyDatabase(FromUtf8(file));
  sqlite3* db;
  sqlite3_open(file.c_str(), &db);
  std::string sql =
      "CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(40), qty INTEGER, price DOUBLE, day DATE);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) + ") "
      "INSERT INTO t SELECT i, 'article number ' || i, i % 97, i * 0.25, '2026-01-01' FROM n;";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return file;
}

struct Times {
  double first = 1e9, page = 1e9;
};

}  // namespace

int main() {
  InstallDefaultPlatform();
  auto dir = std::filesystem::temp_directory_path() / ("kv-grid-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<TFieldFormat> formats{{u"price", u"#,##0.00"}};
  std::printf("%9s  %-22s %12s %16s\n", "rows", "reader", "first screen", "page down (avg)");
  size_t check = 0;
  for (int rows : {1000, 100000}) {
    std::string file = MakeTable(dir, rows);
    TConnectionData record;
    record.Name = u"Bench";
    record.ConnectionType = dctString;
    record.ConnectionString = FromUtf8(file);
    TDbConnection connection(record);
    connection.DoOpen(2);
    Times layer, grid;
    for (int round = 0; round < 3; ++round) {
      // The data layer alone: open, then a screen of records, every field.
      {
        auto start = std::chrono::steady_clock::now();
        TDbDataSet ds(TDbDataSet::Kind::Table);
        ds.Connection = &connection;
        ds.TableName = u"t";
        ds.IndexFieldNames = u"id";
        ds.Open();
        ApplyFieldFormats(ds, formats);
        auto screen = [&] {
          for (int r = 0; r < kScreenRows && !ds.Eof(); ++r) {
            for (TDbField* f : ds.Fields()) check += f->DisplayText().size();
            ds.Next();
          }
        };
        screen();
        layer.first = std::min(layer.first, Ms(start));
        start = std::chrono::steady_clock::now();
        for (int p = 0; p < kPageDowns && !ds.Eof(); ++p) screen();
        layer.page = std::min(layer.page, Ms(start) / kPageDowns);
      }
      // The grid's model: open, lay out, read every cell on screen; page down.
      {
        auto start = std::chrono::steady_clock::now();
        TDbDataSet ds(TDbDataSet::Kind::Table);
        ds.Connection = &connection;
        ds.TableName = u"t";
        ds.IndexFieldNames = u"id";
        ds.Open();
        ApplyFieldFormats(ds, formats);
        TVoDBGridProps props;
        TDbGridModel model(props);
        model.SetClientSize(600, 20 + kScreenRows * 19);
        model.SetDataSet(&ds);
        auto paint = [&] {
          model.RowCount();  // the scroll bar's range
          for (int i = 0; i <= model.VisibleRows(); ++i)
            for (int c = 0; c < static_cast<int>(model.Columns().size()); ++c)
              check += model.CellText(model.TopRow() + i, c).size();
        };
        paint();
        grid.first = std::min(grid.first, Ms(start));
        String error;
        start = std::chrono::steady_clock::now();
        for (int p = 0; p < kPageDowns; ++p) {
          model.Key(TGridKey::PageDown, false, false, nullptr, error);
          paint();
        }
        grid.page = std::min(grid.page, Ms(start) / kPageDowns);
      }
    }
    std::printf("%9d  %-22s %9.2f ms %13.3f ms\n", rows, "data layer alone", layer.first, layer.page);
    std::printf("%9d  %-22s %9.2f ms %13.3f ms\n", rows, "grid model", grid.first, grid.page);
  }
  std::printf("(%d rows on screen, %d page downs from the top; best of 3 rounds; check %zu)\n", kScreenRows,
              kPageDowns, check);
  std::filesystem::remove_all(dir);
  return 0;
}
