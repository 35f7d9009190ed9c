// Showing another project form in a new window (normal, modal or as the
// full-screen background): the one path of the show-page commands and the
// App methods.
#include "model/Global.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

// Releases a modal window after its result actions, also when they fail.
struct ModalRelease {
  TZephraForm* form;
  ~ModalRelease() {
    if (IsLiveZephraForm(form)) form->Release();
  }
};

void MakeFullScreenBackground(TZephraForm& form) {
  IFormWindow& window = form.Window();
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

}  // namespace

TZephraForm* ShowPage(int formIndex, const PageOpening& how,
                      const std::function<void(TZephraForm&)>& afterModal) {
  const auto& forms = ZephraProject().Forms;
  if (Process().DesignerMode) return nullptr;
  if (formIndex < 0 || formIndex >= static_cast<int>(forms.size())) return nullptr;
  TZephraForm& form = CreateZephraForm();
  form.LoadFromFormData(*forms[static_cast<size_t>(formIndex)], false);
  form.CloseFree = true;
  form.FormIndex = formIndex;
  if (how.kind == skFullScreenBackground) MakeFullScreenBackground(form);
  TZephraForm* main = MainZephraForm();
  form.IsModal = how.kind == skModal;
  form.CloseAfterMs = how.closeAfterMs;
  form.AnyKeyClose = how.anyKeyClose;
  if (form.IsModal) {
    form.CloseFree = false;
    ModalRelease release{&form};
    form.ShowModal();
    main = MainZephraForm();  // the loop may have changed it
    // A modal page ended by the exit command takes the application with it.
    if (Process().ExitRequested && main != nullptr && main != &form) main->CloseSoon();
    if (afterModal && IsLiveZephraForm(&form)) afterModal(form);
    return nullptr;
  }
  form.Show();
  if (how.kind == skFullScreenBackground && main != nullptr) main->Window().BringToFront();
  return &form;
}

}  // namespace kv
