// Reads a disc image back: the volume descriptors, the ISO 9660 and the
// Joliet trees and file contents. It trusts nothing in the image: every
// extent is checked against the image's size, records against their
// directory, depth and entry counts are capped and a directory met twice
// is refused. Used to check images and by the fuzz target.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Strings.h"

namespace kv::iso {

struct ReadEntry {
  String path;  // "/"-joined from the root, the names as stored (";1" cut off)
  bool folder = false;
  uint32_t extent = 0;
  uint32_t size = 0;
  uint8_t date[7] = {};
};

struct ReadVolume {
  uint32_t totalSectors = 0;
  String label;  // spaces at the end cut off
  std::vector<ReadEntry> entries;  // depth first, in record order
};

class IsoImageReader {
 public:
  explicit IsoImageReader(const std::vector<uint8_t>& image) : image_(image) {}
  // The primary (ISO 9660) or the Joliet volume; nothing plus error for a
  // damaged image or a missing descriptor.
  std::optional<ReadVolume> Read(bool joliet, std::string& error) const;
  // The bytes of a file entry (checked against the image's size).
  std::vector<uint8_t> Contents(const ReadEntry& entry) const;

 private:
  const std::vector<uint8_t>& image_;
};

}  // namespace kv::iso
