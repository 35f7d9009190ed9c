// Name lookup in both naming modes and the scope order of a run.
#include "ActionTestUtil.h"

namespace kv::test {
namespace {

class LookupTest : public ActionTest {};

// In list mode one tilde finds the window's own variables, then the form's; two tildes find the
// application's. Case must match exactly, so "~X" finds nothing. A bare name, three tildes and the
// empty name also find nothing.
TEST_F(LookupTest, ListModeUsesPrefixesAndExactCase) {
  UseMode(apstNone);
  TVariable* local = IntVar(Locals(), u"x", 1);
  FakeForm form;
  TVariable* formX = IntVar(form.variables, u"fx", 2);
  TVariable* app = IntVar(Globals(), u"x", 3);
  struct Case {
    const char16_t* name;
    TVariable* expected;
  } cases[] = {
      {u"~x", local}, {u"~~x", app}, {u"~X", nullptr}, {u"x", nullptr}, {u"~fx", formX}, {u"~~fx", nullptr},
      {u"~~~x", nullptr}, {u"", nullptr},
  };
  ActionContext c = Context(&form);
  for (const auto& k : cases)
    EXPECT_EQ(FindActionVariable(k.name, false, c), k.expected) << ToUtf8(k.name);
}

// Each new variable named x hides the one found before it. Lookup by "X" still finds each of them,
// so this mode ignores case.
TEST_F(LookupTest, ScriptModeLocalHidesFormHidesApplication) {
  TVariable* app = IntVar(Globals(), u"x", 3);
  FakeForm form;
  ActionContext c = Context(&form);
  EXPECT_EQ(FindActionVariable(u"X", false, c), app);
  TVariable* formX = IntVar(form.variables, u"x", 2);
  EXPECT_EQ(FindActionVariable(u"X", false, c), formX);
  TVariable* local = IntVar(Locals(), u"x", 1);
  EXPECT_EQ(FindActionVariable(u"X", false, c), local);
  // Without a window the form's variables are not seen.
  Locals().clear();
  EXPECT_EQ(FindActionVariable(u"x", false, Context()), app);
}

// The page's own variables come first and the session's second. The application list is not
// searched at all, so "shared" is not found.
TEST_F(LookupTest, WebPageSeesPageThenSessionNeverTheSharedList) {
  IntVar(Globals(), u"shared", 1);
  FakeForm page;
  page.web = true;
  FakeSession session;
  TVariable* sv = IntVar(session.variables, u"s", 2);
  TVariable* pv = IntVar(page.variables, u"s", 3);
  ActionContext c = Context(&page);
  c.session = &session;
  EXPECT_EQ(FindActionVariable(u"s", false, c), pv);
  page.variables.clear();
  EXPECT_EQ(FindActionVariable(u"s", false, c), sv);
  EXPECT_EQ(FindActionVariable(u"shared", false, c), nullptr);
}

// The second argument makes the name required. A bare tilde then throws with this message, while
// the same name without it just gives null.
TEST_F(LookupTest, RequiredTildeIsAnError) {
  ActionContext c = Context();
  try {
    FindActionVariable(u"~", true, c);
    FAIL() << "no error";
  } catch (const ActionError& e) {
    EXPECT_EQ(e.Message(), u"Argument can not be ignored.");
  }
  EXPECT_EQ(FindActionVariable(u"~", false, c), nullptr);
}

TEST(VariableTypeNameTest, DisplayNames) {
  // The names are checked as the code spells them, "Unknow" included. Type 9 and any number past
  // the table, such as 200, give an empty name.
  const char16_t* expected[] = {u"Unknow", u"String", u"Int", u"Float", u"DateTime", u"Color",
                                u"Bool", u"Object", u"Array", u""};
  for (int t = 0; t < 10; ++t) EXPECT_EQ(VariableTypeName(t), expected[t]) << t;
  EXPECT_EQ(VariableTypeName(200), u"");
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// A name is a stem plus the smallest number not yet taken. With int1 and Int3 present, the
// case-blind search counts int1 as taken and proposes Int2. The case-sensitive one does not, and
// proposes Int1. With the third argument false the stem is Variable.
TEST(ProposeVariableNameTest, SmallestFreeNumber) {
  std::vector<std::unique_ptr<TVariable>> vars;
  EXPECT_EQ(ProposeVariableName(vars, vtInteger, false, true), u"Variable1");
  IntVar(vars, u"int1", 0);
  IntVar(vars, u"Int3", 0);
  EXPECT_EQ(ProposeVariableName(vars, vtInteger, true, true), u"Int2");
  EXPECT_EQ(ProposeVariableName(vars, vtInteger, true, false), u"Int1");  // list mode: case counts
  EXPECT_EQ(ProposeVariableName(vars, vtFloat, true, true), u"Float1");
}

}  // namespace
}  // namespace kv::test
