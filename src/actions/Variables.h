// Variables by name: display names of the types and the lookup of a name
// in the scopes of a run.
//   list mode   "~name" names a local or form variable, "~~name" an
//               application variable; exact comparison
//   script mode the bare name, compared after lowering; a local hides a form
//               variable, and both hide an application variable
#pragma once
#include <memory>
#include <vector>

#include "actions/ActionContext.h"

namespace kv {

// "Unknow", "String", "Int", "Float", "DateTime", "Color", "Bool", "Object",
// "Array", "" (vtRaw and anything else).
String VariableTypeName(int type);

// The first variable of list that name refers to: in list mode the first
// whose prefix + VarName equals name, in script mode the first whose name
// equals name without letter case. prefix is "~" (locals, form variables)
// or "~~" (application variables).
PVariable FindVariableInList(const std::vector<std::unique_ptr<TVariable>>& list, StringView name,
                             StringView prefix, bool scriptMode);
PVariable FindVariableInList(const std::vector<std::unique_ptr<TVariable>>& list, StringView name,
                             StringView prefix);  // in the project's naming mode

// A local variable (an element of locals->ArrayValue); nullptr when locals is nullptr.
PVariable FindLocalVariable(const TVariable* locals, StringView name);
// A variable of the current project's list.
PVariable FindApplicationVariable(StringView name);

// The interpreter's lookup: with required set, the name "~" raises
// "Argument can not be ignored."; then the locals; in a web page the page's
// variables, else (or without a page) the session's; on the desktop the
// window's form variables and then the application variables.
PVariable FindActionVariable(StringView name, bool required, const ActionContext& context);
// The same without the "~" rule, with the naming mode given (no project read).
PVariable FindActionVariable(StringView name, const ActionContext& context, bool scriptMode);

// A name for a new variable: "Variable", or with byType the type's display
// name ("Int", "Float"...), followed by the smallest number from 1 that no
// variable of existing has (without letter case in script mode).
String ProposeVariableName(const std::vector<std::unique_ptr<TVariable>>& existing, TVariableType type,
                           bool byType, bool scriptMode);

// The name by which a parameter refers to v when it was found as scope
// (used by the check pass to write names as declared).
enum class VariableScope : uint8_t { None, Local, Form, Application };
VariableScope FindActionVariableScope(StringView name, const ActionContext& context, bool scriptMode,
                                      PVariable& found);
String VariableReferenceText(const TVariable& v, VariableScope scope, bool scriptMode);

}  // namespace kv
