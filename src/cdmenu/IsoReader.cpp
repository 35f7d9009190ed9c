/*
 * Parses a disc image held in memory. Read scans the volume descriptors from sector 16 for the
 * primary or a Joliet one. A Walker then walks that descriptor's directory tree from the root
 * record and fills a ReadVolume with one ReadEntry per file and folder. The Walker keeps the set
 * of directory extents it has visited, and each failure writes the caller's error string and
 * unwinds through false returns. Contents copies one file's bytes out of the image.
 */
#include "cdmenu/IsoReader.h"

#include <cstring>
#include <set>

namespace kv::iso {
namespace {

constexpr size_t kSectorBytes = 2048;
constexpr int kMaxDepth = 64;
constexpr size_t kMaxEntries = 1000000;
constexpr int kMaxDescriptors = 64;

// Numbers are stored in both byte orders; only the little-endian half, which comes first, is read.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

struct Walker {
  const std::vector<uint8_t>& image;
  bool joliet;
  ReadVolume& volume;
  std::string& error;
  std::set<uint32_t> seen;

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  String Name(const uint8_t* id, size_t len) const {
    String name;
    if (joliet) {
      // Joliet identifiers are big-endian UCS-2, so each pair of bytes is one unit and an odd last
      // byte is dropped.
      for (size_t i = 0; i + 1 < len; i += 2) name.push_back(static_cast<char16_t>(id[i] << 8 | id[i + 1]));
    } else {
      name.assign(id, id + len);
    }
    // Cutting at the last ';' drops the version suffix.
    size_t semi = name.rfind(u';');
    if (semi != String::npos) name.resize(semi);
    if (!joliet && !name.empty() && name.back() == u'.') name.pop_back();  // "NOEXT." of "NOEXT.;1"
    return name;
  }

  bool Walk(uint32_t extent, uint32_t size, const String& path, int depth) {
    if (depth > kMaxDepth) return Fail("directories nested too deep");
    // A directory extent met twice would let a cycle of records loop forever, so it ends the walk.
    if (!seen.insert(extent).second) return Fail("a directory is reached twice");
    uint64_t start = uint64_t(extent) * kSectorBytes;
    if (start + size > image.size()) return Fail("a directory lies past the end of the image");
    uint64_t at = 0;
    bool first = true;
    std::vector<std::pair<uint32_t, uint32_t>> folders;
    std::vector<String> folderPaths;
    while (at < size) {
      const uint8_t* r = &image[start + at];
      uint8_t len = r[0];
      if (len == 0) {  // the rest of this sector is padding
        // Example: at 2100 jumps to 4096, the start of the next sector.
        at = (at / kSectorBytes + 1) * kSectorBytes;
        continue;
      }
      // A record has at least 34 bytes (33 fixed bytes plus a one-byte identifier) and may cross
      // neither a sector boundary nor the directory's end.
      if (len < 34 || at % kSectorBytes + len > kSectorBytes || at + len > size)
        return Fail("a directory record is damaged");
      uint8_t idLen = r[32];
      if (33u + idLen > len) return Fail("a directory record is damaged");
      // Identifiers 0 and 1 are the directory's own record and its parent's; they give no entry.
      bool special = idLen == 1 && (r[33] == 0 || r[33] == 1);
      if (first && !(idLen == 1 && r[33] == 0)) return Fail("a directory does not begin with its own record");
      first = false;
      if (!special) {
        ReadEntry e;
        // Bit 1 of the flags byte marks a directory; extent, size and date sit at the offsets the
        // writer's Record uses.
        e.folder = (r[25] & 2) != 0;
        e.extent = Le32(&r[2]);
        e.size = Le32(&r[10]);
        std::memcpy(e.date, &r[18], 7);
        e.path = (path.empty() ? String() : path + u"/") + Name(&r[33], idLen);
        if (uint64_t(e.extent) * kSectorBytes + e.size > image.size())
          return Fail("an entry lies past the end of the image");
        if (volume.entries.size() >= kMaxEntries) return Fail("too many entries");
        volume.entries.push_back(e);
        if (e.folder) {
          folders.emplace_back(e.extent, e.size);
          folderPaths.push_back(e.path);
        }
      }
      at += len;
    }
    // Subfolders are walked only after this whole directory has been read, so its entries come
    // before any of theirs.
    for (size_t i = 0; i < folders.size(); ++i)
      if (!Walk(folders[i].first, folders[i].second, folderPaths[i], depth + 1)) return false;
    return true;
  }
};

}  // namespace

std::optional<ReadVolume> IsoImageReader::Read(bool joliet, std::string& error) const {
  for (int i = 0; i < kMaxDescriptors; ++i) {
    size_t at = (16 + i) * kSectorBytes;
    if (at + kSectorBytes > image_.size()) break;
    const uint8_t* d = &image_[at];
    if (std::memcmp(d + 1, "CD001", 5) != 0) {
      error = "not an ISO 9660 image";
      return std::nullopt;
    }
    if (d[0] == 255) break;
    // A type 2 descriptor counts as Joliet only with one of the three UCS-2 escape sequences at
    // offset 88.
    bool isJoliet = d[0] == 2 && d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E');
    if ((joliet && !isJoliet) || (!joliet && d[0] != 1)) continue;
    ReadVolume v;
    v.totalSectors = Le32(d + 80);
    Walker w{image_, joliet, v, error, {}};
    v.label = w.Name(d + 40, 32);
    while (!v.label.empty() && v.label.back() == u' ') v.label.pop_back();
    const uint8_t* root = d + 156;
    if (root[0] != 34) {
      error = "the root record is damaged";
      return std::nullopt;
    }
    // The root starts at depth 1; its extent and size are the little-endian halves at offsets 2
    // and 10 of the root record.
    if (!w.Walk(Le32(root + 2), Le32(root + 10), String(), 1)) return std::nullopt;
    return v;
  }
  // Reached when the terminator or the image's end comes first; a message the string already holds
  // is kept.
  if (error.empty()) error = joliet ? "no Joliet descriptor" : "no primary descriptor";
  return std::nullopt;
}

std::vector<uint8_t> IsoImageReader::Contents(const ReadEntry& entry) const {
  uint64_t start = uint64_t(entry.extent) * kSectorBytes;
  // Folders, and entries that reach past the image, give no bytes.
  if (entry.folder || start + entry.size > image_.size()) return {};
  return std::vector<uint8_t>(image_.begin() + static_cast<ptrdiff_t>(start),
                              image_.begin() + static_cast<ptrdiff_t>(start + entry.size));
}

}  // namespace kv::iso
