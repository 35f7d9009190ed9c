// ctAssign: target Param1, source Param2 (a variable or a literal read by
// the target's type). Assignment never changes the target's type, except
// from Nil, where the target takes the type and value of a source variable
// and keeps its own name.
#include "actions/VariableCommands.h"

namespace kv {

// Every scalar field and the pointer are copied whatever the source type, but the text only for a
// String source. The target's name and its array elements are left untouched.
static void TakeTypeAndValue(TVariable& t, const TVariable& s) {
  t.VarType = s.VarType;
  t.IntValue = s.IntValue;
  t.FloatValue = s.FloatValue;
  t.PointerValue = s.PointerValue;
  if (s.VarType == vtString) t.StringValue = s.StringValue;
}

void ExecuteAssign(const ResolvedVariableAction& a) {
  const ResolvedParam& p1 = a.p[0];
  const ResolvedParam& p2 = a.p[1];
  TVariable* t = p1.var;
  if (t == nullptr) Fail(u"Variable can not be found: ", p1.text);
  const TVariable* s = p2.var;
  // The nil-literal shortcut applies only to an Object target. For any other target type, a nil
  // literal falls through to that type's literal parse.
  if (t->VarType == vtPointer && s == nullptr && p2.nil) {
    t->PointerValue = ObjectRef{};
    return;
  }
  // A Nil source variable is refused for every target type, including a Nil target.
  if (s != nullptr && s->VarType == vtNil)
    Fail(u"The variable is not assigned(maybe dynamic array element): ", s->VarName);

  switch (t->VarType) {
    case vtNil:
      // A Nil target given a literal stays Nil, and no error is raised.
      if (s == nullptr) return;  // a literal does not type a Nil target
      if (s->VarType == vtArray) Fail(u"The variable type can not be array: ", p2.text);
      if (s != t) TakeTypeAndValue(*t, *s);
      return;
    case vtString:
      if (s != nullptr) {
        if (s->VarType != vtString) Fail(u"Incompatible type: ", p2.text);
        // Comparing s with t skips copying a string onto itself.
        if (s != t) t->StringValue = s->StringValue;
      } else {
        // A literal is stored in its unquoted form.
        t->StringValue.assign(p2.unquoted.data(), p2.unquoted.size());
      }
      return;
    case vtInteger:
      if (s != nullptr) {
        // An Integer target also accepts a Color variable and takes its IntValue.
        if (s->VarType != vtInteger && s->VarType != vtColor) Fail(u"Incompatible type: ", p2.text);
        t->IntValue = s->IntValue;
      } else {
        if (!p2.intOk) Fail(u"The value is not integer: ", p2.text);
        t->IntValue = p2.intValue;
      }
      return;
    case vtFloat:
    case vtDateTime:
      if (s != nullptr) {
        // An Integer source is widened to double, and a Float source and a DateTime source are
        // interchangeable here.
        if (s->VarType == vtInteger) t->FloatValue = s->IntValue;
        else if (s->VarType == vtFloat || s->VarType == vtDateTime) t->FloatValue = s->FloatValue;
        else Fail(u"The variable types are not matched: ", p2.text);
      } else {
        // A Float or DateTime target takes the float parse of the literal, which used the action's
        // decimal separator, so a DateTime literal is a plain number.
        if (!p2.floatOk)
          Fail(t->VarType == vtFloat ? u"The value is not float value: " : u"The value is not datetime value: ",
               p2.text);
        t->FloatValue = p2.floatValue;
      }
      return;
    case vtColor:
      if (s != nullptr) {
        if (s->VarType != vtColor && s->VarType != vtInteger) Fail(u"The variable types are not matched: ", p2.text);
        t->IntValue = s->IntValue;
      } else {
        if (!p2.intOk) Fail(u"The value is not color value: ", p2.text);
        t->IntValue = p2.intValue;
      }
      return;
    case vtBoolean:
      if (s != nullptr) {
        if (s->VarType != vtBoolean) Fail(u"The variable types are not matched: ", p2.text);
        t->IntValue = s->IntValue;
      } else {
        if (!p2.boolOk) Fail(u"The value is not boolean value: ", p2.text);
        // True is stored as -1, as in the Boolean results of the comparison and logic commands.
        t->IntValue = p2.boolValue ? -1 : 0;
      }
      return;
    case vtPointer:
      if (s != nullptr) {
        if (s->VarType != vtPointer) Fail(u"The variable types are not matched: ", p2.text);
        t->PointerValue = s->PointerValue;
      } else {
        // Only the nil literal, handled above, can be assigned to an Object target.
        Fail(u"Variable can not be found: ", p2.text);
      }
      return;
    default:
      // Array targets and any other types end here, and the message names Param1.
      Fail(u"Invalid variable type for assign: ", p1.text);
  }
}

}  // namespace kv
