#include "player/Player.h"

#include "actions/Interpreter.h"
#include "model/Global.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

// Compares without an early exit, so the time taken tells nothing of where
// a wrong password differs.
bool SameSecret(StringView a, StringView b) {
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

bool RunLogin(ILoginDialog& dialog) {
  const TZephraProject& p = ZephraProject();
  TLoginTexts texts{p.UserLabel, p.PasswordLabel, p.LoginTitle,
                    p.AppTitle,  p.LoginButtonCaption, p.CancelButtonCaption};
  int failures = 0;
  // One dialog for every try; it keeps the user name typed.
  struct CloseAtEnd {
    ILoginDialog& dialog;
    ~CloseAtEnd() { dialog.Close(); }
  } closeAtEnd{dialog};
  String user;
  // An empty user name is no try; a dialog that keeps answering one is
  // given up on rather than asked for ever.
  for (int empty = 0; failures < kLoginTries && empty < 100;) {
    String password;
    if (!dialog.Ask(texts, user, password)) return false;
    if (user.empty()) {
      ++empty;
      continue;
    }
    if (user == p.UserName && SameSecret(password, p.Password)) return true;
    ShowMessageBox(p.LoginErrorMessage, texts.Caption, MsgIcon::Information);
    ++failures;
  }
  return false;
}

bool RunPlayerStart() {
  ProcessState& process = Process();
  TZephraProject& project = ZephraProject();
  if (project.ApplicationType == atNormal && !process.ExitRequested && !project.UserName.empty() &&
      !RunLogin(LoginDialog()))
    process.ExitRequested = true;
  if (!process.ExitRequested) {
    ActionContext context;
    context.locals = &project.OnStartActions.Variables;
    if (!RunEventActions(project.OnStartActions, context)) CountReportedActionError();
  }
  return !process.ExitRequested;
}

TZephraForm* OpenMainForm() {
  const auto& forms = ZephraProject().Forms;
  if (forms.empty()) return nullptr;
  TZephraForm& form = CreateZephraForm();
  SetMainZephraForm(&form);
  form.LoadFromFormData(*forms[0], false);
  form.FormIndex = 0;
  form.Show();
  return &form;
}

}  // namespace kv
