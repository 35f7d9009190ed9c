/*
 * Wraps POSIX descriptors and path calls behind the Stream and file-service interfaces. Open maps
 * each FileOpen mode to open flags, refuses directories and hands the descriptor to a
 * PosixFileStream, which closes it when destroyed. Copy streams one file into another through two
 * such streams, and ReplaceAtomically syncs a file, renames it over a target and syncs the
 * target's folder. Each path goes through P to UTF-8 before the system call, and failures are
 * reported as false or a null stream rather than thrown.
 */
#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kv {
namespace {

class PosixFileStream : public Stream {
 public:
  // The stream owns the descriptor from here on and closes it in its destructor, so callers must
  // not close it themselves.
  explicit PosixFileStream(int fd) : fd_(fd) {}
  ~PosixFileStream() override { ::close(fd_); }
  size_t Read(void* buffer, size_t count) override {
    size_t done = 0;
    // Loops until count bytes arrive or end of file, retrying interrupted calls; a short result
    // therefore means end of file, and a real read error throws.
    while (done < count) {
      ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw StreamOsError("Stream read error");  // errno tells why
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }
  size_t Write(const void* buffer, size_t count) override {
    size_t done = 0;
    // Unlike Read, a failed or zero-byte write stops the loop without throwing, so a return below
    // count is the only sign of failure.
    while (done < count) {
      ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }
  // lseek returns -1 when the position cannot be read, and that value is passed through.
  int64_t Position() const override { return ::lseek(fd_, 0, SEEK_CUR); }
  void Seek(int64_t position) override {
    if (position < 0 || ::lseek(fd_, position, SEEK_SET) < 0) throw StreamReadError("Stream seek error");
  }
  int64_t Size() const override {
    struct stat st;
    // A failed fstat reports size 0, the same as an empty file.
    return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string P(StringView path) { return ToUtf8(path); }

}  // namespace

std::unique_ptr<Stream> PosixFiles::Open(StringView path, FileOpen mode) {
  // Read and ReadShared both open read-only; Write opens an existing file read-write without
  // creating or truncating it; only Create makes or empties the file, with mode 0644 before the
  // umask.
  int flags = O_RDONLY;
  switch (mode) {
    case FileOpen::Read:
    case FileOpen::ReadShared: flags = O_RDONLY; break;
    case FileOpen::Write: flags = O_RDWR; break;
    case FileOpen::Create: flags = O_RDWR | O_CREAT | O_TRUNC; break;
  }
  int fd = ::open(P(path).c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  // open succeeds on a directory in read-only mode, so this check is what rejects it; errno is set
  // to EISDIR so callers can tell why.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  return std::make_unique<PosixFileStream>(fd);
}

bool PosixFiles::Exists(StringView path) {
  struct stat st;
  // True only for regular files; a directory or a missing path gives false, and stat follows
  // symbolic links.
  return ::stat(P(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFiles::DirectoryExists(StringView path) {
  struct stat st;
  return ::stat(P(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFiles::CreateDirectories(StringView path) {
  std::string p = P(path);
  // Tries each prefix that ends before a slash and then the whole path, so "a/b/c" makes "a",
  // "a/b", "a/b/c"; starting at 1 skips the empty prefix of an absolute path.
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST is accepted for any prefix, even when a regular file sits there, so this final check
  // decides the result.
  return DirectoryExists(path);
}

bool PosixFiles::Delete(StringView path) { return ::unlink(P(path).c_str()) == 0; }

bool PosixFiles::ListDirectory(StringView dir, bool folders, std::vector<String>& names) {
  std::string base = P(dir);
  DIR* d = ::opendir(base.c_str());
  if (d == nullptr) return false;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // Entries are classified by stat, which follows links; an entry that cannot be stat'ed is
    // skipped, and matches are appended to names without clearing it.
    if (::stat((base + "/" + name).c_str(), &st) != 0) continue;
    if (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) names.push_back(FromUtf8(name));
  }
  ::closedir(d);
  return true;
}

bool PosixFiles::RemoveFolder(StringView dir) { return ::rmdir(P(dir).c_str()) == 0; }

bool PosixFiles::Copy(StringView from, StringView to, bool overwrite) {
  // Exists counts only regular files, so with overwrite false a directory at the target is not
  // caught here.
  if (!overwrite && Exists(to)) {
    errno = EEXIST;
    return false;
  }
  auto in = Open(from, FileOpen::Read);
  if (!in) return false;
  std::string tmp = P(to);
  // The copy is created with mode 0755 before the umask; wrapping the descriptor in a stream
  // closes it on every return below.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  if (fd < 0) return false;
  PosixFileStream out(fd);
  try {
    out.CopyFrom(*in, in->Size());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool PosixFiles::ReplaceAtomically(StringView source, StringView target) {
  // The data first, then the rename, then the folder entry.
  int fd = ::open(P(source).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // errno is saved before close, which could overwrite it, so a failed fsync is reported with its
  // own error.
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) {
    errno = error;
    return false;
  }
  const std::string to = P(target);
  if (::rename(P(source).c_str(), to.c_str()) != 0) return false;
  // The folder holding the renamed entry: no slash means ".", a leading slash alone means "/",
  // otherwise the prefix, as "/data/x.db" gives "/data". Its fsync makes the rename durable; a
  // failure there is ignored once the rename has succeeded.
  const size_t slash = to.rfind('/');
  int dir = ::open(slash == std::string::npos ? "." : (slash == 0 ? std::string("/") : to.substr(0, slash)).c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace kv
