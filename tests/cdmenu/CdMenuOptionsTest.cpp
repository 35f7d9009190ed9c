// The CD menu project options: the autorun file of both modes, the checks
// and questions of OK, the icon copy, labels that do not fit one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cdmenu/CdMenuOptions.h"
#include "support/TestSupport.h"

namespace kv::cdmenu {
namespace {

using test::ScopedRecordingUi;
using test::TempDir;

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> b = test::ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

// A one-character string holding the platform's path delimiter.
String Delim() { return String(1, Platform().files->PathDelimiter()); }

// The open line is the lower-cased file name plus .exe, and the label defaults to CDRom. No
// message is shown.
TEST(CdMenuOptions, NewProjectWritesTheFourLines) {
  ScopedRecordingUi ui;
  TempDir dir;
  CdMenuOptions o;
  o.Folder = FromUtf8(dir.path()) + Delim();  // one trailing delimiter is taken off
  o.FileName = u"Setup";
  CdField focus;
  ASSERT_TRUE(ConfirmNewProject(o, focus));
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_EQ(ReadText(dir.File("autorun.inf")), "[autorun]\r\nopen=setup.exe\r\nicon=autorun.ico\r\nlabel=CDRom\r\n");
  EXPECT_EQ(ToUtf8(o.Folder), dir.path());
  // No icon chosen and none beside the designer: nothing copied.
  EXPECT_FALSE(std::filesystem::exists(dir.File("autorun.ico")));
}

// Each case fails on one field. It must show exactly one information message, report which field
// to focus, and write no autorun.inf.
TEST(CdMenuOptions, NewProjectChecksItsFieldsInOrder) {
  struct Case {
    const char* folder;  // "<tmp>" stands for an existing folder
    const char* fileName;
    const char* text;
    const char* caption;
    CdField focus;
  } cases[] = {
      {"  ", "Setup", "Invalid folder name!", "Project Folder", CdField::Folder},
      {"<tmp>/missing", "Setup", "The folder can not be found!", "Project Folder", CdField::Folder},
      {"<tmp>", " ", "Invalid file name!", "File Name", CdField::FileName},
  };
  for (const Case& c : cases) {
    ScopedRecordingUi ui;
    TempDir dir;
    CdMenuOptions o;
    std::string folder = c.folder;
    // Replaces the "<tmp>" prefix with the temporary folder's path and keeps any rest, such as
    // "/missing".
    if (folder.rfind("<tmp>", 0) == 0) folder = dir.path() + folder.substr(5);
    o.Folder = FromUtf8(folder);
    o.FileName = FromUtf8(c.fileName);
    CdField focus = CdField::None;
    EXPECT_FALSE(ConfirmNewProject(o, focus)) << c.text;
    ASSERT_EQ(ui.shown().size(), 1u) << c.text;
    EXPECT_EQ(ToUtf8(ui.shown()[0].text), c.text);
    EXPECT_EQ(ToUtf8(ui.shown()[0].caption), c.caption);
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(focus, c.focus);
    EXPECT_FALSE(std::filesystem::exists(dir.File("autorun.inf")));
  }
}

TEST(CdMenuOptions, IconsAreCopiedButNeverOntoThemselves) {
  ScopedRecordingUi ui;
  TempDir designer, project;
  // A fake icon beside the designer. With no IconFile set, ConfirmNewProject copies this one into
  // the project.
  test::WriteFileBytes(designer.File("autorun.ico"), {0, 0, 1, 0, 'd'});
  CdMenuOptions o;
  o.Folder = FromUtf8(project.path());
  o.DesignerFolder = FromUtf8(designer.path());
  CdField focus;
  ASSERT_TRUE(ConfirmNewProject(o, focus));  // the designer's own icon
  EXPECT_EQ(test::ReadFileBytes(project.File("autorun.ico")), (std::vector<uint8_t>{0, 0, 1, 0, 'd'}));

  // The project's own autorun.ico chosen again: left as it is.
  CdMenuOptions info = DiscInformationOptions(FromUtf8(project.File("demo.ksv")), u"");
  info.IconFile = FromUtf8(project.File("autorun.ico"));
  // The application file must exist, or ConfirmDiscInformation would ask about it and this step
  // would show a message.
  test::WriteFileBytes(project.File("demo.exe"), {'M', 'Z'});
  String label;
  ASSERT_TRUE(ConfirmDiscInformation(info, label));
  EXPECT_EQ(test::ReadFileBytes(project.File("autorun.ico")), (std::vector<uint8_t>{0, 0, 1, 0, 'd'}));
  EXPECT_TRUE(ui.shown().empty());

  // An icon that cannot be copied: the system's message, nothing written.
  CdMenuOptions bad;
  bad.Folder = FromUtf8(project.path());
  bad.IconFile = FromUtf8(designer.File("missing.ico"));
  // Removing the earlier autorun.inf lets the next check show that a failed icon copy leaves no
  // file behind.
  std::filesystem::remove(project.File("autorun.inf"));
  EXPECT_FALSE(ConfirmNewProject(bad, focus));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].caption), "Error");
  EXPECT_FALSE(std::filesystem::exists(project.File("autorun.inf")));
}

TEST(CdMenuOptions, DiscInformationKeepsTheRestOfTheFile) {
  ScopedRecordingUi ui;
  TempDir dir;
  test::WriteFileBytes(dir.File("autorun.ico"), {1});
  test::WriteFileBytes(dir.File("Demo.exe"), {'M', 'Z'});
  // A hand-written file with a comment line, an extra key and a second section, all of which must
  // survive the rewrite.
  std::ofstream(dir.File("autorun.inf"), std::ios::binary)
      << "; made by hand\r\n[autorun]\r\nopen=old.exe\r\nlabel=My Disc\r\naction=Start\r\n\r\n[Content]\r\nMusicFiles=false\r\n";
  CdMenuOptions o = DiscInformationOptions(FromUtf8(dir.File("Demo.ksv")), u"");
  EXPECT_TRUE(o.IsSetCDInfo);
  // The open= entry is ignored; the file name comes from the project name Demo plus .exe.
  EXPECT_EQ(ToUtf8(o.FileName), "Demo.exe");
  EXPECT_EQ(ToUtf8(o.Label), "My Disc");
  EXPECT_EQ(ToUtf8(AutorunPreview(o)), "open=Demo.exe\r\nicon=autorun.ico\r\nlabel=My Disc\r\n");
  o.Label = u"Disc 2";
  String label;
  ASSERT_TRUE(ConfirmDiscInformation(o, label));
  EXPECT_EQ(ToUtf8(label), "Disc 2");
  EXPECT_TRUE(ui.shown().empty());
  // The open and label lines are replaced where they stand. The missing icon line is added at the
  // end of the [autorun] section, before its blank line. All other lines are kept.
  EXPECT_EQ(ReadText(dir.File("autorun.inf")),
            "; made by hand\r\n[autorun]\r\nopen=Demo.exe\r\nlabel=Disc 2\r\naction=Start\r\nicon=autorun.ico\r\n\r\n"
            "[Content]\r\nMusicFiles=false\r\n");
  // The application's own file name wins over the project's.
  EXPECT_EQ(ToUtf8(DiscInformationOptions(FromUtf8(dir.File("Demo.ksv")), u"Player").FileName), "Player.exe");
}

TEST(CdMenuOptions, DiscInformationAsksAboutMissingFiles) {
  // With No as the first answer it stops after one warning. With Yes it goes on to the icon
  // warning, which is answered No. Either way nothing is written.
  for (MsgResult first : {MsgResult::No, MsgResult::Yes}) {
    ScopedRecordingUi ui;
    TempDir dir;
    CdMenuOptions o = DiscInformationOptions(FromUtf8(dir.File("Demo.ksv")), u"Demo");
    EXPECT_EQ(ToUtf8(o.Label), "CDROM");  // no autorun.inf yet
    ui.ui().answers = {first, MsgResult::No};
    String label;
    EXPECT_FALSE(ConfirmDiscInformation(o, label));
    ASSERT_EQ(ui.shown().size(), first == MsgResult::No ? 1u : 2u);
    EXPECT_EQ(ToUtf8(ui.shown()[0].text), "The application file \"Demo.exe\" can not be found. Continue?");
    EXPECT_EQ(ToUtf8(ui.shown()[0].caption), "Warning");
    EXPECT_EQ(ui.shown()[0].buttons, MsgButtons::YesNo);
    if (first == MsgResult::Yes) {
      EXPECT_EQ(ToUtf8(ui.shown()[1].text), "The \"autorun.ico\" file can not be found. Continue?");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("autorun.inf")));
  }
}

TEST(CdMenuOptions, LabelsThatDoNotFitOneLine) {
  // Each of CR and LF becomes one space, so a CR LF pair gives two; "=" is kept.
  EXPECT_EQ(ToUtf8(AutorunLabel(u"Two\r\nlines")), "Two  lines");
  EXPECT_EQ(ToUtf8(AutorunLabel(u"a=b")), "a=b");
  // Labels are cut to 32 UTF-16 units.
  EXPECT_EQ(AutorunLabel(String(100, u'x')), String(32, u'x'));
  // A cut never splits a surrogate pair.
  EXPECT_EQ(AutorunLabel(String(31, u'x') + u"\xD83D\xDE00"), String(31, u'x'));

  ScopedRecordingUi ui;
  TempDir dir;
  CdMenuOptions o;
  o.Folder = FromUtf8(dir.path());
  o.FileName = u"App";
  // ü and ß make the file non-ASCII, and the lone newline becomes a single space.
  o.Label = u"Grüße\nDisc";
  CdField focus;
  ASSERT_TRUE(ConfirmNewProject(o, focus));
  // Not ASCII: UTF-16 with its byte-order mark, as Windows reads it.
  std::vector<uint8_t> bytes = test::ReadFileBytes(dir.File("autorun.inf"));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  EXPECT_EQ(bytes[2], '[');
  EXPECT_EQ(bytes[3], 0);
  std::u16string text;
  // Decodes the little-endian UTF-16 text after the two-byte mark.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  EXPECT_EQ(ToUtf8(text), "[autorun]\r\nopen=app.exe\r\nicon=autorun.ico\r\nlabel=Grüße Disc\r\n");
}

// A file that cannot be written (here a folder of that name, which even an
// administrator cannot replace): the system's message, no success.
TEST(CdMenuOptions, UnwritableAutorunFileIsReported) {
  ScopedRecordingUi ui;
  TempDir dir;
  std::filesystem::create_directories(dir.File("autorun.inf"));
  CdMenuOptions o;
  o.Folder = FromUtf8(dir.path());
  CdField focus;
  // The fields pass their checks. Writing fails because a folder has the file's name, and the
  // error message names the file.
  EXPECT_FALSE(ConfirmNewProject(o, focus));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].caption), "Error");
  EXPECT_NE(ToUtf8(ui.shown()[0].text).find("autorun.inf"), std::string::npos);
}

}  // namespace
}  // namespace kv::cdmenu
