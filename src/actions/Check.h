// The variable commands (54 to 81) and their check pass.
//
// DoVariableAction runs one variable command in a context. With checkOnly
// set it is the check pass the script parser runs on every variable
// statement: it resolves every name as a run would and rewrites each
// parameter that names a variable to the variable's declared name (list
// mode: with its "~" / "~~" prefix), rewrites literals to their normal form
// (Literals.h), requires string literals to be quoted in script mode, stores
// nothing and changes no variable. On the first problem it appends the
// message to errorText and answers false; it never raises. Most type
// mismatches read "Incompatible type: \"<parameter>\"." there.
//
// Without checkOnly, errors are raised with RaiseActionError (ActionError.h)
// and errorText is not touched.
#pragma once
#include "actions/ActionContext.h"

namespace kv {

inline bool IsVariableCommand(int command) { return command >= ctAssign && command <= ctArrayGetElement; }

bool DoVariableAction(TVoAction& action, ActionContext& context, String& errorText, bool checkOnly);

// The check pass alone (DoVariableAction with checkOnly).
bool CheckVariableAction(TVoAction& action, const ActionContext& context, String& errorText);

}  // namespace kv
