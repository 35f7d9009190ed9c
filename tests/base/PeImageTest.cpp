/*
 * Tests the PE image reader, the resource tree walker and the version resource codec. Inputs are
 * images built byte by byte, plus the built program when one exists. MinimalImage wraps a resource
 * blob in headers and two sections. OneResourceTree builds a three-level directory that leads to a
 * block from SampleVersionBlock. Image::Parse must succeed before RvaToOffset, ReadResources or
 * ReadVersionSummary are used on the image. Damaged copies change one field or cut or scramble
 * bytes, and each reader must return an answer with a message.
 */
#include "base/PeImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "base/PeImageVersion.h"
#include "support/TestSupport.h"

namespace kv::pe {
namespace {

void Set16(std::vector<uint8_t>& b, size_t o, uint16_t v) { Put16(b, o, v); }
void Set32(std::vector<uint8_t>& b, size_t o, uint32_t v) { Put32(b, o, v); }

// A small image with a code section at 0x1000 and a resource section at
// 0x2000 holding rsrc.
std::vector<uint8_t> MinimalImage(bool plus, const std::vector<uint8_t>& rsrc) {
  // Rounds the raw size up to the 0x200 file alignment. A 300-byte tree becomes 0x200 bytes and a
  // 513-byte one becomes 0x400.
  const uint32_t rawRsrc = static_cast<uint32_t>((rsrc.size() + 0x1FF) & ~size_t{0x1FF});
  // Headers and the code section fill the first 0x400 bytes, so the resource data starts at file
  // offset 0x400.
  std::vector<uint8_t> b(0x400 + rawRsrc, 0);
  b[0] = 'M', b[1] = 'Z';
  // Offset 0x3C of the DOS header gives the PE header's file offset, here 0x40, straight after it.
  Set32(b, 0x3C, 0x40);
  Set32(b, 0x40, 0x4550);
  Set16(b, 0x44, plus ? 0x8664 : 0x14C);
  Set16(b, 0x46, 2);
  // The section table follows the optional header at 0x58 plus this size. The size is 0xF0 bytes
  // for PE32+ and 0xE0 for PE32.
  const uint16_t optSize = plus ? 0xF0 : 0xE0;
  Set16(b, 0x54, optSize);
  const size_t oh = 0x58;
  Set16(b, oh, plus ? 0x20B : 0x10B);
  // Section alignment 0x1000 and file alignment 0x200, then the image size 0x3000 covering both
  // sections and the 0x200 bytes of headers.
  Set32(b, oh + 32, 0x1000);
  Set32(b, oh + 36, 0x200);
  Set32(b, oh + 56, 0x3000);
  Set32(b, oh + 60, 0x200);
  // Data directories start 96 bytes into a PE32 optional header and 112 into a PE32+ one. Their
  // count of 16 sits in the four bytes just before them.
  const size_t dirs = oh + (plus ? 112 : 96);
  Set32(b, dirs - 4, 16);
  // Directory entries are eight bytes each, so 16 bytes in is the resource entry: RVA 0x2000 and
  // the blob's size.
  Set32(b, dirs + 16, 0x2000);
  Set32(b, dirs + 20, static_cast<uint32_t>(rsrc.size()));
  const size_t st = oh + optSize;
  auto section = [&](size_t i, const char* name, uint32_t va, uint32_t vsize, uint32_t raw, uint32_t ptr) {
    // Each section header is 40 bytes: the name in the first eight, then virtual size, virtual
    // address, raw size and raw file offset.
    size_t o = st + 40 * i;
    for (size_t k = 0; name[k]; ++k) b[o + k] = static_cast<uint8_t>(name[k]);
    Set32(b, o + 8, vsize);
    Set32(b, o + 12, va);
    Set32(b, o + 16, raw);
    Set32(b, o + 20, ptr);
  };
  section(0, ".text", 0x1000, 1, 0x200, 0x200);
  section(1, ".rsrc", 0x2000, static_cast<uint32_t>(rsrc.size()), rawRsrc, 0x400);
  // One return byte of code. The .text raw data spans file offsets 0x200 to 0x3FF, so 0x201 bytes
  // from RVA 0x1000 run past it.
  b[0x200] = 0xC3;
  std::copy(rsrc.begin(), rsrc.end(), b.begin() + 0x400);
  return b;
}

// A resource tree by hand: type 16 / name 1 / language 0x409 -> data.
// Offsets: root 0, type directory 24, name directory 48, data entry 72,
// data 88.
std::vector<uint8_t> OneResourceTree(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> t(88 + data.size(), 0);
  // Each directory is a 16-byte header with the numbered entry count at +14, followed by
  // eight-byte entries of id and target.
  Set16(t, 14, 1);
  Set32(t, 16, kRtVersion);
  // The high bit marks an entry that leads to a subdirectory. The low bits are that subdirectory's
  // offset within the tree.
  Set32(t, 20, 0x80000000u | 24);
  Set16(t, 24 + 14, 1);
  Set32(t, 24 + 16, 1);
  Set32(t, 24 + 20, 0x80000000u | 48);
  Set16(t, 48 + 14, 1);
  Set32(t, 48 + 16, 0x409);
  Set32(t, 48 + 20, 72);
  // A data entry holds an RVA, not a tree offset: 0x2000 + 88, because the tree itself is mapped
  // at RVA 0x2000.
  Set32(t, 72, 0x2000 + 88);
  Set32(t, 76, static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), t.begin() + 88);
  return t;
}

std::vector<uint8_t> SampleVersionBlock() {
  VersionNode root;
  root.key = u"VS_VERSION_INFO";
  root.type = 0;
  root.value.assign(kFixedFileInfoSize, 0);
  Put32(root.value, FixedInfo::Signature, kFixedFileInfoSignature);
  Put32(root.value, FixedInfo::FileVersionMS, 0x00020003);
  Put32(root.value, FixedInfo::FileVersionLS, 0x00040005);
  VersionNode sfi{u"StringFileInfo", 1, {}, {}};
  VersionNode table{u"040904E4", 1, {}, {}};
  VersionNode a{u"FileVersion", 1, {}, {}};
  a.SetText(u"2.3.4.5");
  VersionNode c{u"OriginalFilename", 1, {}, {}};
  c.SetText(u"Demo.exe");
  VersionNode empty{u"Comments", 1, {}, {}};
  // An empty string value, which the summary must still report.
  empty.SetText(u"");
  table.children = {a, c, empty};
  sfi.children = {table};
  root.children = {sfi};
  return WriteVersionBlock(root);
}

// KV_SOURCE_DIR is the source root; the built executables are looked for under it.
std::string Fixture(const char* relative) { return std::string(KV_SOURCE_DIR) + "/" + relative; }

TEST(PeImage, ReadsSyntheticImagesOfBothKinds) {
  for (bool plus : {false, true}) {
    SCOPED_TRACE(plus ? "PE32+" : "PE32");
    std::vector<uint8_t> bytes = MinimalImage(plus, OneResourceTree(SampleVersionBlock()));
    Image image;
    String error;
    ASSERT_TRUE(image.Parse(bytes, error)) << ToUtf8(error);
    EXPECT_EQ(image.headers().pe32Plus, plus);
    ASSERT_EQ(image.headers().sections.size(), 2u);
    EXPECT_EQ(image.headers().sections[1].name, ".rsrc");
    size_t offset = 0;
    // RVA 0x2004 is four bytes into .rsrc, which starts at RVA 0x2000 and file offset 0x400, so it
    // maps to 0x404.
    ASSERT_TRUE(image.RvaToOffset(0x2004, 4, offset));
    EXPECT_EQ(offset, 0x404u);
    EXPECT_FALSE(image.RvaToOffset(0x1000, 0x201, offset));  // runs past the raw data
    std::vector<Resource> resources;
    ASSERT_TRUE(ReadResources(image, resources, error)) << ToUtf8(error);
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].type, ResourceId::Number(kRtVersion));
    EXPECT_EQ(resources[0].language, 0x409);
    VersionSummary summary;
    ASSERT_TRUE(ReadVersionSummary(image, summary, error)) << ToUtf8(error);
    EXPECT_TRUE(summary.hasFixed);
    EXPECT_EQ(summary.fileVersion, (std::array<uint16_t, 4>{2, 3, 4, 5}));
    EXPECT_EQ(summary.Get(u"FileVersion"), u"2.3.4.5");
    // The key is given in lower case, so Get matches keys regardless of case.
    EXPECT_EQ(summary.Get(u"originalfilename"), u"Demo.exe");
    EXPECT_EQ(summary.Get(u"Comments"), u"");
  }
}

TEST(PeImage, VersionBlockRoundTripsAndToleratesByteCountedText) {
  std::vector<uint8_t> block = SampleVersionBlock();
  VersionNode root;
  String error;
  ASSERT_TRUE(ParseVersionBlock(block, root, error)) << ToUtf8(error);
  // Writing the parsed tree must reproduce the same bytes, so parser and writer agree on every
  // length and pad.
  EXPECT_EQ(WriteVersionBlock(root), block);
  // Layout of the first string: length, value length in units, type 1, key,
  // padding to four bytes, value with its zero.
  const VersionNode& fileVersion = root.children[0].children[0].children[0];
  EXPECT_EQ(fileVersion.Text(), u"2.3.4.5");
  EXPECT_EQ(fileVersion.value.size(), 16u);

  // Some writers store a text's value length in bytes: the value is cut at
  // the node's end and the neighbours still parse.
  VersionNode odd{u"K", 1, {}, {}};
  odd.SetText(u"abc");
  std::vector<uint8_t> raw = WriteVersionBlock(odd);
  // Offset 2 holds the value length. It is overwritten with 16, twice the eight bytes that "abc"
  // and its zero occupy, which claims more than the node holds.
  Put16(raw, 2, static_cast<uint16_t>(odd.value.size() * 2));
  VersionNode back;
  ASSERT_TRUE(ParseVersionBlock(raw, back, error));
  EXPECT_EQ(back.Text(), u"abc");
}

TEST(PeImage, ReadsTheBuiltProgramsVersionAndResources) {
  int found = 0;
  for (const char* path : {"build/win32/Kestrova.exe", "build/win64/Kestrova.exe"}) {
    // Only builds that exist are checked; if none is found the test is skipped at the end.
    if (!std::filesystem::exists(Fixture(path))) continue;
    ++found;
    SCOPED_TRACE(path);
    std::vector<uint8_t> bytes = test::ReadFileBytes(Fixture(path));
    Image image;
    String error;
    ASSERT_TRUE(image.Parse(bytes, error)) << ToUtf8(error);
    // The win64 build must read as PE32+ and the win32 build as PE32.
    EXPECT_EQ(image.headers().pe32Plus, std::string(path).find("win64") != std::string::npos);
    std::vector<Resource> resources;
    ASSERT_TRUE(ReadResources(image, resources, error)) << ToUtf8(error);
    auto count = [&](uint16_t type) {
      return std::count_if(resources.begin(), resources.end(),
                           [&](const Resource& r) { return r.type == ResourceId::Number(type); });
    };
    EXPECT_EQ(count(kRtVersion), 1);
    EXPECT_EQ(count(kRtManifest), 1);
    EXPECT_GE(count(kRtGroupIcon), 1);
    EXPECT_GE(count(kRtIcon), 1);
    VersionSummary summary;
    ASSERT_TRUE(ReadVersionSummary(image, summary, error)) << ToUtf8(error);
    EXPECT_EQ(summary.Get(u"OriginalFilename"), u"Kestrova.exe");
    EXPECT_FALSE(summary.Get(u"FileVersion").empty());
    for (const Resource& r : resources) {
      if (r.type != ResourceId::Number(kRtVersion)) continue;
      VersionNode root;
      // Each version resource is parsed, written and parsed again. The two trees must summarise to
      // the same strings and file version.
      ASSERT_TRUE(ParseVersionBlock(r.data, root, error));
      VersionNode again;
      ASSERT_TRUE(ParseVersionBlock(WriteVersionBlock(root), again, error));
      VersionSummary a, b;
      SummarizeVersionBlock(root, a);
      SummarizeVersionBlock(again, b);
      EXPECT_EQ(a.strings, b.strings);
      EXPECT_EQ(a.fileVersion, b.fileVersion);
    }
  }
  if (found == 0) GTEST_SKIP() << "no built Kestrova.exe under build/win32 or build/win64";
}

// Damaged trees: each must fail with a message, never crash or loop.
TEST(PeImage, RobustAgainstDamagedResourceTrees) {
  // Every case patches one field of this valid tree. The wide flag picks a 32-bit or a 16-bit
  // write.
  const std::vector<uint8_t> tree = OneResourceTree(SampleVersionBlock());
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
    bool wide;
  } cases[] = {
      {"type entry loops back to the root", 20, 0x80000000u, true},
      {"language level points at a directory", 48 + 20, 0x80000000u | 24, true},
      {"name level holds data", 24 + 20, 72, true},
      {"huge entry count", 14, 0xFFFF, false},
      {"subdirectory outside the section", 20, 0x80000000u | 0x7FFFFFF0u, true},
      {"named type whose text lies outside", 16, 0x80000000u | 0x10000, true},
      {"numbered type above 16 bits", 16, 0x12345, true},
      {"data address outside the image", 72, 0x90000000u, true},
      {"data size past the end", 76, 0x7FFFFFFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> t = tree;
    if (c.wide)
      Set32(t, c.offset, c.value);
    else
      Set16(t, c.offset, static_cast<uint16_t>(c.value));
    // The headers stay valid, so Parse succeeds and only the tree walk meets the damage.
    std::vector<uint8_t> bytes = MinimalImage(false, t);
    Image image;
    String error;
    ASSERT_TRUE(image.Parse(bytes, error));
    std::vector<Resource> resources;
    EXPECT_FALSE(ReadResources(image, resources, error));
    EXPECT_FALSE(error.empty());
    // A failed read must leave the list empty, not holding the entries read before the fault.
    EXPECT_TRUE(resources.empty());
  }
}

TEST(PeImage, RobustAgainstDamagedHeadersAndVersionBlocks) {
  // A valid PE32+ image; each case damages one header field, and Parse must refuse it with a
  // reason.
  std::vector<uint8_t> good = MinimalImage(true, OneResourceTree(SampleVersionBlock()));
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  } cases[] = {
      {"no PE signature", 0x40, 0x1234},
      {"PE header beyond the file", 0x3C, 0x7FFFFFF0},
      {"unknown optional header", 0x58, 0x0107},
      {"optional header too short", 0x54, 0x0010},
      {"section table beyond the file", 0x46, 0xFFFF},
      {"zero section alignment", 0x58 + 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = good;
    // Optional header magic, optional header size and section count are 16-bit fields; the others
    // are 32-bit.
    if (c.offset == 0x58 || c.offset == 0x54 || c.offset == 0x46)
      Set16(b, c.offset, static_cast<uint16_t>(c.value));
    else
      Set32(b, c.offset, c.value);
    Image image;
    String error;
    EXPECT_FALSE(image.Parse(b, error));
    EXPECT_FALSE(error.empty());
  }
  // Truncated version blocks, and blocks whose lengths lie.
  std::vector<uint8_t> block = SampleVersionBlock();
  // Every third prefix, the empty one included, is shorter than the length the block declares and
  // must be refused.
  for (size_t n = 0; n < block.size(); n += 3) {
    VersionNode root;
    String error;
    std::vector<uint8_t> cut(block.begin(), block.begin() + n);
    EXPECT_FALSE(ParseVersionBlock(cut, root, error)) << n;
  }
  std::vector<uint8_t> liar = block;
  // The first 16 bits are the node's total length. 0xFFFF claims far more bytes than the block
  // holds.
  Put16(liar, 0, 0xFFFF);
  VersionNode root;
  String error;
  EXPECT_FALSE(ParseVersionBlock(liar, root, error));
}

// Every prefix of a real executable's headers and resources, and random
// bytes flipped in its resource section: the readers answer, never crash.
TEST(PeImage, RobustAgainstTruncatedAndGarbledRealImages) {
  std::string path = Fixture("build/win64/Kestrova.exe");
  if (!std::filesystem::exists(path)) path = Fixture("build/win32/Kestrova.exe");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no built Kestrova.exe";
  const std::vector<uint8_t> full = test::ReadFileBytes(path);
  Image image;
  String error;
  ASSERT_TRUE(image.Parse(full, error));
  // Finds the resource section's file offset so that the cuts and overwrites below can be aimed at
  // it.
  const DataDirectory rsrc = image.Directory(kDirResource);
  size_t rsrcOffset = 0;
  ASSERT_TRUE(image.RvaToOffset(rsrc.rva, rsrc.size, rsrcOffset));

  // A refusal always gives its reason and reads nothing; a tree that reads
  // reads the same again.
  auto exercise = [](Bytes bytes) {
    Image im;
    String err;
    if (!im.Parse(bytes, err)) {
      EXPECT_FALSE(err.empty());
      return false;
    }
    std::vector<Resource> resources;
    VersionSummary summary;
    bool ok = ReadResources(im, resources, err);
    if (!ok) {
      EXPECT_FALSE(err.empty());
      EXPECT_TRUE(resources.empty());
    } else {
      std::vector<Resource> again;
      EXPECT_TRUE(ReadResources(im, again, err));
      EXPECT_EQ(again.size(), resources.size());
    }
    ReadVersionSummary(im, summary, err);
    return ok;
  };
  // Prefixes under 0x400 bytes, taken seven bytes apart, must never read the resources fully.
  for (size_t n = 0; n < 0x400; n += 7) EXPECT_FALSE(exercise(Bytes(full).first(n))) << n;
  size_t readable = 0;
  // Cuts every 61 bytes through the resource section, from its start to its end.
  for (size_t n = rsrcOffset; n <= rsrcOffset + rsrc.size; n += 61)
    readable += exercise(Bytes(full).first(n)) ? 1 : 0;
  EXPECT_EQ(readable, 0u) << "a cut resource section must not read as complete";
  EXPECT_TRUE(exercise(full));

  // A fixed seed makes the garbled inputs the same on every run.
  std::mt19937 random(20261213);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> garbled = full;
    for (int k = 0; k < 8; ++k)
      garbled[rsrcOffset + random() % rsrc.size] = static_cast<uint8_t>(random());
    exercise(garbled);
  }
}

}  // namespace
}  // namespace kv::pe
