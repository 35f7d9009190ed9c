/*
 * Keeps the file as a vector of lines. Read and Write scan those lines, tracking the current
 * section through SectionOf and EntryOf. Load and Save move the lines to and from disk, and utf16_
 * carries the encoding found by Load over to Save.
 */
#include "methods/IniFile.h"

#include "actions/Arguments.h"
#include "methods/TextFile.h"
#include "platform/Platform.h"

namespace kv {
namespace {

String Strip(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return String(s.substr(b, e - b));
}

// "[name]" -> name; false for other lines.
bool SectionOf(StringView line, String& name) {
  String t = Strip(line);
  if (t.size() < 2 || t.front() != u'[') return false;
  size_t close = t.find(u']');
  if (close == String::npos) return false;
  // Text after the "]" is ignored: "[ Main ] x" gives "Main".
  name = Strip(StringView(t).substr(1, close - 1));
  return true;
}

// "name=value" -> name and value; false for other lines (comments too).
bool EntryOf(StringView line, String& name, String& value) {
  String t = Strip(line);
  if (t.empty() || t.front() == u';' || t.front() == u'#' || t.front() == u'[') return false;
  size_t eq = t.find(u'=');
  if (eq == String::npos || eq == 0) return false;
  name = Strip(StringView(t).substr(0, eq));
  value = Strip(StringView(t).substr(eq + 1));
  // Only one pair of quotes is taken off: a value of ""a"" becomes "a", keeping its inner quotes.
  if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
  return !name.empty();
}

}  // namespace

void IniFile::SetText(StringView text) { lines_ = SplitArgumentLines(text); }

String IniFile::Text() const {
  String out;
  for (const auto& l : lines_) {
    out += l;
    // Every line ends in CR LF, the last one too.
    out += u"\r\n";
  }
  return out;
}

std::optional<String> IniFile::Read(StringView section, StringView name) const {
  bool inside = false;
  String current, key, value;
  for (const auto& line : lines_) {
    if (SectionOf(line, current)) {
      // A section name that appears twice is entered again, so Read returns the first match across
      // all of its occurrences, in file order.
      inside = SameText(current, section);
    } else if (inside && EntryOf(line, key, value) && SameText(key, name)) {
      return value;
    }
  }
  return std::nullopt;
}

void IniFile::Write(StringView section, StringView name, StringView value) {
  String entry = String(name) + u"=" + String(value);
  bool inside = false;
  size_t lastEntry = String::npos, sectionLine = String::npos;
  String current, key, old;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (SectionOf(lines_[i], current)) {
      // Only the first matching section is searched; the loop stops at the next section header.
      if (inside) break;  // end of the section
      inside = SameText(current, section);
      if (inside) sectionLine = lastEntry = i;
    } else if (inside && EntryOf(lines_[i], key, old)) {
      if (SameText(key, name)) {
        lines_[i] = key + u"=" + String(value);  // the stored name keeps its letter case
        return;
      }
      lastEntry = i;
    }
  }
  if (sectionLine == String::npos) {
    // A blank line separates the new section from non-blank text above it.
    if (!lines_.empty() && !Strip(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back(u"[" + String(section) + u"]");
    lines_.push_back(entry);
    return;
  }
  // The new entry goes right after the section's last entry, or after the header when the section
  // has none. Comments or blank lines trailing the section therefore stay below it.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1), entry);
}

bool IniFile::Load(StringView fileName) {
  lines_.clear();
  utf16_ = false;
  IFileSystem* files = Platform().files;
  if (files == nullptr) return false;
  // A missing file leaves the lines empty and utf16_ false, so a later Save writes UTF-8.
  if (!files->Exists(fileName)) return true;  // a new file
  String text;
  if (!LoadTextFile(fileName, text, utf16_)) return false;
  SetText(text);
  return true;
}

bool IniFile::Save(StringView fileName) const { return SaveTextFile(fileName, Text(), utf16_); }

}  // namespace kv
