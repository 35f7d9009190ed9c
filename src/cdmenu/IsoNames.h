// File and folder names of a disc image in its two directory trees.
//
// The ISO 9660 tree (level 2): upper-case d-characters (A-Z, 0-9, "_");
// files are NAME.EXT;1 with at most 30 characters before ";1" (the dot
// always present), folders at most 31 characters without a dot. Any other
// character becomes "_"; of several dots in a file name the last one
// separates the extension (at most 8 characters).
//
// The Joliet tree: the name as the user typed it in UTF-16, at most 64 code
// units, without the characters Joliet forbids (controls, * / : ; ? \),
// which become "_". Longer names are shortened before the extension; a
// surrogate pair is never split.
//
// Names that become equal after mapping are told apart by "~1", "~2", ...
// before the extension, given in the order of the original names (code
// unit order), so the same folder always gives the same names.
#pragma once
#include <set>

#include "base/Strings.h"

namespace kv::iso {

constexpr size_t kIsoFileNameMax = 30;    // without ";1"
constexpr size_t kIsoFolderNameMax = 31;
constexpr size_t kIsoExtensionMax = 8;
constexpr size_t kJolietNameMax = 64;     // UTF-16 code units

// The mapped names (not yet unique): "README.TXT;1", "SUB_FOLDER".
String IsoFileName(StringView name);
String IsoFolderName(StringView name);
String JolietName(StringView name, bool isFile);
// Upper-case d-characters, at most max long (volume labels).
String IsoDCharacters(StringView text, size_t max);

// The first of candidate, candidate with "~1", "~2", ... inserted before the
// extension (and before ";1"), that is not in taken, kept within maxLength
// (the part before the extension is cut to make room); adds it to taken.
// Joliet compares names without letter case, as Windows does, so its set
// holds upper-cased keys: pass caseless = true.
String UniqueName(const String& candidate, std::set<String>& taken, size_t maxLength, bool isFile,
                  bool caseless);

// Directory records are sorted by identifier: the part before the
// extension, then the extension, each compared code by code, a shorter one
// first (padding with spaces sorts first); for ISO names the ";1" version
// is not part of the comparison.
bool IdentifierLess(StringView a, StringView b);

}  // namespace kv::iso
