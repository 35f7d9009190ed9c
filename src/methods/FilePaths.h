// Path operations of the FileAndDir and App families.
#pragma once
#include "base/Strings.h"
#include "platform/Platform.h"

namespace kv {

// The running program's folder (the project file's folder in the designer),
// without a trailing delimiter.
String ApplicationFolder();

// A path argument made absolute as the shell commands make theirs: one
// beginning with a backslash (but not two) or a dot is resolved against the
// project's folder; anything else stays as given.
String AbsoluteArgumentPath(StringView path);

// A path with its "." and ".." parts resolved and its delimiters made
// uniform, for comparing two paths (letter case ignored where the platform
// ignores it: a backslash delimiter).
String NormalizedPath(StringView path, char16_t delimiter);
// True when inner is outer or lies inside it.
bool PathWithin(StringView inner, StringView outer, char16_t delimiter);

// Copies a file into targetDir (replacing a file of the same name) or a
// folder with its contents into targetDir under its own name. targetDir
// must exist. Copying a file onto itself, or a folder into itself or into
// one of its own sub-folders, does nothing. Folder depth is capped at 64.
bool CopyIntoFolder(IFileSystem& files, StringView source, StringView targetDir);

}  // namespace kv
