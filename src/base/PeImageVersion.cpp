/*
 * Reads and writes version-information blocks as a tree of nodes and extracts a summary from one.
 * ParseNode recursively decodes each node's length, value length, type, key, value and children,
 * clamping the value to its node. WriteNode emits the same layout and patches each length
 * afterwards. ReadVersionSummary finds the first version resource through ReadResources, parses it
 * and passes the tree to SummarizeVersionBlock.
 */
#include "base/PeImageVersion.h"

#include <stdexcept>

namespace kv::pe {
namespace {

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int kMaxVersionDepth = 8;

size_t Align4(size_t v) { return (v + 3) & ~size_t{3}; }

// Parses the node at offset; its length must fit before end. Offsets are
// relative to the start of the block, which is where four-byte alignment
// is counted from.
size_t ParseNode(Bytes b, size_t offset, size_t end, int depth, VersionNode& node) {
  // The depth cap bounds recursion on a block whose children nest without end.
  if (depth > kMaxVersionDepth) throw Bad("The version information is nested too deeply.");
  if (offset + 6 > end) throw Bad("The version information is truncated.");
  size_t length = Get16(b, offset);
  uint16_t valueLength = Get16(b, offset + 2);
  node.type = Get16(b, offset + 4);
  // length counts the whole node including its children. A node may not be shorter than its 6-byte
  // header or reach past its parent.
  if (length < 6 || offset + length > end) throw Bad("The version information is damaged.");
  const size_t nodeEnd = offset + length;
  size_t pos = offset + 6;
  node.key.clear();
  for (;;) {
    if (pos + 2 > nodeEnd) throw Bad("The version information is damaged.");
    char16_t c = static_cast<char16_t>(Get16(b, pos));
    pos += 2;
    if (c == 0) break;
    node.key.push_back(c);
  }
  // Alignment is counted from the block start: a three-character key ends at 6 + 8 = 14, so the
  // value starts at 16.
  pos = Align4(pos);
  // For type 1 the value length counts UTF-16 units, so it is doubled; for other types it is
  // already in bytes.
  size_t valueBytes = node.type == 1 ? size_t{valueLength} * 2 : valueLength;
  // Some writers count a text value in bytes instead of units: keep to the node.
  if (pos > nodeEnd) {
    valueBytes = 0;
    pos = nodeEnd;
  }
  if (valueBytes > nodeEnd - pos) valueBytes = nodeEnd - pos;
  node.value.assign(b.begin() + pos, b.begin() + pos + valueBytes);
  pos = Align4(pos + valueBytes);
  node.children.clear();
  // A remainder smaller than a node header is ignored. Each child starts on the next four-byte
  // boundary after the previous one.
  while (pos + 6 <= nodeEnd) {
    VersionNode child;
    size_t childEnd = ParseNode(b, pos, nodeEnd, depth + 1, child);
    node.children.push_back(std::move(child));
    pos = Align4(childEnd);
  }
  return nodeEnd;
}

void Pad4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

void Add16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The length is written as 0 and patched once the node and all its children are out. Padding
// counts from the start of out, so the block matches the parser's alignment.
void WriteNode(std::vector<uint8_t>& out, const VersionNode& node) {
  size_t start = out.size();
  Add16(out, 0);
  size_t valueLength = node.type == 1 ? node.value.size() / 2 : node.value.size();
  Add16(out, static_cast<uint16_t>(valueLength));
  Add16(out, node.type);
  for (char16_t c : node.key) Add16(out, c);
  Add16(out, 0);
  Pad4(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const VersionNode& child : node.children) {
    Pad4(out);
    WriteNode(out, child);
  }
  size_t length = out.size() - start;
  // A 16-bit length cannot describe a node over 0xFFFF bytes, so writing one throws
  // std::length_error.
  if (length > 0xFFFF) throw std::length_error("The version information is too long.");
  Put16(out, start, static_cast<uint16_t>(length));
}

// Splits two 32-bit halves into four 16-bit parts, high word first. ms 0x00010002 and ls
// 0x00030004 give 1, 2, 3, 4.
std::array<uint16_t, 4> Quad(Bytes v, size_t msOffset) {
  uint32_t ms = Get32(v, msOffset), ls = Get32(v, msOffset + 4);
  return {static_cast<uint16_t>(ms >> 16), static_cast<uint16_t>(ms), static_cast<uint16_t>(ls >> 16),
          static_cast<uint16_t>(ls)};
}

}  // namespace

String VersionNode::Text() const {
  String text;
  // Reads little-endian units up to the first NUL; an odd trailing byte is ignored.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    char16_t c = static_cast<char16_t>(value[i] | (value[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

void VersionNode::SetText(StringView text) {
  type = 1;
  value.clear();
  for (char16_t c : text) Add16(value, c);
  Add16(value, 0);
}

VersionNode* VersionNode::Child(StringView childKey) {
  for (VersionNode& c : children)
    if (SameTextAscii(c.key, childKey)) return &c;
  return nullptr;
}

const VersionNode* VersionNode::Child(StringView childKey) const {
  return const_cast<VersionNode*>(this)->Child(childKey);
}

bool ParseVersionBlock(Bytes data, VersionNode& root, String& error) {
  try {
    root = VersionNode{};
    ParseNode(data, 0, data.size(), 0, root);
    return true;
  } catch (const Bad& e) {
    error = FromUtf8(e.what());
  } catch (const std::runtime_error&) {
    error = u"The version information is truncated.";
  }
  root = VersionNode{};
  return false;
}

std::vector<uint8_t> WriteVersionBlock(const VersionNode& root) {
  std::vector<uint8_t> out;
  WriteNode(out, root);
  return out;
}

String VersionSummary::Get(StringView name) const {
  for (const auto& [key, value] : strings)
    if (SameTextAscii(key, name)) return value;
  return {};
}

bool SummarizeVersionBlock(const VersionNode& root, VersionSummary& out) {
  out = VersionSummary{};
  // The fixed part is read only when the value is long enough and carries the signature; otherwise
  // hasFixed stays false.
  if (root.value.size() >= kFixedFileInfoSize && Get32(root.value, FixedInfo::Signature) == kFixedFileInfoSignature) {
    out.hasFixed = true;
    out.fileVersion = Quad(root.value, FixedInfo::FileVersionMS);
    out.productVersion = Quad(root.value, FixedInfo::ProductVersionMS);
  }
  // Strings come only from the kEnglishAnsiTable table; other tables are ignored.
  if (const VersionNode* sfi = root.Child(u"StringFileInfo"))
    if (const VersionNode* table = sfi->Child(kEnglishAnsiTable))
      for (const VersionNode& s : table->children) out.strings.emplace_back(s.key, s.Text());
  return true;
}

bool ReadVersionSummary(const Image& image, VersionSummary& out, String& error) {
  out = VersionSummary{};
  std::vector<Resource> resources;
  if (!ReadResources(image, resources, error)) return false;
  // Only the first version resource is used, and a failure to parse it fails the whole call.
  for (const Resource& r : resources) {
    if (r.type == ResourceId::Number(kRtVersion)) {
      VersionNode root;
      if (!ParseVersionBlock(r.data, root, error)) return false;
      return SummarizeVersionBlock(root, out);
    }
  }
  error = u"The executable has no version information.";
  return false;
}

}  // namespace kv::pe
