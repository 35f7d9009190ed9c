// Fixed argument descriptors of the variable commands 54 to 81 (assign,
// arithmetic, logic, comparisons, references, conversions, arrays), as the
// argument dialog edits them: Param1, Param2, Param3 are the rows in order.
#pragma once
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

// The rows of a variable command; empty for any other command.
std::vector<String> VariableCommandRows(TCommandType command);

}  // namespace kv
