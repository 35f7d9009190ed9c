// Whole text files through the installed file system: UTF-8 (a byte-order
// mark is skipped) or UTF-16 LE with its byte-order mark; at most 64 MB.
#pragma once
#include "base/Strings.h"

namespace kv {

bool LoadTextFile(StringView fileName, String& text, bool& utf16);
// Written beside the target and then put in its place, so that a failed
// write keeps the old file.
bool SaveTextFile(StringView fileName, StringView text, bool utf16);

}  // namespace kv
