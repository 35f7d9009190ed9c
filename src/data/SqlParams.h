// Parameters of query SQL. The author's SQL names each parameter by a text
// (for example ":City"); every occurrence becomes a "?" placeholder bound to
// the parameter's value, so a value can never change what the statement
// does. Inside a quoted literal the literal becomes a concatenation of its
// text parts and the bound value ('%:Name%' -> ('%' || ? || '%')); a value
// written against other characters of a word (":Id2" after ":Id" was
// replaced) becomes the concatenation of the value and those characters.
//
// Occurrence rules: parameters are applied in list order; one whose name is
// empty or does not occur in the stored SQL is skipped without evaluating
// it; each replaces every occurrence of its name that is still SQL text
// (values already placed are data and are never searched).
#pragma once
#include <functional>
#include <vector>

#include "data/DbBackend.h"

namespace kv {

struct SqlParamText {
  String name;
  // Computes the value's text; false stops the substitution.
  std::function<bool(String& value)> value;
};

struct BoundSql {
  String sql;                  // with "?" placeholders
  std::vector<DbValue> values; // in placeholder order
};

// False when a parameter's value could not be computed.
bool BindSqlParameters(StringView sql, const std::vector<SqlParamText>& params,
                       IDbSession* session, BoundSql& out);

}  // namespace kv
