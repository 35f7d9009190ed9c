/*
 * Implements the platform file system on the Win32 wide-character API. Each path is widened with
 * W, and each call maps to one or a few Win32 functions. Failure comes back as false or a null
 * stream rather than an exception, with GetLastError left for the caller to read. Open hands out a
 * Win32FileStream that owns its handle, and its reads and writes loop in chunks small enough for a
 * DWORD count. ReplaceAtomically flushes the new file before renaming it over the target.
 */
#include "win32/Win32Files.h"

#include <windows.h>

#include "win32/Win32Platform.h"

namespace kv {
namespace {

// A Stream over one file handle, which it owns from construction and closes in its destructor.
// Reads, writes and seeks all move the handle's own file pointer, so they share one position.
class Win32FileStream : public Stream {
 public:
  explicit Win32FileStream(HANDLE h) : h_(h) {}
  ~Win32FileStream() override { CloseHandle(h_); }
  size_t Read(void* buffer, size_t count) override {
    size_t done = 0;
    while (done < count) {
      DWORD n = 0;
      // Each call moves at most 2^30 bytes, since ReadFile takes a DWORD count; a 3 GiB request
      // runs as three 1 GiB reads.
      DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
      if (!ReadFile(h_, static_cast<char*>(buffer) + done, want, &n, nullptr))
        throw StreamOsError("Stream read error");  // GetLastError tells why
      // Zero bytes read means end of file: the loop stops and returns the short count.
      if (n == 0) break;
      done += n;
    }
    return done;
  }
  size_t Write(const void* buffer, size_t count) override {
    size_t done = 0;
    while (done < count) {
      DWORD n = 0;
      DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
      // A failed or zero-byte write ends the loop, and the caller learns of it only by a return
      // value below count.
      if (!WriteFile(h_, static_cast<const char*>(buffer) + done, want, &n, nullptr) || n == 0) break;
      done += n;
    }
    return done;
  }
  int64_t Position() const override {
    LARGE_INTEGER zero{}, pos{};
    SetFilePointerEx(h_, zero, &pos, FILE_CURRENT);
    return pos.QuadPart;
  }
  void Seek(int64_t position) override {
    LARGE_INTEGER p;
    p.QuadPart = position;
    // Negative positions are refused before SetFilePointerEx is called.
    if (position < 0 || !SetFilePointerEx(h_, p, nullptr, FILE_BEGIN)) throw StreamReadError("Stream seek error");
  }
  int64_t Size() const override {
    LARGE_INTEGER s{};
    GetFileSizeEx(h_, &s);
    return s.QuadPart;
  }

 private:
  HANDLE h_;
};

}  // namespace

std::unique_ptr<Stream> Win32Files::Open(StringView path, FileOpen mode) {
  DWORD access = GENERIC_READ, share = FILE_SHARE_READ, disposition = OPEN_EXISTING;
  switch (mode) {
    case FileOpen::Read: break;
    // ReadShared also lets other handles write the file while this one is open.
    case FileOpen::ReadShared: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    // Write and Create open exclusively. Write needs the file to exist; Create makes it or
    // truncates it to empty.
    case FileOpen::Write: access |= GENERIC_WRITE; share = 0; break;
    case FileOpen::Create: access |= GENERIC_WRITE; share = 0; disposition = CREATE_ALWAYS; break;
  }
  HANDLE h = CreateFileW(W(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Failure gives a null stream, and GetLastError still holds the reason.
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32FileStream>(h);
}

bool Win32Files::Exists(StringView path) {
  DWORD a = GetFileAttributesW(W(path).c_str());
  // Exists is true only for a file and DirectoryExists only for a directory; a missing path makes
  // both false.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::DirectoryExists(StringView path) {
  DWORD a = GetFileAttributesW(W(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::CreateDirectories(StringView path) {
  String p(path);
  while (!p.empty() && (p.back() == u'\\' || p.back() == u'/')) p.pop_back();
  // Trailing separators are dropped first, so "C:\a\" is handled as "C:\a". An empty result fails,
  // and an existing directory succeeds at once.
  if (p.empty() || DirectoryExists(p)) return !p.empty();
  size_t cut = p.find_last_of(u"\\/");
  // The parent is made first, recursively, and the walk stops at a drive root. For example,
  // "C:\a\b" recurses to "C:\a", whose cut sits right after "C:", so it goes no further. The
  // parent's own result is not checked; the final CreateDirectoryW decides the outcome.
  if (cut != String::npos && cut > 0 && p[cut - 1] != u':') CreateDirectories(p.substr(0, cut));
  // A directory that appeared meanwhile counts as success.
  return CreateDirectoryW(W(p).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool Win32Files::Delete(StringView path) { return DeleteFileW(W(path).c_str()) != 0; }

bool Win32Files::ListDirectory(StringView dir, bool folders, std::vector<String>& names) {
  String pattern(dir);
  while (!pattern.empty() && (pattern.back() == u'\\' || pattern.back() == u'/')) pattern.pop_back();
  // Searches every entry inside dir. The dot entries are skipped, and only directories or only
  // files are appended, as folders asks; names is not cleared first.
  pattern += u"\\*";
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(W(pattern).c_str(), &data);
  // A missing or unreadable directory returns false and leaves names untouched.
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    std::wstring name = data.cFileName;
    // In a do-while, continue still runs the FindNextFileW condition, so skipping an entry does
    // not end the walk.
    if (name == L"." || name == L"..") continue;
    bool isDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isDir == folders) names.push_back(FromW(name.c_str()));
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return true;
}

bool Win32Files::RemoveFolder(StringView dir) { return RemoveDirectoryW(W(dir).c_str()) != 0; }

bool Win32Files::Copy(StringView from, StringView to, bool overwrite) {
  // CopyFileW takes a fail-if-exists flag, which is the inverse of overwrite.
  return CopyFileW(W(from).c_str(), W(to).c_str(), overwrite ? FALSE : TRUE) != 0;
}

bool Win32Files::ReplaceAtomically(StringView source, StringView target) {
  // The new file's data reaches the disk before it takes the old one's
  // name, and the rename itself is written through: a power cut after
  // "saved" finds either the old file or the whole new one.
  HANDLE h = CreateFileW(W(source).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const BOOL flushed = FlushFileBuffers(h);
  // The flush error is saved before CloseHandle, which may overwrite it, and restored so the
  // caller reads the flush's own code.
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (!flushed) {
    SetLastError(error);
    return false;
  }
  // Without MOVEFILE_COPY_ALLOWED, MoveFileExW fails between volumes, so source must lie on
  // target's volume.
  return MoveFileExW(W(source).c_str(), W(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace kv
