// Method calls: the object a ctCallObjectMethod names, the argument array the
// dispatcher receives.
#include "ActionTestUtil.h"
#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "actions/MethodCall.h"

namespace kv::test {
namespace {

// A window with one placed object, a menu item and two status-bar panels.
class MethodForm : public FakeForm {
 public:
  ObjectRef WindowHandle() override { return {hkForm, 1, 1}; }
  // With script naming the name is matched case-insensitively against "Button1"; otherwise only
  // the exact display name "Panel1 - Button1" matches. family is written only on a match, so the
  // caller's earlier value survives a miss.
  ObjectRef FindObject(StringView name, int& family) override {
    bool match = ScriptNaming() ? SameText(name, u"Button1") : name == u"Panel1 - Button1";
    if (!match) return {};
    family = otStandardButton;
    return {hkControl, 2, 1};
  }
  ObjectRef FindMenuItem(StringView name) override {
    bool match = ScriptNaming() ? SameText(name, u"menubar.File") : name == u"File";
    return match ? ObjectRef{hkMenuItem, 3, 1} : ObjectRef{};
  }
  // Only indexes 0 and 1 exist. The handle id is 10 plus the index, so index 1 gives id 11.
  ObjectRef FindStatusPanel(int index) override {
    return index < 2 ? ObjectRef{hkStatusPanel, static_cast<uint32_t>(10 + index), 1} : ObjectRef{};
  }
};

// One dispatcher invocation as RecordCall saw it. object is copied from the first argument's
// pointer value.
struct Call {
  int family;
  String method;
  std::vector<String> args;  // raw text or "var:<name>"
  int count;
  bool isWeb;
  ObjectRef object;
};
// RecordCall is a plain function pointer with no captured state, so it reaches the running
// fixture's vector through this pointer. The pointer is set in SetUp and cleared in TearDown.
std::vector<Call>* g_calls = nullptr;

// A raw argument keeps its text, and a variable argument is recorded as "var:" plus its name, so
// the tests can tell a literal from a variable.
void RecordCall(int family, StringView method, PVariable* args, int count, bool isWeb, const ActionContext&) {
  Call c{family, String(method), {}, count, isWeb, {}};
  for (int i = 0; i < count; ++i) {
    c.args.push_back(args[i]->VarType == vtRaw ? args[i]->StringValue : u"var:" + args[i]->VarName);
    if (i == 0) c.object = args[i]->PointerValue;
  }
  g_calls->push_back(c);
}

class MethodCallTest : public ActionTest {
 protected:
  // The invoker is installed after the base setup. TearDown removes it before clearing g_calls, so
  // no later call can record into a vector that is gone.
  void SetUp() override {
    ActionTest::SetUp();
    g_calls = &calls;
    SetMethodInvoker(&RecordCall);
  }
  void TearDown() override {
    SetMethodInvoker(nullptr);
    g_calls = nullptr;
    ActionTest::TearDown();
  }
  std::vector<Call> calls;
};

// family 100 is preset and means "left untouched". The application resolves with family -1, the
// window with -2, menu items with -6 and status panels with -7. The panel index is taken as
// written: Panel[2] asks the form for index 2, which it refuses, while script naming "Panel0" gets
// index 0.
TEST_F(MethodCallTest, ObjectResolutionOrderInBothModes) {
  MethodForm form;
  struct Case {
    TAppScriptType mode;
    const char16_t* name;
    int family;  // 100: nothing
    uint8_t kind;
  } cases[] = {
      {apstNone, u"~~Application", -1, hkApplication},
      {apstNone, u"app", 100, 0},
      {apstScript, u"App", -1, hkApplication},
      {apstNone, u"~Form", -2, hkForm},
      {apstScript, u"FORM", -2, hkForm},
      {apstNone, u"Panel1 - Button1", otStandardButton, hkControl},
      {apstNone, u"Button1", 100, 0},
      {apstScript, u"button1", otStandardButton, hkControl},
      {apstNone, u"File", -6, hkMenuItem},
      {apstScript, u"MenuBar.File", -6, hkMenuItem},
      {apstNone, u"StatusBar - Panel[1]", -7, hkStatusPanel},
      {apstNone, u"StatusBar - Panel[2]", 100, 0},
      {apstScript, u"StatusBar.Panel0", -7, hkStatusPanel},
      {apstScript, u"statusbar.panelx", 100, 0},
      {apstScript, u"nothing", 100, 0},
  };
  for (const auto& c : cases) {
    // The cases mix both naming modes, so the mode is switched before every lookup.
    UseMode(c.mode);
    int family = 100;
    ObjectRef ref = ResolveMethodObject(c.name, &form, family);
    EXPECT_EQ(family, c.family) << ToUtf8(c.name);
    EXPECT_EQ(ref.kind, c.kind) << ToUtf8(c.name);
  }
}

TEST_F(MethodCallTest, CallsReachTheDispatcherWithTheirArguments) {
  MethodForm form;
  IntVar(Locals(), u"x", 4);
  // Param3 holds the arguments split on line breaks, with the object name itself as the first one.
  // The family call mixes \n and \r separators, and both still split, giving three arguments.
  auto objectCall = Act(ctCallObjectMethod, u"Button1", u"SetCaption", u"Button1\r\n'Hi'\r\nx");
  list.Actions.push_back(std::move(objectCall));
  auto familyCall = Act(ctCallMethod, {}, u"Part", u"x\n2\r3", -8);
  list.Actions.push_back(std::move(familyCall));
  list.Actions.push_back(Act(ctCallObjectMethod, u"Missing", u"SetCaption", u"Missing"));
  ActionContext c = Context(&form);
  // The window executes ctCallObjectMethod itself; here it forwards it.
  struct Forwarding : MethodForm {
    bool DoAction(const TVoAction& a, ActionContext& ctx) override {
      if (a.Command != ctCallObjectMethod) return false;
      DoCallObjectMethod(a, ctx);
      return true;
    }
  } window;
  // Three actions give only two calls: the unresolved "Missing" object produces no dispatcher call
  // and no message.
  EXPECT_EQ(RunList(&window), u"");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].family, otStandardButton);
  EXPECT_EQ(calls[0].method, u"SetCaption");
  EXPECT_EQ(calls[0].count, 3);
  EXPECT_EQ(calls[0].object.kind, hkControl);
  EXPECT_EQ(calls[0].args, (std::vector<String>{u"Button1", u"'Hi'", u"var:x"}));
  // The family stored in the action's OptionInt (-8) reaches the dispatcher unchanged.
  EXPECT_EQ(calls[1].family, -8);
  EXPECT_EQ(calls[1].args, (std::vector<String>{u"var:x", u"2", u"3"}));
  (void)c;
}

// With no invoker the call fails: RunEventActions returns false and one message names the method.
// The following assignment never runs, so n keeps 0.
TEST_F(MethodCallTest, WithoutAnImplementationACallIsAnActionErrorNamingTheMethod) {
  SetMethodInvoker(nullptr);
  TVariable* n = IntVar(Locals(), u"n", 0);
  list.Actions.push_back(Act(ctCallMethod, {}, u"Length", u"'abc'\r\nn", -8));
  list.Actions.push_back(Act(ctAssign, u"n", u"7"));
  EXPECT_FALSE(RunEventActions(list, Context()));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].text), "The method is not available in this version: \"Length\".");
  EXPECT_EQ(n->IntValue, 0);  // the chain stopped at the call
}

}  // namespace
}  // namespace kv::test
