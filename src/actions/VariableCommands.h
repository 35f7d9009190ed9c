// Internal to the variable executor: a variable command with its parameters
// resolved (variable or literal readings), and the executors of its
// families. Resolution is done once per run by the interpreter and per call
// by DoVariableAction; execution allocates nothing except the text of
// string results and of error messages.
#pragma once
#include "actions/ActionContext.h"
#include "actions/ActionError.h"

namespace kv {

struct ResolvedParam {
  StringView text;          // the parameter as written
  TVariable* var = nullptr; // the variable it names, or nullptr for a literal
  bool intOk = false, floatOk = false, boolOk = false, nil = false;
  int32_t intValue = 0;
  double floatValue = 0;
  bool boolValue = false;
  StringView unquoted;      // the string reading of the literal
};

struct ResolvedVariableAction {
  uint8_t command = 0;
  bool scriptMode = false;
  ResolvedParam p[3];
};

void ResolveParam(StringView text, const ActionContext& context, bool scriptMode, char16_t decimalSeparator,
                  ResolvedParam& out);
void ResolveVariableAction(const TVoAction& action, const ActionContext& context, bool scriptMode,
                           char16_t decimalSeparator, ResolvedVariableAction& out);
// Runs a resolved command; errors are raised with RaiseActionError.
void ExecuteVariableAction(const ResolvedVariableAction& a);

// The families (one file each).
void ExecuteAssign(const ResolvedVariableAction& a);
void ExecuteArithmetic(const ResolvedVariableAction& a);
void ExecuteLogic(const ResolvedVariableAction& a);
void ExecuteComparison(const ResolvedVariableAction& a);
void ExecuteReference(const ResolvedVariableAction& a);
void ExecuteConversion(const ResolvedVariableAction& a);
void ExecuteArrayCommand(const ResolvedVariableAction& a);

// Messages: prefix, the quoted subject, and the closing full stop.
[[noreturn]] void Fail(const char16_t* prefix, StringView subject);
[[noreturn]] void FailPair(const char16_t* prefix, StringView a, StringView b);  // "a" and "b".
String QuotedMessage(const char16_t* prefix, StringView subject);

// Resolves a variable that an Object variable refers to (array commands);
// a nil or stale reference fails with "The object variable is nil or not
// assigned: \"<parameter>\"."
TVariable* FollowReference(TVariable* v, StringView parameter);

// The largest array ctArraySetCount makes.
constexpr int32_t kMaxArrayCount = 1000000;

}  // namespace kv
