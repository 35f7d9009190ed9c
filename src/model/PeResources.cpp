// Version and icon stamping of a built application.
#include "model/PeResources.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace kv {
namespace {

constexpr uint16_t kEnglishUs = 0x0409;
constexpr uint16_t kCodePageAnsiLatin = 1252;
// Far more than any real icon holds; keeps the image numbers well inside
// their 16-bit range.
constexpr size_t kMaxIconImages = 256;

// Appends v little-endian: 0x0409 becomes the bytes 09 04.
void Add16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

String VersionText(const VersionStamp& s) {
  return IntToStr(s.major) + u"." + IntToStr(s.minor) + u"." + IntToStr(s.release) + u"." + IntToStr(s.build);
}

// Returns the existing child named key, leaving its type alone, or inserts a new one at the front
// or back. Callers pass type 1 for text values and 0 for binary ones.
pe::VersionNode& ChildOrAdd(pe::VersionNode& parent, StringView key, uint16_t type, bool atFront = false) {
  if (pe::VersionNode* c = parent.Child(key)) return *c;
  pe::VersionNode node;
  node.key = String(key);
  node.type = type;
  auto it = parent.children.insert(atFront ? parent.children.begin() : parent.children.end(), std::move(node));
  return *it;
}

// Adds the string or overwrites its value, keeping its place in the table.
void SetString(pe::VersionNode& table, StringView key, StringView value) {
  ChildOrAdd(table, key, 1).SetText(value);
}

// The bit depth of an icon image from its own header when the directory
// leaves it out (0): a PNG is 32-bit; a DIB says so in biBitCount.
void FillDepth(IconImage& image) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Only fills in a missing depth; a nonzero depth from the directory is kept. Data matching
  // neither form keeps 0.
  if (image.bitCount != 0) return;
  if (image.data.size() >= 8 && std::equal(png, png + 8, image.data.begin())) {
    image.planes = 1;
    image.bitCount = 32;
  } else if (image.data.size() >= 16 && pe::Get32(image.data, 0) == 40) {
    image.planes = 1;
    image.bitCount = pe::Get16(image.data, 14);
  }
}

}  // namespace

// Reads the 6-byte header (reserved 0, type 1, image count), then 16-byte directory entries. With
// 2 images the directory ends at byte 38, so a shorter file is refused. Image bytes are copied
// out, and any failure leaves images empty.
bool ParseIconFile(pe::Bytes ico, std::vector<IconImage>& images, String& error) {
  images.clear();
  if (ico.size() < 6 || pe::Get16(ico, 0) != 0 || pe::Get16(ico, 2) != 1) {
    error = u"The icon file is not a valid icon (.ico) file.";
    return false;
  }
  uint16_t count = pe::Get16(ico, 4);
  if (count == 0 || 6 + uint64_t{count} * 16 > ico.size()) {
    error = u"The icon file is damaged: its directory does not fit the file.";
    return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * size_t{i};
    IconImage image;
    // Entry bytes: width, height, colour count, one skipped byte, planes at 4, bit count at 6,
    // size at 8, offset at 12.
    image.width = ico[e];
    image.height = ico[e + 1];
    image.colorCount = ico[e + 2];
    image.planes = pe::Get16(ico, e + 4);
    image.bitCount = pe::Get16(ico, e + 6);
    uint32_t size = pe::Get32(ico, e + 8);
    uint32_t offset = pe::Get32(ico, e + 12);
    // Each image must be at least 8 bytes, start after the directory and end inside the file. The
    // 64-bit sum keeps offset + size from wrapping.
    if (size < 8 || offset < 6 + uint64_t{count} * 16 || uint64_t{offset} + size > ico.size()) {
      error = u"The icon file is damaged: an image lies outside the file.";
      images.clear();
      return false;
    }
    image.data.assign(ico.begin() + offset, ico.begin() + offset + size);
    FillDepth(image);
    images.push_back(std::move(image));
  }
  return true;
}

// Rebuilds the fixed info only when it has the wrong size or signature, so the other fields of a
// valid block survive.
void ApplyVersionStamp(pe::VersionNode& root, const VersionStamp& stamp) {
  root.key = u"VS_VERSION_INFO";
  root.type = 0;
  if (root.value.size() != pe::kFixedFileInfoSize ||
      pe::Get32(root.value, pe::FixedInfo::Signature) != pe::kFixedFileInfoSignature) {
    root.value.assign(pe::kFixedFileInfoSize, 0);
    pe::Put32(root.value, pe::FixedInfo::Signature, pe::kFixedFileInfoSignature);
    pe::Put32(root.value, pe::FixedInfo::StrucVersion, 0x00010000);
    pe::Put32(root.value, pe::FixedInfo::FlagsMask, 0x3F);
    pe::Put32(root.value, pe::FixedInfo::OS, 0x00040004);  // NT, 32-bit Windows
    pe::Put32(root.value, pe::FixedInfo::Type, 1);         // application
  }
  uint32_t ms = (uint32_t{stamp.major} << 16) | stamp.minor;
  uint32_t ls = (uint32_t{stamp.release} << 16) | stamp.build;
  pe::Put32(root.value, pe::FixedInfo::FileVersionMS, ms);
  pe::Put32(root.value, pe::FixedInfo::FileVersionLS, ls);
  pe::Put32(root.value, pe::FixedInfo::ProductVersionMS, ms);
  pe::Put32(root.value, pe::FixedInfo::ProductVersionLS, ls);

  // When StringFileInfo has to be created it goes before any other child. Container nodes carry no
  // value, so stray bytes in them are cleared.
  pe::VersionNode& strings = ChildOrAdd(root, u"StringFileInfo", 1, true);
  strings.value.clear();
  // Only the pe::kEnglishAnsiTable table is stamped. Other language tables, and other strings
  // inside this one, are kept.
  pe::VersionNode& table = ChildOrAdd(strings, pe::kEnglishAnsiTable, 1);
  table.value.clear();
  const String version = VersionText(stamp);
  SetString(table, u"CompanyName", stamp.companyName);
  SetString(table, u"FileDescription", stamp.fileDescription);
  SetString(table, u"FileVersion", version);
  SetString(table, u"LegalCopyright", stamp.legalCopyright);
  SetString(table, u"OriginalFilename", stamp.originalFilename);
  SetString(table, u"ProductVersion", version);

  pe::VersionNode& vars = ChildOrAdd(root, u"VarFileInfo", 1);
  vars.value.clear();
  pe::VersionNode& translation = ChildOrAdd(vars, u"Translation", 0);
  translation.type = 0;
  // Trims a partial trailing pair, e.g. 6 bytes down to 4. The English/1252 pair is then added
  // only if no listed pair already equals it.
  translation.value.resize(translation.value.size() / 4 * 4);
  bool listed = false;
  for (size_t i = 0; i + 4 <= translation.value.size(); i += 4)
    if (pe::Get16(translation.value, i) == kEnglishUs && pe::Get16(translation.value, i + 2) == kCodePageAnsiLatin)
      listed = true;
  if (!listed) {
    Add16(translation.value, kEnglishUs);
    Add16(translation.value, kCodePageAnsiLatin);
  }
}

// Treats the group with the smallest name under ResourceId's ordering as the main icon; with no
// group, it uses name 1 and US English. Old images are removed unless another group still lists
// them. New images take the lowest free numeric IDs from 1 up: with 1, 2 and 4 in use, three
// images get 3, 5 and 6. Stamp limits the count to kMaxIconImages before calling.
void ReplaceMainIcon(std::vector<pe::Resource>& resources, const std::vector<IconImage>& images) {
  const pe::ResourceId groupType = pe::ResourceId::Number(pe::kRtGroupIcon);
  const pe::ResourceId iconType = pe::ResourceId::Number(pe::kRtIcon);
  // The main icon is the first group in directory order.
  const pe::Resource* first = nullptr;
  for (const pe::Resource& r : resources)
    if (r.type == groupType && (!first || r.name < first->name)) first = &r;
  pe::ResourceId groupName = first ? first->name : pe::ResourceId::Number(1);
  uint16_t language = first ? first->language : kEnglishUs;

  // Images referenced by the groups that stay, and by the one replaced.
  auto referenced = [](const pe::Resource& group, std::set<uint16_t>& ids) {
    // A group is a 6-byte header with the count at byte 4, then 14-byte entries whose image ID
    // sits at byte 12. Entries that run past the data are ignored.
    if (group.data.size() < 6) return;
    size_t count = pe::Get16(group.data, 4);
    for (size_t i = 0; i < count && 6 + 14 * i + 14 <= group.data.size(); ++i)
      ids.insert(pe::Get16(group.data, 6 + 14 * i + 12));
  };
  std::set<uint16_t> kept, replaced;
  for (const pe::Resource& r : resources)
    if (r.type == groupType) referenced(r, r.name == groupName ? replaced : kept);
  std::erase_if(resources, [&](const pe::Resource& r) {
    if (r.type == groupType && r.name == groupName) return true;
    // Only numeric icon IDs are tracked, so named icon resources are never removed here.
    return r.type == iconType && !r.name.isName && replaced.count(r.name.id) && !kept.count(r.name.id);
  });
  std::set<uint16_t> used;
  for (const pe::Resource& r : resources)
    if (r.type == iconType && !r.name.isName) used.insert(r.name.id);

  pe::Resource group;
  group.type = groupType;
  group.name = groupName;
  group.language = language;
  // Group header: reserved 0, type 1, image count.
  Add16(group.data, 0);
  Add16(group.data, 1);
  Add16(group.data, static_cast<uint16_t>(images.size()));
  uint16_t next = 1;
  for (const IconImage& image : images) {
    while (used.count(next)) ++next;
    used.insert(next);
    group.data.push_back(image.width);
    group.data.push_back(image.height);
    group.data.push_back(image.colorCount);
    group.data.push_back(0);
    Add16(group.data, image.planes);
    Add16(group.data, image.bitCount);
    // An entry repeats the file directory's fields, but the 4-byte size is the image's byte count
    // and the final field is the 2-byte resource ID instead of a file offset. That makes 14 bytes
    // per entry.
    for (int b = 0; b < 4; ++b) group.data.push_back(static_cast<uint8_t>(image.data.size() >> (8 * b)));
    Add16(group.data, next);
    pe::Resource icon;
    icon.type = iconType;
    icon.name = pe::ResourceId::Number(next);
    icon.language = language;
    icon.data = image.data;
    resources.push_back(std::move(icon));
  }
  resources.push_back(std::move(group));
}

namespace {

// Parses the image, stamps every version resource, replaces the main icon if one is given and
// writes all resources back. image itself changes only inside ReplaceResources, and only on full
// success.
bool Stamp(std::vector<uint8_t>& image, const std::vector<uint8_t>* iconFile, const VersionStamp& stamp,
           String& error) {
  pe::Image parsed;
  if (!parsed.Parse(image, error)) return false;
  std::vector<pe::Resource> resources;
  if (!pe::ReadResources(parsed, resources, error)) return false;

  std::vector<IconImage> icons;
  if (iconFile && !ParseIconFile(*iconFile, icons, error)) return false;
  if (iconFile && icons.size() > kMaxIconImages) {
    error = u"The icon file holds too many images.";
    return false;
  }

  // Every version resource is stamped alike (a file may carry one per
  // language); a file without one gets one.
  bool stamped = false;
  for (pe::Resource& r : resources) {
    if (r.type != pe::ResourceId::Number(pe::kRtVersion)) continue;
    pe::VersionNode root;
    String ignored;
    // An unreadable version block is replaced by a fresh one rather than failing the stamp.
    if (!pe::ParseVersionBlock(r.data, root, ignored)) root = pe::VersionNode{};
    ApplyVersionStamp(root, stamp);
    r.data = pe::WriteVersionBlock(root);
    stamped = true;
  }
  // A missing version resource is added under name 1 in US English.
  if (!stamped) {
    pe::VersionNode root;
    ApplyVersionStamp(root, stamp);
    pe::Resource r;
    r.type = pe::ResourceId::Number(pe::kRtVersion);
    r.name = pe::ResourceId::Number(1);
    r.language = kEnglishUs;
    r.data = pe::WriteVersionBlock(root);
    resources.push_back(std::move(r));
  }
  if (iconFile) ReplaceMainIcon(resources, icons);
  return ReplaceResources(image, resources, error);
}

}  // namespace

// Any exception thrown while stamping becomes error text and a false result.
bool StampExecutable(std::vector<uint8_t>& image, const std::vector<uint8_t>* iconFile, const VersionStamp& stamp,
                     String& error) {
  try {
    return Stamp(image, iconFile, stamp, error);
  } catch (const std::exception& e) {
    error = FromUtf8(e.what());
  }
  return false;
}

FileVersionInfo ReadFileVersionInfo(const std::vector<uint8_t>& image) {
  pe::Image parsed;
  String error;
  pe::VersionSummary summary;
  // Any parse failure gives an empty result instead of an error.
  if (!parsed.Parse(image, error) || !pe::ReadVersionSummary(parsed, summary, error)) return {};
  return {summary.Get(u"FileVersion"), summary.Get(u"OriginalFilename")};
}

bool ReadMainIcon(const std::vector<uint8_t>& image, std::vector<IconImage>& images, String& error) {
  images.clear();
  pe::Image parsed;
  std::vector<pe::Resource> resources;
  if (!parsed.Parse(image, error) || !pe::ReadResources(parsed, resources, error)) return false;
  const pe::Resource* group = nullptr;
  for (const pe::Resource& r : resources)
    if (r.type == pe::ResourceId::Number(pe::kRtGroupIcon) && (!group || r.name < group->name)) group = &r;
  if (!group) {
    error = u"The executable has no icon.";
    return false;
  }
  const std::vector<uint8_t>& g = group->data;
  // The count at byte 4 must fit whole 14-byte entries; this is checked before any entry is read.
  if (g.size() < 6 || 6 + 14 * uint64_t{pe::Get16(g, 4)} > g.size()) {
    error = u"The executable's icon group is damaged.";
    return false;
  }
  for (size_t i = 0, n = pe::Get16(g, 4); i < n; ++i) {
    size_t e = 6 + 14 * i;
    IconImage icon;
    icon.width = g[e];
    icon.height = g[e + 1];
    icon.colorCount = g[e + 2];
    icon.planes = pe::Get16(g, e + 4);
    icon.bitCount = pe::Get16(g, e + 6);
    icon.id = pe::Get16(g, e + 12);
    // Images are found by numeric ID alone. The first RT_ICON with that ID wins, whatever its
    // language.
    for (const pe::Resource& r : resources)
      if (r.type == pe::ResourceId::Number(pe::kRtIcon) && r.name == pe::ResourceId::Number(icon.id)) {
        icon.data = r.data;
        break;
      }
    // An empty or absent image fails the whole read and clears what was collected so far.
    if (icon.data.empty()) {
      error = u"The executable's icon group names a missing image.";
      images.clear();
      return false;
    }
    images.push_back(std::move(icon));
  }
  return true;
}

}  // namespace kv
