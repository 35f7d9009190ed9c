// Shell and Registry calls as the platform receives them (recording fakes,
// for tests only): the fall-back start quotes the document, only the three
// offered operations run, and no key path reaches a root.
#include "methods/MethodTestSupport.h"

namespace kv::test {
namespace {

// A shell for the tests only: records every operation; "open" of a
// document fails so that the fall-back runs.
class RecordingShell : public IShell {
 public:
  struct Run {
    String operation, file, parameters;
  };
  std::vector<Run> runs;
  String SpecialFolderPath(int) override { return {}; }
  bool BringWindowToFront(intptr_t) override { return false; }
  intptr_t Execute(StringView operation, StringView file, StringView parameters, StringView, int) override {
    runs.push_back({String(operation), String(file), String(parameters)});
    return file == u"C:\\Tools\\viewer.exe" ? 42 : 2;  // 2: file not found
  }
  String FindAssociatedProgram(StringView, StringView) override { return u"C:\\Tools\\viewer.exe"; }
};

// A registry for the tests only: records the keys it is asked to delete.
class RecordingRegistry : public IRegistry {
 public:
  std::vector<String> deleted, created;
  std::optional<String> ReadString(StringView, StringView) override { return std::nullopt; }
  bool WriteString(StringView, StringView, StringView) override { return false; }
  bool DeleteValue(StringView, StringView) override { return false; }
  bool CreateKey(RegRoot, StringView sub) override { return created.emplace_back(sub), true; }
  bool DeleteKey(RegRoot, StringView sub) override { return deleted.emplace_back(sub), true; }
};

class SystemShellTest : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    Platform().shell = &shell;
    Platform().registry = &registry;
  }
  ScopedPlatform restore_;
  RecordingShell shell;
  RecordingRegistry registry;
};

TEST_F(SystemShellTest, OpenFallsBackToTheAssociatedProgramWithTheDocumentQuoted) {
  Call(mfShell, u"Open", {u"'C:\\Docs\\a b.txt'"});
  ASSERT_EQ(shell.runs.size(), 2u);
  EXPECT_EQ(shell.runs[0].file, u"C:\\Docs\\a b.txt");
  EXPECT_EQ(shell.runs[1].file, u"C:\\Tools\\viewer.exe");
  EXPECT_EQ(shell.runs[1].parameters, u"\"C:\\Docs\\a b.txt\"");
  // A name holding a quote would end the quoted parameter: no fall-back.
  shell.runs.clear();
  Call(mfShell, u"Open", {u"'x\" & calc.exe & \".txt'"});
  EXPECT_EQ(shell.runs.size(), 1u);
}

TEST_F(SystemShellTest, ShellExecuteRunsOnlyTheOfferedOperations) {
  TVariable* r = Int(u"r", -1);
  Call(mfShell, u"ShellExecute", {u"'runas'", u"'C:\\x.exe'", u"~", u"~", u"1", u"r"});
  EXPECT_TRUE(shell.runs.empty());
  EXPECT_EQ(r->IntValue, -1);
  Call(mfShell, u"ShellExecute", {u"'Print'", u"'C:\\x.txt'", u"~", u"~", u"~", u"r"});
  ASSERT_EQ(shell.runs.size(), 1u);
  EXPECT_EQ(shell.runs[0].operation, u"print");
  EXPECT_EQ(r->IntValue, 2);
  // At least five arguments.
  Call(mfShell, u"ShellExecute", {u"'open'", u"'C:\\x.txt'", u"~", u"~"});
  EXPECT_EQ(shell.runs.size(), 1u);
}

TEST_F(SystemShellTest, RegistryKeysStayBelowTheirRoot) {
  Call(mfRegistry, u"DeleteKey", {u"'HKEY_CURRENT_USER\\Software'"});  // directly below the root
  Call(mfRegistry, u"DeleteKey", {u"'HKEY_CURRENT_USER\\'"});
  Call(mfRegistry, u"CreateKey", {u"'HKEY_CURRENT_USER\\..\\x'"});
  EXPECT_TRUE(registry.deleted.empty());
  EXPECT_TRUE(registry.created.empty());
  Call(mfRegistry, u"DeleteKey", {u"'hkey_current_user\\Software\\Kestrova'"});
  EXPECT_EQ(registry.deleted, std::vector<String>{u"Software\\Kestrova"});
}

}  // namespace
}  // namespace kv::test
