// TZephraForm: the runtime window of one project form, in portable form.
// It owns the form's model (TFormModel: settings, menu, status bar,
// variables, custom methods and events, show and close actions, the object
// tree), runs the events of its objects and menus through the action
// interpreter (it is the IActionForm of those runs and the event sink of
// its views), and drives its platform window (IFormWindow) for placing,
// fading, showing, closing and its timers.
//
// Life: created by CreateZephraForm (owned by the list of live forms),
// loaded, placed, shown, any number of page changes, closed once. The
// release of the object tree, the variables and the lists waits until no
// action list runs on the window any more, and so does the destruction of
// a window that frees itself.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "actions/ActionContext.h"
#include "components/FormModel.h"
#include "platform/NestedLoop.h"
#include "player/FormWindow.h"

namespace kv {

// What a handle of kind hkMenuItem or hkStatusPanel resolves to: the form
// and the item (menu item) or the panel index (status-bar panel).
struct TFormPart {
  TZephraForm* Form = nullptr;
  TMenuItemData* Item = nullptr;
  int PanelIndex = -1;
  HandleAnchor Anchor;
};

class TZephraForm final : public IActionForm, public IObjectEventSink, public IViewHost {
 public:
  TZephraForm();  // FormCreate
  ~TZephraForm() override;
  TZephraForm(const TZephraForm&) = delete;
  TZephraForm& operator=(const TZephraForm&) = delete;

  // The form whose tree holds object; nullptr when none.
  static TZephraForm* OfObject(const TVoObject& object);

  TFormModel& Model() { return model_; }
  const TFormModel& Model() const { return model_; }
  IFormWindow& Window() { return *window_; }
  TVoObject& PagePanel() { return *model_.PanelObject; }

  // ---- fields ----
  int32_t MoveX = 0, MoveY = 0;
  bool Closed = false;
  bool CloseEvented = false;
  bool CancelTreeViewEvent = true;
  bool CloseFree = false;
  bool IsModal = false;
  bool IsFullScreenBackground = false;
  bool AnyKeyClose = false;
  int32_t CloseAfterMs = 0;
  bool DataChanged = false;
  int32_t FormIndex = -1;
  int32_t FormResultValue = 0;
  bool IsPreview = false;
  bool CancelOnShowEvent = false;
  bool OnCloseQuery_CanClose = true;
  bool IsMainForm = false;  // the player's main window (ZephraForm)

  // ---- loading and placing ----
  void InitForm(StringView caption);
  bool SaveToStream(Stream& s) { return model_.SaveToStream(s); }
  bool LoadFromStream(Stream& s, bool isGotoPage);
  bool LoadFromFormData(const TFormData& form, bool isGotoPage);
  void DoPosition();
  void DoFadeIn();
  void DoFadeOut();
  void GoToPage(int pageIndex);
  void AfterLoadDoObjects(TVoObject& parent, bool beforeFade);
  void DoDBObjects();

  // ---- showing and closing ----
  void Show();       // modeless
  void ShowModal();  // returns when closed
  // Close query, then FormClose and the window's close; false when the
  // close query refused.
  bool Close();
  void CloseSoon();  // Timer4 at 10 ms: closes after the running handler returned
  bool FormCloseQuery();
  void FormClose();
  // Releases this window: at once when nothing runs on it, else when the
  // outermost running list has returned.
  void Release();

  // ---- what the platform window calls ----
  void FormShow();
  void FormKeyUp(uint16_t key);
  void MenuItemClick(TMenuItemData& item) override;
  void OnTimer(int id);
  void FormDestroyed();

  // ---- name lookups (naming mode of the project) ----
  TVoObject* GetVoObjectFromName(StringView name);
  TMenuItemData* GetMenuItemFromName(StringView name);
  PVariable GetVariable(StringView name) override;
  TVoActions* GetCustomMethod(StringView name);
  bool CallCustomMethod(StringView name);
  void DoCustomEvents(TVoObject* object, StringView eventName);  // nullptr: the window's own
  TVoObject* GetImageListFromName(StringView name);
  TVoObject* GetDataSourceFromName(StringView name);
  // " - " path of an object (top-level: its name).
  static String ObjectPath(const TVoObject& object);

  // ---- object properties (commands and methods) ----
  // Sets the text of an object, a status-bar panel or a menu item named
  // name (ctSetObjectText); false when nothing has that name.
  bool SetObjectText(StringView name, StringView text);
  void SetStatusPanelText(int index, StringView text);
  void UpdateMenuItem(TMenuItemData& item) { window_->UpdateMenuItem(item); }
  // Copies what the user changed on screen into the object's record
  // (the property service's ReadLiveState).
  static void ReadLive(TVoObject& object);

  // ---- IActionForm ----
  bool DoAction(const TVoAction& action, ActionContext& context) override;
  TVoActions* FindCustomMethod(StringView name) override { return GetCustomMethod(name); }
  void ExitRequestedClose() override;
  int FormResult() const override { return FormResultValue; }
  ObjectRef WindowHandle() override;
  ObjectRef FindObject(StringView name, int& family) override;
  ObjectRef FindMenuItem(StringView name) override;
  ObjectRef FindStatusPanel(int index) override;
  bool CheckObjectCondition(int condition, StringView param1, StringView param2,
                            bool& result) override;

  // ---- IObjectEventSink ----
  void ObjectClick(TVoObject& object) override;
  void ObjectDblClick(TVoObject& object) override;
  void ObjectMouseEnter(TVoObject& object) override;
  void ObjectMouseLeave(TVoObject& object) override;
  void ObjectMouseDown(TVoObject& object, TMouseButton button, int x, int y) override;
  void ObjectMouseMove(TVoObject& object, bool leftOnly, int x, int y) override;
  void ObjectMouseUp(TVoObject& object, TMouseButton button, int x, int y) override;
  void ObjectChange(TVoObject& object) override;
  void ObjectTimer(TVoObject& object) override;
  void ObjectKeyUp(TVoObject& object, uint16_t key) override;
  void TreeViewChange(TVoObject& tree, void* node) override;  // node: a TTreeNodeRecord
  void ListViewChange(TVoObject& list, void* item, bool selected) override;  // item: a TListViewItem
  void ListViewKeyPress(TVoObject& list, char16_t key) override;
  // Selects the tree node the list's selected item stands for (Enter,
  // space, double click).
  void SelectLinkedNode(TVoObject& list);
  // Gives the tree and list views below parent the image list they name.
  void BindItemImages(TVoObject& parent);

  // ---- IViewHost (its object views) ----
  // Itself (or the listener put in its place), the dropping sink in design
  // mode.
  IObjectEventSink& Events() override;
  intptr_t PageWindow() const override;
  bool DesignMode() const override { return !InPlayer(); }
  // Where the views' events go outside design mode (nullptr: the form).
  void SetEventListener(IObjectEventSink* listener) { listener_ = listener; }

  // Runs list as an event of this window (this window as form, no modal
  // form, the list's own locals); an action error ends in one error box.
  // Answers false after an error.
  bool RunEvent(const TVoActions& list);
  // True while an action list runs on this window or a nested loop holds
  // it (NestedLoop.h): nothing of the window is released meanwhile.
  bool Busy() const { return runDepth_ > 0 || NestedLoopHolds(window_->NativeHandle(), loopMark_); }

 private:
  friend class FormRunGuard;
  bool InPlayer() const;  // the player, or a designer preview
  void ApplyWindowSettings(bool newWindow);
  void ApplyStatusBar();
  void ReleaseContents();
  void AfterRun();
  void FinishRelease();
  void WaitForNestedLoop();
  TFormPart& PartFor(TMenuItemData* item, int panelIndex);

  TFormModel model_;
  std::unique_ptr<IFormWindow> window_;
  HandleAnchor anchor_;
  int runDepth_ = 0;
  int pageTag_ = -1;  // Timer2's tag: the page to change to
  bool releaseContentsPending_ = false;
  bool destroyPending_ = false;
  bool waitingForLoop_ = false;
  uint64_t loopMark_ = NestedLoopMark();  // the nested loops opened before this window
  std::vector<std::unique_ptr<TFormPart>> parts_;
  IObjectEventSink* listener_ = nullptr;
};

// Counts the runs of a window's lists (keeps it alive while they run).
class FormRunGuard {
 public:
  explicit FormRunGuard(TZephraForm& form) : form_(form) { ++form_.runDepth_; }
  ~FormRunGuard() {
    if (--form_.runDepth_ == 0) form_.AfterRun();
  }
  FormRunGuard(const FormRunGuard&) = delete;
  FormRunGuard& operator=(const FormRunGuard&) = delete;

 private:
  TZephraForm& form_;
};

// ---- the live windows of the process ----
TZephraForm& CreateZephraForm();
// Destroys a window now (its list entry goes); used by FormDestroyed and teardown.
void DestroyZephraForm(TZephraForm* form);
void DestroyAllZephraForms();
const std::vector<std::unique_ptr<TZephraForm>>& LiveZephraForms();
bool IsLiveZephraForm(const TZephraForm* form);
// The player's main window (nullptr when none) and the full-screen background.
TZephraForm* MainZephraForm();
void SetMainZephraForm(TZephraForm* form);
TZephraForm* FullScreenBackgroundForm();
void SetFullScreenBackgroundForm(TZephraForm* form);
// The window a handle of kind hkForm names (nullptr when stale).
TZephraForm* ResolveFormHandle(const ObjectRef& ref);

// How ShowPage opens a window: its show kind (TShowKind), whether a key
// press or click closes it, and after how many milliseconds it closes
// itself (0: never).
struct PageOpening {
  int kind = skNormal;
  bool anyKeyClose = false;
  int32_t closeAfterMs = 0;
};
// The one way a project form opens as a new window (the show-page commands
// and the App methods; the callers look the form up by name). Nothing opens
// in the designer (a preview opens no other forms) or for an index outside
// the forms table: nullptr. A modal window returns after it closed; then
// afterModal runs (the command's result actions, with the window as their
// modal form) and the window is released, also when afterModal fails:
// nullptr. Any other answers the new window, which frees itself when closed.
TZephraForm* ShowPage(int formIndex, const PageOpening& how,
                      const std::function<void(TZephraForm&)>& afterModal = {});

// Action errors reported by the event runs of the windows and the player
// since the process started (the command-line player's exit code).
int ReportedActionErrors();
void CountReportedActionError();

}  // namespace kv
