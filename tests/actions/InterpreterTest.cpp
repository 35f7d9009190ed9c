// Running lists: dispatch, control flow, custom methods, exit, errors and
// message boxes.
#include "ActionTestUtil.h"

namespace kv::test {
namespace {

// Fixture for the list-running tests; both helpers append a named method to a group.
class InterpreterTest : public ActionTest {
 protected:
  // Appends a new list named name to group and returns it. The object stays owned by the group's
  // unique_ptr, so the pointer survives later pushes that move the vector.
  static TVoActions* AddMethodTo(TVoActionsGroup& group, StringView name) {
    group.ActionsGroup.push_back(std::make_unique<TVoActions>());
    group.ActionsGroup.back()->StringParam = String(name);
    return group.ActionsGroup.back().get();
  }
  TVoActions* AddMethod(TVoActionsGroup& group, StringView name) {
    group.ActionsGroup.push_back(std::make_unique<TVoActions>());
    group.ActionsGroup.back()->StringParam = String(name);
    return group.ActionsGroup.back().get();
  }
};

// Traces n: pass 1 adds 1, and the method then exits before its +100. The exit also skips the rest
// of the pass, the remaining passes and the +1000, leaving n at 1, with ExitRequested set and the
// form asked to close.
TEST_F(InterpreterTest, ExitStopsLoopsListsAndMethods) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  IntVar(Locals(), u"count", 5);
  TVoActions* m = AddMethod(ZephraProject().CustomMethods, u"m");
  m->Actions.push_back(Act(ctExit));
  m->Actions.push_back(Act(ctAdd, u"n", u"n", u"100"));
  auto loop = Act(ctLoop, u"count", u"~");
  loop->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  loop->Actions1.Actions.push_back(Act(ctCallCustomMethod, u"m"));
  loop->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"10"));
  list.Actions.push_back(std::move(loop));
  list.Actions.push_back(Act(ctAdd, u"n", u"n", u"1000"));
  FakeForm form;
  EXPECT_EQ(RunList(&form), u"");
  EXPECT_EQ(n->IntValue, 1);
  EXPECT_TRUE(Process().ExitRequested);
  EXPECT_GE(form.exitCloses, 1);
  // Later runs do nothing while the exit is pending.
  EXPECT_EQ(RunList(&form), u"");
  EXPECT_EQ(n->IntValue, 1);
}

// OptionInt -1 takes the condition from the named variable. flag true runs only the then branch
// (+1). A missing variable and a non-Boolean one run neither branch and raise no error, so n is 1.
// With flag false, the else branch adds 10, giving 11.
TEST_F(InterpreterTest, IfByVariable) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  TVariable* flag = BoolVar(Locals(), u"flag", true);
  auto make = [&](StringView var) {
    auto a = Act(ctIfThenElse, var, {}, {}, -1);
    a->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
    a->Actions2.Actions.push_back(Act(ctAdd, u"n", u"n", u"10"));
    return a;
  };
  list.Actions.push_back(make(u"flag"));
  list.Actions.push_back(make(u"missing"));  // neither branch, no error
  list.Actions.push_back(make(u"n"));        // not Boolean: neither branch
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(n->IntValue, 1);
  flag->IntValue = 0;
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(n->IntValue, 11);
}

// Pass 1 sets passes to 1 and stop stays false; pass 2 sets passes to 2 and stop true, so the loop
// ends after two of its three passes.
TEST_F(InterpreterTest, LoopStopsWhenBreakVariableTurnsTrue) {
  TVariable* passes = IntVar(Locals(), u"passes", 0);
  IntVar(Locals(), u"count", 3);
  BoolVar(Locals(), u"stop", false);
  auto loop = Act(ctLoop, u"count", u"stop");
  loop->Actions1.Actions.push_back(Act(ctAdd, u"passes", u"passes", u"1"));
  loop->Actions1.Actions.push_back(Act(ctGreaterOrEqu, u"stop", u"passes", u"2"));
  list.Actions.push_back(std::move(loop));
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(passes->IntValue, 2);
}

// The body raises count on every pass, yet only three passes run, so the count is read once at the
// start. A count of -4 runs no pass.
TEST_F(InterpreterTest, LoopCountIsReadOnceAndZeroRunsNothing) {
  TVariable* passes = IntVar(Locals(), u"passes", 0);
  TVariable* count = IntVar(Locals(), u"count", 3);
  auto loop = Act(ctLoop, u"count", u"");
  loop->Actions1.Actions.push_back(Act(ctAdd, u"passes", u"passes", u"1"));
  loop->Actions1.Actions.push_back(Act(ctAdd, u"count", u"count", u"1"));
  list.Actions.push_back(std::move(loop));
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(passes->IntValue, 3);
  count->IntValue = -4;
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(passes->IntValue, 3);
}

// OptionInt 0 loops while more is true: n climbs to 4, and then more turns false. OptionInt 1
// loops while the variable is false. Its body sets more true, so it runs once (+100) and the total
// is 104.
TEST_F(InterpreterTest, WhileTestsBeforeEveryPass) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  BoolVar(Locals(), u"more", true);
  auto loop = Act(ctWhileDo, u"more", {}, {}, 0);
  loop->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  loop->Actions1.Actions.push_back(Act(ctLess, u"more", u"n", u"4"));
  list.Actions.push_back(std::move(loop));
  auto whileNot = Act(ctWhileDo, u"more", {}, {}, 1);  // while false: more is false now
  whileNot->Actions1.Actions.push_back(Act(ctAssign, u"more", u"true"));
  whileNot->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"100"));
  list.Actions.push_back(std::move(whileNot));
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(n->IntValue, 104);
}

// Lookup ignores case, and the window's method is tried first, so "SHARED" runs the form's Shared
// (+1), not the project's (+100). A project method gets no window, so its SetObjectText does
// nothing and only its +10 runs. An unknown name is skipped without error. Only the top-level
// SetObjectText reaches the form, giving n = 11 and exactly one window command.
TEST_F(InterpreterTest, WindowMethodWinsOverProjectMethodAndProjectMethodsHaveNoWindow) {
  TVariable* n = IntVar(Globals(), u"n", 0);
  FakeForm form;
  AddMethod(form.methods, u"Shared")->Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  TVoActions* project = AddMethod(ZephraProject().CustomMethods, u"shared");
  project->Actions.push_back(Act(ctAdd, u"n", u"n", u"100"));
  TVoActions* only = AddMethod(ZephraProject().CustomMethods, u"ProjectOnly");
  only->Actions.push_back(Act(ctSetObjectText, u"text", u"Label1"));  // window command: nothing
  only->Actions.push_back(Act(ctAdd, u"n", u"n", u"10"));
  list.Actions.push_back(Act(ctCallCustomMethod, u"SHARED"));
  list.Actions.push_back(Act(ctCallCustomMethod, u"projectonly"));
  list.Actions.push_back(Act(ctCallCustomMethod, u"nowhere"));
  list.Actions.push_back(Act(ctSetObjectText, u"text", u"Label1"));
  EXPECT_EQ(RunList(&form), u"");
  EXPECT_EQ(n->IntValue, 11);
  EXPECT_EQ(form.windowCommands, std::vector<int>{ctSetObjectText});
}

// The method's x is its own local, so the outer x stays 50. The method's x reaches 2 over two
// calls because its locals are not reset between them.
TEST_F(InterpreterTest, CustomMethodsUseTheirOwnLocals) {
  TVoActions* m = AddMethod(ZephraProject().CustomMethods, u"bump");
  IntVar(m->Variables.ArrayValue, u"x", 0);
  m->Actions.push_back(Act(ctAdd, u"x", u"x", u"1"));
  TVariable* outer = IntVar(Locals(), u"x", 50);
  list.Actions.push_back(Act(ctCallCustomMethod, u"bump"));
  list.Actions.push_back(Act(ctCallCustomMethod, u"bump"));
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(outer->IntValue, 50);
  EXPECT_EQ(m->Variables.ArrayValue[0]->IntValue, 2);  // locals keep their values between runs
}

// The failed assign in bad ends the method, the if branch and the outer list together. Only the
// first +1 runs, and exactly one Error box is shown.
TEST_F(InterpreterTest, ErrorInsideMethodInsideIfEndsTheWholeChainOnce) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  BoolVar(Locals(), u"yes", true);
  TVoActions* m = AddMethod(ZephraProject().CustomMethods, u"bad");
  m->Actions.push_back(Act(ctAssign, u"nothing", u"1"));
  m->Actions.push_back(Act(ctAdd, u"n", u"n", u"100"));
  auto branch = Act(ctIfThenElse, u"yes", {}, {}, -1);
  branch->Actions1.Actions.push_back(Act(ctCallCustomMethod, u"bad"));
  branch->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"10"));
  list.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  list.Actions.push_back(std::move(branch));
  list.Actions.push_back(Act(ctAdd, u"n", u"n", u"1000"));
  EXPECT_FALSE(RunEventActions(list, Context()));
  EXPECT_EQ(n->IntValue, 1);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].text), "Variable can not be found: \"nothing\".");
  EXPECT_EQ(ui.shown()[0].caption, u"Error");
  // The next event starts fresh.
  EXPECT_FALSE(RunEventActions(list, Context()));
  // The second run repeats the first +1 and fails at the same place, giving n = 2.
  EXPECT_EQ(n->IntValue, 2);
}

// In a web project, the failing assign is skipped and the list goes on, so n becomes 1. The run
// still reports success, and no box is shown, the message action's included.
TEST_F(InterpreterTest, WebPlayerStopsOnlyTheFailingCommand) {
  UseMode(apstScript, true);
  TVariable* n = IntVar(Locals(), u"n", 0);
  FakeForm page;
  page.web = true;
  list.Actions.push_back(Act(ctAssign, u"nothing", u"1"));
  list.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  list.Actions.push_back(Act(ctMessage, u"hello", u"cap", {}, 1));
  EXPECT_TRUE(RunEventActions(list, Context(&page)));
  EXPECT_EQ(n->IntValue, 1);
  EXPECT_TRUE(ui.shown().empty());
}

// The kind in OptionInt selects the icon and buttons. Yes runs Actions1 (+1) and No runs Actions2
// (+10); Ok and Cancel run neither. Kind 9 shows no icon with an Ok button.
TEST_F(InterpreterTest, MessageKindsAndAnswers) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  auto ask = [&](int kind) {
    auto a = Act(ctMessage, u"Sure?", u"Question", {}, kind);
    a->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
    a->Actions2.Actions.push_back(Act(ctAdd, u"n", u"n", u"10"));
    return a;
  };
  struct Case {
    int kind;
    MsgResult answer;
    MsgIcon icon;
    MsgButtons buttons;
    int added;
  } cases[] = {
      {0, MsgResult::Ok, MsgIcon::Warning, MsgButtons::Ok, 0},
      {1, MsgResult::Ok, MsgIcon::Information, MsgButtons::Ok, 0},
      {2, MsgResult::Ok, MsgIcon::Error, MsgButtons::Ok, 0},
      {3, MsgResult::Yes, MsgIcon::Question, MsgButtons::YesNo, 1},
      {3, MsgResult::No, MsgIcon::Question, MsgButtons::YesNo, 10},
      {4, MsgResult::Cancel, MsgIcon::Question, MsgButtons::YesNoCancel, 0},
      {4, MsgResult::No, MsgIcon::Question, MsgButtons::YesNoCancel, 10},
      {9, MsgResult::Ok, MsgIcon::None, MsgButtons::Ok, 0},
  };
  for (const auto& c : cases) {
    list.Actions.clear();
    list.Actions.push_back(ask(c.kind));
    ui.ui().shown.clear();
    // The fake UI answers the one box with this queued result.
    ui.ui().answers = {c.answer};
    n->IntValue = 0;
    EXPECT_EQ(RunList(), u"");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, u"Sure?");
    EXPECT_EQ(ui.shown()[0].caption, u"Question");
    EXPECT_EQ(ui.shown()[0].icon, c.icon) << c.kind;
    EXPECT_EQ(ui.shown()[0].buttons, c.buttons) << c.kind;
    EXPECT_EQ(n->IntValue, c.added) << c.kind;
  }
}

// OptionInt 1 tests the modal window's result. A result of 1 runs the then branch (+1), and 2 runs
// the else branch (+10), giving 11.
TEST_F(InterpreterTest, ModalResultConditionsNeedAModalWindow) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  FakeForm modal;
  modal.result = 1;
  auto cond = Act(ctIfThenElse, {}, {}, {}, 1);  // ModalResultOK
  cond->Actions1.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  cond->Actions2.Actions.push_back(Act(ctAdd, u"n", u"n", u"10"));
  TVoAction showModal;
  showModal.Actions1.Actions.push_back(std::move(cond));
  RunModalResultActions(showModal, Context(), &modal);
  EXPECT_EQ(n->IntValue, 1);
  modal.result = 2;
  RunModalResultActions(showModal, Context(), &modal);
  EXPECT_EQ(n->IntValue, 11);
  // Without a modal window the condition cannot be tested, so neither branch runs and n stays 11.
  DoActions(showModal.Actions1, Context());  // no modal window: not evaluable
  EXPECT_EQ(n->IntValue, 11);
}

// Each call of again calls itself twice, so only the depth limit stops the chain. The refused call
// shows one error and makes the run return false.
TEST_F(InterpreterTest, DeepRecursionOfCustomMethodsIsAnActionError) {
  TVariable* n = IntVar(Globals(), u"n", 0);
  TVoActions* m = AddMethod(ZephraProject().CustomMethods, u"again");
  m->Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  m->Actions.push_back(Act(ctCallCustomMethod, u"again"));
  m->Actions.push_back(Act(ctCallCustomMethod, u"again"));
  list.Actions.push_back(Act(ctCallCustomMethod, u"again"));
  EXPECT_FALSE(RunEventActions(list, Context()));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].text), "Custom method calls are nested too deeply (more than 256): \"again\".");
  // The started list is level 1 and call k runs at level k + 1: calls 1 to
  // 255 each added one before call 256 was refused, and the error ended the
  // chain (no second call of any level ran).
  EXPECT_EQ(n->IntValue, 255);
  // A web player ends the chain quietly instead of running 2^256 calls.
  UseMode(apstScript, true);
  TVariable* w = IntVar(Globals(), u"n", 0);
  TVoActions* wm = AddMethod(ZephraProject().CustomMethods, u"again");
  wm->Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  wm->Actions.push_back(Act(ctCallCustomMethod, u"again"));
  wm->Actions.push_back(Act(ctCallCustomMethod, u"again"));
  // The web run returns true, its count again stops at 255, and no box is added to the one shown
  // by the desktop run.
  EXPECT_TRUE(RunEventActions(list, Context()));
  EXPECT_EQ(w->IntValue, 255);
  EXPECT_TRUE(ui.shown().size() == 1u);  // nothing more shown
}

// Command 200 is not a known command and the null entry has no record, so both are skipped and
// only the +1 runs.
TEST_F(InterpreterTest, UnknownCommandsAndMissingRecordsAreSkipped) {
  TVariable* n = IntVar(Locals(), u"n", 0);
  list.Actions.push_back(Act(static_cast<TCommandType>(200)));
  list.Actions.push_back(nullptr);
  list.Actions.push_back(Act(ctAdd, u"n", u"n", u"1"));
  EXPECT_EQ(RunList(), u"");
  EXPECT_EQ(n->IntValue, 1);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// In list mode (apstNone), lookup is case-sensitive, so "ontick" is not found. The exact name runs
// the method, where "~n" names its local n, and returns true. An unknown name returns false. In
// script mode, "ONTICK" finds the same list.
TEST_F(InterpreterTest, NamedListsByNamingMode) {
  TVoActionsGroup group;
  TVoActions* m = AddMethodTo(group, u"OnTick");
  TVariable* n = IntVar(m->Variables.ArrayValue, u"n", 0);
  m->Actions.push_back(Act(ctAdd, u"~n", u"~n", u"1"));
  UseMode(apstNone);
  EXPECT_EQ(FindActionsByName(group, u"ontick"), nullptr);
  FakeForm form;
  EXPECT_TRUE(CallFormCustomMethod(form, group, u"OnTick"));
  EXPECT_EQ(n->IntValue, 1);
  EXPECT_FALSE(CallFormCustomMethod(form, group, u"Other"));
  UseMode(apstScript);
  EXPECT_EQ(FindActionsByName(group, u"ONTICK"), m);
}

}  // namespace
}  // namespace kv::test
