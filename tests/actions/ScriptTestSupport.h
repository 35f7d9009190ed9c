// A small design world for the script printer and parser tests: a project in
// script mode with application variables and a custom method, a form with
// objects, a menu item, status panels, form variables and a custom method.
#pragma once
#include <gtest/gtest.h>

#include "actions/ScriptDesignContext.h"
#include "actions/ScriptParser.h"
#include "actions/ScriptPrinter.h"
#include "methods/ScriptCatalogue.h"
#include "model/Project.h"

namespace kv::test {

// Only the name and type are set; every other field keeps its default.
inline std::unique_ptr<TVariable> Var(const char16_t* name, TVariableType type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = name;
  v->VarType = type;
  return v;
}

// Tests share the global ZephraProject, so SetUp replaces its script mode, application type,
// variables and custom methods, and TearDown restores them. A test therefore sees only the
// fixture's world.
class ScriptWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallScriptMethodCatalogue();
    TZephraProject& p = ZephraProject();
    savedMode_ = p.AppScriptType;
    savedType_ = p.ApplicationType;
    // After moving the members out, clearing them makes them empty for sure before the fixture's
    // own entries go in.
    savedVariables_ = std::move(p.Variables);
    savedMethods_ = std::move(p.CustomMethods.ActionsGroup);
    p.Variables.clear();
    p.CustomMethods.ActionsGroup.clear();
    p.AppScriptType = apstScript;
    p.ApplicationType = atNormal;
    p.Variables.push_back(Var(u"AppCount", vtInteger));
    p.Variables.push_back(Var(u"AppText", vtString));
    auto method = std::make_unique<TVoActions>();
    method->StringParam = u"ProjectInit";
    p.CustomMethods.ActionsGroup.push_back(std::move(method));

    // The root is a panel; each added object points back to it as Parent and is owned by
    // root_.Objects.
    root_.ObjectType = otPanel;
    AddObject(u"Button1", otStandardButton);
    AddObject(u"Edit1", otEdit);
    AddObject(u"Memo1", otMemo);
    AddObject(u"Tree1", otTreeView);
    auto item = std::make_unique<TMenuItemData>();
    item->Hint = u"FileOpen";
    menu_.push_back(std::move(item));
    formVariables_.push_back(Var(u"FormFlag", vtBoolean));
    formVariables_.push_back(Var(u"FormColor", vtColor));
    auto formMethod = std::make_unique<TVoActions>();
    formMethod->StringParam = u"Refresh";
    formMethods_.ActionsGroup.push_back(std::move(formMethod));

    // form_ only points at fixture members, so it is valid only while the fixture lives. It
    // reports two status panels.
    form_.root = &root_;
    form_.menuItems = &menu_;
    form_.statusPanels = 2;
    form_.customMethods = &formMethods_;
    form_.variables = &formVariables_;
  }

  void TearDown() override {
    TZephraProject& p = ZephraProject();
    p.AppScriptType = savedMode_;
    p.ApplicationType = savedType_;
    p.Variables = std::move(savedVariables_);
    p.CustomMethods.ActionsGroup = std::move(savedMethods_);
  }

  void AddObject(const char16_t* name, TObjectType type) {
    auto o = std::make_unique<TVoObject>();
    o->ObjectName = name;
    o->ObjectType = type;
    o->Parent = &root_;
    root_.Objects.push_back(std::move(o));
  }

  // The standard locals of a form list.
  void DeclareLocals(TVariable& locals) {
    locals.VarType = vtArray;
    locals.ArrayValue.clear();
    locals.ArrayValue.push_back(Var(u"n", vtInteger));
    locals.ArrayValue.push_back(Var(u"f", vtFloat));
    locals.ArrayValue.push_back(Var(u"s", vtString));
    locals.ArrayValue.push_back(Var(u"b", vtBoolean));
    locals.ArrayValue.push_back(Var(u"done", vtBoolean));
    locals.ArrayValue.push_back(Var(u"when", vtDateTime));
    locals.ArrayValue.push_back(Var(u"obj", vtPointer));
    locals.ArrayValue.push_back(Var(u"col", vtColor));
  }

  // Parses the statements of a form list (no locals section) with the
  // standard locals; answers the error text with its line, or "".
  String ParseBody(const std::vector<String>& body, TVoActions& out, bool project = false) {
    // The body is wrapped in braces and has no locals section, so doVariables is off and the
    // locals declared in out.Variables are used instead.
    std::vector<String> lines = {u"{"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(u"}");
    DeclareLocals(out.Variables);
    ScriptParseOptions options;
    options.doVariables = false;
    options.projectAction = project;
    options.form = project ? nullptr : &form_;
    String error;
    int line = ParseActionsScript(lines, out, out.Variables, options, error);
    // A negative line means success; otherwise the error text includes the failing line.
    return line < 0 ? String() : ScriptErrorText(error, line);
  }

  TVoObject root_;
  std::vector<std::unique_ptr<TMenuItemData>> menu_;
  std::vector<std::unique_ptr<TVariable>> formVariables_;
  TVoActionsGroup formMethods_;
  ScriptFormContext form_;

 private:
  TAppScriptType savedMode_ = apstNone;
  TApplicationType savedType_ = atNormal;
  std::vector<std::unique_ptr<TVariable>> savedVariables_;
  std::vector<std::unique_ptr<TVoActions>> savedMethods_;
};

}  // namespace kv::test
