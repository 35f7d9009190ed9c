// Writing a resource tree into an executable image: the section layout, the
// header updates and the checksum.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "model/PeResources.h"

namespace kv {
namespace {

// The same entries, whatever their order.
bool SameEntries(std::vector<const pe::Resource*> a, std::vector<const pe::Resource*> b) {
  // Orders by type, then name, then language. Both lists are sorted copies, so the caller's order
  // does not matter, and the data bytes must match as well.
  auto less = [](const pe::Resource* x, const pe::Resource* y) {
    if (!(x->type == y->type)) return x->type < y->type;
    if (!(x->name == y->name)) return x->name < y->name;
    return x->language < y->language;
  };
  if (a.size() != b.size()) return false;
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i]->type == b[i]->type) || !(a[i]->name == b[i]->name) || a[i]->language != b[i]->language ||
        a[i]->data != b[i]->data)
      return false;
  return true;
}

// True when image reads back with exactly these resources.
bool ReadsBack(const std::vector<uint8_t>& image, const std::vector<pe::Resource>& resources) {
  pe::Image parsed;
  String error;
  std::vector<pe::Resource> back;
  // A failed parse of the new image counts as a mismatch.
  if (!parsed.Parse(image, error) || !pe::ReadResources(parsed, back, error)) return false;
  std::vector<const pe::Resource*> a, b;
  for (const auto& r : back) a.push_back(&r);
  for (const auto& r : resources) b.push_back(&r);
  return SameEntries(std::move(a), std::move(b));
}

using pe::Put16;
using pe::Put32;

// Rounds v up to a multiple of a, which must be nonzero: AlignUp(13, 8) is 16 and AlignUp(16, 8)
// stays 16.
uint64_t AlignUp(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }

using LanguageMap = std::map<uint16_t, const pe::Resource*>;
using NameMap = std::map<pe::ResourceId, LanguageMap>;
using TypeMap = std::map<pe::ResourceId, NameMap>;

// The two counts of a directory header, written at offsets 12 (named) and 14 (numbered) of each
// table.
struct Counts {
  uint16_t named = 0, numbered = 0;
};
template <typename Map>
Counts CountIds(const Map& m) {
  Counts c;
  for (const auto& [id, _] : m) (id.isName ? c.named : c.numbered)++;
  return c;
}

}  // namespace

// Layout: the directory tables (root, then each type's, then each name's),
// the data entries, the name strings, then each resource's data aligned to
// eight bytes. Directory offsets are relative to the section start; data
// entries hold addresses (RVAs).
std::vector<uint8_t> BuildResourceSection(const std::vector<pe::Resource>& resources, uint32_t baseRva) {
  // Resources sharing type, name and language collapse into one, the later overwriting the
  // earlier. Example with one type, one name, one language and 10 data bytes: root table 0–23,
  // type table 24–47, name table 48–71, data entry 72–87, data 88–97, size rounded to 104. No
  // offset depends on baseRva, so the size is the same for any base.
  if (resources.size() > pe::kMaxResources) throw std::length_error("Too many resources.");
  TypeMap tree;
  for (const pe::Resource& r : resources) tree[r.type][r.name][r.language] = &r;

  // Each directory table is 16 bytes of header plus 8 bytes per entry.
  uint64_t offset = 16 + 8 * tree.size();
  std::map<const NameMap*, uint64_t> typeDir;
  std::map<const LanguageMap*, uint64_t> nameDir;
  for (const auto& [type, names] : tree) {
    typeDir[&names] = offset;
    offset += 16 + 8 * names.size();
  }
  for (const auto& [type, names] : tree)
    for (const auto& [name, languages] : names) {
      nameDir[&languages] = offset;
      offset += 16 + 8 * languages.size();
    }
  std::map<const pe::Resource*, uint64_t> entryAt;
  for (const auto& [type, names] : tree)
    for (const auto& [name, languages] : names)
      for (const auto& [language, r] : languages) {
        entryAt[r] = offset;
        offset += 16;
      }
  std::map<String, uint64_t> stringAt;
  // Name strings are shared by text and stored unaligned as a 16-bit length plus UTF-16 units.
  // Numeric IDs need no string.
  auto addString = [&](const pe::ResourceId& id) {
    if (id.isName && !stringAt.count(id.name)) {
      stringAt[id.name] = offset;
      offset += 2 + 2 * id.name.size();
    }
  };
  for (const auto& [type, names] : tree) {
    addString(type);
    for (const auto& [name, languages] : names) addString(name);
  }
  std::map<const pe::Resource*, uint64_t> dataAt;
  for (const auto& [type, names] : tree)
    for (const auto& [name, languages] : names)
      for (const auto& [language, r] : languages) {
        // Data is aligned to 8 both before each resource and at the end of the section.
        offset = AlignUp(offset, 8);
        dataAt[r] = offset;
        offset += r->data.size();
      }
  offset = AlignUp(offset, 8);
  // The bound includes baseRva because the data entries store baseRva plus the offset as 32-bit
  // addresses.
  if (offset + baseRva > 0x7FFFFFFF) throw std::length_error("The resources are too large.");

  std::vector<uint8_t> out(static_cast<size_t>(offset), 0);
  auto nameField = [&](const pe::ResourceId& id) -> uint32_t {
    // A name points to its string with the high bit set; a number is stored as it is.
    return id.isName ? 0x80000000u | static_cast<uint32_t>(stringAt[id.name]) : id.id;
  };
  auto directory = [&](uint64_t at, Counts c) {
    Put16(out, at + 12, c.named);
    Put16(out, at + 14, c.numbered);
  };
  directory(0, CountIds(tree));
  size_t i = 0;
  for (const auto& [type, names] : tree) {
    Put32(out, 16 + 8 * i, nameField(type));
    // The high bit marks a subdirectory offset. Language entries below point to data entries
    // without it.
    Put32(out, 16 + 8 * i + 4, 0x80000000u | static_cast<uint32_t>(typeDir[&names]));
    ++i;
    uint64_t at = typeDir[&names];
    directory(at, CountIds(names));
    size_t j = 0;
    for (const auto& [name, languages] : names) {
      Put32(out, at + 16 + 8 * j, nameField(name));
      Put32(out, at + 16 + 8 * j + 4, 0x80000000u | static_cast<uint32_t>(nameDir[&languages]));
      ++j;
      uint64_t langAt = nameDir[&languages];
      directory(langAt, Counts{0, static_cast<uint16_t>(languages.size())});
      size_t k = 0;
      for (const auto& [language, r] : languages) {
        Put32(out, langAt + 16 + 8 * k, language);
        Put32(out, langAt + 16 + 8 * k + 4, static_cast<uint32_t>(entryAt[r]));
        ++k;
        uint64_t e = entryAt[r];
        // Data entry: address, size, code page. The fourth field stays zero from the vector's
        // initialisation.
        Put32(out, e, baseRva + static_cast<uint32_t>(dataAt[r]));
        Put32(out, e + 4, static_cast<uint32_t>(r->data.size()));
        Put32(out, e + 8, r->codePage);
        std::copy(r->data.begin(), r->data.end(), out.begin() + dataAt[r]);
      }
    }
  }
  for (const auto& [text, at] : stringAt) {
    Put16(out, at, static_cast<uint16_t>(text.size()));
    for (size_t u = 0; u < text.size(); ++u) Put16(out, at + 2 + 2 * u, text[u]);
  }
  return out;
}

// Sums little-endian 16-bit words, skipping those that start inside the 4 checksum bytes, folds
// each carry back into 16 bits and adds the file length. For bytes 01 02 03: 0x0201 + 0x0003 =
// 0x0204, plus length 3 gives 0x0207. An odd last byte counts as a word with a zero high byte.
uint32_t ComputePeChecksum(pe::Bytes image, size_t checksumOffset) {
  uint64_t sum = 0;
  const size_t n = image.size();
  for (size_t i = 0; i < n; i += 2) {
    if (i >= checksumOffset && i < checksumOffset + 4) continue;
    uint32_t word = image[i];
    if (i + 1 < n) word |= uint32_t{image[i + 1]} << 8;
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + n);
}

// Validates the headers and builds a trial tree to learn its size, then picks one of three
// placements. It copies the image up to the end of the sections, writes the tree and headers,
// appends the overlay, recomputes the checksum and verifies by reading back. image is assigned
// only at the very end, so every failure leaves it untouched.
bool ReplaceResources(std::vector<uint8_t>& image, const std::vector<pe::Resource>& resources, String& error) {
  pe::Image parsed;
  if (!parsed.Parse(image, error)) return false;
  const pe::Headers h = parsed.headers();
  if (h.numberOfRvaAndSizes <= pe::kDirResource) {
    error = u"The executable has no resource directory entry.";
    return false;
  }
  // The section table, 40 bytes per section, must lie inside the headers.
  if (h.sizeOfHeaders > image.size() || h.sectionTableOffset + 40 * h.sections.size() > h.sizeOfHeaders) {
    error = u"The executable's headers are damaged.";
    return false;
  }
  for (size_t i = 0; i < h.sections.size(); ++i) {
    const pe::Section& s = h.sections[i];
    if (uint64_t{s.pointerToRawData} + s.sizeOfRawData > image.size()) {
      error = u"The executable is truncated: a section lies beyond the end of the file.";
      return false;
    }
    // Raw data over the headers or over another section's data would be
    // overwritten by a rewrite in place (or would overwrite it).
    if (s.sizeOfRawData == 0) continue;
    // Only sections with raw data are checked. Each is compared with every earlier one, so all
    // pairs get covered.
    bool overlaps = s.pointerToRawData < h.sizeOfHeaders;
    for (size_t k = 0; k < i; ++k) {
      const pe::Section& o = h.sections[k];
      if (o.sizeOfRawData != 0 && s.pointerToRawData < uint64_t{o.pointerToRawData} + o.sizeOfRawData &&
          o.pointerToRawData < uint64_t{s.pointerToRawData} + s.sizeOfRawData)
        overlaps = true;
    }
    if (overlaps) {
      error = u"The executable's headers are damaged.";
      return false;
    }
  }
  std::vector<uint8_t> tree;
  try {
    // Trial build at base 0. Its size equals the final one because the layout does not depend on
    // the base, and its exceptions become error text here.
    tree = BuildResourceSection(resources, 0);
  } catch (const std::exception& e) {
    error = FromUtf8(e.what());
    return false;
  }
  const uint32_t treeSize = static_cast<uint32_t>(tree.size());

  // Data after the sections (an overlay) moves behind the new end; an
  // authenticode signature would no longer match and is dropped.
  uint64_t endOfSections = h.EndOfSections();
  uint64_t overlayEnd = image.size();
  pe::DataDirectory security{};
  if (h.numberOfRvaAndSizes > pe::kDirSecurity) {
    security = {pe::Get32(image, h.DirectoryOffset(pe::kDirSecurity)),
                pe::Get32(image, h.DirectoryOffset(pe::kDirSecurity) + 4)};
    // The security entry holds a file offset. When the signature starts in the overlay, the
    // overlay is cut there: with sections ending at 0x5000, a 0x7000-byte file and a signature at
    // 0x6800, bytes 0x5000–0x67FF move and the signature is left behind.
    if (security.rva != 0 && security.rva >= endOfSections && security.rva <= overlayEnd) overlayEnd = security.rva;
  }
  std::vector<uint8_t> overlay;
  if (endOfSections < overlayEnd) overlay.assign(image.begin() + endOfSections, image.begin() + overlayEnd);

  // Which section holds the resources now, and may it be rewritten in place?
  pe::DataDirectory current = parsed.Directory(pe::kDirResource);
  int rs = current.rva != 0 ? parsed.SectionOfRva(current.rva) : -1;
  bool otherDataInSection = false;
  if (rs >= 0) {
    const pe::Section& s = h.sections[rs];
    // Rewriting in place needs the tree to start its section, with no other directory pointing
    // into that section; security is excepted because it holds a file offset.
    if (current.rva != s.virtualAddress) otherDataInSection = true;
    for (uint32_t d = 0; d < h.numberOfRvaAndSizes; ++d) {
      if (d == pe::kDirResource || d == pe::kDirSecurity) continue;
      uint32_t rva = pe::Get32(image, h.DirectoryOffset(static_cast<int>(d)));
      if (rva != 0 && parsed.SectionOfRva(rva) == rs) otherDataInSection = true;
    }
  }
  // A section's virtual end, using its raw size when VirtualSize is 0.
  auto vEnd = [](const pe::Section& s) {
    return uint64_t{s.virtualAddress} + (s.virtualSize ? s.virtualSize : s.sizeOfRawData);
  };
  // lastByAddress has the highest virtual address; lastInFile has the highest raw offset among
  // sections with raw data. Only a section that is last in both may grow without moving anything.
  int lastByAddress = -1, lastInFile = -1;
  for (size_t i = 0; i < h.sections.size(); ++i) {
    if (lastByAddress < 0 || h.sections[i].virtualAddress > h.sections[lastByAddress].virtualAddress)
      lastByAddress = static_cast<int>(i);
    if (h.sections[i].sizeOfRawData &&
        (lastInFile < 0 || h.sections[i].pointerToRawData > h.sections[lastInFile].pointerToRawData))
      lastInFile = static_cast<int>(i);
  }

  enum class Place { InPlace, GrowLast, NewSection } place = Place::NewSection;
  if (rs >= 0 && !otherDataInSection) {
    const pe::Section& s = h.sections[rs];
    // Room is the aligned virtual end for an inner section and unlimited for the last, capped in
    // both cases by the start of any section above.
    uint64_t room = rs == lastByAddress ? UINT64_MAX : AlignUp(vEnd(s), h.sectionAlignment) - s.virtualAddress;
    for (const pe::Section& o : h.sections)
      if (o.virtualAddress > s.virtualAddress) room = std::min<uint64_t>(room, o.virtualAddress - s.virtualAddress);
    // In place needs the tree to fit both the raw size and the room. Failing that, the last
    // section may grow; otherwise a new section is added.
    if (treeSize <= s.sizeOfRawData && treeSize <= room) {
      place = Place::InPlace;
    } else if (rs == lastByAddress && (rs == lastInFile || s.sizeOfRawData == 0)) {
      place = Place::GrowLast;
    }
  }

  // Copies only up to the end of the sections; the overlay is appended after the new layout.
  std::vector<uint8_t> out(image.begin(), image.begin() + std::min<uint64_t>(endOfSections, image.size()));
  uint32_t sectionIndex = 0;
  uint32_t sectionRva = 0;
  int64_t initializedDelta = 0;
  if (place == Place::InPlace || place == Place::GrowLast) {
    sectionIndex = static_cast<uint32_t>(rs);
    const pe::Section& s = h.sections[rs];
    sectionRva = s.virtualAddress;
    uint32_t pointer = s.pointerToRawData;
    uint32_t raw = s.sizeOfRawData;
    if (place == Place::GrowLast) {
      // A last section without raw data gets file space at the aligned end of the sections. raw is
      // rounded to file alignment: a 0x1234-byte tree with alignment 0x200 takes 0x1400.
      if (raw == 0) pointer = static_cast<uint32_t>(AlignUp(endOfSections, h.fileAlignment));
      raw = static_cast<uint32_t>(AlignUp(treeSize, h.fileAlignment));
      initializedDelta = int64_t{raw} - s.sizeOfRawData;
      out.resize(uint64_t{pointer} + raw, 0);
    }
    // Old bytes are zeroed before the new tree lands. The header then gets VirtualSize at +8,
    // SizeOfRawData at +16 and PointerToRawData at +20.
    std::fill(out.begin() + pointer, out.begin() + pointer + raw, 0);
    size_t at = h.sectionTableOffset + 40 * sectionIndex;
    Put32(out, at + 8, treeSize);
    Put32(out, at + 16, raw);
    Put32(out, at + 20, pointer);
  } else {
    // One more 40-byte header must end before the first section's raw data, and 96 or more
    // sections are refused.
    uint64_t tableEnd = h.sectionTableOffset + 40 * (h.sections.size() + 1);
    uint64_t firstRaw = h.sizeOfHeaders;
    for (const pe::Section& s : h.sections)
      if (s.sizeOfRawData) firstRaw = std::min<uint64_t>(firstRaw, s.pointerToRawData);
    if (tableEnd > firstRaw || h.sections.size() >= 96) {
      error = u"The executable has no room for another section header.";
      return false;
    }
    sectionIndex = static_cast<uint32_t>(h.sections.size());
    uint64_t va = 0;
    for (const pe::Section& s : h.sections) va = std::max(va, vEnd(s));
    // The new section starts after the highest virtual end and past the headers: with alignment
    // 0x1000 and a highest end of 0x5234 it gets 0x6000.
    va = AlignUp(std::max<uint64_t>(va, h.sizeOfHeaders), h.sectionAlignment);
    uint64_t pointer = AlignUp(endOfSections, h.fileAlignment);
    uint32_t raw = static_cast<uint32_t>(AlignUp(treeSize, h.fileAlignment));
    if (va + treeSize > 0x7FFFFFFF || pointer + raw > 0xFFFFFFFF) {
      error = u"The executable is too large for another section.";
      return false;
    }
    sectionRva = static_cast<uint32_t>(va);
    out.resize(pointer + raw, 0);
    size_t at = h.sectionTableOffset + 40 * sectionIndex;
    std::fill(out.begin() + at, out.begin() + at + 40, 0);
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, out.begin() + at);
    Put32(out, at + 8, treeSize);
    Put32(out, at + 12, sectionRva);
    Put32(out, at + 16, raw);
    Put32(out, at + 20, static_cast<uint32_t>(pointer));
    Put32(out, at + 36, 0x40000040u);  // initialized data, readable
    Put16(out, h.NumberOfSectionsOffset(), static_cast<uint16_t>(h.sections.size() + 1));
    initializedDelta = raw;
    // Tools that look resources up by section name must find the new tree:
    // the old section, now unreferenced, gives up the name.
    if (rs >= 0 && !otherDataInSection && h.sections[rs].name == ".rsrc") {
      const char old[8] = {'.', 'r', 's', 'r', 'c', 'o', 'l', 'd'};
      std::copy(old, old + 8, out.begin() + h.sectionTableOffset + 40 * rs);
    }
  }
  tree = BuildResourceSection(resources, sectionRva);
  // Reads back the pointer just set, so all three placements share this copy.
  uint32_t pointer = pe::Get32(out, h.sectionTableOffset + 40 * sectionIndex + 20);
  std::copy(tree.begin(), tree.end(), out.begin() + pointer);

  // Headers: resource directory, image size, initialized data, overlay.
  Put32(out, h.DirectoryOffset(pe::kDirResource), sectionRva);
  Put32(out, h.DirectoryOffset(pe::kDirResource) + 4, treeSize);
  pe::Headers updated;
  // The headers are parsed again so that SizeOfImage covers the sections as they now are.
  if (!pe::ParseHeaders(out, updated, error)) return false;
  uint64_t imageEnd = h.sizeOfHeaders;
  for (const pe::Section& s : updated.sections) imageEnd = std::max(imageEnd, vEnd(s));
  Put32(out, h.SizeOfImageOffset(), static_cast<uint32_t>(AlignUp(imageEnd, h.sectionAlignment)));
  uint32_t initialized = pe::Get32(out, h.SizeOfInitializedDataOffset());
  // Changes by the raw-size difference: a grown section adds what it gained, a new section all of
  // its raw size, and a rewrite in place nothing.
  Put32(out, h.SizeOfInitializedDataOffset(), static_cast<uint32_t>(initialized + initializedDelta));
  uint64_t newEnd = out.size();
  // The signature was left out of the overlay, so its directory entry is cleared.
  if (security.rva != 0) {
    Put32(out, h.DirectoryOffset(pe::kDirSecurity), 0);
    Put32(out, h.DirectoryOffset(pe::kDirSecurity) + 4, 0);
  }
  // A symbol table inside the overlay keeps its place relative to it: at 0x5100, with the old end
  // 0x5000 and the new end 0x6400, it moves to 0x6500.
  if (h.pointerToSymbolTable >= endOfSections && h.pointerToSymbolTable < overlayEnd)
    Put32(out, h.PointerToSymbolTableOffset(),
          static_cast<uint32_t>(h.pointerToSymbolTable - endOfSections + newEnd));
  out.insert(out.end(), overlay.begin(), overlay.end());
  // Zeroed first so the stored field holds no stale value, even though the sum skips it.
  Put32(out, h.ChecksumOffset(), 0);
  Put32(out, h.ChecksumOffset(), ComputePeChecksum(out, h.ChecksumOffset()));
  // Headers damaged in ways the checks above do not see (sections sharing
  // addresses, for one) can hide the new tree: such an image is refused
  // and left as it was rather than written without its resources.
  if (!ReadsBack(out, resources)) {
    error = u"The executable's headers are damaged.";
    return false;
  }
  image = std::move(out);
  return true;
}

}  // namespace kv
