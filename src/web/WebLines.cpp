/*
 * Splits a stored line list into its lines and converts between that list and browser text. Every
 * function goes through SplitLines, which drops one trailing CR from each line and ends the list
 * at the last LF without adding an empty line. So "a\r\nb\r\n" gives two lines and "a\n\nb" gives
 * three.
 */
#include "web/WebLines.h"

namespace kv::web {

std::vector<String> SplitLines(StringView lines) {
  std::vector<String> out;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find(u'\n', start);
    size_t stop = end == StringView::npos ? lines.size() : end;
    String line(lines.substr(start, stop - start));
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    out.push_back(std::move(line));
    if (end == StringView::npos) break;
    start = end + 1;
  }
  return out;
}

int LineCount(StringView lines) { return static_cast<int>(SplitLines(lines).size()); }

String LineAt(StringView lines, int index) {
  std::vector<String> all = SplitLines(lines);
  if (index < 0 || index >= static_cast<int>(all.size())) return {};
  return all[static_cast<size_t>(index)];
}

String LinesFromText(StringView text) {
  String out;
  // Empty text stays empty; otherwise every line, the last one included, ends with CR LF, so
  // "a\nb" becomes "a\r\nb\r\n".
  if (text.empty()) return out;
  for (const String& line : SplitLines(text)) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

String TextFromLines(StringView lines) {
  String out;
  std::vector<String> all = SplitLines(lines);
  for (size_t i = 0; i < all.size(); ++i) {
    if (i) out += u'\n';
    out += all[i];
  }
  return out;
}

}  // namespace kv::web
