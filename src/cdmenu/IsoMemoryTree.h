// A folder tree held in memory: files with their bytes, folders, links.
// Used for images of generated content, by the tests and the fuzz target.
// A file's contents can be changed after the layout was made (to stand for
// a file that changed on disk) and a file can be made unreadable.
#pragma once
#include <algorithm>
#include <cstring>
#include <map>

#include "cdmenu/IsoSource.h"

namespace kv::iso {

class MemoryTree : public ISourceTree {
 public:
  struct Item {
    EntryKind kind = EntryKind::File;
    std::vector<uint8_t> bytes;
    uint64_t size = 0;  // what listing reports (bytes.size() unless set larger)
    int64_t mtime = 0;
    bool unreadable = false;
  };

  void AddFolder(const String& path, int64_t mtime = 0) {
    Item folder;
    folder.kind = EntryKind::Folder;
    folder.mtime = mtime;
    items_[path] = folder;
  }
  void AddFile(const String& path, std::vector<uint8_t> bytes, int64_t mtime = 0) {
    uint64_t n = bytes.size();
    Item file;
    file.bytes = std::move(bytes);
    file.size = n;
    file.mtime = mtime;
    items_[path] = std::move(file);
  }
  void AddFile(const String& path, const std::string& text, int64_t mtime = 0) {
    AddFile(path, std::vector<uint8_t>(text.begin(), text.end()), mtime);
  }
  void AddLink(const String& path) {
    Item link;
    link.kind = EntryKind::Link;
    items_[path] = link;
  }
  Item* Find(const String& path) {
    auto it = items_.find(path);
    return it == items_.end() ? nullptr : &it->second;
  }
  void Remove(const String& path) { items_.erase(path); }

  bool List(const String& path, std::vector<SourceEntry>& entries, std::string& error) override {
    entries.clear();
    if (!path.empty()) {
      Item* self = Find(path);
      if (self == nullptr || self->kind != EntryKind::Folder) {
        error = "No such folder";
        return false;
      }
      if (self->unreadable) {
        error = "Permission denied";
        return false;
      }
    }
    const String prefix = path.empty() ? String() : path + u"/";
    for (const auto& [p, item] : items_) {
      if (p.size() <= prefix.size() || p.compare(0, prefix.size(), prefix) != 0) continue;
      String rest = p.substr(prefix.size());
      if (rest.find(u'/') != String::npos) continue;
      entries.push_back(SourceEntry{rest, item.kind, item.size, item.mtime});
    }
    return true;
  }

  std::unique_ptr<ISourceFile> Open(const String& path, std::string& error) override {
    Item* item = Find(path);
    if (item == nullptr || item->kind != EntryKind::File) {
      error = "No such file";
      return nullptr;
    }
    if (item->unreadable) {
      error = "Permission denied";
      return nullptr;
    }
    return std::make_unique<Reader>(item->bytes);
  }

  String DisplayPath(const String& path) const override { return u"/" + path; }

 private:
  class Reader : public ISourceFile {
   public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Read(void* buffer, size_t count, size_t& got, std::string&) override {
      got = std::min(count, bytes_.size() - at_);
      if (got) std::memcpy(buffer, bytes_.data() + at_, got);
      at_ += got;
      return true;
    }

   private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
  };

  std::map<String, Item> items_;
};

}  // namespace kv::iso
