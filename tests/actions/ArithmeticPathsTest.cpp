// One table of arithmetic cases (and one of comparisons) run three ways: through the command
// executor alone (DoVariableAction), through a running list in the shape
// "v = v op literal" (the interpreter's inline short path), and through a
// running list with the operand in a variable ("v = v op y", its general
// path). All three must give the same value, type and message; where the
// rules fix the value it is written out below.
#include <cmath>
#include <limits>

#include "ActionTestUtil.h"

namespace kv::test {
namespace {

struct Operand {
  TVariableType type;
  int32_t i = 0;
  double f = 0;
  const char16_t* s = u"";
};

struct Case {
  const char* what;
  Operand v;                // the result and first operand
  TCommandType op;
  const char16_t* literal;  // the second operand
  Operand y;                // the same operand as a variable (vtNil: none)
  // Expected: an error message, or the value v holds afterwards.
  const char16_t* error;
  int32_t i;
  double f;
};

constexpr double kNoFloat = std::numeric_limits<double>::quiet_NaN();

const Case kCases[] = {
    {"integer wraps upwards", {vtInteger, 2147483647}, ctAdd, u"1", {vtInteger, 1}, nullptr, INT32_MIN, kNoFloat},
    {"integer wraps downwards", {vtInteger, INT32_MIN}, ctSub, u"1", {vtInteger, 1}, nullptr, 2147483647, kNoFloat},
    {"integer product wraps", {vtInteger, 65536}, ctMul, u"65536", {vtInteger, 65536}, nullptr, 0, kNoFloat},
    {"negative product", {vtInteger, 3}, ctMul, u"-4", {vtInteger, -4}, nullptr, -12, kNoFloat},
    {"hexadecimal literal", {vtInteger, 1}, ctAdd, u"$10", {vtInteger, 16}, nullptr, 17, kNoFloat},
    {"float plus integer literal", {vtFloat, 0, 1.5}, ctAdd, u"1", {vtInteger, 1}, nullptr, 0, 2.5},
    {"float times float", {vtFloat, 0, 1.5}, ctMul, u"2.5", {vtFloat, 0, 2.5}, nullptr, 0, 3.75},
    {"float minus", {vtFloat, 0, 0.25}, ctSub, u"1", {vtFloat, 0, 1}, nullptr, 0, -0.75},
    {"float overflows to infinity", {vtFloat, 0, 1e308}, ctMul, u"10", {vtFloat, 0, 10}, nullptr, 0,
     std::numeric_limits<double>::infinity()},
    {"float division", {vtFloat, 0, 7}, ctDiv, u"2", {vtInteger, 2}, nullptr, 0, 3.5},
    {"float division by zero", {vtFloat, 0, 7}, ctDiv, u"0", {vtNil}, u"Floating point division by zero: \"0\".", 0,
     7},
    {"integer division refused", {vtInteger, 7}, ctDiv, u"2", {vtNil},
     u"Invalid variable type for \"/\", the result should be a float value: \"v\".", 7, kNoFloat},
    {"float literal into integer", {vtInteger, 3}, ctAdd, u"1.5", {vtNil},
     u"The value is not a integer value: \"1.5\".", 3, kNoFloat},
    {"text into integer", {vtInteger, 3}, ctSub, u"abc", {vtNil}, u"The value is not a integer value: \"abc\".", 3,
     kNoFloat},
    {"text into float", {vtFloat, 0, 1}, ctMul, u"abc", {vtNil},
     u"The value is not a float or integer value: \"abc\".", 0, 1},
    {"nil result", {vtNil}, ctAdd, u"1", {vtNil},
     u"The variable is not assigned(maybe dynamic array element): \"v\".", 0, kNoFloat},
    {"array result", {vtArray}, ctAdd, u"1", {vtNil}, u"Invalid variable type for \"+\": \"v\".", 0, kNoFloat},
    {"boolean result", {vtBoolean, -1}, ctMul, u"1", {vtNil}, u"Invalid variable type for \"*\": \"v\".", -1,
     kNoFloat},
    {"string subtraction", {vtString, 0, 0, u"ab"}, ctSub, u"'c'", {vtNil}, u"Invalid variable type for \"-\": \"v\".",
     0, kNoFloat},
    {"string concatenation", {vtString, 0, 0, u"ab"}, ctAdd, u"'c'", {vtString, 0, 0, u"c"}, nullptr, 0, kNoFloat},
};

class ArithmeticPaths : public ActionTest {
 protected:
  TVariable* Make(const char16_t* name, const Operand& o) {
    TVariable* v = AddVar(Locals(), name, o.type);
    v->IntValue = o.i;
    v->FloatValue = o.f;
    v->StringValue = o.s;
    return v;
  }
  struct Outcome {
    String error;
    TVariableType type;
    int32_t i;
    double f;
    String s;
  };
  static Outcome Of(const String& error, const TVariable& v) {
    return {error, v.VarType, v.IntValue, v.FloatValue, v.StringValue};
  }
  // A fresh list holding v (and y), one action, run as the interpreter runs it.
  Outcome RunAsList(const Case& k, bool operandVariable) {
    list = TVoActions();
    TVariable* v = Make(u"v", k.v);
    if (operandVariable) Make(u"y", k.y);
    list.Actions.push_back(Act(k.op, u"v", u"v", operandVariable ? u"y" : k.literal));
    return Of(RunList(), *v);
  }
  Outcome RunAsCommand(const Case& k) {
    list = TVoActions();
    TVariable* v = Make(u"v", k.v);
    return Of(RunOne(Act(k.op, u"v", u"v", k.literal)), *v);
  }
};

TEST_F(ArithmeticPaths, EveryPathGivesTheSameResult) {
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    const Outcome command = RunAsCommand(k);
    const Outcome shortPath = RunAsList(k, false);
    EXPECT_EQ(ToUtf8(command.error), ToUtf8(k.error ? k.error : u""));
    EXPECT_EQ(command.type, k.v.type);  // the result keeps its type
    EXPECT_EQ(command.i, k.i);
    if (!std::isnan(k.f)) {
      EXPECT_EQ(command.f, k.f);
    }
    if (k.v.type == vtString) {
      EXPECT_EQ(ToUtf8(command.s), k.error ? "ab" : "abc");
    }
    EXPECT_EQ(ToUtf8(shortPath.error), ToUtf8(command.error));
    EXPECT_EQ(shortPath.type, command.type);
    EXPECT_EQ(shortPath.i, command.i);
    EXPECT_TRUE(shortPath.f == command.f || (std::isnan(shortPath.f) && std::isnan(command.f)));
    EXPECT_EQ(ToUtf8(shortPath.s), ToUtf8(command.s));
    if (k.y.type == vtNil) continue;
    const Outcome general = RunAsList(k, true);
    EXPECT_EQ(ToUtf8(general.error), ToUtf8(command.error));
    EXPECT_EQ(general.type, command.type);
    EXPECT_EQ(general.i, command.i);
    EXPECT_TRUE(general.f == command.f || (std::isnan(general.f) && std::isnan(command.f)));
    EXPECT_EQ(ToUtf8(general.s), ToUtf8(command.s));
  }
}

// Comparisons have an inline path for Integer operands and a Boolean
// result: the same table through it and through the executor.
TEST_F(ArithmeticPaths, ComparisonsGiveTheSameResultEveryWay) {
  struct Compare {
    TCommandType op;
    Operand result, x;
    const char16_t* literal;
    Operand y;  // vtNil: the literal alone
    const char16_t* error;
    int32_t expected;  // the result's IntValue
  } cases[] = {
      {ctLess, {vtBoolean}, {vtInteger, 3}, u"4", {vtInteger, 4}, nullptr, -1},
      {ctLess, {vtBoolean}, {vtInteger, INT32_MIN}, u"-2147483648", {vtInteger, INT32_MIN}, nullptr, 0},
      {ctGreater, {vtBoolean}, {vtInteger, -1}, u"$FFFFFFFF", {vtInteger, -1}, nullptr, 0},
      {ctGreaterOrEqu, {vtBoolean}, {vtInteger, 7}, u"7", {vtInteger, 7}, nullptr, -1},
      {ctLessOrEqu, {vtBoolean}, {vtInteger, 8}, u"7", {vtInteger, 7}, nullptr, 0},
      {ctEqu, {vtBoolean}, {vtInteger, 5}, u"5", {vtInteger, 5}, nullptr, -1},
      {ctInequ, {vtBoolean}, {vtInteger, 5}, u"5", {vtInteger, 5}, nullptr, 0},
      {ctEqu, {vtBoolean}, {vtInteger, 5}, u"5.0", {vtFloat, 0, 5.0}, nullptr, -1},
      {ctLess, {vtBoolean}, {vtInteger, 2}, u"2.5", {vtFloat, 0, 2.5}, nullptr, -1},
      {ctLess, {vtNil}, {vtInteger, 2}, u"3", {vtInteger, 3}, nullptr, -1},
      {ctLess, {vtInteger, 9}, {vtInteger, 2}, u"3", {vtInteger, 3},
       u"The argument is not a boolean variable: \"v\".", 9},
      {ctLess, {vtBoolean}, {vtInteger, 2}, u"abc", {vtNil}, u"The value is not integer or float value: \"abc\".", 0},
      {ctLess, {vtBoolean}, {vtString, 0, 0, u"a"}, u"1", {vtNil},
       u"The argument is not integer, float or datetime variable: \"x\".", 0},
  };
  for (const Compare& k : cases) {
    SCOPED_TRACE(int(k.op));
    auto run = [&](int way) {
      list = TVoActions();
      TVariable* r = Make(u"v", k.result);
      Make(u"x", k.x);
      if (way == 2) Make(u"y", k.y);
      auto action = Act(k.op, u"v", u"x", way == 2 ? u"y" : k.literal);
      String error = way == 0 ? RunOne(std::move(action)) : (list.Actions.push_back(std::move(action)), RunList());
      return std::make_pair(ToUtf8(error), std::make_pair(int(r->VarType), r->IntValue));
    };
    const auto command = run(0);
    EXPECT_EQ(command.first, ToUtf8(k.error ? k.error : u""));
    EXPECT_EQ(command.second.second, k.expected);
    EXPECT_EQ(run(1), command);
    if (k.y.type != vtNil) {
      EXPECT_EQ(run(2), command);
    }
  }
}

}  // namespace
}  // namespace kv::test
