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

Outcome RunCli(const std::string& args) {
  Outcome o;
  std::string command = std::string(KV_BINARY_DIR) + "/kestrova-cli " + args + " 2>&1";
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
