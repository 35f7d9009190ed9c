// References and arrays: ctReferenceTo, ctReferenceAssign, ctArraySetCount,
// ctArrayGetCount, ctArrayGetElement. A reference is a weak handle
// (Handles.h): once its target is disposed it reads as nil. The array
// commands follow an Object variable that refers to the array (or to the
// integer) once.
#include <new>
#include <vector>

#include "actions/Handles.h"
#include "actions/Literals.h"
#include "actions/VariableCommands.h"

namespace kv {
namespace {

TVariable* ObjectResult(const ResolvedParam& p) {
  if (p.var == nullptr) Fail(u"Variable can not be found: ", p.text);
  if (p.var->VarType != vtPointer && p.var->VarType != vtNil)
    Fail(u"The argument is not an object variable: ", p.var->VarName);
  return p.var;
}

TVariable& ArrayOperand(const ResolvedParam& p) {
  if (p.var == nullptr) Fail(u"Variable can not be found: ", p.text);
  TVariable* v = FollowReference(p.var, p.text);
  if (v->VarType != vtArray) Fail(u"The argument is not an array variable: ", v->VarName);
  return *v;
}

// An integer variable (or an Object referring to one) or an integer literal.
int32_t CountOperand(const ResolvedParam& p, bool objectAllowedMessage) {
  if (p.var != nullptr) {
    TVariable* v = p.var;
    if (v->VarType == vtPointer) {
      v = FollowReference(v, p.text);
      if (v->VarType != vtInteger) Fail(u"Variable is not integer type: ", v->VarName);
      return v->IntValue;
    }
    if (v->VarType != vtInteger)
      Fail(objectAllowedMessage ? u"Variable is not integer or object type: " : u"Variable is not integer type: ",
           v->VarName);
    return v->IntValue;
  }
  if (!p.intOk) Fail(u"Variable can not be found or the value is not a integer value: ", p.text);
  return p.intValue;
}

// Elements cut off by a shrink are kept, a few per thread, for the next
// grow of any array: a list that grows and shrinks an array in a loop then
// allocates nothing. A kept element is retired and emptied first, so every
// handle to it reads as nil, exactly as after a delete.
class SpareElements {
 public:
  std::unique_ptr<TVariable> Take() {
    if (spare_.empty()) return std::make_unique<TVariable>();
    std::unique_ptr<TVariable> v = std::move(spare_.back());
    spare_.pop_back();
    return v;
  }
  void Give(std::unique_ptr<TVariable> v) {
    if (spare_.size() >= kKept || !v->ArrayValue.empty() || v->StringValue.capacity() > kKeptText ||
        !v->VarName.empty()) {
      DisposeVariable(v);
      return;
    }
    RetireAnchor(v->Anchor);
    v->VarType = vtNil;
    v->IntValue = 0;
    v->FloatValue = 0.0;
    v->StringValue.clear();
    v->PointerValue = ObjectRef{};
    spare_.push_back(std::move(v));
  }

 private:
  static constexpr size_t kKept = 64;
  static constexpr size_t kKeptText = 256;
  std::vector<std::unique_ptr<TVariable>> spare_;
};

SpareElements& Spares() {
  thread_local SpareElements spares;
  return spares;
}

void SetCount(const ResolvedVariableAction& a) {
  const ResolvedParam& p1 = a.p[0];
  if (p1.var == nullptr) Fail(u"Variable can not be found: ", p1.text);
  TVariable* v = FollowReference(p1.var, p1.text);
  if (v->VarType != vtArray && v->VarType != vtNil) Fail(u"The argument is not a array variable: ", v->VarName);
  int32_t count = CountOperand(a.p[1], false);
  if (count < 0) return;  // the array stays as it was
  if (count > kMaxArrayCount) Fail(u"The array size is too large: ", IntegerToText(count));
  auto& elements = v->ArrayValue;
  try {
    if (static_cast<size_t>(count) > elements.size()) {
      elements.reserve(static_cast<size_t>(count));
      while (elements.size() < static_cast<size_t>(count)) elements.push_back(Spares().Take());
    }
  } catch (const std::bad_alloc&) {
    RaiseActionError(u"Out of memory.");
  }
  while (elements.size() > static_cast<size_t>(count)) {
    std::unique_ptr<TVariable> last = std::move(elements.back());
    elements.pop_back();
    Spares().Give(std::move(last));
  }
  v->VarType = vtArray;
}

}  // namespace

void ExecuteReference(const ResolvedVariableAction& a) {
  TVariable* r = ObjectResult(a.p[0]);
  const ResolvedParam& p2 = a.p[1];
  if (p2.var == nullptr) Fail(u"Variable can not be found: ", p2.text);
  if (a.command == ctReferenceTo) {
    r->PointerValue = VariableHandle(*p2.var);
  } else {
    if (p2.var->VarType != vtPointer) Fail(u"The argument is not an object variable: ", p2.var->VarName);
    r->PointerValue = p2.var->PointerValue;
  }
  r->VarType = vtPointer;
}

void ExecuteArrayCommand(const ResolvedVariableAction& a) {
  switch (a.command) {
    case ctArraySetCount:
      SetCount(a);
      return;
    case ctArrayGetCount: {
      const ResolvedParam& p1 = a.p[0];
      if (p1.var == nullptr) Fail(u"Variable can not be found: ", p1.text);
      if (p1.var->VarType != vtInteger && p1.var->VarType != vtNil)
        Fail(u"The argument is not a integer variable: ", p1.var->VarName);
      TVariable& array = ArrayOperand(a.p[1]);
      p1.var->VarType = vtInteger;
      p1.var->IntValue = static_cast<int32_t>(array.ArrayValue.size());
      return;
    }
    default: {
      TVariable* r = ObjectResult(a.p[0]);
      TVariable& array = ArrayOperand(a.p[1]);
      int32_t index = CountOperand(a.p[2], true);
      if (index < 0 || static_cast<size_t>(index) >= array.ArrayValue.size())
        Fail(u"Out of the array bound: ", IntegerToText(index));
      TVariable* element = array.ArrayValue[static_cast<size_t>(index)].get();
      r->VarType = vtPointer;
      r->PointerValue = element != nullptr ? VariableHandle(*element) : ObjectRef{};
      return;
    }
  }
}

}  // namespace kv
