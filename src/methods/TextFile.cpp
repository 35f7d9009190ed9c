/*
 * Reads and writes whole files through the platform's file system. LoadTextFile gets the bytes
 * from LoadBinaryFile, decodes UTF-16 LE when they start with its byte-order mark and UTF-8
 * otherwise, and reports which it found. SaveTextFile encodes the same way and hands the bytes to
 * SaveBinaryFile, which writes a temporary file beside the target and then replaces the target
 * with it.
 */
#include "methods/TextFile.h"

#include <string>

#include "platform/Platform.h"

namespace kv {

namespace {
constexpr int64_t kMaxTextFile = 64 * 1024 * 1024;
}

bool LoadTextFile(StringView fileName, String& text, bool& utf16) {
  text.clear();
  utf16 = false;
  std::string bytes;
  if (!LoadBinaryFile(fileName, bytes)) return false;
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    utf16 = true;
    text.reserve(bytes.size() / 2);
    // Each unit is built low byte first, and a trailing odd byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    return true;
  }
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  text = FromUtf8(bytes);
  return true;
}

bool SaveTextFile(StringView fileName, StringView text, bool utf16) {
  std::string bytes;
  if (utf16) {
    bytes = "\xFF\xFE";
    for (char16_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
  } else {
    bytes = ToUtf8(text);
  }
  return SaveBinaryFile(fileName, bytes);
}

bool LoadBinaryFile(StringView fileName, std::string& bytes) {
  bytes.clear();
  IFileSystem* files = Platform().files;
  if (files == nullptr) return false;
  auto in = files->Open(fileName, FileOpen::ReadShared);
  if (!in) return false;
  int64_t size = in->Size();
  // A negative size or one above kMaxTextFile fails before any memory is allocated.
  if (size < 0 || size > kMaxTextFile) return false;
  bytes.assign(static_cast<size_t>(size), '\0');
  // A short read counts as failure.
  return in->Read(bytes.data(), bytes.size()) == bytes.size();
}

bool SaveBinaryFile(StringView fileName, const std::string& bytes) {
  IFileSystem* files = Platform().files;
  if (files == nullptr) return false;
  String temp = String(fileName) + u".tmp";
  {
    auto out = files->Open(temp, FileOpen::Create);
    if (!out) return false;
    if (out->Write(bytes.data(), bytes.size()) != bytes.size()) {
      // The stream is released first, so the temporary file is closed when it is deleted.
      out.reset();
      files->Delete(temp);
      return false;
    }
  }
  if (files->ReplaceAtomically(temp, fileName)) return true;
  // When the replacement fails, the temporary file is removed and false is returned.
  files->Delete(temp);
  return false;
}

}  // namespace kv
