/*
 * Checks that StampExecutable writes a version stamp and icon into PE images and keeps them sound.
 * MakeImage builds small PE32 and PE32+ images whose resource section is laid out by
 * BuildResourceSection, DesignerResources and SampleIco supply the resources and the icon, and
 * CheckStamped holds what every stamped image must satisfy: checksum, alignment, image size, at
 * most one .rsrc section, version strings seen by two readers, and the source icon's images.
 * Further cases cover restamping in place, images without room for another section header, damaged
 * icons, truncated images, randomly damaged resource trees, data behind the sections, and the
 * built programs when they exist. Every refused stamp must leave the image bytes as they were.
 */
#include "model/PeResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "support/TestSupport.h"

namespace kv {
namespace {

using pe::Get16;
using pe::Get32;
using pe::Put16;
using pe::Put32;

// One section for MakeImage; when resources is set, MakeImage replaces data with the resource tree
// it builds.
struct SectionSpec {
  const char* name;
  std::vector<uint8_t> data;  // raw bytes (padded to 0x200)
  bool resources = false;     // the data is a resource tree built for this address
};

// A synthetic image: headers of 0x200 bytes, then the sections at 0x1000,
// 0x2000... The resource tree of a section marked so is laid out for its
// address.
std::vector<uint8_t> MakeImage(bool plus, std::vector<SectionSpec> sections,
                               const std::vector<pe::Resource>& resources = {}) {
  // The headers take the first 0x200 bytes, zero-filled; the dword at 0x3C points to the PE
  // signature at 0x40.
  std::vector<uint8_t> b(0x200, 0);
  b[0] = 'M', b[1] = 'Z';
  Put32(b, 0x3C, 0x40);
  Put32(b, 0x40, 0x4550);
  Put16(b, 0x44, plus ? 0x8664 : 0x14C);
  Put16(b, 0x46, static_cast<uint16_t>(sections.size()));
  // The optional header is 0xF0 bytes for PE32+ and 0xE0 for PE32, and the section table starts
  // right after it.
  const uint16_t optSize = plus ? 0xF0 : 0xE0;
  Put16(b, 0x54, optSize);
  // The optional header follows the 4-byte signature and the 20-byte file header: 0x40 + 4 + 20 =
  // 0x58.
  const size_t oh = 0x58;
  Put16(b, oh, plus ? 0x20B : 0x10B);
  // Section alignment 0x1000 and file alignment 0x200.
  Put32(b, oh + 32, 0x1000);
  Put32(b, oh + 36, 0x200);
  // SizeOfImage allows one 0x1000 page for the headers plus one per section: two sections give
  // 0x3000.
  Put32(b, oh + 56, static_cast<uint32_t>(0x1000 * (sections.size() + 1)));
  Put32(b, oh + 60, 0x200);
  // Data directories begin 96 bytes into a PE32 optional header and 112 into a PE32+ one; the
  // dword before them holds their count, 16.
  const size_t dirs = oh + (plus ? 112 : 96);
  Put32(b, dirs - 4, 16);
  for (size_t i = 0; i < sections.size(); ++i) {
    uint32_t va = static_cast<uint32_t>(0x1000 * (i + 1));
    // The tree is built for this section's own address, since resource data entries hold addresses
    // relative to the image.
    if (sections[i].resources) {
      sections[i].data = BuildResourceSection(resources, va);
      // Offset 16 is the third 8-byte directory, the resource directory; it receives the section's
      // address and the tree's length.
      Put32(b, dirs + 16, va);
      Put32(b, dirs + 20, static_cast<uint32_t>(sections[i].data.size()));
    }
    // Section headers follow the optional header, 40 bytes each.
    size_t o = oh + optSize + 40 * i;
    for (size_t k = 0; sections[i].name[k]; ++k) b[o + k] = static_cast<uint8_t>(sections[i].name[k]);
    // Raw size is rounded up to the file alignment: 0x300 bytes become 0x400, one byte becomes
    // 0x200.
    uint32_t raw = static_cast<uint32_t>((sections[i].data.size() + 0x1FF) & ~size_t{0x1FF});
    Put32(b, o + 8, static_cast<uint32_t>(sections[i].data.size()));
    Put32(b, o + 12, va);
    Put32(b, o + 16, raw);
    // PointerToRawData is the current end of the file, so the sections lie back to back after the
    // headers in the order given.
    Put32(b, o + 20, static_cast<uint32_t>(b.size()));
    Put32(b, o + 36, 0x40000040);
    b.insert(b.end(), sections[i].data.begin(), sections[i].data.end());
    b.resize(b.size() + (raw - sections[i].data.size()), 0);
  }
  // The checksum is written last because it depends on every other byte of the image.
  Put32(b, oh + 64, ComputePeChecksum(b, oh + 64));
  return b;
}

// Encodes UTF-16 little-endian, low byte first: "<assembly/>" gives 22 bytes.
std::vector<uint8_t> Text(const std::u16string& s) {
  std::vector<uint8_t> out;
  for (char16_t c : s) out.push_back(static_cast<uint8_t>(c)), out.push_back(static_cast<uint8_t>(c >> 8));
  return out;
}

// The designer's own resources in miniature: a version block with an extra
// string, a manifest and one icon group of one image.
std::vector<pe::Resource> DesignerResources() {
  pe::VersionNode root;
  VersionStamp designer{1, 0, 0, 0, u"Merrowin", u"Designer", u"(C)", u"Kestrova.exe"};
  ApplyVersionStamp(root, designer);
  pe::VersionNode internal{u"InternalName", 1, {}, {}};
  internal.SetText(u"Kestrova");
  // InternalName is a string the stamp does not set; placing it in the same string table lets the
  // layout test see that stamping keeps it.
  root.Child(u"StringFileInfo")->Child(u"040904E4")->children.push_back(internal);
  std::vector<pe::Resource> r(4);
  r[0] = {pe::ResourceId::Number(pe::kRtVersion), pe::ResourceId::Number(1), 0x409, 0, pe::WriteVersionBlock(root)};
  r[1] = {pe::ResourceId::Number(pe::kRtManifest), pe::ResourceId::Number(1), 0x409, 0, Text(u"<assembly/>")};
  // The only icon image is 40 bytes of 7; once a stamp replaces the group, no image of this kind
  // may remain.
  r[2] = {pe::ResourceId::Number(pe::kRtIcon), pe::ResourceId::Number(1), 0x409, 0, std::vector<uint8_t>(40, 7)};
  std::vector<uint8_t> group = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 4, 0, 40, 0, 0, 0, 1, 0};
  // The group is named by text, and a replacement must keep that name.
  r[3] = {pe::ResourceId::Number(pe::kRtGroupIcon), pe::ResourceId::Text(u"MAINICON"), 0x409, 0, group};
  return r;
}

// An .ico with a 16x16 32-bit DIB and a PNG whose directory leaves the depth 0.
std::vector<uint8_t> SampleIco() {
  // 40 header bytes, 1024 pixel bytes and 64 mask bytes, 1128 in all, filled with 0x55 before the
  // header fields are set.
  std::vector<uint8_t> dib(40 + 16 * 16 * 4 + 16 * 4, 0x55);
  Put32(dib, 0, 40);
  Put16(dib, 12, 1);
  Put16(dib, 14, 32);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4};
  // A 6-byte header and two 16-byte entries make 38 bytes, so the bitmap starts at 38 and the PNG
  // at 38 + 1128 = 1166.
  std::vector<uint8_t> ico(6 + 32, 0);
  Put16(ico, 2, 1);
  Put16(ico, 4, 2);
  // Only the first entry gets width, height, planes and depth; the second keeps zeros.
  ico[6] = 16, ico[7] = 16;
  Put16(ico, 6 + 4, 1);
  Put16(ico, 6 + 6, 32);
  Put32(ico, 6 + 8, static_cast<uint32_t>(dib.size()));
  Put32(ico, 6 + 12, 38);
  // The second entry starts at 6 + 16 = 22.
  Put32(ico, 22 + 8, static_cast<uint32_t>(png.size()));
  Put32(ico, 22 + 12, static_cast<uint32_t>(38 + dib.size()));
  ico.insert(ico.end(), dib.begin(), dib.end());
  ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

const VersionStamp kStamp{3, 1, 4, 15, u"Acme Ltd", u"Demo application", u"(C) 2026 Acme", u"Demo.exe"};

// What every stamped image must satisfy.
void CheckStamped(const std::vector<uint8_t>& image, const std::vector<uint8_t>& ico) {
  pe::Image parsed;
  String error;
  ASSERT_TRUE(parsed.Parse(image, error)) << ToUtf8(error);
  const pe::Headers& h = parsed.headers();
  // The stored checksum must equal a fresh computation, so the stamp recomputed it after its last
  // change.
  EXPECT_EQ(Get32(image, h.ChecksumOffset()), ComputePeChecksum(image, h.ChecksumOffset()));
  uint64_t end = 0;
  for (const pe::Section& s : h.sections) {
    // Each section stays aligned in memory and in the file, and its raw data lies inside the file.
    EXPECT_EQ(s.virtualAddress % h.sectionAlignment, 0u) << s.name;
    EXPECT_EQ(s.pointerToRawData % h.fileAlignment, 0u) << s.name;
    EXPECT_LE(uint64_t{s.pointerToRawData} + s.sizeOfRawData, image.size()) << s.name;
    end = std::max<uint64_t>(end, uint64_t{s.virtualAddress} + s.virtualSize);
  }
  // SizeOfImage must be the end of the last section rounded up to the alignment: an end of 0x3400
  // with alignment 0x1000 gives 0x4000.
  EXPECT_EQ(h.sizeOfImage, (end + h.sectionAlignment - 1) / h.sectionAlignment * h.sectionAlignment);
  // Tools that find resources by section name must see only the live tree.
  EXPECT_LE(std::count_if(h.sections.begin(), h.sections.end(), [](const pe::Section& s) { return s.name == ".rsrc"; }),
            1);

  // Version data is read twice, from raw bytes by ReadFileVersionInfo and from the parsed image by
  // ReadVersionSummary, and both must match kStamp.
  FileVersionInfo info = ReadFileVersionInfo(image);
  EXPECT_EQ(info.FileVersion, u"3.1.4.15");
  EXPECT_EQ(info.OriginalFilename, u"Demo.exe");
  pe::VersionSummary summary;
  ASSERT_TRUE(pe::ReadVersionSummary(parsed, summary, error)) << ToUtf8(error);
  // The product version is expected to equal the file version.
  EXPECT_EQ(summary.fileVersion, (std::array<uint16_t, 4>{3, 1, 4, 15}));
  EXPECT_EQ(summary.productVersion, (std::array<uint16_t, 4>{3, 1, 4, 15}));
  EXPECT_EQ(summary.Get(u"CompanyName"), u"Acme Ltd");
  EXPECT_EQ(summary.Get(u"FileDescription"), u"Demo application");
  EXPECT_EQ(summary.Get(u"LegalCopyright"), u"(C) 2026 Acme");
  EXPECT_EQ(summary.Get(u"ProductVersion"), u"3.1.4.15");

  // An empty icon means the caller stamped without one, so the icon checks are skipped.
  if (ico.empty()) return;
  std::vector<IconImage> expected, actual;
  // The expected images come from parsing the source icon; data, width and bit count must match
  // image by image, in the same order.
  ASSERT_TRUE(ParseIconFile(ico, expected, error));
  ASSERT_TRUE(ReadMainIcon(image, actual, error)) << ToUtf8(error);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].data, expected[i].data) << i;
    EXPECT_EQ(actual[i].width, expected[i].width) << i;
    EXPECT_EQ(actual[i].bitCount, expected[i].bitCount) << i;
  }
}

TEST(PeResources, StampsVersionAndIconWhereverTheResourcesLie) {
  // A recognisable 0x300-byte code section whose bytes must survive the stamp.
  const std::vector<uint8_t> code(0x300, 0xCC);
  const std::vector<uint8_t> ico = SampleIco();
  struct Layout {
    const char* what;
    std::vector<SectionSpec> sections;
    // How many sections the stamped image must have.
    size_t sectionsAfter;
  } layouts[] = {
      {"resources last: section rewritten", {{".text", code}, {".rsrc", {}, true}}, 2},
      {"relocations after the resources: new section", {{".text", code}, {".rsrc", {}, true}, {".reloc", {1, 2}}}, 4},
      {"no resources at all: new section", {{".text", code}}, 2},
  };
  // Each layout runs as PE32 and PE32+: resources in the last section are rewritten in place (2
  // sections stay 2), resources followed by relocations go from 3 sections to 4, and an image
  // without resources goes from 1 to 2.
  for (bool plus : {false, true}) {
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(std::string(layout.what) + (plus ? " PE32+" : " PE32"));
      std::vector<uint8_t> image = MakeImage(plus, layout.sections, DesignerResources());
      // Bytes behind the last section must still end the file after stamping.
      const std::vector<uint8_t> overlay = {'T', 'R', 'A', 'I', 'L'};
      image.insert(image.end(), overlay.begin(), overlay.end());
      String error;
      ASSERT_TRUE(StampExecutable(image, &ico, kStamp, error)) << ToUtf8(error);
      CheckStamped(image, ico);

      pe::Image parsed;
      ASSERT_TRUE(parsed.Parse(image, error));
      EXPECT_EQ(parsed.headers().sections.size(), layout.sectionsAfter);
      // The code section's bytes and the data after the sections survive.
      size_t codeAt = 0;
      // The code sits at RVA 0x1000 with 0x300 bytes; its file offset is looked up through the
      // parsed headers rather than assumed.
      ASSERT_TRUE(parsed.RvaToOffset(0x1000, 0x300, codeAt));
      EXPECT_TRUE(std::equal(code.begin(), code.end(), image.begin() + codeAt));
      EXPECT_TRUE(std::equal(overlay.begin(), overlay.end(), image.end() - overlay.size()));
      std::vector<pe::Resource> resources;
      ASSERT_TRUE(pe::ReadResources(parsed, resources, error));
      pe::VersionSummary summary;
      ASSERT_TRUE(pe::ReadVersionSummary(parsed, summary, error));
      // Only layouts that started with a resource section have designer strings and a manifest to
      // keep.
      if (layout.sections.size() > 1) {
        EXPECT_EQ(summary.Get(u"InternalName"), u"Kestrova");  // other strings are kept
        auto manifest = std::find_if(resources.begin(), resources.end(), [](const pe::Resource& r) {
          return r.type == pe::ResourceId::Number(pe::kRtManifest);
        });
        ASSERT_NE(manifest, resources.end());
        EXPECT_EQ(manifest->data, Text(u"<assembly/>"));
        // The replaced group keeps its name; its old image is gone.
        size_t groups = 0, icons = 0;
        for (const pe::Resource& r : resources) {
          if (r.type == pe::ResourceId::Number(pe::kRtGroupIcon)) {
            ++groups;
            EXPECT_EQ(r.name, pe::ResourceId::Text(u"MAINICON"));
          }
          icons += r.type == pe::ResourceId::Number(pe::kRtIcon);
        }
        EXPECT_EQ(groups, 1u);
        // Two icon images, those of SampleIco; the designer's single 40-byte image is gone.
        EXPECT_EQ(icons, 2u);
      }
    }
  }
}

TEST(PeResources, RestampingRewritesInPlaceWithoutGrowing) {
  const std::vector<uint8_t> ico = SampleIco();
  // The resources sit before .reloc, so, as in the layout case, the first stamp adds a section.
  std::vector<uint8_t> image =
      MakeImage(false, {{".text", std::vector<uint8_t>(16, 0xC3)}, {".rsrc", {}, true}, {".reloc", {1}}},
                DesignerResources());
  String error;
  ASSERT_TRUE(StampExecutable(image, &ico, kStamp, error)) << ToUtf8(error);
  const size_t once = image.size();
  VersionStamp other = kStamp;
  other.build = 16;
  // The second stamp changes only the build number; same size and four sections mean it reused the
  // section the first stamp added.
  ASSERT_TRUE(StampExecutable(image, &ico, other, error)) << ToUtf8(error);
  EXPECT_EQ(image.size(), once);
  EXPECT_EQ(ReadFileVersionInfo(image).FileVersion, u"3.1.4.16");
  pe::Headers h;
  ASSERT_TRUE(pe::ParseHeaders(image, h, error));
  EXPECT_EQ(h.sections.size(), 4u);
}

TEST(PeResources, RefusesAnImageWithoutRoomForASectionHeader) {
  // Five sections fill the 0x200 bytes of headers; the resources sit in the
  // middle and the new icon does not fit there.
  std::vector<SectionSpec> sections = {{".text", {0xC3}}, {".rsrc", {}, true}, {".a", {1}}, {".b", {1}}, {".c", {1}}};
  // The optional header at 0x58 plus 0xE0 ends at 0x138; five 40-byte section headers add 200 =
  // 0xC8 bytes, ending at exactly 0x200.
  std::vector<uint8_t> image = MakeImage(false, sections, DesignerResources());
  const std::vector<uint8_t> before = image;
  std::vector<uint8_t> ico = SampleIco();
  String error;
  EXPECT_FALSE(StampExecutable(image, &ico, kStamp, error));
  EXPECT_EQ(error, u"The executable has no room for another section header.");
  EXPECT_EQ(image, before);
  // Without the icon and with short texts the new tree fits where the old
  // resources were.
  VersionStamp brief{3, 1, 4, 15, u"A", u"B", u"C", u"D.exe"};
  // nullptr stamps without an icon; the unchanged size shows the tree went where the old resources
  // were.
  ASSERT_TRUE(StampExecutable(image, nullptr, brief, error)) << ToUtf8(error);
  EXPECT_EQ(image.size(), before.size());
  EXPECT_EQ(ReadFileVersionInfo(image).FileVersion, u"3.1.4.15");
  EXPECT_EQ(ReadFileVersionInfo(image).OriginalFilename, u"D.exe");
}

TEST(PeResources, RobustAgainstBadIconsAndDamagedImages) {
  const std::vector<uint8_t> good = SampleIco();
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
    size_t width;  // 2 or 4 bytes; 0 = cut the file at offset
  } cases[] = {
      {"empty file", 0, 0, 0},
      {"cut inside the directory", 20, 0, 0},
      {"cut inside an image", 100, 0, 0},
      {"cursor instead of icon", 2, 2, 2},
      {"no images", 4, 0, 2},
      {"more images than the directory holds", 4, 200, 2},
      {"image past the end", 6 + 8, 0x7FFFFFFF, 4},
      {"offset wraps around", 6 + 12, 0xFFFFFFF0u, 4},
      {"image inside the directory", 6 + 12, 6, 4},
  };
  std::vector<uint8_t> image = MakeImage(true, {{".text", {0xC3}}, {".rsrc", {}, true}}, DesignerResources());
  const std::vector<uint8_t> before = image;
  // Each case starts from the good icon, then either cuts it at offset or overwrites a 2- or
  // 4-byte field there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> ico = good;
    if (c.width == 0)
      ico.resize(c.offset);
    else if (c.width == 2)
      Put16(ico, c.offset, static_cast<uint16_t>(c.value));
    else
      Put32(ico, c.offset, c.value);
    String error;
    // Every bad icon must fail with a message and leave the image as it was.
    EXPECT_FALSE(StampExecutable(image, &ico, kStamp, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image, before);
  }
  // Texts too long for a version block.
  VersionStamp huge = kStamp;
  // 40000 UTF-16 characters take 80000 bytes, more than a version block's 16-bit length can
  // describe.
  huge.companyName.assign(40000, u'x');
  String error;
  EXPECT_FALSE(StampExecutable(image, &good, huge, error));
  EXPECT_EQ(error, u"The version information is too long.");
  EXPECT_EQ(image, before);
  // Truncated images: every cut fails cleanly and leaves the bytes alone.
  for (size_t n = 0; n < before.size(); n += 37) {
    std::vector<uint8_t> cut(before.begin(), before.begin() + n);
    String error;
    EXPECT_FALSE(StampExecutable(cut, &good, kStamp, error)) << n;
    // A refused stamp keeps the vector's length, and reading version data from a cut image gives
    // an empty version.
    EXPECT_EQ(cut.size(), n);
    EXPECT_TRUE(ReadFileVersionInfo(cut).FileVersion.empty()) << n;
  }
}

// Orders by type, then name, then language, then data bytes, so lists that hold the same entries
// in different orders compare equal.
void SortResources(std::vector<pe::Resource>& r) {
  std::stable_sort(r.begin(), r.end(), [](const pe::Resource& a, const pe::Resource& b) {
    if (!(a.type == b.type)) return a.type < b.type;
    if (!(a.name == b.name)) return a.name < b.name;
    if (a.language != b.language) return a.language < b.language;
    return a.data < b.data;
  });
}

// Random damage in the resource section: the reader either refuses with a
// reason and nothing read, or what it read writes back into the image and
// reads again the same (in directory order).
TEST(PeResources, RobustAgainstGarbledResourceSections) {
  const std::vector<uint8_t> good = MakeImage(false, {{".text", {0xC3}}, {".rsrc", {}, true}}, DesignerResources());
  // 0x200 bytes of headers plus the 0x200-byte raw block of the one-byte .text section put the
  // resource data at 0x400.
  const size_t rsrc = 0x400;  // the second section's raw data
  // Building the same resources for the same address 0x2000 gives the tree's length, so the damage
  // stays inside the tree.
  const size_t rsrcSize = BuildResourceSection(DesignerResources(), 0x2000).size();
  // A fixed seed makes every run damage the same bytes.
  std::mt19937 random(20261213);
  int read = 0, refused = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<uint8_t> garbled = good;
    // One to six bytes per round, each set to 0xFF with a chance of one in four and to a random
    // byte otherwise.
    for (int k = 0, n = 1 + int(random() % 6); k < n; ++k)
      garbled[rsrc + random() % rsrcSize] = static_cast<uint8_t>(random() % 4 == 0 ? 0xFF : random());
    pe::Image image;
    String error;
    // Only resource bytes were changed, so the headers still parse.
    ASSERT_TRUE(image.Parse(garbled, error)) << round;  // the headers are intact
    std::vector<pe::Resource> resources;
    if (!pe::ReadResources(image, resources, error)) {
      ++refused;
      EXPECT_FALSE(error.empty()) << round;
      EXPECT_TRUE(resources.empty()) << round;
      continue;
    }
    ++read;
    std::vector<uint8_t> rewritten = garbled;
    // Whatever the reader accepted must write back into the damaged image and read again to the
    // same entries.
    ASSERT_TRUE(ReplaceResources(rewritten, resources, error)) << round << ": " << ToUtf8(error);
    pe::Image again;
    ASSERT_TRUE(again.Parse(rewritten, error)) << round;
    std::vector<pe::Resource> back;
    ASSERT_TRUE(pe::ReadResources(again, back, error)) << round << ": " << ToUtf8(error);
    // Written back, the entries come in directory order.
    SortResources(resources);
    SortResources(back);
    ASSERT_EQ(back.size(), resources.size()) << round;
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_TRUE(back[i].type == resources[i].type && back[i].name == resources[i].name) << round;
      EXPECT_EQ(back[i].language, resources[i].language) << round;
      EXPECT_EQ(back[i].data, resources[i].data) << round;
    }
  }
  // Both outcomes must occur across the 1500 rounds, so neither path goes unexercised.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

// Two damaged images the fuzzer found: a tree naming one resource twice
// (writing it back would drop one), and a resource section whose raw data
// lies over the headers (rewriting it in place overwrote them, and the stamp
// answered success).
TEST(PeResources, RefusesTreesAndSectionsThatCannotBeWrittenBackSoundly) {
  std::vector<uint8_t> image = MakeImage(false, {{".text", {0xC3}}, {".rsrc", {}, true}}, DesignerResources());
  // Root directory of the tree at 0x400: 16 bytes, then the type entries
  // 3, 14, 16, 24 (8 bytes each); the manifest's type 24 becomes 16.
  ASSERT_EQ(Get32(image, 0x400 + 16 + 3 * 8), 24u);
  std::vector<uint8_t> twice = image;
  // Two root entries now carry type 16; the reader must refuse rather than return a list that
  // would lose an entry when written back.
  Put32(twice, 0x400 + 16 + 3 * 8, 16);
  pe::Image parsed;
  String error;
  ASSERT_TRUE(parsed.Parse(twice, error));
  std::vector<pe::Resource> resources;
  // Refusal gives a reason and leaves the output list empty.
  EXPECT_FALSE(pe::ReadResources(parsed, resources, error));
  EXPECT_EQ(error, u"The resource tree lists a resource twice.");
  EXPECT_TRUE(resources.empty());

  // The second section header's PointerToRawData (table at 0x58 + 0xE0).
  std::vector<uint8_t> overlapping = image;
  // The section table starts at 0x58 + 0xE0 = 0x138; the second header is 40 bytes further and
  // PointerToRawData 20 bytes into it, and 0x80 puts the resource data over the headers.
  Put32(overlapping, 0x58 + 0xE0 + 40 + 20, 0x80);
  const std::vector<uint8_t> before = overlapping;
  error.clear();
  EXPECT_FALSE(StampExecutable(overlapping, nullptr, kStamp, error));
  EXPECT_EQ(error, u"The executable's headers are damaged.");
  EXPECT_EQ(overlapping, before);
}

TEST(PeResources, KeepsDataAfterTheSectionsButDropsTheSignature) {
  std::vector<uint8_t> image =
      MakeImage(false, {{".text", {0xC3}}, {".rsrc", {}, true}, {".reloc", {1}}}, DesignerResources());
  // The file's length before the trailing data, where the symbol table is placed.
  const uint32_t end = static_cast<uint32_t>(image.size());
  // Behind the sections: a symbol table, then a signature.
  const std::vector<uint8_t> symbols = {'S', 'Y', 'M', 'S', 0, 0, 0, 0};
  image.insert(image.end(), symbols.begin(), symbols.end());
  // An 8-byte signature block follows the symbols.
  image.insert(image.end(), {8, 0, 0, 0, 'C', 'E', 'R', 'T'});
  Put32(image, 0x44 + 8, end);                      // PointerToSymbolTable
  // The security directory is the fifth of the 8-byte PE32 directories that start 96 bytes into
  // the optional header; unlike the others, its first field is a file offset.
  Put32(image, 0x58 + 96 + 8 * 4, end + 8);         // security directory: file offset
  Put32(image, 0x58 + 96 + 8 * 4 + 4, 8);
  std::vector<uint8_t> ico = SampleIco();
  String error;
  ASSERT_TRUE(StampExecutable(image, &ico, kStamp, error)) << ToUtf8(error);
  CheckStamped(image, ico);
  pe::Headers h;
  ASSERT_TRUE(pe::ParseHeaders(image, h, error));
  EXPECT_EQ(h.sections.size(), 4u);
  // The old resource section stays under the name .rsrcold and a new section is added, four in
  // all, with only one named .rsrc.
  EXPECT_EQ(h.sections[1].name, ".rsrcold");
  EXPECT_EQ(Get32(image, h.DirectoryOffset(pe::kDirSecurity)), 0u);
  EXPECT_EQ(Get32(image, h.DirectoryOffset(pe::kDirSecurity) + 4), 0u);
  // Only the symbol table follows the sections: the signature is gone, and PointerToSymbolTable
  // points to the symbols' new place at the end of the sections.
  EXPECT_EQ(h.EndOfSections() + symbols.size(), image.size());
  EXPECT_EQ(h.pointerToSymbolTable, h.EndOfSections());
  EXPECT_TRUE(std::equal(symbols.begin(), symbols.end(), image.end() - symbols.size()));
}

// Paths are relative to the source tree given by KV_SOURCE_DIR.
std::string Fixture(const char* relative) { return std::string(KV_SOURCE_DIR) + "/" + relative; }

TEST(PeResources, ChecksumMatchesTheLinkersOnTheBuiltPrograms) {
  int found = 0;
  // Only programs present in the build tree are checked; missing ones are passed over.
  for (const char* path : {"build/win32/Kestrova.exe", "build/win64/Kestrova.exe"}) {
    if (!std::filesystem::exists(Fixture(path))) continue;
    std::vector<uint8_t> bytes = test::ReadFileBytes(Fixture(path));
    pe::Headers h;
    String error;
    ASSERT_TRUE(pe::ParseHeaders(bytes, h, error));
    uint32_t stored = Get32(bytes, h.ChecksumOffset());
    // A stored checksum of zero means none was written, so there is nothing to compare.
    if (stored == 0) continue;
    ++found;
    EXPECT_EQ(ComputePeChecksum(bytes, h.ChecksumOffset()), stored) << path;
  }
  if (found == 0) GTEST_SKIP() << "no built Kestrova.exe with a checksum";
}

// The real programs: stamp a copy with the program's own icon, then read it
// back through the file-version service of this platform.
TEST(PeResources, StampsTheBuiltProgramsAndTheFileVersionServiceReadsThem) {
  int found = 0;
  test::TempDir dir;
  for (const char* path : {"build/win32/Kestrova.exe", "build/win64/Kestrova.exe"}) {
    if (!std::filesystem::exists(Fixture(path))) continue;
    ++found;
    SCOPED_TRACE(path);
    std::vector<uint8_t> image = test::ReadFileBytes(Fixture(path));
    // Uses the program's own icon, or SampleIco if that read gives no bytes.
    std::vector<uint8_t> ico = test::ReadFileBytes(Fixture("res/Kestrova.ico"));
    if (ico.empty()) ico = SampleIco();
    std::vector<pe::Resource> before;
    pe::Image original;
    String error;
    ASSERT_TRUE(original.Parse(image, error));
    ASSERT_TRUE(pe::ReadResources(original, before, error));
    ASSERT_TRUE(StampExecutable(image, &ico, kStamp, error)) << ToUtf8(error);
    CheckStamped(image, ico);
    pe::Image stamped;
    std::vector<pe::Resource> after;
    ASSERT_TRUE(stamped.Parse(image, error));
    ASSERT_TRUE(pe::ReadResources(stamped, after, error));
    // Every manifest of the original must survive with the same type, name, language and data.
    for (const pe::Resource& r : before) {
      if (r.type != pe::ResourceId::Number(pe::kRtManifest)) continue;
      auto same = std::find_if(after.begin(), after.end(), [&](const pe::Resource& a) {
        return a.type == r.type && a.name == r.name && a.language == r.language;
      });
      ASSERT_NE(same, after.end());
      EXPECT_EQ(same->data, r.data);
    }
    // A built application carries the project behind the executable.
    image.insert(image.end(), 64, 0xAB);
    std::string file = dir.File("Demo.exe");
    test::WriteFileBytes(file, image);
#ifndef _WIN32
    ScopedPlatform restore;
    InstallDefaultPlatform();
    FileVersionInfo info = Platform().fileVersion->Query(FromUtf8(file));
    EXPECT_EQ(info.FileVersion, u"3.1.4.15");
    EXPECT_EQ(info.OriginalFilename, u"Demo.exe");
    EXPECT_TRUE(Platform().fileVersion->Query(FromUtf8(Fixture("res/Kestrova.rc"))).FileVersion.empty());
#endif
  }
  if (found == 0) GTEST_SKIP() << "no built Kestrova.exe under build/win32 or build/win64";
}

}  // namespace
}  // namespace kv
