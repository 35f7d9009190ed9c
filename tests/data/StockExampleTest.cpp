// The stock example played headless: its first run makes the database
// beside the project, fills it through its SQL objects, opens the tables
// (the after-scroll actions write the status bar), and a second run keeps
// what the first one stored.
#include "DataTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "data/DbBackend.h"

namespace kv::test {
namespace {

#ifndef _WIN32
std::string RunCli(const std::string& cli, const std::string& project) {
  FILE* p = popen((cli + " run '" + project + "' --time 100 --dump 2>&1").c_str(), "r");
  if (!p) return "<no process>";
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

std::string Value(const String& file, const char* sql) {
  auto s = OpenSqliteSession(file, false, 5);
  auto st = s->Prepare(FromUtf8(sql));
  st->Execute();
  std::vector<DbValue> row;
  if (!st->Fetch(row) || row.empty()) return "<none>";
  return ToUtf8(DbValueToText(row[0], ftWideString));
}

TEST(StockExample, FirstRunMakesAndFillsItsDatabase) {
  const std::string cli = std::string(KV_BINARY_DIR) + "/kestrova-cli";
  if (!std::filesystem::exists(cli)) GTEST_SKIP() << "kestrova-cli not built";
  TempDir dir;
  // The committed project is the import of the committed JSON.
  std::string imported = dir.File("imported.ksv");
  std::system((cli + " import '" KV_SOURCE_DIR "/examples/stock.json' '" + imported + "' >/dev/null 2>&1").c_str());
  EXPECT_EQ(ReadFileBytes(imported), ReadFileBytes(std::string(KV_SOURCE_DIR) + "/examples/stock.ksv"))
      << "examples/stock.ksv is not the import of examples/stock.json";
  std::string project = dir.File("stock.ksv");
  std::filesystem::copy_file(std::string(KV_SOURCE_DIR) + "/examples/stock.ksv", project);
  std::string out = RunCli(cli, project);
  EXPECT_NE(out.find("Main/ItemGrid\tDBGrid"), std::string::npos) << out;
  EXPECT_NE(out.find("StatusBar - Panel[0]\tStatusPanel\tItem changed"), std::string::npos) << out;
  ASSERT_TRUE(std::filesystem::exists(dir.File("stock.db"))) << out;
  EXPECT_EQ(Value(dir.FileW("stock.db"), "SELECT COUNT(*) FROM item"), "6");
  EXPECT_EQ(Value(dir.FileW("stock.db"), "SELECT COUNT(*) FROM movement WHERE item = 1"), "2");
  // A change survives the next run (the seed rows are only added when missing).
  {
    auto s = OpenSqliteSession(dir.FileW("stock.db"), false, 5);
    s->Prepare(u"UPDATE item SET qty = 99 WHERE id = 2")->Execute();
  }
  RunCli(cli, project);
  EXPECT_EQ(Value(dir.FileW("stock.db"), "SELECT qty FROM item WHERE id = 2"), "99");
  EXPECT_EQ(Value(dir.FileW("stock.db"), "SELECT COUNT(*) FROM item"), "6");
}
#endif

}  // namespace
}  // namespace kv::test
