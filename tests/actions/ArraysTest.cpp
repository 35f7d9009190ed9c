// Arrays and references: sizes, elements, weak references that read as nil
// once their target is disposed.
#include <new>

#include "ActionTestUtil.h"
#include "actions/Handles.h"

namespace kv::test {
namespace {

// Fixture for the array and reference tests; the four variables it declares are where most
// commands below read and write.
class ArrayTest : public ActionTest {
 protected:
  // The base SetUp runs first, and the four variables are then added to its locals. Each test
  // therefore starts with an empty array arr, count and idx at zero, and an unassigned pointer o.
  void SetUp() override {
    ActionTest::SetUp();
    arr = AddVar(Locals(), u"arr", vtArray);
    count = IntVar(Locals(), u"count", 0);
    o = AddVar(Locals(), u"o", vtPointer);
    idx = IntVar(Locals(), u"idx", 0);
  }
  // Non-owning pointers into the locals list, which holds each variable through a unique_ptr.
  TVariable *arr, *count, *o, *idx;
};

// Traces 3 elements, then 1, then 3 again. Element 0 survives both resizes with its value, element
// 2 is disposed on the shrink, and the element 2 made on the second grow is nil with an empty
// string.
TEST_F(ArrayTest, SetCountShrinksAndGrowsWithFreshElements) {
  ASSERT_EQ(RunOne(Act(ctArraySetCount, u"arr", u"3")), u"");
  ASSERT_EQ(arr->ArrayValue.size(), 3u);
  // New elements start as nil. Giving elements 0 and 2 values by hand is what lets the later
  // checks tell a kept element from a recreated one.
  arr->ArrayValue[0]->VarType = vtInteger;
  arr->ArrayValue[0]->IntValue = 42;
  arr->ArrayValue[2]->VarType = vtString;
  arr->ArrayValue[2]->StringValue = u"gone";
  // A reference to element 2 goes stale when the element is disposed.
  ASSERT_EQ(RunOne(Act(ctArrayGetElement, u"o", u"arr", u"2")), u"");
  EXPECT_NE(ResolveVariableHandle(o->PointerValue), nullptr);
  count->IntValue = 1;
  // The count parameter may name an Integer variable instead of a literal, here count holding 1.
  ASSERT_EQ(RunOne(Act(ctArraySetCount, u"arr", u"count")), u"");
  EXPECT_EQ(arr->ArrayValue.size(), 1u);
  // Shrinking to one element disposed element 2, so the handle o holds no longer resolves.
  EXPECT_EQ(ResolveVariableHandle(o->PointerValue), nullptr);
  ASSERT_EQ(RunOne(Act(ctArraySetCount, u"arr", u"3")), u"");
  EXPECT_EQ(arr->ArrayValue[0]->IntValue, 42);
  EXPECT_EQ(arr->ArrayValue[2]->VarType, vtNil);
  EXPECT_TRUE(arr->ArrayValue[2]->StringValue.empty());
  // The new element may reuse the old one's memory; the old reference
  // still reads as nil.
  EXPECT_EQ(ResolveVariableHandle(o->PointerValue), nullptr);
  // The count target must be an Integer variable; it receives the size, 3, after the regrow.
  EXPECT_EQ(RunOne(Act(ctArrayGetCount, u"count", u"arr")), u"");
  EXPECT_EQ(count->IntValue, 3);
  // Following the stale reference fails instead of touching freed memory.
  EXPECT_EQ(ToUtf8(RunOne(Act(ctArrayGetCount, u"count", u"o"))),
            "The object variable is nil or not assigned: \"o\".");
}

// A negative count returns no error and changes nothing, even on a nil variable, which stays nil.
// A count too large to allocate is refused with an error, and the array keeps its two elements.
TEST_F(ArrayTest, NegativeAndAbsurdCountsLeaveTheArrayIntact) {
  ASSERT_EQ(RunOne(Act(ctArraySetCount, u"arr", u"2")), u"");
  EXPECT_EQ(RunOne(Act(ctArraySetCount, u"arr", u"-1")), u"");
  EXPECT_EQ(arr->ArrayValue.size(), 2u);
  EXPECT_EQ(ToUtf8(RunOne(Act(ctArraySetCount, u"arr", u"2147483647"))),
            "The array size is too large: \"2147483647\".");
  EXPECT_EQ(arr->ArrayValue.size(), 2u);
  TVariable* n = AddVar(Locals(), u"n", vtNil);
  EXPECT_EQ(RunOne(Act(ctArraySetCount, u"n", u"-5")), u"");
  EXPECT_EQ(n->VarType, vtNil);
}

// Each malformed call gives exactly the listed text, and none of them resizes arr.
TEST_F(ArrayTest, Messages) {
  TVariable* s = StrVar(Locals(), u"s", u"");
  (void)s;
  struct Case {
    TCommandType c;
    const char16_t *p1, *p2, *p3, *error;
  } cases[] = {
      {ctArraySetCount, u"s", u"1", u"", u"The argument is not a array variable: \"s\"."},
      {ctArraySetCount, u"arr", u"s", u"", u"Variable is not integer type: \"s\"."},
      {ctArraySetCount, u"arr", u"x", u"", u"Variable can not be found or the value is not a integer value: \"x\"."},
      {ctArraySetCount, u"o", u"1", u"", u"The object variable is nil or not assigned: \"o\"."},
      {ctArrayGetCount, u"s", u"arr", u"", u"The argument is not a integer variable: \"s\"."},
      {ctArrayGetCount, u"count", u"s", u"", u"The argument is not an array variable: \"s\"."},
      {ctArrayGetElement, u"s", u"arr", u"0", u"The argument is not an object variable: \"s\"."},
      {ctArrayGetElement, u"o", u"arr", u"s", u"Variable is not integer or object type: \"s\"."},
      {ctArrayGetElement, u"o", u"arr", u"3", u"Out of the array bound: \"3\"."},
      {ctArrayGetElement, u"o", u"arr", u"-1", u"Out of the array bound: \"-1\"."},
      {ctArrayGetElement, u"o", u"arr", u"zz", u"Variable can not be found or the value is not a integer value: \"zz\"."},
      {ctReferenceTo, u"s", u"arr", u"", u"The argument is not an object variable: \"s\"."},
      {ctReferenceTo, u"o", u"zz", u"", u"Variable can not be found: \"zz\"."},
      {ctReferenceAssign, u"o", u"arr", u"", u"The argument is not an object variable: \"arr\"."},
  };
  // With three elements, indexes 0 to 2 are valid, so "3" and "-1" in the cases are out of bounds.
  ASSERT_EQ(RunOne(Act(ctArraySetCount, u"arr", u"3")), u"");
  // The streamed command number and first parameter identify which case failed.
  for (const auto& k : cases)
    EXPECT_EQ(ToUtf8(RunOne(Act(k.c, k.p1, k.p2, k.p3))), ToUtf8(k.error)) << int(k.c) << ToUtf8(k.p1);
  EXPECT_EQ(arr->ArrayValue.size(), 3u);
}

// A reference made with ReferenceTo is followed by the array commands: SetCount through ref
// resizes arr to 4. An index parameter given through cref, a reference to idx holding 1, selects
// arr element 1.
TEST_F(ArrayTest, ReferencesAreFollowedByArrayCommandsOnly) {
  TVariable* ref = AddVar(Locals(), u"ref", vtNil);
  AddVar(Locals(), u"cref", vtPointer);
  ASSERT_EQ(RunOne(Act(ctReferenceTo, u"ref", u"arr")), u"");
  EXPECT_EQ(ref->VarType, vtPointer);
  ASSERT_EQ(RunOne(Act(ctArraySetCount, u"ref", u"4")), u"");
  EXPECT_EQ(arr->ArrayValue.size(), 4u);
  // The index through a reference to an Integer variable.
  idx->IntValue = 1;
  ASSERT_EQ(RunOne(Act(ctReferenceTo, u"cref", u"idx")), u"");
  ASSERT_EQ(RunOne(Act(ctArrayGetElement, u"o", u"ref", u"cref")), u"");
  EXPECT_EQ(ResolveVariableHandle(o->PointerValue), arr->ArrayValue[1].get());
  // Copying a reference; equality of references.
  TVariable* o2 = AddVar(Locals(), u"o2", vtNil);
  TVariable* same = BoolVar(Locals(), u"same", false);
  ASSERT_EQ(RunOne(Act(ctReferenceAssign, u"o2", u"o")), u"");
  ASSERT_EQ(RunOne(Act(ctEqu, u"same", u"o", u"o2")), u"");
  // A true Boolean result reads as IntValue -1.
  EXPECT_EQ(same->IntValue, -1);
  (void)o2;
}

// Disposing a variable retires its handle: the live handle count drops by one, and the handle
// resolves to null. Equ against the literal nil then treats the pointer as nil.
TEST_F(ArrayTest, DisposedVariableReadsAsNil) {
  auto temp = std::make_unique<TVariable>();
  temp->VarType = vtInteger;
  o->PointerValue = VariableHandle(*temp);
  EXPECT_EQ(ResolveVariableHandle(o->PointerValue), temp.get());
  size_t live = LiveHandleCount();
  DisposeVariable(temp);
  EXPECT_EQ(LiveHandleCount(), live - 1);
  EXPECT_EQ(ResolveVariableHandle(o->PointerValue), nullptr);
  TVariable* isNil = BoolVar(Locals(), u"isNil", false);
  ASSERT_EQ(RunOne(Act(ctEqu, u"isNil", u"o", u"nil")), u"");
  EXPECT_EQ(isNil->IntValue, -1);
}

TEST_F(ArrayTest, ANewVariableAtTheSameAddressDoesNotReviveAnOldHandle) {
  // Stack storage that is reused on purpose, so the second variable sits at exactly the first
  // one's address.
  alignas(TVariable) unsigned char storage[sizeof(TVariable)];
  TVariable* first = new (storage) TVariable;
  first->VarType = vtInteger;
  const ObjectRef old = VariableHandle(*first);
  ASSERT_EQ(ResolveVariableHandle(old), first);
  // Only the destructor runs here, not DisposeVariable. The checks below show that this alone
  // makes the old handle resolve to null, and that a new object at the same address does not bring
  // it back.
  first->~TVariable();
  TVariable* second = new (storage) TVariable;  // the very same address
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  second->VarType = vtInteger;
  EXPECT_EQ(ResolveVariableHandle(old), nullptr);
  const ObjectRef fresh = VariableHandle(*second);
  EXPECT_EQ(ResolveVariableHandle(fresh), second);
  EXPECT_EQ(ResolveVariableHandle(old), nullptr);
  o->PointerValue = old;
  TVariable* isNil = BoolVar(Locals(), u"isNil", false);
  ASSERT_EQ(RunOne(Act(ctEqu, u"isNil", u"o", u"nil")), u"");
  EXPECT_EQ(isNil->IntValue, -1);
  second->~TVariable();
  // Destroying the second variable likewise retires the handle made for it.
  EXPECT_EQ(ResolveVariableHandle(fresh), nullptr);
}

}  // namespace
}  // namespace kv::test
