// Equality (ctEqu, ctInequ) and order (ctLess, ctGreater, ctLessOrEqu,
// ctGreaterOrEqu). Param1 is the Boolean (or Nil) result, Param2 a
// variable, Param3 a variable or a literal read by the type of Param2.
#include "actions/Handles.h"
#include "actions/Literals.h"
#include "actions/VariableCommands.h"

namespace kv {

TVariable* BooleanResult(const ResolvedParam& p);  // VarLogic.cpp

namespace {

// Nil and Array values are never comparable, and a Pointer takes part only in equality tests.
bool IsComparable(uint8_t t) {
  return t == vtString || t == vtInteger || t == vtFloat || t == vtDateTime || t == vtColor ||
         t == vtBoolean || t == vtPointer;
}
// String, Color, Boolean and Pointer values have no order.
bool IsOrdered(uint8_t t) { return t == vtInteger || t == vtFloat || t == vtDateTime; }

// An Integer is widened to double, and Float and DateTime both read FloatValue.
double NumberOf(const TVariable& v) { return v.VarType == vtInteger ? v.IntValue : v.FloatValue; }

bool SameObject(const ObjectRef& x, const ObjectRef& y) {
  bool xl = IsLiveHandle(x), yl = IsLiveHandle(y);
  if (!xl || !yl) return !xl && !yl;  // nil and stale handles are all the empty reference
  // Two live handles are equal only when their ObjectRef values are equal.
  return x == y;
}

bool Equal(const ResolvedVariableAction& a) {
  const TVariable* x = a.p[1].var;
  if (x == nullptr) Fail(u"Variable can not be found: ", a.p[1].text);
  if (!IsComparable(x->VarType))
    Fail(u"The argument is not string, integer, float, color, boolean or datetime variable: ", x->VarName);
  const ResolvedParam& p3 = a.p[2];
  const TVariable* y = p3.var;
  if (y != nullptr) {
    if (!IsComparable(y->VarType))
      Fail(u"The argument is not string, integer, float, color, boolean or datetime variable: ", y->VarName);
    // Integer and Float variables may be mixed, but DateTime and Float may not, unlike in
    // assignment.
    bool numbers = (x->VarType == vtInteger || x->VarType == vtFloat) &&
                   (y->VarType == vtInteger || y->VarType == vtFloat);
    if (x->VarType != y->VarType && !numbers)
      FailPair(u"The variable types are not matched: ", x->VarName, y->VarName);
    switch (x->VarType) {
      case vtString:
        // Both stored strings pass through UnquoteLiteral in the action's naming mode, the same
        // treatment the literal side received during resolution.
        return UnquoteLiteral(x->StringValue, a.scriptMode) == UnquoteLiteral(y->StringValue, a.scriptMode);
      case vtInteger:
      case vtFloat:
        // Two integers compare exactly as int32, while a mixed pair compares as double, so 3
        // equals 3.0.
        if (x->VarType == vtInteger && y->VarType == vtInteger) return x->IntValue == y->IntValue;
        return NumberOf(*x) == NumberOf(*y);
      case vtDateTime:
        return x->FloatValue == y->FloatValue;
      case vtColor:
        return x->IntValue == y->IntValue;
      case vtBoolean:
        return (x->IntValue != 0) == (y->IntValue != 0);
      default:
        return SameObject(x->PointerValue, y->PointerValue);
    }
  }
  switch (x->VarType) {
    case vtString:
      return UnquoteLiteral(x->StringValue, a.scriptMode) == p3.unquoted;
    case vtInteger:
    case vtFloat:
      // The integer parse is tried first. An Integer x compared with "2.5" falls to the float
      // path, where 2.0 is not equal to 2.5.
      if (p3.intOk) {
        if (x->VarType == vtInteger) return x->IntValue == p3.intValue;
        return x->FloatValue == static_cast<double>(p3.intValue);
      }
      if (!p3.floatOk) Fail(u"The value is not float or integer value: ", p3.text);
      return NumberOf(*x) == p3.floatValue;
    case vtDateTime:
      if (!p3.floatOk) Fail(u"The value is not datetime value: ", p3.text);
      return x->FloatValue == p3.floatValue;
    case vtColor:
      if (!p3.intOk) Fail(u"The value is not color value: ", p3.text);
      return x->IntValue == p3.intValue;
    case vtBoolean:
      if (!p3.boolOk) Fail(u"The value is not boolean value: ", p3.text);
      return (x->IntValue != 0) == p3.boolValue;
    default:
      // A Pointer can be compared only with the nil literal. The result is true when the reference
      // is empty or stale.
      if (!p3.nil) Fail(u"The value is not object value: ", p3.text);
      return !IsLiveHandle(x->PointerValue);
  }
}

bool Ordered(const ResolvedVariableAction& a) {
  const TVariable* x = a.p[1].var;
  if (x == nullptr) Fail(u"Variable can not be found: ", a.p[1].text);
  if (!IsOrdered(x->VarType)) Fail(u"The argument is not integer, float or datetime variable: ", x->VarName);
  const ResolvedParam& p3 = a.p[2];
  bool bothInteger;
  // xi is read for every type but is used only when bothInteger is set.
  int32_t xi = x->IntValue, yi = 0;
  double xf = NumberOf(*x), yf;
  if (p3.var != nullptr) {
    const TVariable* y = p3.var;
    if (!IsOrdered(y->VarType)) Fail(u"The argument is not integer, float or datetime variable: ", y->VarName);
    if (x->VarType != y->VarType && (x->VarType == vtDateTime || y->VarType == vtDateTime))
      FailPair(u"The variable types are not matched: ", x->VarName, y->VarName);
    bothInteger = x->VarType == vtInteger && y->VarType == vtInteger;
    yi = y->IntValue;
    yf = NumberOf(*y);
  } else if (x->VarType == vtDateTime) {
    if (!p3.floatOk) Fail(u"The value is not datetime value: ", p3.text);
    bothInteger = false;
    yf = p3.floatValue;
  } else {
    if (!p3.intOk && !p3.floatOk) Fail(u"The value is not integer or float value: ", p3.text);
    // An Integer x with an integer literal compares as int32. An Integer x with "2.5" compares as
    // double, so 2 < 2.5 is true.
    bothInteger = x->VarType == vtInteger && p3.intOk;
    yi = p3.intValue;
    yf = p3.intOk ? static_cast<double>(p3.intValue) : p3.floatValue;
  }
  switch (a.command) {
    case ctLess:
      return bothInteger ? xi < yi : xf < yf;
    case ctGreater:
      return bothInteger ? xi > yi : xf > yf;
    case ctLessOrEqu:
      return bothInteger ? xi <= yi : xf <= yf;
    // ctGreaterOrEqu is the only ordering command left for the default branch.
    default:
      return bothInteger ? xi >= yi : xf >= yf;
  }
}

}  // namespace

// The result variable is validated before the operands. It is typed Boolean only after the
// comparison succeeds, so a failed comparison leaves a Nil result Nil.
void ExecuteComparison(const ResolvedVariableAction& a) {
  TVariable* r = BooleanResult(a.p[0]);
  bool value;
  if (a.command == ctEqu) value = Equal(a);
  else if (a.command == ctInequ) value = !Equal(a);
  else value = Ordered(a);
  r->VarType = vtBoolean;
  r->IntValue = value ? -1 : 0;
}

}  // namespace kv
