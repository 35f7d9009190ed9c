// Reading of Windows executable images (PE32 and PE32+) from bytes, without
// the operating system: headers, section table, address mapping and the
// resource tree. Every offset, count and size in the image is checked
// against the bytes present before it is used; a damaged image fails with a
// message and never makes the reader crash, loop or allocate without bound.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Strings.h"

namespace kv::pe {

using Bytes = std::span<const uint8_t>;

constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtGroupIcon = 14;
constexpr uint16_t kRtVersion = 16;
constexpr uint16_t kRtManifest = 24;

constexpr int kDirSecurity = 4;
constexpr int kDirResource = 2;

struct Section {
  std::string name;  // up to 8 characters
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t sizeOfRawData = 0;
  uint32_t pointerToRawData = 0;
  uint32_t characteristics = 0;
};

struct DataDirectory {
  uint32_t rva = 0;
  uint32_t size = 0;
};

// The parsed headers of an image. Offsets are file offsets of the fields, so
// a writer can patch them in place.
struct Headers {
  bool pe32Plus = false;
  uint16_t machine = 0;
  uint32_t peOffset = 0;               // "PE\0\0"
  size_t fileHeaderOffset = 0;         // IMAGE_FILE_HEADER
  size_t optionalHeaderOffset = 0;     // IMAGE_OPTIONAL_HEADER(32|64)
  size_t sectionTableOffset = 0;
  uint16_t sizeOfOptionalHeader = 0;
  uint32_t pointerToSymbolTable = 0;
  uint32_t sectionAlignment = 0;
  uint32_t fileAlignment = 0;
  uint32_t sizeOfImage = 0;
  uint32_t sizeOfHeaders = 0;
  uint32_t numberOfRvaAndSizes = 0;
  size_t dataDirectoryOffset = 0;
  std::vector<Section> sections;

  size_t SizeOfImageOffset() const { return optionalHeaderOffset + 56; }
  size_t ChecksumOffset() const { return optionalHeaderOffset + 64; }
  size_t SizeOfInitializedDataOffset() const { return optionalHeaderOffset + 8; }
  size_t NumberOfSectionsOffset() const { return fileHeaderOffset + 2; }
  size_t PointerToSymbolTableOffset() const { return fileHeaderOffset + 8; }
  size_t DirectoryOffset(int index) const { return dataDirectoryOffset + 8 * static_cast<size_t>(index); }
  // End of the last section's raw data in the file (where an overlay starts).
  uint64_t EndOfSections() const;
};

// Parses the DOS and PE headers and the section table. Answers false with a
// message when the bytes are not a well-formed image.
bool ParseHeaders(Bytes image, Headers& out, String& error);

// Little-endian reads and writes at a checked offset.
uint16_t Get16(Bytes b, size_t offset);
uint32_t Get32(Bytes b, size_t offset);
void Put16(std::vector<uint8_t>& b, size_t offset, uint16_t v);
void Put32(std::vector<uint8_t>& b, size_t offset, uint32_t v);

// A header-bearing view of the image bytes with address mapping.
class Image {
 public:
  bool Parse(Bytes bytes, String& error);
  const Headers& headers() const { return headers_; }
  Bytes bytes() const { return bytes_; }
  DataDirectory Directory(int index) const;
  // File offset of size bytes at rva when they all lie in one section's raw
  // data inside the file; false otherwise.
  bool RvaToOffset(uint32_t rva, uint32_t size, size_t& offset) const;
  // Index of the section holding rva, or -1.
  int SectionOfRva(uint32_t rva) const;

 private:
  Bytes bytes_;
  Headers headers_;
};

// A resource's type or name: a number, or a text.
struct ResourceId {
  bool isName = false;
  uint16_t id = 0;
  String name;

  static ResourceId Number(uint16_t n) { return {false, n, {}}; }
  static ResourceId Text(String s) { return {true, 0, std::move(s)}; }
  bool operator==(const ResourceId& o) const {
    return isName == o.isName && (isName ? name == o.name : id == o.id);
  }
  // Order of a resource directory: named entries first (by their UTF-16
  // units), then numbered ones ascending.
  bool operator<(const ResourceId& o) const;
};

// One leaf of the resource tree: type / name / language and the data.
struct Resource {
  ResourceId type;
  ResourceId name;
  uint16_t language = 0;
  uint32_t codePage = 0;
  std::vector<uint8_t> data;
};

// Reads the whole resource tree in directory order. An image without
// resources answers true with an empty list.
bool ReadResources(const Image& image, std::vector<Resource>& out, String& error);

// Limits of the resource reader (a valid executable is far below them).
constexpr size_t kMaxResources = 20000;

}  // namespace kv::pe
