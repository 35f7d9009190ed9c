// The line lists of the stored records (each line ending CR LF) as the web
// pages use them.
#pragma once
#include <vector>

#include "base/Strings.h"

namespace kv::web {

std::vector<String> SplitLines(StringView lines);
int LineCount(StringView lines);
String LineAt(StringView lines, int index);  // "" past the end
// Text from a browser (LF or CR LF) as a stored line list.
String LinesFromText(StringView text);
// A stored line list as the text of a text area (LF, no final line break).
String TextFromLines(StringView lines);

}  // namespace kv::web
