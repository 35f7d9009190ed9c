// The action script parser: the text of the action editor's script page
// back into an action list and its local variables (the language the
// printer writes, ScriptPrinter.h, and a little more, such as "==").
//
// Layout: a local-variable section ("Int a, b;" lines) up to the first line
// that is exactly "{", the main block up to its matching "}", then only
// empty and comment lines. Lines are trimmed; empty lines and lines starting
// with "`" are skipped everywhere. Statements:
//   [Family].Method(args);       Object.Method(args);     Name;   (custom method)
//   if b { ... } [else { ... }]  loop (count[, brk]) { ... }
//   x = y;  x = a + b;  (- * / & | = == <> < > <= >=)  x = ! b;  x = IntToStr(n);
// Variable statements go through the check pass (Check.h), method calls are
// checked against the argument descriptors of the method catalogue.
// Parsing stops at the first error.
#pragma once
#include <vector>

#include "actions/ScriptDesignContext.h"
#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

struct ScriptParseOptions {
  // The list belongs to the project: no form variables, no form custom
  // methods, no object calls.
  bool projectAction = false;
  // Read the local-variable section into localVariables (replacing them as
  // soon as the section has been read).
  bool doVariables = true;
  // The form being designed; nullptr for none (project lists).
  IScriptDesignContext* form = nullptr;
};

// Parses scripts into actions (whose Actions are replaced only on success;
// its StringParam and Variables are left alone) with localVariables as the
// locals container. Answers -1 on success, otherwise the 0-based index of the
// line where parsing stopped, with the message in error.
int ParseActionsScript(const std::vector<String>& scripts, TVoActions& actions,
                       TVariable& localVariables, const ScriptParseOptions& options, String& error);

// The text shown for a parse error: message, " Line ", 1-based line number.
String ScriptErrorText(StringView message, int lineIndex);

// The action editor's entry: as ParseActionsScript, showing a failure in a
// message box (caption "Error", information icon).
int ScriptsToActions(TVoActions& actions, const std::vector<String>& scripts,
                     TVariable& localVariables, bool projectAction, bool doVariables,
                     IScriptDesignContext* form);

// A variable by name without letter case: the locals, then (unless
// projectAction) the form's variables, then the application variables.
PVariable ScriptGetVariable(StringView name, const TVariable* localVariables, bool projectAction,
                            IScriptDesignContext* form);

// Checks and normalises the argument lines of one method call against its
// descriptor rows (the object line, first for object calls, is not checked).
// Variables are written as declared, Booleans "True"/"False", "nil" "Nil",
// numbers in normal form.
bool CheckMethodArguments(std::vector<String>& lines, const std::vector<String>& rows,
                          const TVariable* localVariables, bool projectAction,
                          IScriptDesignContext* form, bool objectMethod, String& errorMessage);

// The lines of a text split at CR LF, CR or LF (a script file).
std::vector<String> ScriptLinesOf(StringView text);

}  // namespace kv
