// The page of a browser session (TWebForm): the login page, then one
// project form at a time made of the form's top-level objects of the 25 web
// types, the web variant of the action executor, and the page history. The
// page renders itself as HTML (WebRender.cpp) and answers events with the
// changes as data (WebAnswer).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionContext.h"
#include "components/ObjectClass.h"
#include "data/FormDataSets.h"
#include "methods/RuntimeWindows.h"
#include "model/Project.h"

namespace kv {
class TDbDataSet;
}

namespace kv::web {

class TIWUserSession;

// What the browser sent with an event: the values of the page's inputs by
// object index ("t": text, "c": checked 0/1, "s": selected index or
// comma-separated indexes) and the login fields.
struct WebInput {
  std::map<int, std::string> text, checked, selected;
  std::string user, password;
};

// It is also the window of the Form methods in its page (IRuntimeWindow):
// the title, going back from a sub-page and showing another page.
class TWebForm : public IActionForm, public IRuntimeWindow, public IWebPageCalls, public IFormDataSets {
 public:
  explicit TWebForm(TIWUserSession& session);
  // The page a handle of WindowHandle names; nullptr when stale or another kind.
  static TWebForm* FromHandle(const ObjectRef& ref);
  ~TWebForm() override;  // IWAppFormDestroy

  // ---- the page's life
  void IWAppFormCreate();
  void IWButton1Click(StringView user, StringView password);  // login OK
  void IWButton2Click();                                       // login cancel
  void InitMainPage();
  void ShowWebPage(int index, bool isSub);
  void SubPageGoBack();
  void WebAppExit();
  // Click (or change of selection) of the object with that tag.
  void WebObjectClick(int tag);
  // A button of a data navigator (0 first ... 9 refresh).
  void NavigatorClick(int tag, int button);
  // A row of a grid with clickable rows: its data set moves to that record.
  void GridRowClick(int tag, int64_t recNo);
  // Runs the object's custom event of that name (DoCustomEvents) with the
  // page's session; nothing while the page renders or while that event is
  // already running.
  void DoCustomEvents(TVoObject& object, StringView eventName);
  // Releases the objects of pages left during the request.
  void DropRetired();
  // Counts page changes and the end of the session (an event that changed
  // the page does not go on).
  uint64_t PageLoads() const { return pageLoads_; }

  // Copies what the user typed and selected into the object records and,
  // unless dataValues is false, the changed values of the data-aware
  // controls into their fields. False when a value was refused (its
  // message is queued): the event does not run.
  bool ApplyInput(const WebInput& input, bool dataValues = true);

  // ---- IActionForm
  bool IsWebPage() const override { return true; }
  PVariable GetVariable(StringView name) override;
  bool DoAction(const TVoAction& action, ActionContext& context) override;
  TVoActions* FindCustomMethod(StringView name) override;
  void FindCustomMethods(StringView name, std::vector<TVoActions*>& out) override;
  ObjectRef WindowHandle() override;
  ObjectRef FindObject(StringView name, int& family) override;
  bool CheckObjectCondition(int condition, StringView param1, StringView param2, bool& result) override;
  void FocusObject(TVoObject& object) override;

  // ---- IRuntimeWindow (the Form methods in a web page)
  String Caption() override { return Title; }
  void SetCaption(StringView caption) override;
  void Close() override { SubPageGoBack(); }
  bool GoToForm(StringView formName) override;
  void SetCanClose(bool) override {}
  bool CallCustomMethod(StringView) override { return false; }
  void SetVisible(bool) override {}

  // ---- IWebPageCalls (the App and Dialogs methods in this page)
  bool ShowPageNamed(StringView formName, int kind) override;
  void ShowBrowserMessage(StringView text) override { Messages.push_back(String(text)); }
  void EndWebApplication() override { WebAppExit(); }

  // ---- IFormDataSets (the DBQuery and DBTable methods in this page)
  TDbDataSet* OwnDataSetOf(TVoObject& object) override;
  bool OwnDoActive(TVoObject& object, bool act) override;
  bool OwnExecuteSQL(TVoObject& query) override;

  // GetVoObjectFromName: bare names, exact.
  TVoObject* GetVoObjectFromName(StringView name);
  ActionContext Context(TVariable* locals);

  // ---- rendering (WebRender.cpp)
  // The whole document of the page.
  std::string RenderDocument();
  // The page's inner HTML and the fragment of one control.
  std::string RenderPageBody();
  std::string RenderControl(int tag);
  // The answer to an event: the new page, or the controls whose HTML
  // changed since the last rendering, the messages, or the end of the
  // session. Advances the sequence number.
  std::string RenderAnswer();
  // The picture of the image object with that tag, with its MIME type;
  // false when there is none.
  bool Picture(int tag, std::string& mime, std::string& bytes);

  uint64_t Seq() const { return seq_; }
  bool LoginShown() const { return loginShown_; }

  // Fields of TWebForm.
  int32_t LoginCount = 0;
  int32_t FormIndex = -1;
  std::vector<std::unique_ptr<TVariable>> Variables;
  TVoActionsGroup CustomMethods;
  TVoActionsGroup CustomEvents;
  std::unique_ptr<TVoObject> WebObjects;
  bool Loading = false;
  String Title;
  int32_t Color = 0;
  int32_t PageWidth = 0, PageHeight = 0;
  // Browser messages to show with the next answer, in order.
  std::vector<String> Messages;
  // The data sets of the page's query and table objects (WebData.h).
  std::map<const TVoObject*, std::unique_ptr<TDbDataSet>> DataSets;

 private:
  void ReleaseObjects();
  bool LoadFromFormData(const TFormData& form);
  void LoadFromStream(class Stream& s);
  bool LoadWebObjectFromStream(class Stream& s, TVoObject& object, int index);
  void ShowLoginPage();
  void ShowErrorLabel();
  void DoWebActions(const TVoActions& list, TVariable* locals);
  // The object-property commands (WebObjectCommands.cpp).
  void DoObjectCommand(const TVoAction& action);
  void SetSelected(TVoObject& object, StringView key, int index, bool select);
  bool ObjectSelected(TVoObject& object, StringView param2, bool& result);
  void MarkPageChanged() { pageChanged_ = true; }

  struct RetiredPage {
    std::unique_ptr<TVoObject> objects;
    std::map<const TVoObject*, std::unique_ptr<TDbDataSet>> dataSets;
    std::vector<std::unique_ptr<TVariable>> variables;
    std::vector<std::unique_ptr<TVoActions>> methods, events;
  };

  TIWUserSession& session_;
  std::vector<RetiredPage> retired_;
  std::vector<const TVoActions*> runningEvents_;
  int runDepth_ = 0;
  bool rendering_ = false;
  uint64_t pageLoads_ = 0;
  bool loginShown_ = false;
  bool errorShown_ = false;
  bool pageChanged_ = true;
  uint64_t seq_ = 0;
  uint64_t pictureVersion_ = 0;
  // SetFocus: the tag to focus with the next answer, while the page that
  // asked (its load count) is still shown.
  int focusTag_ = -1;
  uint64_t focusLoads_ = 0;
  std::vector<size_t> lastHtml_;  // per tag, the hash of the HTML last sent
  HandleAnchor anchor_;
};

// The object types a web page shows (the 25 of the web table).
bool IsWebObjectType(TObjectType type);
// Whether a click (or a change of selection) of the type runs its click actions.
bool WebClickWired(TObjectType type);

}  // namespace kv::web
