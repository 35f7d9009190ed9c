/*
 * Carries the player's application-level commands: the project commands that the action
 * interpreter hands to PlayerActionHost, minimizing and restoring the application, and running a
 * shell command. InstallPlayerActionHost sets one static host for the process. It also wires in
 * the data set event runner and the connection login prompt, then installs the runtime windows.
 */
#include "player/PlayerHost.h"

#include "actions/Interpreter.h"
#include "data/DataCommands.h"
#include "data/DataObjects.h"
#include "model/Global.h"
#include "data/DbConnection.h"
#include "player/FormWindow.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

// A path is relative when it begins with a backslash or a dot. An empty path is not relative.
bool IsRelative(StringView path) { return !path.empty() && (path[0] == u'\\' || path[0] == u'.'); }

// The absolute form of a stored path; false after the designer's message.
bool Absolute(StringView path, String& out) {
  // Only the designer with an unsaved project refuses. In every other case the path goes to
  // ResolveRelativePath.
  if (IsRelative(path) && Process().DesignerMode && Process().ProjectFileName.empty()) {
    ShowMessageBox(u"The project has never be saved. Relative directory \"" + String(path) +
                       u"\" can not work.",
                   u"ShellExecute", MsgIcon::Information);
    return false;
  }
  out = ResolveRelativePath(path);
  return true;
}

}  // namespace

void SetApplicationState(uint8_t state) {
  for (const auto& form : LiveZephraForms()) {
    // Hidden windows are skipped. Minimizing reaches every visible window, but restoring reaches
    // only the ones now minimized, so a maximized window stays maximized.
    if (!form->Window().Visible()) continue;
    if (state == wsMinimized || form->Window().WindowState() == wsMinimized)
      form->Window().SetWindowState(state);
  }
}

bool ShellExecuteCommand(StringView file, StringView parameters, StringView directory,
                         int showCommand) {
  String absoluteFile, absoluteDirectory;
  // Both paths are made absolute before the shell is asked. Without a shell, the command still
  // answers true.
  if (!Absolute(file, absoluteFile) || !Absolute(directory, absoluteDirectory)) return false;
  if (Platform().shell) Platform().shell->Execute(u"open", absoluteFile, parameters, absoluteDirectory, showCommand);
  return true;
}

bool PlayerActionHost::DoProjectCommand(const TVoAction& action, ActionContext& context) {
  switch (action.Command) {
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground:
      // The callback hands the shown page to RunModalResultActions together with this action and
      // its context.
      ShowPage(FindFormIndex(action.Param1), {ShowKindOfCommand(action.Command), action.OptionBool, action.OptionInt},
               [&](TZephraForm& page) { RunModalResultActions(action, context, &page); });
      return true;
    case ctApplicationMinimize:
      SetApplicationState(wsMinimized);
      return true;
    case ctApplicationRestore:
      SetApplicationState(wsNormal);
      return true;
    case ctShellExecute:
      // The result is not used: the command counts as handled either way.
      ShellExecuteCommand(action.Param1, action.Param2, action.Param3, action.OptionInt);
      return true;
    case ctOpenDatabase:
    case ctCloseDatabase:
      return DoDatabaseCommand(action);  // the project's connections
    default:
      // False tells the caller that the command is not one of the player's.
      return false;
  }
}

bool PlayerActionHost::DatabaseActive(StringView name, bool& result) {
  return CheckDatabaseActive(name, result);
}

namespace {
// A data set's custom event ("AfterScroll", "AfterInsert", "OnCalcFields")
// runs in the window that shows its object.
void RunDataSetEvent(TVoObject& object, StringView eventName) {
  TVoObject* root = &object;
  while (root->Parent != nullptr) root = root->Parent;
  for (const auto& form : LiveZephraForms())
    if (&form->PagePanel() == root) return form->DoCustomEvents(&object, eventName);
}
// The database login of a connection that asks for one: the login dialog
// with the connection's name, the stored user proposed.
bool AskConnectionLogin(StringView connectionName, String& userName, String& password) {
  // The texts are fixed here, with the connection's name in the title. userName arrives holding
  // the stored user, which the dialog proposes.
  TLoginTexts texts{u"User Name:", u"Password:", u"Database: " + String(connectionName),
                    u"Database Login", u"OK", u"Cancel"};
  return LoginDialog().Ask(texts, userName, password);
}
}  // namespace

void InstallPlayerActionHost() {
  static PlayerActionHost host;
  SetActionHost(&host);
  SetDataObjectEventRunner(&RunDataSetEvent);
  SetConnectionLoginPrompt(&AskConnectionLogin);
  InstallPlayerRuntimeWindows();
}

}  // namespace kv
