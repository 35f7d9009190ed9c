// ctNot, ctAnd, ctOr: Boolean (or Nil) result Param1; every operand must name
// a Boolean variable (no literals). The result becomes Boolean, -1 or 0.
#include "actions/VariableCommands.h"

namespace kv {

static bool BooleanOperand(const ResolvedParam& p) {
  if (p.var == nullptr) Fail(u"Variable can not be found: ", p.text);
  if (p.var->VarType != vtBoolean) Fail(u"The argument is not a boolean variable: ", p.var->VarName);
  return p.var->IntValue != 0;
}

TVariable* BooleanResult(const ResolvedParam& p) {
  if (p.var == nullptr) Fail(u"Variable can not be found: ", p.text);
  if (p.var->VarType != vtBoolean && p.var->VarType != vtNil)
    Fail(u"The argument is not a boolean variable: ", p.var->VarName);
  return p.var;
}

void ExecuteLogic(const ResolvedVariableAction& a) {
  TVariable* r = BooleanResult(a.p[0]);
  bool x = BooleanOperand(a.p[1]);
  bool value;
  if (a.command == ctNot) {
    value = !x;
  } else {
    bool y = BooleanOperand(a.p[2]);
    value = a.command == ctAnd ? (x && y) : (x || y);
  }
  r->VarType = vtBoolean;
  r->IntValue = value ? -1 : 0;
}

}  // namespace kv
