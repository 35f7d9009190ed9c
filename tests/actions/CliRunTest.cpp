// kestrova-cli run PROJECT.ksv, driven as a program: start actions run
// headless, message boxes print to stderr, an action error exits non-zero.
// Skipped when the tool has not been built beside the tests (or on Windows,
// where the tests run under an emulator).
#include <cstdio>
#include <filesystem>
#include <string>

#include "ActionTestUtil.h"
#include "methods/MethodFamilies.h"
#include "model/ProjectFile.h"

namespace kv::test {
namespace {

#ifndef _WIN32
struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr
};

// Runs the tool with args, from folder when given.
Outcome RunCli(const std::string& args, const std::string& folder = {}) {
  Outcome o;
  std::string command = std::string(KV_BINARY_DIR) + "/kestrova-cli " + args + " 2>&1";
  if (!folder.empty()) command = "cd '" + folder + "' && " + command;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return o;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) o.output += buffer;
  int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

class CliRunTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    if (!std::filesystem::exists(std::string(KV_BINARY_DIR) + "/kestrova-cli"))
      GTEST_SKIP() << "kestrova-cli not built";
  }
  std::string Save(const char* name) {
    std::string path = dir.File(name);
    EXPECT_TRUE(WriteProjectFile(FromUtf8(path)));
    return path;
  }
  TempDir dir;
};

TEST_F(CliRunTest, RunsStartActionsHeadless) {
  TVoActions& start = ZephraProject().OnStartActions;
  IntVar(start.Variables.ArrayValue, u"n", 0);
  StrVar(start.Variables.ArrayValue, u"text", u"");
  auto loop = Act(ctLoop, u"n", u"~");
  start.Actions.push_back(Act(ctAssign, u"n", u"3"));
  start.Actions.push_back(Act(ctIntToStr, u"text", u"n"));
  auto ask = Act(ctMessage, u"Continue?", u"Question", {}, 3);
  ask->Actions1.Actions.push_back(Act(ctMessage, u"Yes was the default", u"Answer", {}, 1));
  start.Actions.push_back(std::move(ask));
  start.Actions.push_back(Act(ctSetObjectText, u"x", u"Label1"));  // no window: nothing
  start.Actions.push_back(Act(ctExit));
  start.Actions.push_back(Act(ctMessage, u"never", u"After exit", {}, 1));
  Outcome o = RunCli("run '" + Save("p.ksv") + "'");
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_NE(o.output.find("[Question] Continue?"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("[Answer] Yes was the default"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("never"), std::string::npos) << o.output;
}

TEST_F(CliRunTest, StartActionsCallThePortableMethodFamilies) {
  ZephraProject().AppTitle = u"Cli Methods";
  TVoActions& start = ZephraProject().OnStartActions;
  StrVar(start.Variables.ArrayValue, u"s", u"abcdef");
  start.Actions.push_back(Act(ctCallMethod, {}, u"Part", u"s\r\n2\r\n3", mfString));
  start.Actions.push_back(Act(ctCallMethod, {}, u"UpperCase", u"s", mfString));
  start.Actions.push_back(Act(ctCallMethod, {}, u"MessageDialog", u"s", mfDialogs));
  Outcome o = RunCli("run '" + Save("m.ksv") + "'");
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_NE(o.output.find("[Cli Methods] BCD"), std::string::npos) << o.output;
}

TEST_F(CliRunTest, ActionErrorExitsNonZero) {
  TVoActions& start = ZephraProject().OnStartActions;
  IntVar(start.Variables.ArrayValue, u"i", 0);
  start.Actions.push_back(Act(ctAssign, u"i", u"abc"));
  start.Actions.push_back(Act(ctMessage, u"not reached", u"X", {}, 1));
  Outcome o = RunCli("run '" + Save("bad.ksv") + "'");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.output.find("The value is not integer: \"abc\"."), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("not reached"), std::string::npos) << o.output;
  Outcome missing = RunCli("run '" + dir.File("missing.ksv") + "'");
  EXPECT_NE(missing.code, 0);
}

// The line of the dump that starts with prefix and a tab; empty when none.
std::string DumpLine(const std::string& output, const std::string& prefix) {
  size_t at = output.find(prefix + "\t");
  while (at != std::string::npos && at > 0 && output[at - 1] != '\n') at = output.find(prefix + "\t", at + 1);
  if (at == std::string::npos) return {};
  return output.substr(at, output.find('\n', at) - at);
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A project named without its folder, run from its folder, finds its
// relative database there (the stock example makes stock.db beside itself
// on its first run), and --dump shows what the bound controls show of the
// first item: 1, "Claw hammer", category 1 ("Tools"), 12 pieces at 14.5,
// shown with its format "#,##0.00"; the calculated value is 12 * 14.5.
TEST_F(CliRunTest, BareProjectNameRunsInItsFolderAndTheDumpShowsTheRecord) {
  std::filesystem::copy_file(std::string(KV_SOURCE_DIR) + "/examples/stock.ksv", dir.File("stock.ksv"));
  Outcome o = RunCli("run stock.ksv --dump --time 0", dir.path());
  ASSERT_EQ(o.code, 0) << o.output;
  EXPECT_TRUE(std::filesystem::exists(dir.File("stock.db")));
  EXPECT_EQ(o.output.find("can not be found"), std::string::npos) << o.output;
  const struct {
    const char* object;
    const char* ending;
  } expected[] = {
      {"Main/NameEdit", "\tClaw hammer"},
      {"Main/QtyEdit", "\t12"},
      {"Main/PriceEdit", "\t14.50"},
      {"Main/ValueText", "\t174.00"},
      {"Main/CategoryCombo", "\tTools\titem 0"},
      {"Main/ItemGrid", "\t1 | Claw hammer | 12 | 14.50 | 174.00\titem 0"},
  };
  for (const auto& e : expected) {
    const std::string line = DumpLine(o.output, e.object);
    EXPECT_TRUE(EndsWith(line, e.ending)) << e.object << ": \"" << line << "\"\n" << o.output;
  }
  // The movements of the first item: the detail grid's first row.
  const std::string moves = DumpLine(o.output, "Main/MoveGrid");
  EXPECT_NE(moves.find("| 20 | Delivery\titem 0"), std::string::npos) << moves;
}

// A method whose family has no implementation yet is an action error naming
// the method, never a silent success; a web project's player goes on after
// the failing command, and the run still fails.
TEST_F(CliRunTest, AMethodWithoutImplementationFailsTheRun) {
  for (bool web : {false, true}) {
    SCOPED_TRACE(web);
    UseMode(apstScript, web);
    TVoActions& start = ZephraProject().OnStartActions;
    StrVar(start.Variables.ArrayValue, u"text", u"'abc'");
    // A listed method not built yet (the chart's); a web project's start
    // actions run outside any page.
    const char16_t* method = u"ClearValue";
    auto call = Act(ctCallMethod, {}, method, u"text\r\ntext", otDBChart);
    start.Actions.push_back(std::move(call));
    start.Actions.push_back(Act(ctMessage, u"after the call", u"Next", {}, 1));
    Outcome o = RunCli("run '" + Save(web ? "web.ksv" : "desktop.ksv") + "'");
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("The method is not available in this version: \"" + ToUtf8(method) + "\"."),
              std::string::npos)
        << o.output;
    EXPECT_EQ(o.output.find("after the call"), std::string::npos) << o.output;  // (a web player shows no box)
  }
}
#endif

}  // namespace
}  // namespace kv::test
