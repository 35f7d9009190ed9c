// The values the argument dialog offers for one descriptor row (its pick
// list), in this order: nothing for a disabled row; for the assignment
// command "Nil" on its second row when that row takes Strings, DateTimes and
// variables, or Objects; "~" unless the row is required; "True" and "False"
// for a Boolean row that is not variable-only; the row's fixed values; then
// the local, form and application variables whose type the row accepts
// (Object variables only when Object is the row's only type), each scope in
// declaration order, named as the project's naming mode writes them.
#pragma once
#include <memory>
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

struct ArgumentOfferScope {
  const TVariable* locals = nullptr;  // the list's locals container
  const std::vector<std::unique_ptr<TVariable>>* formVariables = nullptr;  // nullptr for project lists
  const std::vector<std::unique_ptr<TVariable>>* applicationVariables = nullptr;
  bool scriptMode = true;
};

// rowIndex is 0-based; command is the action's command (ctCallObjectMethod's
// first row, the object, offers nothing).
std::vector<String> OfferedArgumentValues(StringView descriptor, int rowIndex, int command,
                                          const ArgumentOfferScope& scope);

}  // namespace kv
