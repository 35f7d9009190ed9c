/*
 * Finds variables by name across the scopes of a run and builds names back from them. Every lookup
 * ends in FindVariableInList, which walks a list in order and compares names either exactly (with
 * the scope prefix) or without letter case. FindActionVariableScope chooses which lists are
 * searched and in what order, and VariableReferenceText writes the matching prefix back for a
 * scope. ProposeVariableName and VariableTypeName supply names for new variables.
 */
#include "actions/Variables.h"

#include "actions/ActionError.h"
#include "actions/Literals.h"

namespace kv {

String VariableTypeName(int type) {
  static const char16_t* const names[] = {u"Unknow", u"String", u"Int",   u"Float", u"DateTime",
                                          u"Color",  u"Bool",   u"Object", u"Array"};
  if (type >= 0 && type <= vtArray) return names[type];
  return String();
}

// In list mode the name must be exactly prefix followed by VarName. For "~~Count" with prefix "~~"
// and VarName "Count", the sizes match (7 = 2 + 5) and so do both halves. Script mode ignores
// prefix.
static bool NameMatches(const TVariable& v, StringView name, StringView prefix, bool scriptMode) {
  if (scriptMode) return SameText(v.VarName, name);
  return name.size() == prefix.size() + v.VarName.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(prefix.size()) == v.VarName;
}

PVariable FindVariableInList(const std::vector<std::unique_ptr<TVariable>>& list, StringView name,
                             StringView prefix, bool scriptMode) {
  for (const auto& v : list)
    if (v && NameMatches(*v, name, prefix, scriptMode)) return v.get();
  return nullptr;
}

PVariable FindVariableInList(const std::vector<std::unique_ptr<TVariable>>& list, StringView name,
                             StringView prefix) {
  return FindVariableInList(list, name, prefix, ScriptNaming());
}

PVariable FindLocalVariable(const TVariable* locals, StringView name) {
  if (locals == nullptr) return nullptr;
  return FindVariableInList(locals->ArrayValue, name, u"~", ScriptNaming());
}

PVariable FindApplicationVariable(StringView name) {
  return FindVariableInList(ZephraProject().Variables, name, u"~~", ScriptNaming());
}

// Locals come first in every case. A web page then searches its own variables and then the
// session's, and never the project list. With a session but no web page, only the session is
// searched and the form is skipped. Otherwise the form is searched, then the project's variables.
// found is nullptr whenever None is answered.
VariableScope FindActionVariableScope(StringView name, const ActionContext& context, bool scriptMode,
                                      PVariable& found) {
  found = nullptr;
  if (name.empty()) return VariableScope::None;
  if (context.locals != nullptr &&
      (found = FindVariableInList(context.locals->ArrayValue, name, u"~", scriptMode)) != nullptr)
    return VariableScope::Local;
  if (context.form != nullptr && context.form->IsWebPage()) {
    if ((found = context.form->GetVariable(name)) != nullptr) return VariableScope::Form;
    if (context.session != nullptr && (found = context.session->GetGlobalVariable(name)) != nullptr)
      return VariableScope::Application;
    return VariableScope::None;
  }
  if (context.session != nullptr) {
    found = context.session->GetGlobalVariable(name);
    return found != nullptr ? VariableScope::Application : VariableScope::None;
  }
  if (context.form != nullptr && (found = context.form->GetVariable(name)) != nullptr)
    return VariableScope::Form;
  if ((found = FindVariableInList(ZephraProject().Variables, name, u"~~", scriptMode)) != nullptr)
    return VariableScope::Application;
  return VariableScope::None;
}

PVariable FindActionVariable(StringView name, const ActionContext& context, bool scriptMode) {
  PVariable v;
  FindActionVariableScope(name, context, scriptMode, v);
  return v;
}

// Only the exact name "~" is rejected; every other name, including "~~", goes to the lookup.
PVariable FindActionVariable(StringView name, bool required, const ActionContext& context) {
  if (required && name == u"~") {
    RaiseActionError(u"Argument can not be ignored.");
  }
  return FindActionVariable(name, context, ScriptNaming());
}

// Tries base + 1, base + 2 and so on, scanning all of existing for each candidate. With Int1 and
// Int2 present and byType set for an Int, the answer is Int3. A type with no display name gives an
// empty base, so the names are bare numbers.
String ProposeVariableName(const std::vector<std::unique_ptr<TVariable>>& existing, TVariableType type,
                           bool byType, bool scriptMode) {
  String base = byType ? VariableTypeName(type) : String(u"Variable");
  for (long long n = 1;; ++n) {
    String name = base + IntToStr(n);
    bool taken = false;
    for (const auto& v : existing)
      if (v && (scriptMode ? SameText(v->VarName, name) : v->VarName == name)) taken = true;
    if (!taken) return name;
  }
}

String VariableReferenceText(const TVariable& v, VariableScope scope, bool scriptMode) {
  if (scriptMode) return v.VarName;
  switch (scope) {
    case VariableScope::Local:
    case VariableScope::Form:
      return u"~" + v.VarName;
    case VariableScope::Application:
      return u"~~" + v.VarName;
    default:
      return v.VarName;
  }
}

}  // namespace kv
