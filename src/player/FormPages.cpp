// Showing another project form in a new window (normal, modal or as the
// full-screen background) and finding a form by name.
#include "model/Global.h"
#include "player/ZephraForm.h"

namespace kv {

int FindFormIndex(StringView name) {
  const auto& forms = ZephraProject().Forms;
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i] && forms[i]->FormName == name) return static_cast<int>(i);
  return -1;
}

TZephraForm* ShowPage(int formIndex, int kind, bool anyKeyClose, int32_t closeAfterMs) {
  const auto& forms = ZephraProject().Forms;
  if (formIndex < 0 || formIndex >= static_cast<int>(forms.size())) return nullptr;
  TZephraForm& form = CreateZephraForm();
  form.LoadFromFormData(*forms[static_cast<size_t>(formIndex)], false);
  form.CloseFree = true;
  form.FormIndex = formIndex;
  IFormWindow& window = form.Window();
  if (kind == skFullScreenBackground) {
    form.Model().BorderStyle = fbsNone;
    form.Model().FormWindowState = wsMaximized;
    form.Model().FormStyle = fsNormal;
    window.SetBorderStyle(fbsNone);
    window.SetWindowState(wsMaximized);
    window.SetFormStyle(fsNormal);
    window.SetEnabled(false);
    form.IsFullScreenBackground = true;
    TZephraForm* previous = FullScreenBackgroundForm();
    SetFullScreenBackgroundForm(&form);
    if (previous != nullptr && previous != &form) previous->Close();
  }
  TZephraForm* main = MainZephraForm();
  form.IsModal = kind == skModal;
  form.CloseAfterMs = closeAfterMs;
  form.AnyKeyClose = anyKeyClose;
  if (form.IsModal) {
    form.CloseFree = false;
    form.ShowModal();
    main = MainZephraForm();  // the loop may have changed it
    // A modal page ended by the exit command takes the application with it.
    if (Process().ExitRequested && main != nullptr && main != &form) main->CloseSoon();
    return &form;
  }
  form.Show();
  if (kind == skFullScreenBackground && main != nullptr) main->Window().BringToFront();
  return &form;
}

TZephraForm* ShowPage(StringView formName, int kind, bool anyKeyClose, int32_t closeAfterMs) {
  return ShowPage(FindFormIndex(formName), kind, anyKeyClose, closeAfterMs);
}

}  // namespace kv
