// Ini files, read and written by our own code so that a write keeps the
// rest of the file as it was: comments, blank lines, lines that are neither
// a section nor an entry, and the order of everything.
//
// Lines: "[Section]" starts a section; "Name=Value" is an entry (blanks
// around name and value ignored, one pair of enclosing double quotes taken
// off the value); anything else is kept untouched. Names and sections
// compare without letter case; the first matching entry counts. Files are
// read as UTF-8 (or UTF-16 LE with its byte-order mark) and written back in
// the same encoding, lines ending in CR LF.
#pragma once
#include <optional>
#include <vector>

#include "base/Strings.h"

namespace kv {

class IniFile {
 public:
  // Parses text (any line breaks).
  void SetText(StringView text);
  String Text() const;

  std::optional<String> Read(StringView section, StringView name) const;
  void Write(StringView section, StringView name, StringView value);

  // The file through the installed file system; a missing file loads empty.
  bool Load(StringView fileName);
  bool Save(StringView fileName) const;

 private:
  std::vector<String> lines_;
  bool utf16_ = false;
};

}  // namespace kv
