// Disc images: the layout and bytes of a small image worked out by hand,
// the name rules of both trees, what is left out and why, and the writes
// that must fail without leaving an image behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cdmenu/IsoLayout.h"
#include "cdmenu/IsoMemoryTree.h"
#include "cdmenu/IsoNames.h"
#include "cdmenu/IsoReader.h"
#include "cdmenu/IsoWriter.h"

namespace kv::iso {
namespace {

// Keeps an image in memory. A write that would take the total past failAfter is refused whole with
// an out-of-space error, and none of its bytes are kept.
class MemorySink : public IImageSink {
 public:
  std::vector<uint8_t> bytes;
  size_t failAfter = SIZE_MAX;  // a full disk after that many bytes
  bool Write(const uint8_t* data, size_t count, std::string& error) override {
    if (bytes.size() + count > failAfter) {
      error = "No space left on device";
      return false;
    }
    bytes.insert(bytes.end(), data, data + count);
    return true;
  }
};

// Fixes the date so every date field is known in advance and two builds compare byte for byte. The
// label "My Disc" becomes "MY_DISC" in the ISO tree.
IsoOptions FixedOptions(const char* label = "My Disc") {
  IsoOptions o;
  o.label = FromUtf8(label);
  o.date = ParseIsoDate("2026-12-14T10:30:00+01:00");
  return o;
}

struct Built {
  IsoLayout layout;
  std::vector<LogLine> log;
  std::vector<uint8_t> image;
};

// Lays out the tree while collecting log lines, then writes the image to memory with no progress
// callback. A failure in either step fails the calling test, but whatever was built is still
// returned.
Built Build(MemoryTree& tree, const IsoOptions& options) {
  Built b;
  std::string error;
  EXPECT_TRUE(b.layout.Build(tree, options, [&](const LogLine& l) { b.log.push_back(l); }, error)) << error;
  MemorySink sink;
  WriteOutcome w = WriteImage(b.layout, tree, sink, {});
  EXPECT_EQ(w.kind, WriteOutcome::Done) << ToUtf8(w.message);
  b.image = std::move(sink.bytes);
  return b;
}

// Returns n bytes starting at offset, or an empty vector when they would run past the end, so a
// short image fails the comparison instead of reading out of range.
std::vector<uint8_t> At(const std::vector<uint8_t>& image, size_t offset, size_t n) {
  if (offset + n > image.size()) return {};
  return std::vector<uint8_t>(image.begin() + offset, image.begin() + offset + n);
}
std::vector<uint8_t> B(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// Matches an equal icon whose text merely contains the given part, so long warnings can be checked
// by their opening words.
bool Logged(const std::vector<LogLine>& log, int icon, const std::string& text) {
  for (const LogLine& l : log)
    if (l.icon == icon && ToUtf8(l.text).find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> Paths(const ReadVolume& v) {
  std::vector<std::string> out;
  // A trailing "/" marks folders in the expected lists.
  for (const ReadEntry& e : v.entries) out.push_back(ToUtf8(e.path) + (e.folder ? "/" : ""));
  return out;
}

// a.txt ("hello"), Sub/, Sub/b.bin (empty). Worked out by hand:
//   ISO path table: root 10 bytes + "SUB" 8+3+1 = 22 bytes; Joliet: 10 + 8+6 = 24
//   sectors 19/20 ISO tables, 21/22 Joliet tables, 23/24 ISO root and SUB,
//   25/26 Joliet root and Sub, 27 a.txt; b.bin is empty (extent 0); 28 in all.
TEST(IsoImage, SmallImageBytesAsWorkedOut) {
  MemoryTree tree;
  tree.AddFile(u"a.txt", std::string("hello"));
  tree.AddFolder(u"Sub");
  tree.AddFile(u"Sub/b.bin", std::string());
  Built b = Build(tree, FixedOptions());
  // The 28 sectors are 16 system sectors, the primary, Joliet and terminating descriptors at 16 to
  // 18, four path tables, four directories and one data sector: 16+3+4+4+1 = 28.
  ASSERT_EQ(b.layout.TotalSectors, 28u);
  ASSERT_EQ(b.image.size(), 28u * 2048);
  const size_t pvd = 16 * 2048, svd = 17 * 2048, term = 18 * 2048;
  // The system area is zero; the first 16 bytes are checked.
  EXPECT_EQ(At(b.image, 0, 16), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(At(b.image, pvd, 7), B({1, 'C', 'D', '0', '0', '1', 1}));
  // The volume identifier holds the label in d-characters with the space made an underscore,
  // padded with spaces to 32.
  EXPECT_EQ(At(b.image, pvd + 40, 32), Text("MY_DISC                         "));
  // The volume size is stored as a both-endian pair: 28 little-endian, then 28 big-endian.
  EXPECT_EQ(At(b.image, pvd + 80, 8), B({28, 0, 0, 0, 0, 0, 0, 28}));
  // Volume set size 1, sequence number 1 and block size 2048 (0x0800), each stored as a
  // little-endian then big-endian 16-bit pair.
  EXPECT_EQ(At(b.image, pvd + 120, 12), B({1, 0, 0, 1, 1, 0, 0, 1, 0, 8, 8, 0}));
  // The path table size of 22 is the sum worked out above. The little-endian table's location
  // (sector 19) is stored little-endian, and the big-endian table's (sector 20) big-endian.
  EXPECT_EQ(At(b.image, pvd + 132, 8), B({22, 0, 0, 0, 0, 0, 0, 22}));
  EXPECT_EQ(At(b.image, pvd + 140, 4), B({19, 0, 0, 0}));
  EXPECT_EQ(At(b.image, pvd + 148, 4), B({0, 0, 0, 20}));
  // root record: 34 bytes, extent 23, 2048 bytes, 2026-12-14 10:30:00 +01:00 (4 quarters), folder
  EXPECT_EQ(At(b.image, pvd + 156, 34),
            B({34, 0, 23, 0, 0, 0, 0, 0, 0, 23, 0, 8, 0, 0, 0, 0, 8, 0, 126, 12, 14, 10, 30, 0, 4, 2, 0, 0,
               1, 0, 0, 1, 1, 0}));
  // The creation date is sixteen digits including hundredths, then the offset in quarter hours:
  // +01:00 is 4.
  EXPECT_EQ(At(b.image, pvd + 813, 17), B({'2', '0', '2', '6', '1', '2', '1', '4', '1', '0', '3', '0', '0', '0',
                                           '0', '0', 4}));
  EXPECT_EQ(b.image[pvd + 881], 1);
  // The Joliet descriptor has type 2, and its escape sequence "%/E" at offset 88 selects UCS-2
  // level 3 names.
  EXPECT_EQ(At(b.image, svd, 7), B({2, 'C', 'D', '0', '0', '1', 1}));
  EXPECT_EQ(At(b.image, svd + 88, 3), Text("%/E"));
  // The Joliet label keeps its case and space, stored as big-endian UTF-16 and padded with UTF-16
  // spaces.
  EXPECT_EQ(At(b.image, svd + 40, 18), B({0, 'M', 0, 'y', 0, ' ', 0, 'D', 0, 'i', 0, 's', 0, 'c', 0, ' ', 0, ' '}));
  EXPECT_EQ(At(b.image, svd + 132, 8), B({24, 0, 0, 0, 0, 0, 0, 24}));
  EXPECT_EQ(At(b.image, svd + 140, 4), B({21, 0, 0, 0}));
  EXPECT_EQ(At(b.image, svd + 158, 4), B({25, 0, 0, 0}));  // Joliet root extent
  EXPECT_EQ(At(b.image, term, 7), B({255, 'C', 'D', '0', '0', '1', 1}));
  // path tables: little-endian, then big-endian
  EXPECT_EQ(At(b.image, 19 * 2048, 22),
            B({1, 0, 23, 0, 0, 0, 1, 0, 0, 0, 3, 0, 24, 0, 0, 0, 1, 0, 'S', 'U', 'B', 0}));
  EXPECT_EQ(At(b.image, 20 * 2048, 22),
            B({1, 0, 0, 0, 0, 23, 0, 1, 0, 0, 3, 0, 0, 0, 0, 24, 0, 1, 'S', 'U', 'B', 0}));
  // The Joliet table stores "Sub" in 6 bytes; 8+6 is already even, so no pad follows.
  EXPECT_EQ(At(b.image, 21 * 2048, 24),
            B({1, 0, 25, 0, 0, 0, 1, 0, 0, 0, 6, 0, 26, 0, 0, 0, 1, 0, 0, 'S', 0, 'u', 0, 'b'}));
  // ISO root: ".", "..", then A.TXT;1 (33+7 = 40 bytes) before SUB (33+3 = 36)
  const size_t root = 23 * 2048;
  // The "." and ".." records come first, 34 bytes each, and ".." is named by the single byte 1.
  EXPECT_EQ(b.image[root], 34);
  EXPECT_EQ(b.image[root + 34], 34);
  EXPECT_EQ(b.image[root + 34 + 33], 1);
  // Each directory record stores the record length, extent 27 and size 5 as both-endian pairs, and
  // the fixed date with year 126 counted from 1900. It then holds flag 0 for a file, volume
  // sequence 1, and the 7-byte name ending in version ";1".
  EXPECT_EQ(At(b.image, root + 68, 40),
            B({40, 0, 27, 0, 0, 0, 0, 0, 0, 27, 5, 0, 0, 0, 0, 0, 0, 5, 126, 12, 14, 10, 30, 0, 4, 0, 0, 0, 1, 0,
               0, 1, 7, 'A', '.', 'T', 'X', 'T', ';', '1'}));
  // SUB's record starts at 68 + 40 = 108 and points at extent 24.
  EXPECT_EQ(At(b.image, root + 108, 1), B({36}));
  EXPECT_EQ(At(b.image, root + 108 + 2, 4), B({24, 0, 0, 0}));
  EXPECT_EQ(At(b.image, root + 108 + 32, 4), B({3, 'S', 'U', 'B'}));
  // Joliet root: "Sub" (33+6+1 = 40 bytes; 'S' sorts before 'a'), then a.txt (33+10+1 = 44)
  const size_t jroot = 25 * 2048;
  // Joliet records are padded to even length: 33+6 = 39 becomes 40, and 33+10 = 43 becomes 44.
  EXPECT_EQ(At(b.image, jroot + 68, 1), B({40}));
  EXPECT_EQ(At(b.image, jroot + 68 + 32, 7), B({6, 0, 'S', 0, 'u', 0, 'b'}));
  EXPECT_EQ(At(b.image, jroot + 108, 1), B({44}));
  EXPECT_EQ(At(b.image, jroot + 108 + 32, 11), B({10, 0, 'a', 0, '.', 0, 't', 0, 'x', 0, 't'}));
  // The data sector holds "hello" followed by zero fill.
  EXPECT_EQ(At(b.image, 27 * 2048, 6), B({'h', 'e', 'l', 'l', 'o', 0}));
  // The log as the disc writer shows it.
  ASSERT_GE(b.log.size(), 3u);
  // The log opens with a heading line, then names each entry with a folder or file icon.
  EXPECT_EQ(b.log[0].icon, liNone);
  EXPECT_EQ(ToUtf8(b.log[0].text), "========== ADD FILES TO CD/DVD LAYOUT ... ");
  EXPECT_EQ(b.log[1].icon, liFolder);
  EXPECT_EQ(ToUtf8(b.log[1].text), "Sub");
  EXPECT_EQ(b.log[2].icon, liFile);
  EXPECT_EQ(ToUtf8(b.log[2].text), "a.txt");
}

TEST(IsoImage, NamesOfBothTrees) {
  struct Case {
    const char* name;
    bool file;
    const char* iso;
    const char* joliet;
  } cases[] = {
      {"readme.txt", true, "README.TXT;1", "readme.txt"},
      {"my file.tar.gz", true, "MY_FILE_TAR.GZ;1", "my file.tar.gz"},
      {"noext", true, "NOEXT.;1", "noext"},
      {".profile", true, "_PROFILE.;1", ".profile"},
      {"Grüße.doc", true, "GR__E.DOC;1", "Grüße.doc"},
      {"a:b?c*.txt", true, "A_B_C_.TXT;1", "a_b_c_.txt"},
      {"archive.markdown1", true, "ARCHIVE.MARKDOWN;1", "archive.markdown1"},
      {"abcdefghijklmnopqrstuvwxyz0123456789.txt", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.TXT;1",
       "abcdefghijklmnopqrstuvwxyz0123456789.txt"},
      {"Sub Folder.v2", false, "SUB_FOLDER_V2", "Sub Folder.v2"},
      {"abcdefghijklmnopqrstuvwxyz0123456789", false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
       "abcdefghijklmnopqrstuvwxyz0123456789"},
      {"\xF0\x9F\x98\x80.png", true, "_.PNG;1", "\xF0\x9F\x98\x80.png"},  // one character, two units
  };
  // ISO names are upper-cased, and characters outside A–Z, 0–9 and "_" become "_". Only the text
  // after the last dot is the extension, and a file always gets a dot and ";1". The long file name
  // is cut to 26 characters, so with ".TXT" it makes 30, and an extension is cut to 8. A folder
  // has no extension and keeps 31. The emoji is one character in two UTF-16 units and becomes one
  // "_". Joliet keeps case, spaces and "ü", changing only ":", "?" and "*".
  for (const Case& c : cases) {
    String name = FromUtf8(c.name);
    EXPECT_EQ(ToUtf8(c.file ? IsoFileName(name) : IsoFolderName(name)), c.iso) << c.name;
    EXPECT_EQ(ToUtf8(JolietName(name, c.file)), c.joliet) << c.name;
  }
  // A label is reduced to d-characters and cut to the given 32.
  EXPECT_EQ(ToUtf8(IsoDCharacters(u"Backup 2026: Disc #1 of a very long label", 32)),
            "BACKUP_2026__DISC__1_OF_A_VERY_L");
  // Identifier order: the name part first, a shorter one before a longer one.
  EXPECT_TRUE(IdentifierLess(u"A.Z;1", u"A_.B;1"));  // name "A" before "A_", whatever the extensions
  EXPECT_TRUE(IdentifierLess(u"AB.;1", u"AB.C;1"));
  EXPECT_FALSE(IdentifierLess(u"B.A;1", u"A.Z;1"));
}

// All three names map to A_B.TXT. They are numbered in the order of their original names: "A"
// (0x41) sorts before "a" (0x61), and " " (0x20) before "_" (0x5F). The first keeps the name and
// the others get ~1 and ~2 before the extension; the Contents checks prove each number went to the
// right file.
TEST(IsoImage, CollidingNamesGetNumberedInNameOrder) {
  MemoryTree tree;
  tree.AddFile(u"a_b.txt", std::string("3"));
  tree.AddFile(u"a b.txt", std::string("2"));
  tree.AddFile(u"A_B.TXT", std::string("1"));
  Built b = Build(tree, FixedOptions());
  IsoImageReader reader(b.image);
  std::string error;
  auto iso = reader.Read(false, error);
  ASSERT_TRUE(iso) << error;
  // "A_B.TXT" < "a b.txt" < "a_b.txt" in code-unit order: the first keeps the name.
  EXPECT_EQ(Paths(*iso), (std::vector<std::string>{"A_B.TXT", "A_B~1.TXT", "A_B~2.TXT"}));
  EXPECT_EQ(reader.Contents(iso->entries[0]), B({'1'}));
  EXPECT_EQ(reader.Contents(iso->entries[1]), B({'2'}));
  EXPECT_EQ(reader.Contents(iso->entries[2]), B({'3'}));
  auto joliet = reader.Read(true, error);
  ASSERT_TRUE(joliet) << error;
  // Joliet keeps case but Windows compares without it: a_b.txt meets A_B.TXT.
  EXPECT_EQ(Paths(*joliet), (std::vector<std::string>{"A_B.TXT", "a b.txt", "a_b~1.txt"}));
}

TEST(IsoImage, LongJolietNamesAreShortenedUniquelyAndLogged) {
  MemoryTree tree;
  // Each x-name is 71 units. The first is cut to 60 x's plus ".txt" = 64. The second would then
  // collide, so it becomes 58 x's, "~1" and ".txt", again 64. The emoji name stops at 59 letters
  // and becomes 63 units. All three cuts are logged.
  const String base(66, u'x');
  tree.AddFile(base + u"1.txt", std::string("a"));
  tree.AddFile(base + u"2.txt", std::string("b"));
  // 59 letters, an emoji (a surrogate pair at units 60-61), 5 letters: the
  // cut at 60 units would split the pair, so it stops before it.
  const String emoji = String(59, u'e') + u"\xD83D\xDE00" + u"bbbbb.txt";
  tree.AddFile(emoji, std::string("c"));
  Built b = Build(tree, FixedOptions());
  IsoImageReader reader(b.image);
  std::string error;
  auto joliet = reader.Read(true, error);
  ASSERT_TRUE(joliet) << error;
  ASSERT_EQ(joliet->entries.size(), 3u);
  std::vector<String> names;
  for (auto& e : joliet->entries) names.push_back(e.path);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names[0], String(59, u'e') + u".txt");
  EXPECT_EQ(names[1], String(60, u'x') + u".txt");
  EXPECT_EQ(names[2], String(58, u'x') + u"~1.txt");
  int warnings = 0;
  for (const LogLine& l : b.log) warnings += ToUtf8(l.text).find("longer than 64 characters") != std::string::npos;
  EXPECT_EQ(warnings, 3);
}

TEST(IsoImage, DeepFoldersKeptWithOneWarningAndLinksLeftOut) {
  MemoryTree tree;
  String path;
  // Builds eleven nested folders d1…d11, with a file at the bottom, a link and a project file
  // beside them.
  for (int level = 1; level <= 11; ++level) {
    path += (path.empty() ? u"" : u"/") + (u"d" + IntToStr(level));
    tree.AddFolder(path);
  }
  tree.AddFile(path + u"/deep.txt", std::string("bottom"));
  tree.AddLink(u"link");
  tree.AddFile(u"Project.KSV", std::string("project"));
  IsoOptions options = FixedOptions();
  // The exclusion is given in lower case, yet Project.KSV is left out of both trees.
  options.exclude.push_back(u"project.ksv");
  Built b = Build(tree, options);
  EXPECT_TRUE(Logged(b.log, liInformation, "File Warning: /d1/d2/d3/d4/d5/d6/d7/d8 -- The folder is deeper"));
  int deep = 0;
  for (const LogLine& l : b.log) deep += ToUtf8(l.text).find("deeper than 8") != std::string::npos;
  // Only one depth warning is logged, naming /d1/…/d8, even though three more levels lie below;
  // every folder still goes into the image.
  EXPECT_EQ(deep, 1);
  EXPECT_TRUE(Logged(b.log, liInformation, "File Warning: /link -- A link or junction is not followed"));
  IsoImageReader reader(b.image);
  std::string error;
  for (bool joliet : {false, true}) {
    auto v = reader.Read(joliet, error);
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->entries.size(), 12u);  // eleven folders and the file; no link, no project
    EXPECT_EQ(ToUtf8(v->entries.back().path), joliet ? "d1/d2/d3/d4/d5/d6/d7/d8/d9/d10/d11/deep.txt"
                                                      : "D1/D2/D3/D4/D5/D6/D7/D8/D9/D10/D11/DEEP.TXT");
    EXPECT_EQ(reader.Contents(v->entries.back()), Text("bottom"));
  }
}

TEST(IsoImage, EntriesThatCannotGoInAreLoggedAndLeftOut) {
  MemoryTree tree;
  // An empty file whose recorded size is then set to 4 GiB, so the layout sees only the size
  // without holding the bytes.
  tree.AddFile(u"big.bin", std::vector<uint8_t>());
  tree.Find(u"big.bin")->size = 4294967296ull;  // 4 GiB: more than one extent holds
  tree.AddFile(u"locked.dat", std::string("x"));
  tree.Find(u"locked.dat")->unreadable = true;
  tree.AddFolder(u"private");
  tree.Find(u"private")->unreadable = true;
  tree.AddFile(u"ok.txt", std::string("fine"));
  Built b = Build(tree, FixedOptions());
  // Three entries fail. The unreadable folder is still listed with no contents, while the two
  // failed files are left out.
  EXPECT_EQ(b.layout.Errors, 3u);
  EXPECT_TRUE(Logged(b.log, liError, "Can not add \"/big.bin\" to the image! The file is 4 GiB or larger"));
  EXPECT_TRUE(Logged(b.log, liError, "Can not add \"/locked.dat\" to the image! Permission denied"));
  EXPECT_TRUE(Logged(b.log, liError, "\"/private\" can not be added to the CD/DVD image! Permission denied"));
  IsoImageReader reader(b.image);
  std::string error;
  auto v = reader.Read(true, error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(Paths(*v), (std::vector<std::string>{"ok.txt", "private/"}));
}

TEST(IsoImage, EmptyFolderAndSameInputSameBytes) {
  MemoryTree empty;
  Built e = Build(empty, FixedOptions());
  // 19 sectors of descriptors, 4 path tables, 2 root directories, no data.
  EXPECT_EQ(e.layout.TotalSectors, 25u);
  IsoImageReader reader(e.image);
  std::string error;
  auto v = reader.Read(false, error);
  ASSERT_TRUE(v) << error;
  EXPECT_TRUE(v->entries.empty());
  EXPECT_EQ(ToUtf8(v->label), "MY_DISC");

  MemoryTree tree;
  tree.AddFolder(u"b");
  tree.AddFile(u"b/one", std::string(5000, 'q'));
  tree.AddFile(u"a", std::string("z"), 1700000000);
  // The same tree and options built twice give identical bytes.
  EXPECT_EQ(Build(tree, FixedOptions()).image, Build(tree, FixedOptions()).image);
}

// The bytes every file of the tree had, read back from the image of both trees.
TEST(IsoImage, ContentsReadBackFromBothTrees) {
  MemoryTree tree;
  std::map<std::string, std::vector<uint8_t>> files;
  // Forty files with sizes i·997 mod 7000, starting with an empty one. Each file gets its own byte
  // pattern, so a wrong extent or length shows, and every third file goes into sub.
  for (int i = 0; i < 40; ++i) {
    std::vector<uint8_t> bytes(static_cast<size_t>(i * 997 % 7000));
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 31 + i);
    std::string name = "f" + std::to_string(i) + ".bin";
    if (i % 3 == 0) {
      if (!tree.Find(u"sub")) tree.AddFolder(u"sub");
      name = "sub/" + name;
    }
    tree.AddFile(FromUtf8(name), bytes);
    files[name] = bytes;
  }
  Built b = Build(tree, FixedOptions());
  IsoImageReader reader(b.image);
  std::string error;
  auto v = reader.Read(true, error);
  ASSERT_TRUE(v) << error;
  size_t seen = 0;
  for (const ReadEntry& e : v->entries) {
    if (e.folder) continue;
    ++seen;
    auto it = files.find(ToUtf8(e.path));
    ASSERT_NE(it, files.end()) << ToUtf8(e.path);
    EXPECT_EQ(reader.Contents(e), it->second) << it->first;
  }
  EXPECT_EQ(seen, files.size());
  auto iso = reader.Read(false, error);
  ASSERT_TRUE(iso);
  for (size_t i = 0; i < iso->entries.size(); ++i)
    if (!iso->entries[i].folder) {
      // Both trees point at the same contents.
      bool shared = false;
      // An ISO entry counts as shared when some Joliet entry has the same extent and size, so each
      // file's data is stored once for both trees.
      for (const ReadEntry& j : v->entries) shared |= j.extent == iso->entries[i].extent && j.size == iso->entries[i].size;
      EXPECT_TRUE(shared) << ToUtf8(iso->entries[i].path);
    }
}

class IsoFileTest : public ::testing::Test {
 protected:
  // Each test gets its own folder under the temp directory, named from the run's random seed and
  // the test name, emptied before the test and removed after it.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kv-iso-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  String Out(const char* name) const { return PathText(dir_ / name); }
  std::filesystem::path dir_;
};

TEST_F(IsoFileTest, FileThatChangedWhileWritingLeavesNoImage) {
  MemoryTree tree;
  tree.AddFile(u"stable.txt", std::string(3000, 's'));
  tree.AddFile(u"grows.log", std::string(100, 'g'));
  IsoLayout layout;
  std::string error;
  // The layout is made once; each round then changes grows.log before writing, so the written data
  // no longer matches the layout.
  ASSERT_TRUE(layout.Build(tree, FixedOptions(), [](const LogLine&) {}, error));
  for (int change = 0; change < 3; ++change) {
    MemoryTree::Item* item = tree.Find(u"grows.log");
    if (change == 0) item->bytes.resize(150, 'g');  // grew
    if (change == 1) item->bytes.resize(50);        // shrank
    if (change == 2) tree.Remove(u"grows.log");     // vanished
    // Every change must end in SourceError naming the file, with neither out.iso nor its .part
    // file left behind. The first two rounds put a 100-byte file back before the next change.
    WriteOutcome w = WriteImageFile(layout, tree, Out("out.iso"), {});
    EXPECT_EQ(w.kind, WriteOutcome::SourceError);
    EXPECT_EQ(ToUtf8(w.message).rfind("Source File Error: /grows.log: ", 0), 0u) << ToUtf8(w.message);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.iso"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.iso.part"));
    if (change < 2) tree.AddFile(u"grows.log", std::string(100, 'g'));
  }
}

TEST_F(IsoFileTest, OutputFailuresAndCancelLeaveNoImage) {
  MemoryTree tree;
  // 3 MiB of data, so a cancel after the first MiB happens partway through the write.
  tree.AddFile(u"data.bin", std::vector<uint8_t>(3 << 20, 7));
  IsoLayout layout;
  std::string error;
  ASSERT_TRUE(layout.Build(tree, FixedOptions(), [](const LogLine&) {}, error));

  // Writing into a missing folder fails as an OutputError.
  WriteOutcome missing = WriteImageFile(layout, tree, Out("no-such-folder/out.iso"), {});
  EXPECT_EQ(missing.kind, WriteOutcome::OutputError);
  EXPECT_EQ(ToUtf8(missing.message).rfind("Output File Error: ", 0), 0u);

  MemorySink full;
  // The sink runs out after 1 MiB, and its error text is passed through after the "Output File
  // Error: " prefix.
  full.failAfter = 1 << 20;
  WriteOutcome disk = WriteImage(layout, tree, full, {});
  EXPECT_EQ(disk.kind, WriteOutcome::OutputError);
  EXPECT_EQ(ToUtf8(disk.message), "Output File Error: No space left on device");

  // A cancel after the first MiB; an earlier complete image stays as it was.
  {
    std::ofstream old(dir_ / "out.iso", std::ios::binary);
    old << "previous image";
  }
  uint64_t reported = 0;
  // The callback returns false once 1 MiB is done, which cancels the write. The total it receives
  // is the whole image size.
  WriteOutcome cancelled = WriteImageFile(layout, tree, Out("out.iso"), [&](uint64_t done, uint64_t total) {
    reported = total;
    return done < (1u << 20);
  });
  EXPECT_EQ(cancelled.kind, WriteOutcome::Cancelled);
  EXPECT_EQ(ToUtf8(cancelled.message), "Write cancelled!");
  EXPECT_EQ(reported, uint64_t(layout.TotalSectors) * 2048);
  // The earlier file keeps its 14 bytes ("previous image"), and the .part file is removed.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "out.iso"), 14u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.iso.part"));

  // A complete write then replaces the old file with the full image.
  WriteOutcome done = WriteImageFile(layout, tree, Out("out.iso"), {});
  EXPECT_EQ(done.kind, WriteOutcome::Done);
  EXPECT_EQ(std::filesystem::file_size(dir_ / "out.iso"), uint64_t(layout.TotalSectors) * 2048);
}

TEST_F(IsoFileTest, DiskFolderGivesTheSameImageTwice) {
  std::filesystem::create_directories(dir_ / "src" / "Docs");
  std::ofstream(dir_ / "src" / "Docs" / "read me.txt") << "read me";
  std::ofstream(dir_ / "src" / "app.exe") << "MZ";
  std::ofstream(dir_ / "src" / "app.ksv") << "project";
  DiskTree disk(Out("src"));
  IsoOptions options = FixedOptions();
  // RelativeToRoot gives a path inside the root relative to it, and an empty string for a path
  // outside. That relative path is what the exclusion list takes.
  String rel = disk.RelativeToRoot(Out("src/app.ksv"));
  EXPECT_EQ(ToUtf8(rel), "app.ksv");
  EXPECT_TRUE(disk.RelativeToRoot(Out("elsewhere.iso")).empty());
  options.exclude.push_back(rel);
  std::vector<uint8_t> images[2];
  for (auto& image : images) {
    IsoLayout layout;
    std::string error;
    ASSERT_TRUE(layout.Build(disk, options, [](const LogLine&) {}, error)) << error;
    MemorySink sink;
    ASSERT_EQ(WriteImage(layout, disk, sink, {}).kind, WriteOutcome::Done);
    image = sink.bytes;
  }
  EXPECT_EQ(images[0], images[1]);
  IsoImageReader reader(images[0]);
  std::string error;
  auto v = reader.Read(true, error);
  ASSERT_TRUE(v) << error;
  // The reader lists a directory's entries before those of its subfolders, so Docs/read me.txt
  // comes last.
  EXPECT_EQ(Paths(*v), (std::vector<std::string>{"Docs/", "app.exe", "Docs/read me.txt"}));
}

TEST(IsoDates, ParsedAndEncoded) {
  struct Case {
    const char* text;
    bool ok = false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, off = 0;
  } cases[] = {
      {"2026-12-14", true, 2026, 12, 14, 0, 0, 0, 0},
      {"2026-12-14T10:30", true, 2026, 12, 14, 10, 30, 0, 0},
      {"2026-12-14T10:30:59Z", true, 2026, 12, 14, 10, 30, 59, 0},
      {"2026-12-14T10:30:00+05:30", true, 2026, 12, 14, 10, 30, 0, 330},
      {"2026-12-14T10:30:00-0800", true, 2026, 12, 14, 10, 30, 0, -480},
      {"2024-02-29", true, 2024, 2, 29, 0, 0, 0, 0},
      {"2026-02-29"}, {"2026-13-01"}, {"2026-12-14T25:00"}, {"2026-12-14T10:30:00+15:00"},
      {"14.12.2026"}, {"2026-12-14junk"}, {""},
  };
  // Accepted forms are a date alone, a date with hours and minutes, or a full time with Z, ±hh:mm
  // or ±hhmm. A 29 February outside a leap year is refused, as are month 13, hour 25, a 15-hour
  // offset, another date order, trailing text and an empty string.
  for (const Case& c : cases) {
    auto d = ParseIsoDate(c.text);
    ASSERT_EQ(d.has_value(), c.ok) << c.text;
    if (!d) continue;
    EXPECT_EQ((std::vector<int>{d->year, d->month, d->day, d->hour, d->minute, d->second, d->offsetMinutes}),
              (std::vector<int>{c.y, c.mo, c.d, c.h, c.mi, c.s, c.off}))
        << c.text;
  }
  // 1700000000 is 2023-11-14 22:13:20 UTC.
  IsoDate at = DateAt(1700000000, 60);
  uint8_t rec[7];
  EncodeRecordDate(at, rec);
  // With a 60-minute offset the local time is 23:13:20. The year is stored as 123 (from 1900), and
  // the offset as 4 quarter hours.
  EXPECT_EQ(std::vector<uint8_t>(rec, rec + 7), B({123, 11, 14, 23, 13, 20, 4}));
  // A negative time counts back from 1970, so -1 is the last second of 1969.
  IsoDate before = DateAt(-1, 0);
  EXPECT_EQ((std::vector<int>{before.year, before.month, before.day, before.hour, before.minute, before.second}),
            (std::vector<int>{1969, 12, 31, 23, 59, 59}));
}

TEST(IsoReaderRobust, DamagedImagesAreRefusedCleanly) {
  MemoryTree tree;
  tree.AddFolder(u"x");
  tree.AddFile(u"x/y.txt", std::string("abc"));
  Built b = Build(tree, FixedOptions());
  std::string error;
  {
    // Keeping only 20 sectors drops the directories from sector 23 onward.
    std::vector<uint8_t> cut(b.image.begin(), b.image.begin() + 20 * 2048);
    EXPECT_FALSE(IsoImageReader(cut).Read(false, error));
    EXPECT_EQ(error, "a directory lies past the end of the image");
  }
  {
    std::vector<uint8_t> loop = b.image;  // X's record points back at the root
    // X's record follows "." and ".." (34 bytes each) at offset 68. Bytes 2 and 9 are the low
    // bytes of its little- and big-endian extent, here both set to the root's 23.
    const size_t xRecord = 23 * 2048 + 68;
    loop[xRecord + 2] = 23;
    loop[xRecord + 9] = 23;
    error.clear();
    EXPECT_FALSE(IsoImageReader(loop).Read(false, error));
    EXPECT_EQ(error, "a directory is reached twice");
  }
  {
    std::vector<uint8_t> bad = b.image;
    // A length byte of 20 is shorter than the 33-byte fixed part of a record.
    bad[23 * 2048 + 68] = 20;  // a record shorter than its fixed part
    error.clear();
    EXPECT_FALSE(IsoImageReader(bad).Read(false, error));
    EXPECT_EQ(error, "a directory record is damaged");
  }
  // A zero-filled buffer has no volume descriptor at sector 16.
  std::vector<uint8_t> none(40000, 0);
  EXPECT_FALSE(IsoImageReader(none).Read(true, error));
}

}  // namespace
}  // namespace kv::iso
