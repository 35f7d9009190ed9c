// FileAndDir with ini files and folders in a temporary folder, and the ini
// reader and writer on their own.
#include "methods/FilePaths.h"
#include "methods/IniFile.h"
#include "methods/MethodTestSupport.h"

namespace kv::test {
namespace {

// Each test gets its own TempDir. Read and Write move raw bytes, so line ends in files are
// compared exactly.
class SystemFilesTest : public MethodTest {
 protected:
  // A path inside the temporary folder, written as a script literal.
  String Path(const std::string& name) const { return dir.FileW(name); }
  // Single quotes make a script string literal of the path.
  static String Lit(StringView path) { return u"'" + String(path) + u"'"; }
  std::string Read(const std::string& name) {
    auto bytes = ReadFileBytes(dir.File(name));
    return std::string(bytes.begin(), bytes.end());
  }
  void Write(const std::string& name, const std::string& text) {
    WriteFileBytes(dir.File(name), std::vector<uint8_t>(text.begin(), text.end()));
  }
  TempDir dir;
};

// Section and ident are matched ignoring case, and an updated entry keeps its spelling in the
// file. A new ident in an existing section goes right after that section's last entry, before any
// unknown line. A new section is appended at the end, after a blank line.
TEST_F(SystemFilesTest, IniWriteKeepsCommentsAndUnknownLines) {
  Write("a.ini", "; comment\r\n[Main]\r\nName=Old\r\nunknown line\r\n\r\n[Other]\r\nX=1\r\n");
  String ini = Lit(Path("a.ini"));
  Call(mfFileAndDir, u"IniFileWrite", {ini, u"'main'", u"'NAME'", u"'New'"});
  EXPECT_EQ(Read("a.ini"), "; comment\r\n[Main]\r\nName=New\r\nunknown line\r\n\r\n[Other]\r\nX=1\r\n");
  // AsString omitted, AsInteger 5: the integer, and none of the later values.
  Call(mfFileAndDir, u"IniFileWrite", {ini, u"'Main'", u"'Count'", u"~", u"5", u"2.5", u"true"});
  EXPECT_EQ(Read("a.ini"), "; comment\r\n[Main]\r\nName=New\r\nCount=5\r\nunknown line\r\n\r\n[Other]\r\nX=1\r\n");
  // A boolean false is written as 0.
  Call(mfFileAndDir, u"IniFileWrite", {ini, u"'New'", u"'Flag'", u"~", u"~", u"~", u"false"});
  EXPECT_EQ(Read("a.ini"),
            "; comment\r\n[Main]\r\nName=New\r\nCount=5\r\nunknown line\r\n\r\n[Other]\r\nX=1\r\n\r\n[New]\r\nFlag=0\r\n");
  // An empty section or ident writes nothing.
  Call(mfFileAndDir, u"IniFileWrite", {ini, u"''", u"'K'", u"'v'"});
  Call(mfFileAndDir, u"IniFileWrite", {ini, u"'Main'", u"''", u"'v'"});
  EXPECT_EQ(Read("a.ini"),
            "; comment\r\n[Main]\r\nName=New\r\nCount=5\r\nunknown line\r\n\r\n[Other]\r\nX=1\r\n\r\n[New]\r\nFlag=0\r\n");
}

// The variable's current value serves as the default. Quotes around a value and spaces around "="
// are stripped. "$1F" reads as 31 and "0x10" as 16. An unreadable entry or an absent ident leaves
// the default in place.
TEST_F(SystemFilesTest, IniReadUsesTheCurrentValueAsDefault) {
  Write("b.ini", "[S]\r\nText = \"quoted value\"\r\nNum=$1F\r\nHex=0x10\r\nF=2.5\r\nB=1\r\nBad=abc\r\n");
  String ini = Lit(Path("b.ini"));
  TVariable* s = Str(u"s", u"default");
  TVariable* n = Int(u"n", 7);
  TVariable* f = Var(u"f", vtNil);
  TVariable* b = Var(u"b", vtNil);
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'s'", u"'text'", u"s", u"~", u"f"});
  EXPECT_EQ(s->StringValue, u"quoted value");
  EXPECT_EQ(f->VarType, vtFloat);  // "F" is not the ident: the Nil variable gets the empty default
  EXPECT_EQ(f->FloatValue, 0.0);
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'S'", u"'Num'", u"~", u"n"});
  EXPECT_EQ(n->IntValue, 31);
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'S'", u"'Hex'", u"~", u"n"});
  EXPECT_EQ(n->IntValue, 16);
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'S'", u"'Bad'", u"~", u"n"});
  EXPECT_EQ(n->IntValue, 16) << "an unreadable entry keeps the default";
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'S'", u"'Missing'", u"s", u"n"});
  EXPECT_EQ(s->StringValue, u"quoted value");
  EXPECT_EQ(n->IntValue, 16);
  // The same entry "2.5" reads as the float 2.5 but not as an integer, so the boolean falls back
  // to false. The entry "1" reads as true.
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'S'", u"'F'", u"~", u"~", u"f", u"b"});
  EXPECT_EQ(f->FloatValue, 2.5);
  EXPECT_EQ(b->VarType, vtBoolean);
  EXPECT_EQ(b->IntValue, 0) << "\"2.5\" is no integer: the default false";
  Call(mfFileAndDir, u"IniFileRead", {ini, u"'S'", u"'B'", u"~", u"~", u"~", u"b"});
  EXPECT_NE(b->IntValue, 0);
}

// CreateDir makes both nested folders in one call. The name lists give files only or folders only,
// each name followed by CR LF.
TEST_F(SystemFilesTest, FoldersFilesAndCopies) {
  const char16_t d = Platform().files->PathDelimiter();
  String sub = Path("one") + d + u"two";
  Call(mfFileAndDir, u"CreateDir", {Lit(sub)});
  TVariable* yes = Var(u"yes", vtNil);
  Call(mfFileAndDir, u"DirExists", {Lit(sub), u"yes"});
  EXPECT_NE(yes->IntValue, 0);
  Write("one/a.txt", "A");
  Write("one/b.txt", "B");
  TVariable* names = Var(u"names", vtNil);
  Call(mfFileAndDir, u"GetFileNames", {Lit(Path("one")), u"names"});
  EXPECT_EQ(names->StringValue, u"a.txt\r\nb.txt\r\n");
  Call(mfFileAndDir, u"GetFolderNames", {Lit(Path("one")), u"names"});
  EXPECT_EQ(names->StringValue, u"two\r\n");

  // A file into a folder (replacing), a folder with its contents.
  Call(mfFileAndDir, u"Copy", {Lit(Path("one") + d + u"a.txt"), Lit(sub + d)});
  EXPECT_EQ(Read("one/two/a.txt"), "A");
  Write("one/a.txt", "A2");
  Call(mfFileAndDir, u"Copy", {Lit(Path("one") + d + u"a.txt"), Lit(sub)});
  EXPECT_EQ(Read("one/two/a.txt"), "A2");
  Call(mfFileAndDir, u"CreateDir", {Lit(Path("copy"))});
  Call(mfFileAndDir, u"Copy", {Lit(Path("one")), Lit(Path("copy"))});
  EXPECT_EQ(Read("copy/one/b.txt"), "B");
  EXPECT_EQ(Read("copy/one/two/a.txt"), "A2");

  // Onto itself and into itself: nothing happens, nothing is lost.
  Call(mfFileAndDir, u"Copy", {Lit(Path("one") + d + u"a.txt"), Lit(Path("one"))});
  EXPECT_EQ(Read("one/a.txt"), "A2");
  Call(mfFileAndDir, u"Copy", {Lit(Path("one")), Lit(sub)});
  Call(mfFileAndDir, u"Copy", {Lit(Path("one")), Lit(Path("one"))});
  Call(mfFileAndDir, u"GetFolderNames", {Lit(sub), u"names"});
  EXPECT_EQ(names->StringValue, u"");
  // The target folder must exist.
  Call(mfFileAndDir, u"Copy", {Lit(Path("one") + d + u"b.txt"), Lit(Path("nowhere"))});
  Call(mfFileAndDir, u"DirExists", {Lit(Path("nowhere")), u"yes"});
  EXPECT_EQ(yes->IntValue, 0);

  Call(mfFileAndDir, u"DeleteFile", {Lit(Path("one") + d + u"b.txt")});
  Call(mfFileAndDir, u"FileExists", {Lit(Path("one") + d + u"b.txt"), u"yes"});
  EXPECT_EQ(yes->IntValue, 0);
  // RemoveDir leaves a folder that still has contents.
  Call(mfFileAndDir, u"RemoveDir", {Lit(Path("one"))});  // not empty: stays
  Call(mfFileAndDir, u"DirExists", {Lit(Path("one")), u"yes"});
  EXPECT_NE(yes->IntValue, 0);
  Call(mfFileAndDir, u"DeleteFile", {Lit(sub + d + u"a.txt")});
  Call(mfFileAndDir, u"RemoveDir", {Lit(sub)});
  Call(mfFileAndDir, u"DirExists", {Lit(sub), u"yes"});
  EXPECT_EQ(yes->IntValue, 0);
}

// With a backslash delimiter, case is ignored; with a slash, case counts. "." and ".." are
// resolved, and a trailing delimiter on the base is ignored. A sibling that only shares a prefix,
// such as C:\Ab with C:\A, is not within.
TEST(FilePaths, Containment) {
  EXPECT_TRUE(PathWithin(u"C:\\A\\b\\c", u"c:\\a", u'\\'));
  EXPECT_TRUE(PathWithin(u"C:\\A\\x\\..\\b", u"c:\\a\\b\\", u'\\'));
  EXPECT_FALSE(PathWithin(u"C:\\Ab", u"C:\\A", u'\\'));
  EXPECT_TRUE(PathWithin(u"/t/a/./b", u"/t/a", u'/'));
  EXPECT_FALSE(PathWithin(u"/t/A/b", u"/t/a", u'/'));
}

// The input uses LF alone, and Text() writes CR LF. Lines before the first section and lines
// starting with ";" are kept but are not entries. Values are trimmed, so "k = 2 " reads as "2",
// and section names match ignoring case. A new ident is appended at the end of its section.
TEST(IniFile, LinesOutsideEntriesAreKeptAsTheyStand) {
  IniFile ini;
  ini.SetText(u"junk\n[A]\n;k=1\nk = 2 \n[B]\nk=3");
  EXPECT_EQ(ini.Read(u"a", u"K"), u"2");
  EXPECT_EQ(ini.Read(u"B", u"k"), u"3");
  EXPECT_FALSE(ini.Read(u"C", u"k").has_value());
  ini.Write(u"B", u"new", u"x");
  EXPECT_EQ(ini.Text(), u"junk\r\n[A]\r\n;k=1\r\nk = 2 \r\n[B]\r\nk=3\r\nnew=x\r\n");
}

}  // namespace
}  // namespace kv::test
