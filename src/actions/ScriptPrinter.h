// The action script printer: an action list and its local variables as the
// lines of the action editor's script page.
//
//   `-----Local Variables-----`        (or `You can add local variables here`)
//   Int count;
//
//   `-----begin-----`
//   {
//     count = count + 1;
//     if done
//     {
//       [String].Part(s, 2, 3);
//     }
//
//   }
//   `-----end-----`
//
// Statements sit two blanks inside their block's braces; nested blocks are
// printed without header and footer. Only the commands the script language
// has (if, loop, method calls, custom-method calls and the variable commands
// 54-67 and 70-78) can be printed; any other stops the printing with
// "Can not convert \"<display name>\" action to script!".
#pragma once
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

// Appends the lines for actions to scripts. tabs: blanks before the block's
// braces; showVariables: with header and footer; isSub: a nested list whose
// locals (localVariables) belong to the outer list. Answers false, with the
// message in error, when an action cannot be printed (the lines written so
// far stay).
bool PrintActionsScript(const TVoActions& actions, std::vector<String>& scripts,
                        const TVariable* localVariables, bool isSub, bool showVariables, int tabs,
                        String& error);

// The action editor's entry: as PrintActionsScript, but a failure is shown in
// an error box (caption "Error").
bool ActionsToScripts(const TVoActions& actions, std::vector<String>& scripts,
                      const TVariable* localVariables, bool projectAction, bool isSub,
                      bool showVariables, int tabs);

// The lines of a list as the editor shows them: tabs 0, with the header of
// the list's own locals and the footer.
bool PrintActionsScript(const TVoActions& actions, std::vector<String>& scripts, String& error);

}  // namespace kv
