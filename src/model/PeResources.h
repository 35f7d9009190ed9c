// Stamping a built application: its version information and main icon are
// rewritten inside the copied executable, portably (no resource-update
// functions of the operating system). The resource tree is read, changed
// and written out as a whole new resource section; every other resource
// (manifest, dialogs, other icons) is kept as it was.
#pragma once
#include <cstdint>
#include <vector>

#include "base/PeImage.h"
#include "base/PeImageVersion.h"
#include "base/Strings.h"
#include "platform/Platform.h"

namespace kv {

struct VersionStamp {
  uint16_t major = 0, minor = 0, release = 0, build = 0;
  String companyName;
  String fileDescription;
  String legalCopyright;
  // The output file's name ("Demo.exe"). A built application must never
  // carry the designer's own original file name.
  String originalFilename;
};

// Updates image in place: the fixed file and product version, the
// "040904E4" strings CompanyName, FileDescription, LegalCopyright,
// FileVersion, ProductVersion and OriginalFilename (other strings kept), and,
// when iconFile is given, the first icon group with its images. On failure
// image is unchanged and error holds the reason.
bool StampExecutable(std::vector<uint8_t>& image, const std::vector<uint8_t>* iconFile, const VersionStamp& stamp,
                     String& error);

// The FileVersion and OriginalFilename of the image; empty when it has none.
FileVersionInfo ReadFileVersionInfo(const std::vector<uint8_t>& image);

// ---- icons ----------------------------------------------------------------
struct IconImage {
  uint8_t width = 0, height = 0, colorCount = 0;  // 0 width/height means 256
  uint16_t planes = 0, bitCount = 0;
  uint16_t id = 0;  // RT_ICON name inside an executable
  std::vector<uint8_t> data;  // a DIB (header, colours, XOR and AND masks) or a PNG
};

// Parses an .ico file, checking its directory against the file size.
bool ParseIconFile(pe::Bytes ico, std::vector<IconImage>& images, String& error);
// The images of the first icon group of an executable (its main icon).
bool ReadMainIcon(const std::vector<uint8_t>& image, std::vector<IconImage>& images, String& error);

// Changes a version block as StampExecutable does.
void ApplyVersionStamp(pe::VersionNode& root, const VersionStamp& stamp);
// Replaces the first icon group (or adds one) in a resource list.
void ReplaceMainIcon(std::vector<pe::Resource>& resources, const std::vector<IconImage>& images);

// ---- writing the resource section -------------------------------------------
// Lays out a resource section for the given resources at baseRva.
std::vector<uint8_t> BuildResourceSection(const std::vector<pe::Resource>& resources, uint32_t baseRva);
// Replaces the image's resources: rewrites the resource section in place
// when the new tree fits or the section is the last one, otherwise appends
// a new section. Updates the headers and the checksum.
bool ReplaceResources(std::vector<uint8_t>& image, const std::vector<pe::Resource>& resources, String& error);
// The image checksum as the loader verifies it (checksum field counted as 0).
uint32_t ComputePeChecksum(pe::Bytes image, size_t checksumOffset);

}  // namespace kv
