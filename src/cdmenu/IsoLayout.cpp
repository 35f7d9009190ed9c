/*
 * Lays out an image in two stages. Build walks the source tree breadth first, and AddFolder lists
 * each folder, filters and names its entries, appends them to nodes_ and logs what it leaves out.
 * Assign then numbers the folders in path-table order and gives out sectors: path tables, every
 * ISO directory, every Joliet directory, then file contents in depth-first ISO order. Nodes refer
 * to each other only by index, so nodes_ may grow while the tree is read.
 */
#include "cdmenu/IsoLayout.h"

#include <algorithm>
#include <deque>
#include <set>

#include "cdmenu/IsoNames.h"

namespace kv::iso {
namespace {

String Quoted(const String& text) { return u"\"" + text + u"\""; }

String JoinPath(const String& folder, const String& name) { return folder.empty() ? name : folder + u"/" + name; }

// Rounds up to whole sectors: 0 bytes take 0 sectors and 2049 bytes take 2.
uint32_t SectorsFor(uint64_t bytes) { return static_cast<uint32_t>((bytes + kSector - 1) / kSector); }

// Bytes of a directory: "." and "..", then one record per child; a record
// never crosses a sector boundary.
uint32_t DirectoryBytes(const std::vector<uint32_t>& children, const std::function<uint32_t(uint32_t)>& idBytes) {
  // The "." and ".." records have one-byte identifiers, 34 bytes each by RecordBytes(1). A record
  // that would run past a sector end starts the next sector. For example, at offset 2040 a 40-byte
  // record moves to 2048 and ends at 2088, so the directory takes 4096 bytes.
  uint64_t offset = 68;
  for (uint32_t child : children) {
    uint32_t len = RecordBytes(idBytes(child));
    if (offset % kSector + len > kSector) offset = (offset / kSector + 1) * kSector;
    offset += len;
  }
  return SectorsFor(offset) * kSector;
}

uint32_t PathTableBytes(const std::vector<uint32_t>& folders, const std::function<uint32_t(uint32_t)>& idBytes,
                        uint32_t root) {
  uint32_t total = 0;
  for (uint32_t f : folders) {
    // Each entry is 8 bytes, then its identifier, then a pad byte after an odd length. The root's
    // identifier is one byte, so a root alone takes 10 bytes.
    uint32_t len = f == root ? 1 : idBytes(f);
    total += 8 + len + (len % 2);
  }
  return total;
}

// Folders of one tree, level by level, each level in the order of its
// parents and then of the directory records: the path-table order.
std::vector<uint32_t> FolderOrder(const std::vector<IsoNode>& nodes, bool joliet) {
  // order grows while it is read, so each folder's sub-folders are appended after every folder
  // already queued, which gives level order.
  std::vector<uint32_t> order{0};
  for (size_t i = 0; i < order.size(); ++i) {
    const IsoNode& n = nodes[order[i]];
    for (uint32_t c : joliet ? n.jolietChildren : n.isoChildren)
      if (nodes[c].folder) order.push_back(c);
  }
  return order;
}

String CutLabel(StringView label, size_t units) {
  if (label.size() <= units) return String(label);
  // A high surrogate left last would split a pair, so it is dropped: 16 units ending in one keep
  // 15.
  if (units > 0 && label[units - 1] >= 0xD800 && label[units - 1] <= 0xDBFF) --units;
  return String(label.substr(0, units));
}

}  // namespace

bool IsoLayout::Build(ISourceTree& tree, const IsoOptions& options, const LogSink& log, std::string& error) {
  nodes_.clear();
  folders_.clear();
  data_.clear();
  FileCount = FolderCount = Errors = 0;
  DataBytes = 0;
  Created = options.date ? *options.date : LocalDate(options.now);
  IsoLabel = IsoDCharacters(options.label, 32);
  JolietLabel = CutLabel(options.label, 16);

  IsoNode root;
  root.folder = true;
  root.date = Created;
  nodes_.push_back(root);
  log({liNone, u"========== ADD FILES TO CD/DVD LAYOUT ... "});
  std::deque<uint32_t> pending{0};
  while (!pending.empty()) {
    uint32_t index = pending.front();
    pending.pop_front();
    size_t before = nodes_.size();
    if (!AddFolder(tree, index, options, log, error)) return false;
    for (size_t i = before; i < nodes_.size(); ++i)
      if (nodes_[i].folder) pending.push_back(static_cast<uint32_t>(i));
    // nodes_ holds the root, the folders and the files, so this count is the folders with the
    // root. It is checked after each folder, so a huge tree stops early.
    if (nodes_.size() - FileCount > kMaxFolders) {
      error = "The folder holds more than 65,535 folders; an ISO 9660 image cannot hold them.";
      return false;
    }
  }
  Assign();
  return true;
}

bool IsoLayout::AddFolder(ISourceTree& tree, uint32_t index, const IsoOptions& options, const LogSink& log,
                          std::string& error) {
  // Copied rather than referenced, because pushing children below may move nodes_.
  const String folderPath = nodes_[index].path;
  const int depth = nodes_[index].depth;
  std::vector<SourceEntry> entries;
  std::string why;
  if (!tree.List(folderPath, entries, why)) {
    // Only an unreadable root ends the build; any other such folder stays in the image empty and
    // is counted in Errors.
    if (index == 0) {
      error = "The folder " + ToUtf8(tree.DisplayPath(folderPath)) + " cannot be read: " + why;
      return false;
    }
    ++Errors;
    log({liError, Quoted(tree.DisplayPath(folderPath)) + u" can not be added to the CD/DVD image! " +
                      FromUtf8(why)});
    return true;
  }
  // The same folder gives the same image: entries in code-unit order of
  // their names; sub-folders are logged before files at the top level.
  std::sort(entries.begin(), entries.end(), [](const SourceEntry& a, const SourceEntry& b) { return a.name < b.name; });
  std::set<String> excluded;
  for (const String& e : options.exclude) excluded.insert(LowerCase(e));
  std::set<String> isoTaken, jolietTaken;
  std::vector<uint32_t> added;
  for (int pass = 0; pass < 2; ++pass) {
    for (const SourceEntry& e : entries) {
      const bool folder = e.kind == EntryKind::Folder;
      if ((pass == 0) != folder) continue;  // folders first, then files, links and the rest
      const String path = JoinPath(folderPath, e.name);
      const String shown = tree.DisplayPath(path);
      // Exclusion compares the lower-cased relative path and applies to files, links and the rest,
      // never to folders.
      if (!folder && excluded.count(LowerCase(path))) continue;
      if (e.kind == EntryKind::Link) {
        log({liInformation, u"File Warning: " + shown + u" -- A link or junction is not followed; it is left out."});
        continue;
      }
      if (e.kind == EntryKind::Other) {
        log({liInformation, u"File Warning: " + shown + u" -- Not a file or folder; it is left out."});
        continue;
      }
      if (!folder) {
        if (e.size > kMaxFileSize) {
          ++Errors;
          log({liError, u"Can not add " + Quoted(shown) +
                            u" to the image! The file is 4 GiB or larger, more than one ISO 9660 extent holds."});
          continue;
        }
        // Opened only to see that the file can be read now; the reader is dropped when this block
        // ends.
        std::unique_ptr<ISourceFile> probe = tree.Open(path, why);
        if (!probe) {
          ++Errors;
          log({liError, u"Can not add " + Quoted(shown) + u" to the image! " + FromUtf8(why)});
          continue;
        }
      }
      IsoNode n;
      n.path = path;
      n.folder = folder;
      n.size = folder ? 0 : e.size;
      n.parent = index;
      n.depth = depth + (folder ? 1 : 0);
      n.date = options.date ? *options.date : LocalDate(e.mtime);
      n.isoName = UniqueName(folder ? IsoFolderName(e.name) : IsoFileName(e.name), isoTaken,
                             folder ? kIsoFolderNameMax : kIsoFileNameMax + 2, !folder, false);
      String joliet = JolietName(e.name, !folder);
      n.jolietName = UniqueName(joliet, jolietTaken, kJolietNameMax, !folder, true);
      if (n.jolietName != e.name && e.name.size() > kJolietNameMax)
        log({liInformation, u"File Warning: " + shown + u" -- The name is longer than 64 characters; it is written as " +
                                Quoted(n.jolietName) + u"."});
      // Only the level just past the limit is reported, so a too-deep branch logs its first folder
      // and none below it.
      if (folder && n.depth == kIsoMaxDepth + 1)
        log({liInformation, u"File Warning: " + shown +
                                u" -- The folder is deeper than 8 levels; some systems cannot read it."});
      if (index == 0) log({folder ? liFolder : liFile, e.name});
      folder ? ++FolderCount : ++FileCount;
      DataBytes += n.size;
      added.push_back(static_cast<uint32_t>(nodes_.size()));
      nodes_.push_back(std::move(n));
    }
  }
  // Taken only after the loop, since push_back may have moved nodes_.
  IsoNode& self = nodes_[index];
  self.isoChildren = added;
  self.jolietChildren = added;
  // Each tree sorts by its own names, so the two record orders, and with them the folder numbers,
  // can differ.
  std::sort(self.isoChildren.begin(), self.isoChildren.end(),
            [this](uint32_t a, uint32_t b) { return IdentifierLess(nodes_[a].isoName, nodes_[b].isoName); });
  std::sort(self.jolietChildren.begin(), self.jolietChildren.end(),
            [this](uint32_t a, uint32_t b) { return IdentifierLess(nodes_[a].jolietName, nodes_[b].jolietName); });
  return true;
}

void IsoLayout::Assign() {
  auto isoId = [this](uint32_t i) { return static_cast<uint32_t>(nodes_[i].isoName.size()); };
  // Joliet identifiers take two bytes per UTF-16 unit; ISO identifiers take one byte per unit of
  // isoName.
  auto jolietId = [this](uint32_t i) { return static_cast<uint32_t>(nodes_[i].jolietName.size() * 2); };
  folders_ = FolderOrder(nodes_, false);
  std::vector<uint32_t> jolietFolders = FolderOrder(nodes_, true);
  // Numbers start at 1 and fit 16 bits, because Build stops above 65,535 folders.
  for (size_t i = 0; i < folders_.size(); ++i) nodes_[folders_[i]].isoNumber = static_cast<uint16_t>(i + 1);
  for (size_t i = 0; i < jolietFolders.size(); ++i) nodes_[jolietFolders[i]].jolietNumber = static_cast<uint16_t>(i + 1);

  // Sector 19 follows the descriptors. Take a root with no entries: each table is 10 bytes and one
  // sector, so they sit at 19, 20, 21 and 22. The two 68-byte root directories take 23 and 24, and
  // DataStart is 25.
  uint32_t sector = 19;
  IsoPathTableBytes = PathTableBytes(folders_, isoId, 0);
  IsoPathTable = sector;
  IsoPathTableM = sector += SectorsFor(IsoPathTableBytes);
  sector += SectorsFor(IsoPathTableBytes);
  JolietPathTableBytes = PathTableBytes(jolietFolders, jolietId, 0);
  JolietPathTable = sector;
  JolietPathTableM = sector += SectorsFor(JolietPathTableBytes);
  sector += SectorsFor(JolietPathTableBytes);
  for (uint32_t f : folders_) {
    IsoNode& n = nodes_[f];
    n.isoDirBytes = DirectoryBytes(n.isoChildren, isoId);
    n.isoDir = sector;
    sector += n.isoDirBytes / kSector;
  }
  for (uint32_t f : jolietFolders) {
    IsoNode& n = nodes_[f];
    n.jolietDirBytes = DirectoryBytes(n.jolietChildren, jolietId);
    n.jolietDir = sector;
    sector += n.jolietDirBytes / kSector;
  }
  DataStart = sector;
  // Contents in the order of the ISO tree, depth first.
  std::vector<uint32_t> stack{0};
  while (!stack.empty()) {
    uint32_t f = stack.back();
    stack.pop_back();
    const auto& children = nodes_[f].isoChildren;
    for (uint32_t c : children) {
      IsoNode& n = nodes_[c];
      // Empty files keep extent 0, take no sectors and stay out of DataOrder.
      if (n.folder || n.size == 0) continue;
      n.extent = sector;
      sector += SectorsFor(n.size);
      data_.push_back(c);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (nodes_[*it].folder) stack.push_back(*it);
  }
  TotalSectors = sector;
}

}  // namespace kv::iso
