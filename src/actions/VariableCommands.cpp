/*
 * Variable actions run in two steps: the three text parameters are first resolved into variables
 * or parsed literals, and the resolved action is then dispatched by command to the group
 * executors. DoVariableAction is the entry point: check-only mode goes to CheckVariableAction, and
 * otherwise a variable command is resolved in full and then executed. The naming mode and decimal
 * separator are read once per action, and every parameter is looked up and parsed exactly once.
 * Errors go through Fail or FailPair, which quote their subjects before raising the action error.
 */
#include "actions/VariableCommands.h"

#include "actions/Check.h"
#include "actions/Handles.h"
#include "actions/Literals.h"
#include "actions/Variables.h"

namespace kv {

// For example, the prefix u"Variable can not be found: " with subject abc gives Variable can not
// be found: "abc". (with the quotes and the final full stop).
String QuotedMessage(const char16_t* prefix, StringView subject) {
  String m(prefix);
  m += u'"';
  m += subject;
  m += u"\".";
  return m;
}

void Fail(const char16_t* prefix, StringView subject) { RaiseActionError(QuotedMessage(prefix, subject)); }

void FailPair(const char16_t* prefix, StringView a, StringView b) {
  String m(prefix);
  m += u'"';
  m += a;
  m += u"\" and \"";
  m += b;
  m += u"\".";
  RaiseActionError(m);
}

// A null or non-Pointer variable is returned unchanged. Only one step is followed, so a target
// that is itself a Pointer comes back as it is.
TVariable* FollowReference(TVariable* v, StringView parameter) {
  if (v == nullptr || v->VarType != vtPointer) return v;
  TVariable* target = ResolveVariableHandle(v->PointerValue);
  if (target == nullptr) Fail(u"The object variable is nil or not assigned: ", parameter);
  return target;
}

void ResolveParam(StringView text, const ActionContext& context, bool scriptMode, char16_t decimalSeparator,
                  ResolvedParam& out) {
  // Resetting clears the variable and every parse flag left over from an earlier resolution.
  out = ResolvedParam{};
  out.text = text;
  out.var = FindActionVariable(text, context, scriptMode);
  // When the text names a variable, the literal fields keep their defaults. Otherwise every parse
  // is tried, so one text can be valid as several kinds, and each command reads the kind its types
  // need.
  if (out.var != nullptr) return;
  out.intOk = TryParseInteger(text, out.intValue);
  // Only the float parse uses the decimal separator.
  out.floatOk = TryParseFloat(text, out.floatValue, decimalSeparator);
  out.boolOk = TryParseBoolean(text, out.boolValue);
  out.nil = IsNilLiteral(text);
  out.unquoted = UnquoteLiteral(text, scriptMode);
}

void ResolveVariableAction(const TVoAction& action, const ActionContext& context, bool scriptMode,
                           char16_t decimalSeparator, ResolvedVariableAction& out) {
  out.command = action.Command;
  out.scriptMode = scriptMode;
  ResolveParam(action.Param1, context, scriptMode, decimalSeparator, out.p[0]);
  ResolveParam(action.Param2, context, scriptMode, decimalSeparator, out.p[1]);
  ResolveParam(action.Param3, context, scriptMode, decimalSeparator, out.p[2]);
}

void ExecuteVariableAction(const ResolvedVariableAction& a) {
  switch (a.command) {
    case ctAssign:
      ExecuteAssign(a);
      break;
    case ctAdd:
    case ctSub:
    case ctMul:
    case ctDiv:
      ExecuteArithmetic(a);
      break;
    case ctNot:
    case ctAnd:
    case ctOr:
      ExecuteLogic(a);
      break;
    case ctEqu:
    case ctInequ:
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
      ExecuteComparison(a);
      break;
    case ctReferenceTo:
    case ctReferenceAssign:
      ExecuteReference(a);
      break;
    case ctTrunc:
    case ctIntToStr:
    case ctFloatToStr:
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr:
    case ctStrToInt:
    case ctStrToFloat:
    case ctStrToDateTime:
      ExecuteConversion(a);
      break;
    case ctArraySetCount:
    case ctArrayGetCount:
    case ctArrayGetElement:
      ExecuteArrayCommand(a);
      break;
    // A command with no case here does nothing.
    default:
      break;
  }
}

bool CheckVariableAction(TVoAction& action, const ActionContext& context, String& errorText);

bool DoVariableAction(TVoAction& action, ActionContext& context, String& errorText, bool checkOnly) {
  if (checkOnly) return CheckVariableAction(action, context, errorText);
  // Returns false without resolving anything when IsVariableCommand rejects the command, and
  // returns true after executing it.
  if (!IsVariableCommand(action.Command)) return false;
  ResolvedVariableAction resolved;
  ResolveVariableAction(action, context, ScriptNaming(), DecimalSeparator(), resolved);
  ExecuteVariableAction(resolved);
  return true;
}

}  // namespace kv
