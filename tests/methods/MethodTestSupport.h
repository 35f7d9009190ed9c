// Calls of object methods for the tests: a list of local variables in
// script naming, and ctCallMethod / ctCallObjectMethod actions run through
// the installed dispatcher.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "actions/ActionContext.h"
#include "actions/ActionError.h"
#include "actions/MethodCall.h"
#include "methods/MethodDispatcher.h"
#include "model/Global.h"
#include "model/Project.h"
#include "support/TestSupport.h"

namespace kv::test {

class MethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Platform().files) InstallDefaultPlatform();
    ResetProject(false, false, apstScript, 0);
    Process().DesignerMode = false;
    Process().ExitRequested = false;
    InstallMethodDispatcher();
    context.locals = &locals;
  }
  void TearDown() override {
    ResetProject(false, false, apstNone, 0);
    Process().ExitRequested = false;
  }

  TVariable* Var(StringView name, TVariableType type) {
    auto v = std::make_unique<TVariable>();
    v->VarName = String(name);
    v->VarType = type;
    locals.ArrayValue.push_back(std::move(v));
    return locals.ArrayValue.back().get();
  }
  TVariable* Str(StringView name, StringView value) {
    TVariable* v = Var(name, vtString);
    v->StringValue = String(value);
    return v;
  }
  TVariable* Int(StringView name, int32_t value) {
    TVariable* v = Var(name, vtInteger);
    v->IntValue = value;
    return v;
  }

  // ctCallMethod of a system family; lines joined with CR LF.
  void Call(int family, StringView method, std::initializer_list<StringView> lines) {
    CallText(family, method, Join(lines));
  }
  void CallText(int family, StringView method, StringView text) {
    TVoAction a;
    a.Command = ctCallMethod;
    a.OptionInt = family;
    a.Param2 = String(method);
    a.Param3 = String(text);
    DoCallMethod(a, context);
  }
  // The message of the action error the call raises; "" when none.
  String ErrorOf(int family, StringView method, std::initializer_list<StringView> lines) {
    try {
      Call(family, method, lines);
    } catch (const ActionError& e) {
      return e.Message();
    }
    return {};
  }
  static String Join(std::initializer_list<StringView> lines) {
    String text;
    bool first = true;
    for (StringView l : lines) {
      if (!first) text += u"\r\n";
      text += l;
      first = false;
    }
    return text;
  }

  TVariable locals = LocalsContainer();
  ActionContext context;
};

}  // namespace kv::test
