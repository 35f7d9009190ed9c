/*
 * Parses PE headers and the resource tree straight from a byte span. Every read goes through Need,
 * Get16 or Get32, which throw the internal Bad on any out-of-range offset. ParseHeaders and
 * ReadResources catch Bad and turn it into the error text, so their callers see only true or
 * false. Image holds the span and the parsed headers and maps RVAs to file offsets. ResourceReader
 * uses that mapping to flatten the type, name and language levels into a list, which ReadResources
 * then checks for duplicates.
 */
#include "base/PeImage.h"

#include <algorithm>
#include <stdexcept>

namespace kv::pe {
namespace {

// Internal failure of a reader; the public functions turn it into a message.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Written as two comparisons so offset + count can never overflow. With 100 bytes, offset 98 and
// count 4, the test 4 > 100 - 98 is true and the read is refused.
void Need(Bytes b, uint64_t offset, uint64_t count) {
  if (offset > b.size() || count > b.size() - offset) throw Bad("The executable file is truncated.");
}

}  // namespace

uint16_t Get16(Bytes b, size_t offset) {
  Need(b, offset, 2);
  return static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8));
}

uint32_t Get32(Bytes b, size_t offset) {
  Need(b, offset, 4);
  return static_cast<uint32_t>(b[offset]) | (static_cast<uint32_t>(b[offset + 1]) << 8) |
         (static_cast<uint32_t>(b[offset + 2]) << 16) | (static_cast<uint32_t>(b[offset + 3]) << 24);
}

void Put16(std::vector<uint8_t>& b, size_t offset, uint16_t v) {
  // A bad write throws std::out_of_range, which the parsing functions here do not catch.
  if (offset + 2 > b.size()) throw std::out_of_range("Put16");
  b[offset] = static_cast<uint8_t>(v);
  b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t offset, uint32_t v) {
  if (offset + 4 > b.size()) throw std::out_of_range("Put32");
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Sections with no raw data are skipped, and the answer is never below sizeOfHeaders.
uint64_t Headers::EndOfSections() const {
  uint64_t end = sizeOfHeaders;
  for (const Section& s : sections)
    if (s.sizeOfRawData != 0) end = std::max<uint64_t>(end, uint64_t{s.pointerToRawData} + s.sizeOfRawData);
  return end;
}

bool ParseHeaders(Bytes b, Headers& h, String& error) {
  try {
    h = Headers{};
    // 64 bytes guarantee that the four-byte field read at 0x3C exists.
    if (b.size() < 64 || b[0] != 'M' || b[1] != 'Z') throw Bad("The file is not a Windows executable.");
    h.peOffset = Get32(b, 0x3C);
    // 24 bytes cover the signature and the 20-byte file header whose fields are read next.
    Need(b, h.peOffset, 24);
    if (Get32(b, h.peOffset) != 0x00004550) throw Bad("The file is not a Windows executable.");
    h.fileHeaderOffset = h.peOffset + 4;
    h.machine = Get16(b, h.fileHeaderOffset);
    uint16_t sectionCount = Get16(b, h.fileHeaderOffset + 2);
    h.pointerToSymbolTable = Get32(b, h.fileHeaderOffset + 8);
    h.sizeOfOptionalHeader = Get16(b, h.fileHeaderOffset + 16);
    h.optionalHeaderOffset = h.fileHeaderOffset + 20;
    Need(b, h.optionalHeaderOffset, h.sizeOfOptionalHeader);
    uint16_t magic = Get16(b, h.optionalHeaderOffset);
    // dirBase is where the data directories start inside the optional header; their count is the
    // four bytes just before it.
    size_t dirBase = 0;
    if (magic == 0x10B) {
      dirBase = 96;
    } else if (magic == 0x20B) {
      h.pe32Plus = true;
      dirBase = 112;
    } else {
      throw Bad("The executable has an unknown optional header.");
    }
    if (h.sizeOfOptionalHeader < dirBase) throw Bad("The executable's optional header is too short.");
    const size_t oh = h.optionalHeaderOffset;
    h.sectionAlignment = Get32(b, oh + 32);
    h.fileAlignment = Get32(b, oh + 36);
    h.sizeOfImage = Get32(b, oh + 56);
    h.sizeOfHeaders = Get32(b, oh + 60);
    uint32_t dirs = Get32(b, oh + dirBase - 4);
    // The count is clamped to 16 and to what the optional header can hold. A PE32 header of 224
    // bytes holds (224 - 96) / 8 = 16 directories.
    dirs = std::min<uint32_t>(dirs, 16);
    dirs = std::min<uint32_t>(dirs, static_cast<uint32_t>((h.sizeOfOptionalHeader - dirBase) / 8));
    h.numberOfRvaAndSizes = dirs;
    h.dataDirectoryOffset = oh + dirBase;
    if (!IsPowerOfTwo(h.sectionAlignment) || !IsPowerOfTwo(h.fileAlignment) ||
        h.fileAlignment > h.sectionAlignment)
      throw Bad("The executable's section alignment is invalid.");
    h.sectionTableOffset = oh + h.sizeOfOptionalHeader;
    // Checking the whole table at once keeps the name loop below, which indexes b directly, inside
    // the bytes.
    Need(b, h.sectionTableOffset, uint64_t{sectionCount} * 40);
    h.sections.reserve(sectionCount);
    for (size_t i = 0; i < sectionCount; ++i) {
      size_t o = h.sectionTableOffset + 40 * i;
      Section s;
      size_t len = 0;
      while (len < 8 && b[o + len] != 0) ++len;
      s.name.assign(reinterpret_cast<const char*>(&b[o]), len);
      s.virtualSize = Get32(b, o + 8);
      s.virtualAddress = Get32(b, o + 12);
      s.sizeOfRawData = Get32(b, o + 16);
      s.pointerToRawData = Get32(b, o + 20);
      s.characteristics = Get32(b, o + 36);
      h.sections.push_back(std::move(s));
    }
    return true;
  } catch (const Bad& e) {
    error = FromUtf8(e.what());
    return false;
  }
}

bool Image::Parse(Bytes bytes, String& error) {
  bytes_ = bytes;
  return ParseHeaders(bytes, headers_, error);
}

DataDirectory Image::Directory(int index) const {
  // An index past the header's directory count reads as an empty directory with rva 0, which
  // ReadResources treats as no resources.
  if (index < 0 || static_cast<uint32_t>(index) >= headers_.numberOfRvaAndSizes) return {};
  size_t o = headers_.DirectoryOffset(index);
  return {Get32(bytes_, o), Get32(bytes_, o + 4)};
}

int Image::SectionOfRva(uint32_t rva) const {
  for (size_t i = 0; i < headers_.sections.size(); ++i) {
    const Section& s = headers_.sections[i];
    // A section covers the larger of its virtual and raw sizes, so an RVA beyond the raw data but
    // within the virtual size still belongs to it.
    uint32_t extent = std::max(s.virtualSize, s.sizeOfRawData);
    if (rva >= s.virtualAddress && uint64_t{rva} < uint64_t{s.virtualAddress} + extent) return static_cast<int>(i);
  }
  return -1;
}

// Unlike SectionOfRva, the whole range must lie in one section's raw data. The first section that
// holds it decides, and that section's data running past the end of the file fails the mapping.
bool Image::RvaToOffset(uint32_t rva, uint32_t size, size_t& offset) const {
  for (const Section& s : headers_.sections) {
    if (rva < s.virtualAddress) continue;
    uint64_t delta = uint64_t{rva} - s.virtualAddress;
    if (delta + size > s.sizeOfRawData) continue;
    uint64_t fileOffset = uint64_t{s.pointerToRawData} + delta;
    if (fileOffset + size > bytes_.size()) return false;
    offset = static_cast<size_t>(fileOffset);
    return true;
  }
  return false;
}

bool ResourceId::operator<(const ResourceId& o) const {
  if (isName != o.isName) return isName;  // names come first
  if (isName) return name < o.name;
  return id < o.id;
}

namespace {

// Walks the three levels of the resource tree (type, name, language).
class ResourceReader {
 public:
  ResourceReader(const Image& image, std::vector<Resource>& out) : image_(image), out_(out) {}

  void Read(uint32_t rootRva) {
    root_ = rootRva;
    int section = image_.SectionOfRva(rootRva);
    if (section < 0) throw Bad("The resource directory lies outside the executable's sections.");
    const Section& s = image_.headers().sections[section];
    // Everything the tree addresses by offset must lie in the same section.
    uint64_t delta = uint64_t{rootRva} - s.virtualAddress;
    // limit_ is how many raw bytes of the section follow the root. Every offset in the tree is
    // relative to the root and must stay below this limit.
    limit_ = delta < s.sizeOfRawData ? s.sizeOfRawData - delta : 0;
    // leaf is the shared path. Each level overwrites its own part before descending, and Leaf
    // copies the path out.
    Resource leaf;
    Directory(0, 0, leaf);
  }

 private:
  Bytes At(uint32_t offset, uint32_t size) {
    if (uint64_t{offset} + size > limit_) throw Bad("The resource tree is damaged.");
    size_t fileOffset = 0;
    if (!image_.RvaToOffset(root_ + offset, size, fileOffset)) throw Bad("The resource tree is damaged.");
    return image_.bytes().subspan(fileOffset, size);
  }

  ResourceId Id(uint32_t nameField) {
    // With the high bit set, the field is an offset from the root to a 16-bit length followed by
    // that many UTF-16 units. Without it, the field is a number that must fit in 16 bits.
    if (nameField & 0x80000000u) {
      uint32_t off = nameField & 0x7FFFFFFFu;
      uint16_t len = Get16(At(off, 2), 0);
      Bytes units = At(off + 2, uint32_t{len} * 2);
      String text;
      text.reserve(len);
      for (size_t i = 0; i < len; ++i) text.push_back(static_cast<char16_t>(Get16(units, 2 * i)));
      return ResourceId::Text(std::move(text));
    }
    if (nameField > 0xFFFF) throw Bad("The resource tree is damaged.");
    return ResourceId::Number(static_cast<uint16_t>(nameField));
  }

  void Directory(int level, uint32_t offset, Resource& path) {
    Bytes head = At(offset, 16);
    // Adds the two counts at bytes 12 and 14; each entry that follows is 8 bytes, a name field and
    // then a target.
    uint32_t count = uint32_t{Get16(head, 12)} + Get16(head, 14);
    Bytes entries = At(offset + 16, count * 8);
    for (uint32_t i = 0; i < count; ++i) {
      // Levels 0 and 1 must point to directories and level 2 to leaves, so recursion is at most
      // three deep. This cap bounds the total work when entries repeat or share subdirectories.
      if (++visited_ > 4 * kMaxResources) throw Bad("The resource tree is too large.");
      uint32_t nameField = Get32(entries, 8 * i);
      uint32_t target = Get32(entries, 8 * i + 4);
      bool isDirectory = (target & 0x80000000u) != 0;
      if (isDirectory != (level < 2)) throw Bad("The resource tree is damaged.");
      ResourceId id = Id(nameField);
      if (level == 0) {
        path.type = id;
      } else if (level == 1) {
        path.name = id;
      } else {
        if (id.isName) throw Bad("The resource tree is damaged.");
        path.language = id.id;
      }
      if (isDirectory) {
        Directory(level + 1, target & 0x7FFFFFFFu, path);
      } else {
        Leaf(target, path);
      }
    }
  }

  void Leaf(uint32_t offset, const Resource& path) {
    if (out_.size() >= kMaxResources) throw Bad("The resource tree is too large.");
    // A data entry holds the data's RVA, its size, and the code page at byte 8.
    Bytes entry = At(offset, 16);
    uint32_t rva = Get32(entry, 0);
    uint32_t size = Get32(entry, 4);
    size_t fileOffset = 0;
    if (!image_.RvaToOffset(rva, size, fileOffset)) throw Bad("A resource's data lies outside the executable.");
    totalData_ += size;
    // A sound image holds each resource's bytes once; more means entries that
    // share data over and over.
    if (totalData_ > image_.bytes().size()) throw Bad("The resource tree is damaged.");
    Resource r;
    r.type = path.type;
    r.name = path.name;
    r.language = path.language;
    r.codePage = Get32(entry, 8);
    r.data.assign(image_.bytes().begin() + fileOffset, image_.bytes().begin() + fileOffset + size);
    out_.push_back(std::move(r));
  }

  const Image& image_;
  std::vector<Resource>& out_;
  uint32_t root_ = 0;
  uint64_t limit_ = 0;
  size_t visited_ = 0;
  uint64_t totalData_ = 0;
};

}  // namespace

// out is cleared on entry and again on failure, so it holds a list only when true is answered.
bool ReadResources(const Image& image, std::vector<Resource>& out, String& error) {
  out.clear();
  try {
    DataDirectory dir = image.Directory(kDirResource);
    if (dir.rva == 0) return true;
    ResourceReader(image, out).Read(dir.rva);
    // A sound tree names each type, name and language once; a damaged one
    // that names a resource twice cannot be written back without losing one.
    std::vector<const Resource*> keys;
    keys.reserve(out.size());
    for (const Resource& r : out) keys.push_back(&r);
    auto less = [](const Resource* a, const Resource* b) {
      if (!(a->type == b->type)) return a->type < b->type;
      if (!(a->name == b->name)) return a->name < b->name;
      return a->language < b->language;
    };
    // After sorting by type, name and language, two neighbours that are not strictly ordered are
    // equal, which marks a duplicate.
    std::sort(keys.begin(), keys.end(), less);
    for (size_t i = 1; i < keys.size(); ++i)
      if (!less(keys[i - 1], keys[i])) throw Bad("The resource tree lists a resource twice.");
    return true;
  } catch (const Bad& e) {
    out.clear();
    error = FromUtf8(e.what());
    return false;
  }
}

}  // namespace kv::pe
