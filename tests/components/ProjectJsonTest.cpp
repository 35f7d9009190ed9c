// The JSON form of whole projects: export then import gives the file's
// bytes again; the committed example project stays readable and stable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "components/ProjectJson.h"
#include "components/SampleProject.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Reads the file into the global project, exports it to JSON text, parses and imports that text
// over the same project, writes it to out and returns out's bytes. When jsonText is non-null, it
// receives the exported text.
std::vector<uint8_t> ExportImport(const String& file, const String& out, std::string* jsonText) {
  EXPECT_TRUE(ReadProjectFile(file, false));
  // The file name is set only around export and import, and cleared before writing.
  Process().ProjectFileName = file;
  Json j = ProjectToJson(ZephraProject());
  // One tab per nesting level. AllObjectsExample compares against this exact layout, so changing
  // it breaks the committed example.
  std::string text = j.dump(1, '\t');
  if (jsonText) *jsonText = text;
  ProjectFromJson(Json::parse(text), ZephraProject());
  Process().ProjectFileName.clear();
  EXPECT_TRUE(WriteProjectFile(out));
  return test::ReadFileBytes(ToUtf8(out));
}

class ProjectJson : public ::testing::Test {
 protected:
  void SetUp() override {
    // ScopedRecordingUi has installed the platform services with its fake UI.
    InstallFormModelHooks();
    // TearDown undoes this and clears the project, so the global state does not leak into other
    // tests.
    Process().DesignerMode = true;
  }
  void TearDown() override {
    ResetProject(false, false, apstNone, 0);
    Process().ProjectFileName.clear();
    Process().DesignerMode = false;
  }
  // Collects any message the code shows; the round trip expects none.
  test::ScopedRecordingUi ui_;
  test::TempDir dir_;
};

TEST_F(ProjectJson, ExportThenImportGivesTheSameBytes) {
  ASSERT_TRUE(BuildAllObjectsProject());
  // A password, a connection and a small icon stream are added so the round trip also covers
  // project-level data outside the forms.
  ZephraProject().Password = u"secret";
  auto c = std::make_unique<TConnectionData>();
  c->Name = u"Main";
  c->ConnectionString = u"Data Source=x.db";
  ZephraProject().Connections.push_back(std::move(c));
  ZephraProject().AppIconFileStream = std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{0, 0, 1, 0});
  String original = dir_.FileW("original.ksv");
  ASSERT_TRUE(WriteProjectFile(original));
  std::string text;
  std::vector<uint8_t> again = ExportImport(original, dir_.FileW("again.ksv"), &text);
  EXPECT_EQ(again, test::ReadFileBytes(ToUtf8(original)));
  // Types are exported by enum name, and action text such as "Clicked Button1" survives into the
  // JSON.
  EXPECT_NE(text.find("\"otRepExpr\""), std::string::npos);
  EXPECT_NE(text.find("\"Clicked Button1\""), std::string::npos);
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(ProjectJson, NewProjectGetsItsFirstFormBlockFromTheHook) {
  ResetProject(true, false, apstScript, 0);
  ASSERT_EQ(ZephraProject().Forms.size(), 1u);
  TFormData& form = *ZephraProject().Forms[0];
  ASSERT_TRUE(form.FormInfoData);
  EXPECT_EQ(form.WebFormDataPosition, 4);
  TFormModel model;
  // The form block created by the reset loads into a model captioned Form1 with an empty page.
  ASSERT_TRUE(model.LoadFromFormData(form, false));
  EXPECT_EQ(model.Caption, u"Form1");
  EXPECT_TRUE(model.PanelObject->Objects.empty());
}

TEST_F(ProjectJson, RefusesJsonOfAnotherKind) {
  // Another Format value is refused with JsonFormatError, and so is an unknown type name further
  // down.
  EXPECT_THROW(ProjectFromJson(Json::parse(R"({"Format":"other"})"), ZephraProject()), JsonFormatError);
  Json bad = Json::parse(R"({"Format":"kestrova-project","FormatVersion":1,"Forms":[{"FormName":"F",
    "Form":{"PagePanel":{"Type":"otPanel","Objects":[{"Type":"otGadget"}]}}}]})");
  EXPECT_THROW(ProjectFromJson(bad, ZephraProject()), JsonFormatError);
  Json sheet = Json::parse(R"({"Format":"kestrova-project","FormatVersion":1,"Forms":[{"FormName":"F",
    "Form":{"PagePanel":{"Type":"otPanel","Objects":[{"Type":"otTabSheet"}]}}}]})");
  // A known type in a place it cannot live is refused with StreamReadError, not JsonFormatError.
  EXPECT_THROW(ProjectFromJson(sheet, ZephraProject()), StreamReadError);
}

// The committed example: written by this system, it must read, export and
// import to the same bytes. KV_WRITE_EXAMPLES=1 regenerates it.
TEST_F(ProjectJson, AllObjectsExample) {
  std::string ksv = std::string(KV_SOURCE_DIR) + "/examples/all-objects.ksv";
  std::string json = std::string(KV_SOURCE_DIR) + "/examples/all-objects.json";
  // Only the exact value "1" regenerates. The JSON is exported from the re-read file, the same
  // path ExportImport takes.
  if (const char* write = std::getenv("KV_WRITE_EXAMPLES"); write && std::string(write) == "1") {
    ASSERT_TRUE(BuildAllObjectsProject());
    ASSERT_TRUE(WriteProjectFile(FromUtf8(ksv)));
    ASSERT_TRUE(ReadProjectFile(FromUtf8(ksv), false));
    Process().ProjectFileName = FromUtf8(ksv);
    std::ofstream(json, std::ios::binary) << ProjectToJson(ZephraProject()).dump(1, '\t') << "\n";
  }
  // Without the ksv the test is skipped rather than failed.
  if (!std::ifstream(ksv).good()) GTEST_SKIP() << "no example project";
  std::string text;
  std::vector<uint8_t> again = ExportImport(FromUtf8(ksv), dir_.FileW("again.ksv"), &text);
  EXPECT_EQ(again, test::ReadFileBytes(ksv)) << "the example no longer round-trips";
  std::ifstream committed(json, std::ios::binary);
  std::string committedText((std::istreambuf_iterator<char>(committed)), std::istreambuf_iterator<char>());
  // The committed file ends with the newline written at regeneration, which dump does not add.
  EXPECT_EQ(committedText, text + "\n")
      << "examples/all-objects.json differs from the export of all-objects.ksv; after a deliberate "
         "change of a class, regenerate both with KV_WRITE_EXAMPLES=1";
}

}  // namespace
}  // namespace kv
