// Text operations of the String family, as the platform's string routines
// behave: positions count from 1; a copy or delete outside the text is
// clamped (never an error).
#pragma once
#include <cstdint>

#include "base/Strings.h"

namespace kv {

// Up to count units from index; index below 1 starts at 1; nothing past the end.
String CopyText(StringView text, int64_t index, int64_t count);
// Removes up to count units from index; an index outside the text or a
// count of 0 or less leaves the text as it is.
String DeleteText(StringView text, int64_t index, int64_t count);
// Position of the first occurrence (1-based), 0 when absent or sub is empty.
int32_t PosText(StringView sub, StringView text);
// The first (or every) occurrence of oldPattern replaced; an empty pattern
// replaces nothing.
String ReplaceText(StringView text, StringView oldPattern, StringView newPattern, bool all,
                   bool ignoreCase);

}  // namespace kv
