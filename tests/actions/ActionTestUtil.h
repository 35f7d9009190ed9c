// Small builders for the action engine's tests: actions, variables, a fake
// window (for tests only) and a fixture that resets the project.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actions/ActionContext.h"
#include "actions/ActionError.h"
#include "actions/Check.h"
#include "actions/Interpreter.h"
#include "actions/Literals.h"
#include "actions/Variables.h"
#include "model/Global.h"
#include "model/Project.h"
#include "support/TestSupport.h"

namespace kv::test {

// Builds an action from a command and up to three text parameters, which default to empty, plus an
// optional integer option. The caller owns the result and usually pushes it into a list or passes
// it to RunOne.
inline std::unique_ptr<TVoAction> Act(TCommandType c, StringView p1 = {}, StringView p2 = {}, StringView p3 = {},
                                      int32_t optionInt = 0) {
  auto a = std::make_unique<TVoAction>();
  a->Command = c;
  a->Param1 = String(p1);
  a->Param2 = String(p2);
  a->Param3 = String(p3);
  a->OptionInt = optionInt;
  return a;
}

// Appends a new variable to list and returns a raw pointer to it. Each variable is held by its own
// unique_ptr, so the pointer stays valid when the vector grows, for as long as the list keeps the
// variable.
inline TVariable* AddVar(std::vector<std::unique_ptr<TVariable>>& list, StringView name, TVariableType type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = String(name);
  v->VarType = type;
  list.push_back(std::move(v));
  return list.back().get();
}

inline TVariable* IntVar(std::vector<std::unique_ptr<TVariable>>& list, StringView name, int32_t value) {
  TVariable* v = AddVar(list, name, vtInteger);
  v->IntValue = value;
  return v;
}
inline TVariable* FloatVar(std::vector<std::unique_ptr<TVariable>>& list, StringView name, double value) {
  TVariable* v = AddVar(list, name, vtFloat);
  v->FloatValue = value;
  return v;
}
inline TVariable* StrVar(std::vector<std::unique_ptr<TVariable>>& list, StringView name, StringView value) {
  TVariable* v = AddVar(list, name, vtString);
  v->StringValue = String(value);
  return v;
}
inline TVariable* BoolVar(std::vector<std::unique_ptr<TVariable>>& list, StringView name, bool value) {
  TVariable* v = AddVar(list, name, vtBoolean);
  // True is stored as -1 and false as 0. The tests expect the same encoding from SetBooleanResult.
  v->IntValue = value ? -1 : 0;
  return v;
}

// A window for tests: form variables, custom methods, a record of the
// window commands it was given and a settable modal result.
class FakeForm : public IActionForm {
 public:
  bool web = false;
  std::vector<std::unique_ptr<TVariable>> variables;
  TVoActionsGroup methods;
  std::vector<int> windowCommands;
  int result = 0;
  int exitCloses = 0;
  bool IsWebPage() const override { return web; }
  PVariable GetVariable(StringView name) override { return FindVariableInList(variables, name, u"~"); }
  // Claims only the command codes in these ranges, recording each one in windowCommands and
  // returning true. Any other code returns false and is left to the caller to run.
  bool DoAction(const TVoAction& action, ActionContext&) override {
    int c = action.Command;
    bool window = c == 0 || (c >= 4 && c <= 8) || c == 10 || (c >= 16 && c <= 33) || c == 35 || c == 36 ||
                  (c >= 38 && c <= 49);
    if (window) windowCommands.push_back(c);
    return window;
  }
  TVoActions* FindCustomMethod(StringView name) override {
    // Method names match case-insensitively in script naming mode and exactly otherwise.
    for (auto& m : methods.ActionsGroup)
      if (ScriptNaming() ? SameText(m->StringParam, name) : m->StringParam == name) return m.get();
    return nullptr;
  }
  void ExitRequestedClose() override { ++exitCloses; }
  int FormResult() const override { return result; }
};

class FakeSession : public IActionSession {
 public:
  std::vector<std::unique_ptr<TVariable>> variables;
  bool exit = false;
  PVariable GetGlobalVariable(StringView name) override { return FindVariableInList(variables, name, u"~~"); }
  bool& ExitRequest() override { return exit; }
};

// Resets the project (script mode unless told otherwise) and the exit flag,
// and records message boxes.
class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMode(apstScript); }
  // Puts the project back to apstNone and clears the exit flag, so the next test does not inherit
  // this test's mode or a pending exit.
  void TearDown() override {
    Process().ExitRequested = false;
    ResetProject(false, false, apstNone, 0);
  }
  // The flags are cleared after the reset, so every test starts with no exit request and outside
  // designer mode, whatever mode it picks.
  void UseMode(TAppScriptType mode, bool web = false) {
    ResetProject(false, web, mode, 0);
    Process().ExitRequested = false;
    Process().DesignerMode = false;
  }
  // The variables of the fixture's own list. Context points its locals at the same list, so any
  // variable added here is visible to actions run by RunOne and RunList.
  std::vector<std::unique_ptr<TVariable>>& Locals() { return list.Variables.ArrayValue; }
  std::vector<std::unique_ptr<TVariable>>& Globals() { return ZephraProject().Variables; }
  // Only the form and locals are set, and form may be null. Each call returns a fresh context.
  ActionContext Context(IActionForm* form = nullptr) {
    ActionContext c;
    c.form = form;
    c.locals = &list.Variables;
    return c;
  }
  // Runs one variable action; answers "" or the action error's message.
  String RunOne(std::unique_ptr<TVoAction> a, IActionForm* form = nullptr) {
    // Receives a text result the tests here do not check.
    String unused;
    ActionContext c = Context(form);
    try {
      DoVariableAction(*a, c, unused, false);
    } catch (const ActionError& e) {
      return e.Message();
    }
    return String();
  }
  // Runs the list and answers "" or the first action error's message.
  String RunList(IActionForm* form = nullptr) {
    try {
      // Errors other than ActionError are not caught here and reach the test framework.
      DoActions(list, Context(form));
    } catch (const ActionError& e) {
      return e.Message();
    }
    return String();
  }

  // Shared by Locals, Context and RunList. A test that assigns a new TVoActions starts from an
  // empty list of actions and variables.
  TVoActions list;
  // Lives as long as the fixture. Tests read ui.shown() to check whether any message box appeared.
  ScopedRecordingUi ui;
};

}  // namespace kv::test
