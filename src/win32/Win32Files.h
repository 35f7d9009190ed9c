// Files through the Win32 API: shared opens, atomic replace.
#pragma once
#include "platform/Platform.h"

namespace kv {

// IFileSystem for Windows. Every method takes its paths as StringView and reports failure as false
// or a null stream rather than throwing.
class Win32Files : public IFileSystem {
 public:
  std::unique_ptr<Stream> Open(StringView path, FileOpen mode) override;
  bool Exists(StringView path) override;
  bool DirectoryExists(StringView path) override;
  bool CreateDirectories(StringView path) override;
  bool Delete(StringView path) override;
  bool Copy(StringView from, StringView to, bool overwrite) override;
  // Flushes source to disk, then renames it over target.
  bool ReplaceAtomically(StringView source, StringView target) override;
  bool ListDirectory(StringView dir, bool folders, std::vector<String>& names) override;
  bool RemoveFolder(StringView dir) override;
};

}  // namespace kv
