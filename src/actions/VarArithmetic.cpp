// ctAdd, ctSub, ctMul, ctDiv: result Param1, operands Param2 and Param3.
// The result's type selects the operation: String (add: concatenation),
// Integer (add, sub, mul with 32-bit wrap-around), Float (all four).
#include <cstdint>

#include "actions/VariableCommands.h"

namespace kv {
namespace {

// Any command other than ctAdd, ctSub and ctMul gets the division text. That text also states the
// Float-result rule, because only a Float result reaches a division.
const char16_t* OperatorMessage(uint8_t command) {
  switch (command) {
    case ctAdd:
      return u"Invalid variable type for \"+\": ";
    case ctSub:
      return u"Invalid variable type for \"-\": ";
    case ctMul:
      return u"Invalid variable type for \"*\": ";
    default:
      return u"Invalid variable type for \"/\", the result should be a float value: ";
  }
}

// A named operand must be an Integer variable, and a Color variable is refused here. A literal
// must have parsed as an integer when the parameter was resolved.
inline int32_t IntegerOperand(const ResolvedParam& p) {
  if (p.var != nullptr) {
    if (p.var->VarType != vtInteger) Fail(u"The variable types are not matched: ", p.text);
    return p.var->IntValue;
  }
  if (!p.intOk) Fail(u"The value is not a integer value: ", p.text);
  return p.intValue;
}

// A Float or Integer variable is accepted, with the integer widened to double. A literal uses its
// float parse.
inline double FloatOperand(const ResolvedParam& p) {
  if (p.var != nullptr) {
    if (p.var->VarType == vtFloat) return p.var->FloatValue;
    if (p.var->VarType == vtInteger) return p.var->IntValue;
    Fail(u"The variable types are not matched: ", p.text);
  }
  if (!p.floatOk) Fail(u"The value is not a float or integer value: ", p.text);
  return p.floatValue;
}

// A String variable is used as stored. A literal gives its unquoted text, so a literal string
// operand never fails a parse check.
StringView StringOperand(const ResolvedParam& p) {
  if (p.var != nullptr) {
    if (p.var->VarType != vtString) Fail(u"The variable types are not matched: ", p.text);
    return p.var->StringValue;
  }
  return p.unquoted;
}

}  // namespace

// The result is checked first for existence and then for Nil. Both operands are then checked for
// Nil before any type dispatch, so a Nil operand is reported ahead of a type mismatch.
void ExecuteArithmetic(const ResolvedVariableAction& a) {
  TVariable* r = a.p[0].var;
  if (r == nullptr) Fail(u"Variable can not be found: ", a.p[0].text);
  if (r->VarType == vtNil) Fail(u"The variable is not assigned(maybe dynamic array element): ", r->VarName);
  // Only Param2 and Param3 are checked here. Literal operands have no variable and are skipped.
  for (int i = 1; i <= 2; ++i)
    if (a.p[i].var != nullptr && a.p[i].var->VarType == vtNil)
      Fail(u"The variable is not assigned(maybe dynamic array element): ", a.p[i].var->VarName);

  const uint8_t op = a.command;
  switch (r->VarType) {
    case vtInteger: {
      // An Integer result cannot divide, so it leaves the switch for the shared error at the end.
      if (op == ctDiv) break;
      // The sum is done in uint32 so that it wraps without signed overflow. For example,
      // 2147483647 + 1 gives 2147483648 as uint32, which reads back as -2147483648.
      uint32_t x = static_cast<uint32_t>(IntegerOperand(a.p[1]));
      uint32_t y = static_cast<uint32_t>(IntegerOperand(a.p[2]));
      uint32_t z = op == ctAdd ? x + y : op == ctSub ? x - y : x * y;
      r->IntValue = static_cast<int32_t>(z);
      return;
    }
    case vtFloat: {
      double x = FloatOperand(a.p[1]);
      double y = FloatOperand(a.p[2]);
      switch (op) {
        case ctAdd:
          r->FloatValue = x + y;
          return;
        case ctSub:
          r->FloatValue = x - y;
          return;
        case ctMul:
          r->FloatValue = x * y;
          return;
        default:
          // Only a divisor equal to zero is refused, and -0.0 also compares equal to zero.
          if (y == 0) Fail(u"Floating point division by zero: ", a.p[2].text);
          r->FloatValue = x / y;
          return;
      }
    }
    case vtString: {
      if (op != ctAdd) break;
      StringView x = StringOperand(a.p[1]);
      StringView y = StringOperand(a.p[2]);
      // The result is built in a separate String, because x or y may view r->StringValue itself
      // (for example, s := s + t), and writing into it while appending would invalidate that view.
      String result;
      result.reserve(x.size() + y.size());
      result.append(x);
      result.append(y);
      r->StringValue = std::move(result);
      return;
    }
    default:
      break;
  }
  // Reached for Integer division, a String result with sub, mul or div, and every other result
  // type such as Color, Boolean, DateTime, Pointer or Array.
  Fail(OperatorMessage(op), a.p[0].text);
}

}  // namespace kv
