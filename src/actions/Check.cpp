// The check pass of the variable commands: resolves names and literals as a
// run would and writes them back in normal form, without storing anything.
#include "actions/Check.h"

#include "actions/Literals.h"
#include "actions/VariableCommands.h"
#include "actions/Variables.h"

namespace kv {
namespace {

// Holds each of the three parameters in three forms: text_ is the original text, var_ is the
// variable it resolves to (null for a literal), and out_ is the text to write back. text_ views
// the action's own parameter strings, so these must stay unchanged until Run has finished; Run
// replaces them only as its last step, and only when the check passes.
class Checker {
 public:
  Checker(TVoAction& action, const ActionContext& context, String& errorText)
      : action_(action), context_(context), error_(errorText), script_(ScriptNaming()) {
    StringView params[3] = {action.Param1, action.Param2, action.Param3};
    for (int i = 0; i < 3; ++i) {
      text_[i] = params[i];
      out_[i] = String(params[i]);
      // A parameter that names a variable is rewritten to that variable's reference text in the
      // scope where it was found; other text is kept as is until a literal reader normalises it.
      VariableScope scope = FindActionVariableScope(params[i], context, script_, var_[i]);
      if (var_[i] != nullptr) out_[i] = VariableReferenceText(*var_[i], scope, script_);
    }
  }

  bool Run();

 private:
  // Appends to errorText rather than replacing it, and always answers false, so "return
  // Error(...)" ends the check at the first problem.
  bool Error(const char16_t* prefix, int i) {
    error_ += QuotedMessage(prefix, text_[i]);
    return false;
  }
  bool Incompatible(int i) { return Error(u"Incompatible type: ", i); }
  bool NotFound(int i) { return Error(u"Variable can not be found: ", i); }
  uint8_t Type(int i) const { return var_[i]->VarType; }
  bool Is(int i, std::initializer_list<uint8_t> types) const {
    for (uint8_t t : types)
      if (var_[i]->VarType == t) return true;
    return false;
  }

  // Literal readers: each normalises out_[i] and answers false (after the
  // message) when the text is not of the kind.
  bool IntLiteral(int i) {
    int32_t v;
    // A literal the parser accepts is written back as IntegerToText prints it, so every accepted
    // spelling ends up in one form.
    if (!TryParseInteger(text_[i], v)) return Incompatible(i);
    out_[i] = IntegerToText(v);
    return true;
  }
  bool FloatLiteral(int i) {
    double v;
    if (!TryParseFloat(text_[i], v)) return Incompatible(i);
    out_[i] = FloatToText(v);
    return true;
  }
  bool NumberLiteral(int i) {  // integer or float
    int32_t n;
    // An integer reading is tried first, so "3" stays integer text and only text such as "3.5"
    // goes to the float reader.
    if (TryParseInteger(text_[i], n)) {
      out_[i] = IntegerToText(n);
      return true;
    }
    return FloatLiteral(i);
  }
  bool BoolLiteral(int i) {
    bool b;
    if (!TryParseBoolean(text_[i], b)) return Incompatible(i);
    out_[i] = BooleanToText(b);
    return true;
  }
  bool StringLiteral(int i) {
    // Outside script mode any text is taken as a string literal and kept unchanged.
    if (script_ && !IsQuotedLiteral(text_[i])) {
      error_ += u"Invalid string format('xxxx' or \"xxxx\"): \"" + String(text_[i]) + u"\"!";
      return false;
    }
    return true;
  }
  bool NilLiteral(int i) {
    if (!IsNilLiteral(text_[i])) return Incompatible(i);
    out_[i] = NilText();
    return true;
  }
  bool Assigned(int i) {
    // A resolved variable that is still vtNil has no value to read; a literal, which has no
    // variable, passes here.
    if (var_[i] != nullptr && Type(i) == vtNil)
      return Error(u"The variable is not assigned(maybe dynamic array element): ", i);
    return true;
  }
  // A result variable that must resolve and be of one of types.
  bool Result(int i, std::initializer_list<uint8_t> types) {
    if (var_[i] == nullptr) return NotFound(i);
    return Is(i, types) || Incompatible(i);
  }
  // A variable operand that must resolve and be of one of types.
  bool Variable(int i, std::initializer_list<uint8_t> types) {
    if (var_[i] == nullptr) return NotFound(i);
    return Is(i, types) || Incompatible(i);
  }

  bool Assign();
  bool Arithmetic();
  bool Logic();
  bool Comparison();
  bool Conversion();
  bool Arrays();

  TVoAction& action_;
  const ActionContext& context_;
  String& error_;
  bool script_;
  StringView text_[3];
  PVariable var_[3] = {};
  String out_[3];
};

bool Checker::Assign() {
  if (var_[0] == nullptr) return NotFound(0);
  // A pointer target accepts the nil literal. This test comes before Assigned because nil text
  // resolves to no variable.
  if (Type(0) == vtPointer && var_[1] == nullptr && IsNilLiteral(text_[1])) {
    out_[1] = NilText();
    return true;
  }
  if (!Assigned(1)) return false;
  const bool v = var_[1] != nullptr;
  switch (Type(0)) {
    // An unassigned target takes any assigned value except an array.
    case vtNil:
      if (v && Type(1) == vtArray) return Error(u"The variable type can not be array: ", 1);
      return true;
    case vtString:
      return v ? (Is(1, {vtString}) || Incompatible(1)) : StringLiteral(1);
    case vtInteger:
      // An integer target also accepts a color variable, and a color target accepts an integer
      // variable.
      return v ? (Is(1, {vtInteger, vtColor}) || Incompatible(1)) : IntLiteral(1);
    case vtFloat:
    case vtDateTime:
      return v ? (Is(1, {vtInteger, vtFloat, vtDateTime}) || Incompatible(1)) : FloatLiteral(1);
    case vtColor:
      return v ? (Is(1, {vtColor, vtInteger}) || Incompatible(1)) : IntLiteral(1);
    case vtBoolean:
      return v ? (Is(1, {vtBoolean}) || Incompatible(1)) : BoolLiteral(1);
    case vtPointer:
      // A pointer can only be assigned from a pointer variable, so any other text is reported as a
      // variable that cannot be found.
      return v ? (Is(1, {vtPointer}) || Incompatible(1)) : NotFound(1);
    default:
      // Arrays and the other remaining types cannot be assigned whole.
      return Error(u"Invalid variable type for assign: ", 0);
  }
}

bool Checker::Arithmetic() {
  if (var_[0] == nullptr) return NotFound(0);
  // All three parameters must be assigned, so an unassigned target is reported here rather than
  // given a type.
  if (!Assigned(0) || !Assigned(1) || !Assigned(2)) return false;
  const uint8_t op = action_.Command;
  const uint8_t r = Type(0);
  for (int i = 1; i <= 2; ++i) {
    bool v = var_[i] != nullptr;
    // Each operand is checked against the target's type. Integer targets (except for division)
    // take integers, float targets take integers or floats, and string targets are allowed only
    // with "+". Any other pairing, such as an integer target with "/", fails on the first pass and
    // names parameter 0 in the operator's message.
    if (r == vtInteger && op != ctDiv) {
      if (!(v ? (Is(i, {vtInteger}) || Incompatible(i)) : IntLiteral(i))) return false;
    } else if (r == vtFloat) {
      if (!(v ? (Is(i, {vtInteger, vtFloat}) || Incompatible(i)) : FloatLiteral(i))) return false;
    } else if (r == vtString && op == ctAdd) {
      if (!(v ? (Is(i, {vtString}) || Incompatible(i)) : StringLiteral(i))) return false;
    } else {
      return Error(op == ctAdd   ? u"Invalid variable type for \"+\": "
                   : op == ctSub ? u"Invalid variable type for \"-\": "
                   : op == ctMul ? u"Invalid variable type for \"*\": "
                                 : u"Invalid variable type for \"/\", the result should be a float value: ",
                   0);
    }
  }
  return true;
}

bool Checker::Logic() {
  // Operands must be boolean variables; boolean literals are not accepted here.
  if (!Result(0, {vtBoolean, vtNil}) || !Variable(1, {vtBoolean})) return false;
  // ctNot has a single operand, so parameter 2 is not checked for it.
  return action_.Command == ctNot || Variable(2, {vtBoolean});
}

bool Checker::Comparison() {
  if (!Result(0, {vtBoolean, vtNil})) return false;
  const bool equality = action_.Command == ctEqu || action_.Command == ctInequ;
  if (equality) {
    // Parameter 1 must be a variable. Equality allows any scalar type; ordering allows only
    // integers, floats and datetimes.
    if (!Variable(1, {vtString, vtInteger, vtFloat, vtDateTime, vtColor, vtBoolean, vtPointer})) return false;
  } else if (!Variable(1, {vtInteger, vtFloat, vtDateTime})) {
    return false;
  }
  const uint8_t a = Type(1);
  if (var_[2] != nullptr) {
    const uint8_t b = Type(2);
    // Integer and float variables may be mixed.
    bool numbers = (a == vtInteger || a == vtFloat) && (b == vtInteger || b == vtFloat);
    if (equality) return a == b || numbers || Incompatible(2);
    bool ordered = b == vtInteger || b == vtFloat || b == vtDateTime;
    // Ordering needs the same type or an integer/float mix. An integer against a datetime variable
    // is incompatible, while a datetime against a datetime passes.
    return (ordered && (a == b || (a != vtDateTime && b != vtDateTime))) || Incompatible(2);
  }
  // A literal parameter 2 is read according to parameter 1's type. Only a pointer reaches the
  // default, and its only literal is nil.
  switch (a) {
    case vtString:
      return StringLiteral(2);
    case vtInteger:
    case vtFloat:
      return NumberLiteral(2);
    case vtDateTime:
      return FloatLiteral(2);
    case vtColor:
      return IntLiteral(2);
    case vtBoolean:
      return BoolLiteral(2);
    default:
      return NilLiteral(2);
  }
}

bool Checker::Conversion() {
  const uint8_t c = action_.Command;
  uint8_t source, result;
  switch (c) {
    case ctTrunc:
      source = vtFloat, result = vtInteger;
      break;
    case ctIntToStr:
      source = vtInteger, result = vtString;
      break;
    case ctFloatToStr:
      source = vtFloat, result = vtString;
      break;
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr:
      source = vtDateTime, result = vtString;
      break;
    case ctStrToInt:
      source = vtString, result = vtInteger;
      break;
    case ctStrToFloat:
      source = vtString, result = vtFloat;
      break;
    default:
      // Any other command in the range, ctStrToDateTime among them, reads a string into a
      // datetime.
      source = vtString, result = vtDateTime;
      break;
  }
  if (!Result(0, {result, vtNil}) || !Variable(1, {source})) return false;
  if (c == ctStrToInt || c == ctStrToFloat || c == ctStrToDateTime) {
    // The string conversions take an optional third parameter. Empty text or "~" is written back
    // as "~"; anything else must be a boolean or Nil variable, never a literal.
    if (text_[2].empty() || text_[2] == u"~") {
      out_[2] = u"~";
      return true;
    }
    return Variable(2, {vtBoolean, vtNil});
  }
  return true;
}

bool Checker::Arrays() {
  switch (action_.Command) {
    case ctArraySetCount:
      // The count may be an integer or pointer variable, or an integer literal.
      if (!Result(0, {vtArray, vtNil, vtPointer})) return false;
      return var_[1] != nullptr ? Variable(1, {vtInteger, vtPointer}) : IntLiteral(1);
    case ctArrayGetCount:
      return Result(0, {vtInteger, vtNil}) && Variable(1, {vtArray, vtPointer});
    default:
      // Element access: the result must be a pointer or Nil variable and the source an array or
      // pointer. The index may be an integer or pointer variable, or an integer literal.
      if (!Result(0, {vtPointer, vtNil}) || !Variable(1, {vtArray, vtPointer})) return false;
      return var_[2] != nullptr ? Variable(2, {vtInteger, vtPointer}) : IntLiteral(2);
  }
}

bool Checker::Run() {
  bool ok;
  const uint8_t c = action_.Command;
  // Groups are chosen by ranges of command codes, so this relies on the order of the ct constants.
  // A command outside every group answers false without a message.
  if (c == ctAssign) ok = Assign();
  else if (c >= ctAdd && c <= ctDiv) ok = Arithmetic();
  else if (c >= ctNot && c <= ctOr) ok = Logic();
  else if (c >= ctEqu && c <= ctGreaterOrEqu) ok = Comparison();
  else if (c == ctReferenceTo) ok = Result(0, {vtPointer, vtNil}) && (var_[1] != nullptr || NotFound(1));
  else if (c == ctReferenceAssign) ok = Result(0, {vtPointer, vtNil}) && Variable(1, {vtPointer});
  else if (c >= ctTrunc && c <= ctStrToDateTime) ok = Conversion();
  else if (c >= ctArraySetCount && c <= ctArrayGetElement) ok = Arrays();
  else return false;
  if (!ok) return false;
  // Parameters are replaced only on success; a failed check leaves the action unchanged.
  action_.Param1 = std::move(out_[0]);
  action_.Param2 = std::move(out_[1]);
  action_.Param3 = std::move(out_[2]);
  return true;
}

}  // namespace

bool CheckVariableAction(TVoAction& action, const ActionContext& context, String& errorText) {
  // Non-variable commands answer false and leave errorText untouched.
  if (!IsVariableCommand(action.Command)) return false;
  Checker checker(action, context, errorText);
  return checker.Run();
}

}  // namespace kv
