// Whole text files through the installed file system: UTF-8 (a byte-order
// mark is skipped) or UTF-16 LE with its byte-order mark; at most 64 MB.
#pragma once
#include <string>

#include "base/Strings.h"

namespace kv {

bool LoadTextFile(StringView fileName, String& text, bool& utf16);
// Written beside the target and then put in its place, so that a failed
// write keeps the old file.
bool SaveTextFile(StringView fileName, StringView text, bool utf16);

// The same for bytes as they are (at most 64 MB read).
bool LoadBinaryFile(StringView fileName, std::string& bytes);
bool SaveBinaryFile(StringView fileName, const std::string& bytes);

}  // namespace kv
