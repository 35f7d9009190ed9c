// The version information block of an executable (the RT_VERSION resource):
// a tree of nodes, each with a length, a key, an optional value and child
// nodes aligned to four bytes. The root "VS_VERSION_INFO" carries the fixed
// file information (52 bytes); its children are "StringFileInfo" (string
// tables keyed by language and code page, such as "040904E4") and
// "VarFileInfo" (the "Translation" list).
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/PeImage.h"

namespace kv::pe {

struct VersionNode {
  String key;
  uint16_t type = 1;           // 1: the value is text, 0: binary
  std::vector<uint8_t> value;  // text: UTF-16 units with their terminating zero
  std::vector<VersionNode> children;

  String Text() const;  // the value as text, up to its first zero unit
  void SetText(StringView text);
  // First child with the key (compared without letter case), or nullptr.
  VersionNode* Child(StringView childKey);
  const VersionNode* Child(StringView childKey) const;
};

// Parses one block; false with a message when it is damaged.
bool ParseVersionBlock(Bytes data, VersionNode& root, String& error);
std::vector<uint8_t> WriteVersionBlock(const VersionNode& root);

constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr size_t kFixedFileInfoSize = 52;

// VS_FIXEDFILEINFO field offsets.
struct FixedInfo {
  static constexpr size_t Signature = 0, StrucVersion = 4, FileVersionMS = 8, FileVersionLS = 12,
                          ProductVersionMS = 16, ProductVersionLS = 20, FlagsMask = 24, Flags = 28, OS = 32,
                          Type = 36, Subtype = 40, DateMS = 44, DateLS = 48;
};

// What a reader of an executable's version wants to know.
struct VersionSummary {
  bool hasFixed = false;
  std::array<uint16_t, 4> fileVersion{};     // major, minor, release, build
  std::array<uint16_t, 4> productVersion{};
  std::vector<std::pair<String, String>> strings;  // the "040904E4" table, in order

  String Get(StringView name) const;  // empty when absent
};

constexpr char16_t kEnglishAnsiTable[] = u"040904E4";

// Reads the first RT_VERSION resource of the image. False with a message
// when the image or its block is damaged or the image has none.
bool ReadVersionSummary(const Image& image, VersionSummary& out, String& error);
bool SummarizeVersionBlock(const VersionNode& root, VersionSummary& out);

}  // namespace kv::pe
