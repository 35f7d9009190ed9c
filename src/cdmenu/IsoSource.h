// Where the files of a disc image come from: a folder tree that can list a
// folder and open a file for reading. DiskTree reads a folder of the file
// system (links and junctions are reported as links and never followed);
// tests and the fuzz target use an in-memory tree.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Strings.h"

namespace kv::iso {

enum class EntryKind : uint8_t { File, Folder, Link, Other };

struct SourceEntry {
  String name;  // the name in its folder
  EntryKind kind = EntryKind::File;
  uint64_t size = 0;   // files
  int64_t mtime = 0;   // last change, seconds since 1970-01-01 UTC
};

class ISourceFile {
 public:
  virtual ~ISourceFile() = default;
  // Reads up to count bytes; 0 at the end. False (with error) when the
  // system refused the read.
  virtual bool Read(void* buffer, size_t count, size_t& got, std::string& error) = 0;
};

class ISourceTree {
 public:
  virtual ~ISourceTree() = default;
  // path: relative to the root, components joined by "/", "" for the root.
  virtual bool List(const String& path, std::vector<SourceEntry>& entries, std::string& error) = 0;
  virtual std::unique_ptr<ISourceFile> Open(const String& path, std::string& error) = 0;
  // The path as the user knows it (for messages).
  virtual String DisplayPath(const String& path) const = 0;
};

// A path of the model (UTF-16) as the file system's and back.
std::filesystem::path NativePath(const String& text);
String PathText(const std::filesystem::path& path);

// A folder of the file system.
class DiskTree : public ISourceTree {
 public:
  explicit DiskTree(String root);
  bool List(const String& path, std::vector<SourceEntry>& entries, std::string& error) override;
  std::unique_ptr<ISourceFile> Open(const String& path, std::string& error) override;
  String DisplayPath(const String& path) const override;
  // The path of file relative to the root ("/"-joined), or "" when file is
  // not inside the root (the root itself included).
  String RelativeToRoot(const String& file) const;

 private:
  String root_;
};

}  // namespace kv::iso
