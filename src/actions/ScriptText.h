// Helpers shared by the action script printer and parser: the display names
// of the commands, the conversion names of the script, and the quote-aware
// scanning of script lines.
#pragma once
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

// The designer's display name of a command ("ShowForm" for ctShowPage,
// "| (Or, Disjunction)" for ctOr); "" outside 0..81.
String ScriptCommandDisplayName(int command);

// The script names of the conversions ctTrunc..ctStrToDateTime
// ("TruncFloat", "IntToStr", ...); "" for other commands.
String ScriptConversionName(int command);
// The conversion command of a script name (any letter case); -1 when none.
int ScriptConversionCommand(StringView name);

// Quote-aware search: scanning from the left, a single or double quote opens
// a string that only the same character closes; characters inside strings
// do not count. Answers the position of the first character of chars
// outside strings at or after from, or npos.
size_t ScriptFindOutside(StringView line, StringView chars, size_t from = 0);
// True when the line ends inside a string.
bool ScriptEndsInsideString(StringView line);
// Splits at the commas outside strings into trimmed items; "" gives no item.
std::vector<String> ScriptSplitArguments(StringView text);

}  // namespace kv
