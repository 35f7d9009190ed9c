// TZephraForm: creation, loading, placing, fading, showing, closing, its
// timers and its release; the list of live windows.
#include "player/ZephraForm.h"

#include <algorithm>

#include "actions/Handles.h"
#include "actions/Interpreter.h"
#include "components/VisualContainers.h"
#include "data/DataObjects.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "components/DisplayClamp.h"
#include "player/FormDataControls.h"
#include "player/FormPlacement.h"

namespace kv {
namespace {

std::vector<TZephraForm*>& Constructed() {
  static std::vector<TZephraForm*> forms;
  return forms;
}
std::vector<std::unique_ptr<TZephraForm>>& Owned() {
  static std::vector<std::unique_ptr<TZephraForm>> forms;
  return forms;
}
TZephraForm* g_main = nullptr;
TZephraForm* g_background = nullptr;
int g_reportedErrors = 0;

bool IsWebPlayer() {
  return ZephraProject().ApplicationType == atWebStandAlone && !Process().DesignerMode;
}

}  // namespace

// ---- creation ----

TZephraForm::TZephraForm() {
  Constructed().push_back(this);
  model_.Mode = Process().DesignerMode ? ObjectMode::Designer : ObjectMode::Player;
  model_.Host = this;
  window_ = FormWindowFactory().CreateFormWindow(*this);
  // The page panel's view is made again now that the window (its host) exists.
  TVoObject& panel = *model_.PanelObject;
  CreateObjectControl(panel, nullptr, &model_, nullptr, model_.Mode);
  panel.Align = alClient;
  panel.ObjectName = u"PagePanel";
  window_->AlignPageToClient();
  window_->SetCaption(model_.Caption);
  window_->SetBounds(ClampDisplayRect(0, 0, model_.Width, model_.Height));
}

TZephraForm::~TZephraForm() {
  if (g_main == this) g_main = nullptr;
  if (g_background == this) g_background = nullptr;
  parts_.clear();
  // The object tree goes before the window that hosts its views; its data
  // sets close first.
  ReleaseDataSets(*model_.PanelObject);
  FreeVoObjectChildren(*model_.PanelObject);
  model_.PanelObject->ObjectControl.reset();
  window_.reset();
  auto& list = Constructed();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

TZephraForm* TZephraForm::OfObject(const TVoObject& object) {
  const TVoObject* root = &object;
  for (int guard = 0; root->Parent != nullptr && guard < 100000; ++guard) root = root->Parent;
  for (TZephraForm* form : Constructed())
    if (form->model_.PanelObject.get() == root) return form;
  return nullptr;
}

bool TZephraForm::InPlayer() const { return !Process().DesignerMode || IsPreview; }

IObjectEventSink& TZephraForm::Events() {
  if (DesignMode()) return DroppedEvents();
  return listener_ ? *listener_ : *this;
}

intptr_t TZephraForm::PageWindow() const { return window_ ? window_->PageHost() : 0; }

void TZephraForm::InitForm(StringView caption) {
  parts_.clear();
  model_.InitForm(caption, ZephraProject().ApplicationType == atWebStandAlone);
  FormResultValue = 0;
  AnyKeyClose = false;
  CloseAfterMs = 0;
  ApplyWindowSettings(true);
  window_->SetMainMenu(model_.MainMenu);
  window_->SetIcon(model_.Icon);
}

// ---- loading ----

void TZephraForm::ApplyWindowSettings(bool newWindow) {
  window_->SetCaption(model_.Caption);
  if (newWindow) {
    window_->SetBorderIcons(model_.BorderIcons);
    window_->SetBorderStyle(model_.BorderStyle);
    window_->SetFormStyle(model_.FormStyle);
    window_->SetTransparentColor(model_.TransparentColor, model_.TransparentColorValue);
    window_->SetBounds(ClampDisplayRect(model_.FormPositionX, model_.FormPositionY, model_.Width,
                                        model_.Height));
  }
  ApplyStatusBar();
}

void TZephraForm::ApplyStatusBar() {
  std::vector<TStatusPanelData> shown(
      model_.StatusPanels.begin(),
      model_.StatusPanels.begin() + ClampItemCount(static_cast<int64_t>(model_.StatusPanels.size())));
  for (TStatusPanelData& p : shown) p.Width = ClampInt(p.Width, 0, kMaxDisplaySize);
  window_->SetStatusBar(ClampInt(model_.StatusBarHeight, 0, kMaxStatusBarHeight),
                        ClampDisplayFont(model_.StatusBarFont), shown);
}

bool TZephraForm::LoadFromStream(Stream& s, bool isGotoPage) {
  // Handles of status-bar panels (and of menu items for a new window) go
  // with what they named.
  parts_.erase(std::remove_if(parts_.begin(), parts_.end(),
                              [&](const auto& p) { return !isGotoPage || p->Item == nullptr; }),
               parts_.end());
  ReleaseDataSets(*model_.PanelObject);  // the old page's queries and tables
  bool ok = model_.LoadFromStream(s, isGotoPage);
  // A block that failed part-way leaves the window with what was read.
  ApplyWindowSettings(!isGotoPage);
  if (!isGotoPage) window_->SetMainMenu(model_.MainMenu);
  window_->AlignPageToClient();
  if (!IsWebPlayer()) {
    if (!isGotoPage) {
      window_->SetAlphaValue(model_.FormFade ? 0 : static_cast<uint8_t>(FadeTarget(model_.FormAlpha)));
      window_->SetAlphaBlend(model_.FormFade || model_.FormAlpha != 100);
      DoPosition();
    }
    window_->SetIcon(model_.Icon);
  }
  DoDBObjects();
  if (Process().DesignerMode && !IsPreview) window_->StartTimer(ftDesigner, 10);
  return ok;
}

bool TZephraForm::LoadFromFormData(const TFormData& form, bool isGotoPage) {
  bool ok = LoadFormBlock(form, [&](Stream& block) { return LoadFromStream(block, isGotoPage); });
  if (ok) DataChanged = false;
  return ok;
}

void TZephraForm::DoDBObjects() {
  // The data layer activates the window's query and table objects and
  // resolves the names its objects store; a failure here never stops the
  // window from showing (the data layer has shown its message).
  try {
    BindDataControls(kv::DoDBObjects(PagePanel(), !Process().DesignerMode || IsPreview));
  } catch (const std::exception&) {
  }
}

void TZephraForm::AfterLoadDoObjects(TVoObject& parent, bool beforeFade) {
  // Panels repaint with the window; list and tree views and media players
  // come with their own views and redo their late work here.
  if (beforeFade && &parent == model_.PanelObject.get()) BindItemImages(parent);
  for (auto& child : parent.Objects) AfterLoadDoObjects(*child, beforeFade);
}

// ---- placing and fading ----

void TZephraForm::DoPosition() {
  TFormRect area;
  switch (model_.FormPositionType) {
    case fptWorkArea: area = window_->WorkAreaRect(); break;
    case fptDesktop: area = window_->DesktopRect(); break;
    default: area = window_->ScreenRect(); break;
  }
  TFormRect bounds = window_->Bounds();
  if (PlaceFormRect(model_.FormPosition, ClampInt(model_.FormPositionMargin, -kMaxDisplaySize, kMaxDisplaySize),
                    ClampInt(model_.FormPositionX, -kMaxDisplayCoord, kMaxDisplayCoord),
                    ClampInt(model_.FormPositionY, -kMaxDisplayCoord, kMaxDisplayCoord), area, bounds))
    window_->SetBounds(bounds);
  window_->SetWindowState(model_.FormWindowState <= wsMaximized ? model_.FormWindowState : uint8_t{wsNormal});
}

void TZephraForm::DoFadeIn() {
  if (!model_.FormFade) return;
  window_->SetAlphaBlend(true);
  window_->SetAlphaValue(0);
  for (int v : FadeInValues(model_.FormAlpha, model_.FormFadeInStep)) {
    window_->SetAlphaValue(static_cast<uint8_t>(v));
    window_->FadeDelay(kFadeStepMs);
  }
  window_->SetAlphaValue(static_cast<uint8_t>(FadeTarget(model_.FormAlpha)));
}

void TZephraForm::DoFadeOut() {
  if (!model_.FormFade) return;
  window_->SetAlphaBlend(true);
  for (int v : FadeOutValues(window_->AlphaValue(), model_.FormFadeOutStep)) {
    window_->SetAlphaValue(static_cast<uint8_t>(v));
    window_->FadeDelay(kFadeStepMs);
  }
  window_->SetAlphaValue(0);
}

// ---- pages ----

void TZephraForm::GoToPage(int pageIndex) {
  pageTag_ = pageIndex;
  window_->StartTimer(ftPageChange, 10);
}

// ---- showing ----

void TZephraForm::Show() { window_->Show(); }

void TZephraForm::ShowModal() { window_->ShowModal(); }

void TZephraForm::FormShow() {
  if (CancelOnShowEvent) return;
  CancelTreeViewEvent = false;
  if (Process().DesignerMode && !IsPreview) return;
  RunEvent(model_.OnShowActions);
  window_->StartTimer(ftAfterShow, 10);
}

void TZephraForm::FormKeyUp(uint16_t) {
  if (AnyKeyClose || (Process().DesignerMode && IsPreview)) CloseSoon();
}

void TZephraForm::OnTimer(int id) {
  switch (id) {
    case ftPageChange: {
      // A page change replaces the object tree: never while a list of this
      // window runs (a message box's loop); it comes again 10 ms later.
      if (Busy()) return;
      window_->StopTimer(ftPageChange);
      const auto& forms = ZephraProject().Forms;
      if (pageTag_ < 0 || pageTag_ >= static_cast<int>(forms.size()) || CloseEvented) return;
      int index = pageTag_;
      LoadFromFormData(*forms[static_cast<size_t>(index)], true);
      FormIndex = index;
      return;
    }
    case ftAfterShow:
      window_->StopTimer(ftAfterShow);
      window_->Refresh();
      AfterLoadDoObjects(*model_.PanelObject, true);
      DoFadeIn();
      if (CloseAfterMs > 100) window_->StartTimer(ftClose, static_cast<uint32_t>(CloseAfterMs));
      AfterLoadDoObjects(*model_.PanelObject, false);
      return;
    case ftClose:
      window_->StopTimer(ftClose);
      // Closed is set only by a close that went through: a close the
      // close query refused may be asked for again.
      if (!Closed && Close()) Closed = true;
      return;
    case ftDesigner:
      window_->StopTimer(ftDesigner);
      window_->Refresh();
      return;
    default:
      return;
  }
}

// ---- closing ----

void TZephraForm::CloseSoon() { window_->StartTimer(ftClose, 10); }

bool TZephraForm::Close() {
  if (CloseEvented) return true;
  if (!FormCloseQuery()) return false;
  FormClose();
  return true;
}

bool TZephraForm::FormCloseQuery() {
  if (!InPlayer()) return true;
  OnCloseQuery_CanClose = true;
  DoCustomEvents(nullptr, u"OnCloseQuery");
  return OnCloseQuery_CanClose;
}

void TZephraForm::FormClose() {
  if (CloseEvented) return;
  CloseEvented = true;
  if (InPlayer()) {
    DoFadeOut();
    RunEvent(model_.OnCloseActions);
    if (IsMainForm && !Process().DesignerMode) {
      TVoActions& exitActions = ZephraProject().OnExitActions;
      ActionContext context;
      context.locals = &exitActions.Variables;
      if (!RunEventActions(exitActions, context)) CountReportedActionError();
    }
    if (Busy()) {
      releaseContentsPending_ = true;
      WaitForNestedLoop();
    } else {
      ReleaseContents();
    }
    if (g_background == this) g_background = nullptr;
  }
  window_->StopTimer(ftAfterShow);
  window_->StopTimer(ftPageChange);
  window_->Close(IsMainForm);
  if (CloseFree) Release();
}

void TZephraForm::ReleaseContents() {
  releaseContentsPending_ = false;
  // The data layer deactivates the top-level query and table objects here.
  ClearActions(model_.OnShowActions);
  ClearActions(model_.OnCloseActions);
  window_->ClearActiveControl();
  parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [](const auto& p) { return p->Item == nullptr; }),
               parts_.end());
  FreeVoObjectChildren(*model_.PanelObject);
  ClearVariables(model_.Variables);
  ClearActionsGroup(model_.CustomMethods);
  ClearActionsGroup(model_.CustomEvents);
}

void TZephraForm::Release() {
  if (Busy()) {
    destroyPending_ = true;
    WaitForNestedLoop();
    return;
  }
  destroyPending_ = false;
  window_->DestroyLater();
}

void TZephraForm::AfterRun() {
  // From the message loop: the handler of the view that started the run is
  // still on the stack when the outermost list returns.
  if (releaseContentsPending_ || destroyPending_) window_->CallLater(0, [this] { FinishRelease(); });
}

void TZephraForm::FinishRelease() {
  if (Busy()) {  // the run now going on, or the loop holding it, schedules it again
    WaitForNestedLoop();
    return;
  }
  if (releaseContentsPending_) ReleaseContents();
  if (destroyPending_) Release();
}

void TZephraForm::WaitForNestedLoop() {
  // A running list takes it up when it returns (AfterRun); a nested loop
  // when it ends.
  if (runDepth_ > 0 || waitingForLoop_) return;
  waitingForLoop_ = true;
  AfterNestedLoop([this] {
    if (!IsLiveZephraForm(this)) return;
    waitingForLoop_ = false;
    AfterRun();
  });
}

void TZephraForm::FormDestroyed() {
  // A release asked for before a nested loop opened arrives inside it.
  if (Busy()) {
    destroyPending_ = true;
    WaitForNestedLoop();
    return;
  }
  DestroyZephraForm(this);
}

void TZephraForm::ExitRequestedClose() {
  if (IsModal || (Process().DesignerMode && IsPreview)) {
    CloseSoon();
  } else if (g_main != nullptr && g_main != this) {
    g_main->CloseSoon();
  } else {
    CloseSoon();
  }
}

// ---- running lists ----

bool TZephraForm::RunEvent(const TVoActions& list) {
  FormRunGuard guard(*this);
  ActionContext context;
  context.form = this;
  context.locals = const_cast<TVariable*>(&list.Variables);
  bool ok = RunEventActions(list, context);
  if (!ok) CountReportedActionError();
  return ok;
}

ObjectRef TZephraForm::WindowHandle() { return MakeHandle(hkForm, this, anchor_); }

// ---- the live windows ----

TZephraForm& CreateZephraForm() {
  Owned().push_back(std::make_unique<TZephraForm>());
  return *Owned().back();
}

void DestroyZephraForm(TZephraForm* form) {
  auto& owned = Owned();
  auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& f) { return f.get() == form; });
  if (it == owned.end()) return;
  std::unique_ptr<TZephraForm> doomed = std::move(*it);
  owned.erase(it);
  doomed.reset();
}

void DestroyAllZephraForms() {
  while (!Owned().empty()) DestroyZephraForm(Owned().back().get());
}

const std::vector<std::unique_ptr<TZephraForm>>& LiveZephraForms() { return Owned(); }

bool IsLiveZephraForm(const TZephraForm* form) {
  const auto& list = Constructed();
  return std::find(list.begin(), list.end(), form) != list.end();
}

TZephraForm* MainZephraForm() { return g_main; }
void SetMainZephraForm(TZephraForm* form) {
  if (g_main) g_main->IsMainForm = false;
  g_main = form;
  if (form) form->IsMainForm = true;
}
TZephraForm* FullScreenBackgroundForm() { return g_background; }
void SetFullScreenBackgroundForm(TZephraForm* form) { g_background = form; }

TZephraForm* ResolveFormHandle(const ObjectRef& ref) {
  return static_cast<TZephraForm*>(ResolveHandle(ref, hkForm));
}

int ReportedActionErrors() { return g_reportedErrors; }
void CountReportedActionError() { ++g_reportedErrors; }

}  // namespace kv
