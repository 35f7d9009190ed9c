// The layout of a disc image made from a folder: which files and folders go
// in, their names in the ISO 9660 and the Joliet trees, and where every
// descriptor, path table, directory and file lies, in 2048-byte sectors:
//
//   0-15   system area (zeros)
//   16     primary volume descriptor (ISO 9660 names)
//   17     supplementary volume descriptor (Joliet, UCS-2 level 3)
//   18     descriptor set terminator
//   19-    path tables: ISO little- and big-endian, Joliet little- and big-endian
//          directories of the ISO tree, then of the Joliet tree (path-table order)
//          file contents, each once, shared by both trees (ISO tree order)
//
// The layout holds names and sizes only; contents are read when the image
// is written (IsoWriter), so memory grows with the number of entries, not
// with the data.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "cdmenu/IsoDate.h"
#include "cdmenu/IsoSource.h"

namespace kv::iso {

constexpr uint32_t kSector = 2048;
constexpr int kIsoMaxDepth = 8;             // folder levels ISO 9660 allows (the root is 1)
constexpr uint32_t kMaxFolders = 65535;     // path-table parent numbers are 16 bits
constexpr uint64_t kMaxFileSize = 0xFFFFFFFFull;  // one extent: 32-bit length

// Icons of the disc writer's log lines.
enum LogIcon : int { liNone = -1, liFolder = 1, liFile = 2, liInformation = 3, liError = 4, liSuccess = 5 };

struct LogLine {
  int icon = liNone;
  String text;
};
using LogSink = std::function<void(const LogLine&)>;

struct IsoOptions {
  String label;                 // the volume label as typed
  std::vector<String> exclude;  // paths relative to the root ("/"-joined), without letter case
  std::optional<IsoDate> date;  // every date of the image; else the files' own dates
  int64_t now = 0;              // the image's creation time when no date is given
};

struct IsoNode {
  String path;  // relative to the root, "/"-joined ("" for the root)
  String isoName, jolietName;
  bool folder = false;
  uint64_t size = 0;
  IsoDate date;
  uint32_t parent = 0;  // index of the folder holding it (the root: itself)
  int depth = 1;        // the root is level 1
  // folders: children in the order of each tree's directory records
  std::vector<uint32_t> isoChildren, jolietChildren;
  // files: first sector of the contents (0 for an empty file)
  uint32_t extent = 0;
  // folders: directory extents, sizes and path-table numbers (from 1)
  uint32_t isoDir = 0, isoDirBytes = 0, jolietDir = 0, jolietDirBytes = 0;
  uint16_t isoNumber = 0, jolietNumber = 0;
};

class IsoLayout {
 public:
  // Reads the tree and lays the image out. Entries that cannot go in are
  // logged (error icon) and left out; links are not followed; folders past
  // eight levels are kept with a warning. False only when the root cannot
  // be read or the image cannot hold the tree (error says why).
  bool Build(ISourceTree& tree, const IsoOptions& options, const LogSink& log, std::string& error);

  const std::vector<IsoNode>& Nodes() const { return nodes_; }
  // Folders in path-table order (the root first).
  const std::vector<uint32_t>& Folders() const { return folders_; }
  // Files with contents, in the order their contents are written.
  const std::vector<uint32_t>& DataOrder() const { return data_; }

  String IsoLabel, JolietLabel;
  IsoDate Created;
  uint32_t IsoPathTable = 0, IsoPathTableBytes = 0;          // little-endian table; big-endian follows
  uint32_t IsoPathTableM = 0;
  uint32_t JolietPathTable = 0, JolietPathTableBytes = 0, JolietPathTableM = 0;
  uint32_t DataStart = 0;     // first sector of the file contents
  uint32_t TotalSectors = 0;  // the volume space size
  uint64_t DataBytes = 0;     // the files' contents
  size_t FileCount = 0, FolderCount = 0;
  size_t Errors = 0;          // entries left out for an error

 private:
  bool AddFolder(ISourceTree& tree, uint32_t index, const IsoOptions& options, const LogSink& log,
                 std::string& error);
  void Assign();

  std::vector<IsoNode> nodes_;
  std::vector<uint32_t> folders_;
  std::vector<uint32_t> data_;
};

// The bytes a directory record of an identifier of idBytes bytes takes.
inline uint32_t RecordBytes(uint32_t idBytes) { return 33 + idBytes + (idBytes % 2 == 0 ? 1 : 0); }

}  // namespace kv::iso
