/*
 * Supplies the file-system side of the source tree. DiskTree lists a folder with symlink_status,
 * so links are reported and not followed. It opens files through DiskFile, which owns the FILE
 * handle until it is destroyed. The model's paths are UTF-16 strings relative to root_; NativePath
 * turns them into native paths and PathText turns them back.
 */
#include "cdmenu/IsoSource.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kv::iso {
namespace fs = std::filesystem;
namespace {

int64_t UnixSeconds(fs::file_time_type t) {
  // The epoch of file_clock is unspecified, so the time goes through the system clock to count
  // seconds since 1970.
  auto sys = std::chrono::file_clock::to_sys(t);
  return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

class DiskFile : public ISourceFile {
 public:
  explicit DiskFile(std::FILE* f) : f_(f) {}
  ~DiskFile() override { std::fclose(f_); }
  bool Read(void* buffer, size_t count, size_t& got, std::string& error) override {
    got = std::fread(buffer, 1, count, f_);
    // A short read without ferror is the end of the file and still succeeds.
    if (got < count && std::ferror(f_)) {
      error = std::strerror(errno);
      return false;
    }
    return true;
  }

 private:
  std::FILE* f_;
};

}  // namespace

fs::path NativePath(const String& text) {
#ifdef _WIN32
  // On Windows wchar_t holds UTF-16 units, so they are copied one by one; elsewhere the path is
  // UTF-8 bytes.
  return fs::path(std::wstring(text.begin(), text.end()));
#else
  return fs::path(ToUtf8(text));
#endif
}

String PathText(const fs::path& p) {
#ifdef _WIN32
  std::wstring w = p.wstring();
  return String(w.begin(), w.end());
#else
  return FromUtf8(p.string());
#endif
}

DiskTree::DiskTree(String root) : root_(std::move(root)) {}

String DiskTree::DisplayPath(const String& path) const {
  if (path.empty()) return root_;
  // make_preferred turns the model's '/' separators into the platform's own.
  return PathText(NativePath(root_) / NativePath(path).make_preferred());
}

bool DiskTree::List(const String& path, std::vector<SourceEntry>& entries, std::string& error) {
  entries.clear();
  std::error_code ec;
  fs::path dir = path.empty() ? NativePath(root_) : NativePath(root_) / NativePath(path);
  fs::directory_iterator it(dir, ec), end;
  // Iteration stops at the first error; entries then holds what was listed before it, and the call
  // returns false.
  for (; !ec && it != end; it.increment(ec)) {
    SourceEntry e;
    e.name = PathText(it->path().filename());
    std::error_code sec;
    fs::file_status st = it->symlink_status(sec);
    if (sec) {
      e.kind = EntryKind::Other;
    } else if (fs::is_symlink(st)) {
      e.kind = EntryKind::Link;
#ifdef _WIN32
    } else if (fs::is_other(st)) {
      e.kind = EntryKind::Link;  // junctions and other reparse points
#endif
    } else if (fs::is_directory(st)) {
      e.kind = EntryKind::Folder;
    } else if (fs::is_regular_file(st)) {
      e.kind = EntryKind::File;
      e.size = it->file_size(sec);
    } else {
      e.kind = EntryKind::Other;
    }
    auto t = it->last_write_time(sec);
    // mtime stays 0 when the time cannot be read.
    if (!sec) e.mtime = UnixSeconds(t);
    entries.push_back(std::move(e));
  }
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

std::unique_ptr<ISourceFile> DiskTree::Open(const String& path, std::string& error) {
  fs::path p = NativePath(root_) / NativePath(path);
#ifdef _WIN32
  std::FILE* f = _wfopen(p.c_str(), L"rb");
#else
  // Binary mode, so bytes are read unchanged on every platform.
  std::FILE* f = std::fopen(p.c_str(), "rb");
#endif
  if (f == nullptr) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<DiskFile>(f);
}

String DiskTree::RelativeToRoot(const String& file) const {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(NativePath(root_), ec);
  if (ec) return {};
  fs::path target = fs::weakly_canonical(fs::absolute(NativePath(file), ec), ec);
  if (ec) return {};
  fs::path rel = target.lexically_relative(root);
  // An empty result means no relative path exists (another drive, say), "." is the root itself and
  // a leading ".." lies outside; each of these gives "".
  if (rel.empty() || rel == "." || *rel.begin() == "..") return {};
  // The generic form uses '/' separators; the char8_t string is copied into plain bytes for
  // FromUtf8.
  auto u8 = rel.generic_u8string();
  return FromUtf8(std::string(u8.begin(), u8.end()));
}

}  // namespace kv::iso
