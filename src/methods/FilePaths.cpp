/*
 * Path helpers built on string work and an IFileSystem. NormalizedPath feeds PathWithin, and both
 * guard CopyIntoFolder, which copies one file, or a whole folder tree through CopyFolder.
 */
#include "methods/FilePaths.h"

#include <vector>

#include "model/Global.h"

namespace kv {

String AbsoluteArgumentPath(StringView path) {
  // One leading backslash or a dot qualifies: "\data" and ".\x" are resolved, "\\server\x" is not.
  // An empty resolution falls back to the path as given.
  if (!path.empty() && (path[0] == u'\\' || path[0] == u'.') && !(path.size() > 1 && path[1] == u'\\')) {
    String resolved = ResolveRelativePath(path);
    if (!resolved.empty()) return resolved;
  }
  return String(path);
}

String NormalizedPath(StringView path, char16_t delimiter) {
  std::vector<String> parts;
  String part;
  bool rooted = !path.empty() && IsPathDelimiter(path[0]);
  auto flush = [&]() {
    if (part == u"..") {
      // A ".." drops the part before it. With nothing to drop, it is kept only in a relative path:
      // parts a, .., .., b give "..", "b" when relative, while a rooted path drops the stray "..".
      if (!parts.empty() && parts.back() != u"..") parts.pop_back();
      else if (!rooted) parts.push_back(part);
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char16_t ch : path) {
    if (IsPathDelimiter(ch)) flush();
    else part += ch;
  }
  flush();
  String out = rooted ? String(1, delimiter) : String();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += delimiter;
    out += parts[i];
  }
  return delimiter == u'\\' ? LowerCase(out) : out;
}

bool PathWithin(StringView inner, StringView outer, char16_t delimiter) {
  String a = NormalizedPath(inner, delimiter), b = NormalizedPath(outer, delimiter);
  if (a == b) return true;
  // After the prefix test the next character must be a delimiter, so with "\" as the delimiter
  // "c:\ab" is not within "c:\a". A normalized outer that itself ends in the delimiter, such as a
  // bare root, needs no such boundary.
  if (b.empty() || a.size() <= b.size() || a.compare(0, b.size(), b) != 0) return false;
  return a[b.size()] == delimiter || b.back() == delimiter;
}

namespace {

String Join(StringView dir, StringView name, char16_t delimiter) {
  String out = ExcludeTrailingPathDelimiter(dir);
  out += delimiter;
  out += name;
  return out;
}

bool CopyFolder(IFileSystem& files, StringView source, StringView target, char16_t d, int depth) {
  if (depth > 64 || !files.CreateDirectories(target)) return false;
  std::vector<String> names;
  bool ok = true;
  if (files.ListDirectory(source, false, names))
    for (const auto& n : names) ok = files.Copy(Join(source, n, d), Join(target, n, d), true) && ok;
  names.clear();
  if (files.ListDirectory(source, true, names))
    for (const auto& n : names) ok = CopyFolder(files, Join(source, n, d), Join(target, n, d), d, depth + 1) && ok;
  return ok;
}

}  // namespace

bool CopyIntoFolder(IFileSystem& files, StringView source, StringView targetDir) {
  const char16_t d = files.PathDelimiter();
  String target = ExcludeTrailingPathDelimiter(targetDir);
  String src = ExcludeTrailingPathDelimiter(source);
  if (src.empty() || target.empty() || !files.DirectoryExists(target)) return false;
  String name = ExtractFileName(src);
  if (name.empty()) return false;
  String destination = Join(target, name, d);
  if (files.DirectoryExists(src)) {
    // Into itself or below itself would copy forever.
    if (PathWithin(destination, src, d)) return false;
    return CopyFolder(files, src, destination, d, 0);
  }
  if (!files.Exists(src)) return false;
  if (NormalizedPath(destination, d) == NormalizedPath(src, d)) return false;  // onto itself
  return files.Copy(src, destination, true);
}

}  // namespace kv
