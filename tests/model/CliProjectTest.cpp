// kestrova-cli build and info end to end, when the cli and the product's
// executable were built in this tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ModelSamples.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Runs command through the shell with stderr merged into stdout and returns all the output. status
// receives pclose's wait status, which is nonzero when the command fails, or -1 when the pipe
// could not be opened.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  status = pclose(pipe);
  return out;
}

// The candidates are checked win64 first and win32 last, and the last one found wins, so here the
// win32 build is preferred when both exist.
TEST(CliProject, BuildThenInfoShowsTheProject) {
  const std::string cli = KV_BINARY_DIR "/kestrova-cli";
  std::string exe;
  for (const char* candidate : {KV_SOURCE_DIR "/build/win64/Kestrova.exe", KV_SOURCE_DIR "/build/win32/Kestrova.exe"})
    if (std::filesystem::exists(candidate)) exe = candidate;
  if (!std::filesystem::exists(cli) || exe.empty()) GTEST_SKIP() << "kestrova-cli or Kestrova.exe not built";
  test::ScopedRecordingUi ui;
  test::TempDir dir;
  // The project is saved to demo.ksv and then both the process state and the project are reset, so
  // the cli can only learn the project from the file.
  const ProcessState saved = Process();
  Process().ProjectFileName.clear();
  test::FillRichProject(2);
  ASSERT_TRUE(SaveProjectFile(dir.FileW("demo.ksv")));
  Process() = saved;
  ResetProject(false, false, apstNone, 0);

  int status = 0;
  const std::string out = dir.File("Demo.exe");
  // The output of info is checked for each expected fragment, down to a form's web caption, a
  // variable's value and a connection's settings.
  std::string text = RunCommand(cli + " build " + dir.File("demo.ksv") + " -o " + out + " --exe " + exe, status);
  ASSERT_EQ(status, 0) << text;
  text = RunCommand(cli + " info " + out, status);
  ASSERT_EQ(status, 0) << text;
  for (const char* expected : {"title: \"Sample Application\"", "version: 2.3.4.5", "password: ********",
                               "web port: 9090", "naming mode: script", "  DoWork", "forms: 2",
                               "\"Form2\", web caption \"Page 2\"", "Button1 (Button)", "v2: integer = 43",
                               "Main: string, timeout 30, login prompt yes, connected yes"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The password line shows only asterisks, and the word secret must appear nowhere in the info
  // output.
  EXPECT_EQ(text.find("secret"), std::string::npos);

  // A truncated built file fails with the reader's message.
  auto bytes = test::ReadFileBytes(out);
  // Cutting 100 bytes also drops the trailing 4-byte offset, so the last four bytes no longer
  // point at the appended data.
  bytes.resize(bytes.size() - 100);
  test::WriteFileBytes(dir.File("cut.exe"), bytes);
  text = RunCommand(cli + " info " + dir.File("cut.exe"), status);
  EXPECT_NE(status, 0);
  EXPECT_NE(text.find("Invalid file format."), std::string::npos) << text;
}

}  // namespace
}  // namespace kv
