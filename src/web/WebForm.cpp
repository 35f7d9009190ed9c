#include "web/WebForm.h"

#include "actions/ActionError.h"
#include "actions/Handles.h"
#include "actions/Interpreter.h"
#include "actions/Variables.h"
#include "components/DbControls.h"
#include "components/DbGrid.h"
#include "components/ObjectFactory.h"
#include "components/TypeTable.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "web/HtmlText.h"
#include "data/DataLink.h"
#include "data/DataSet.h"
#include "web/WebData.h"
#include "web/WebEditing.h"
#include "web/WebLines.h"
#include "web/WebSession.h"

namespace kv::web {
namespace {

// A web object has no view: what the user sees is rendered from its record
// (a page's objects are made here whatever view factory the program
// installed, and an idle session keeps only its records).
class WebViewFactory : public IObjectViewFactory {
 public:
  std::unique_ptr<IObjectView> CreateView(TVoObject&, ObjectProps&, TVoObject*, TFormModel*) override {
    return nullptr;
  }
};

IObjectViewFactory& WebViews() {
  static WebViewFactory views;
  return views;
}

// A web page's own handle kind: the desktop's form handles (hkForm) name
// runtime windows, which a page is not; the window methods find nothing here.
constexpr uint8_t hkWebPage = hkFirstFree + 7;

constexpr int64_t kMinObjectRecord = 4 + 4 + 4 + 1 + 5 + 2 + 16 + 6 * 4 + 4 + 4;

}  // namespace

bool IsWebObjectType(TObjectType type) {
  const TypeCapabilities* row = CapabilitiesOf(type);
  return row && row->webView;
}

bool WebClickWired(TObjectType type) {
  const TypeCapabilities* row = CapabilitiesOf(type);
  return row && row->webClick;
}

TWebForm::TWebForm(TIWUserSession& session) : session_(session) {}

TWebForm::~TWebForm() {
  ReleaseObjects();
  DropRetired();
}

void TWebForm::ReleaseObjects() {
  // A page change can come from inside a running list or a data-set event
  // of the old page: its objects, data sets, variables and lists live on
  // until the request is answered (DropRetired).
  RetiredPage old;
  old.objects = std::move(WebObjects);
  old.dataSets = std::move(DataSets);
  old.variables = std::move(Variables);
  old.methods = std::move(CustomMethods.ActionsGroup);
  old.events = std::move(CustomEvents.ActionsGroup);
  retired_.push_back(std::move(old));
  WebObjects = NewVoObject();
  DataSets.clear();
  Variables.clear();
  CustomMethods.ActionsGroup.clear();
  CustomEvents.ActionsGroup.clear();
  lastHtml_.clear();
}

void TWebForm::DropRetired() {
  for (RetiredPage& page : retired_) {
    ReleaseWebDataSets(page.dataSets);
    if (page.objects) FreeVoObjectChildren(*page.objects);
  }
  std::vector<RetiredPage>().swap(retired_);  // an idle session keeps nothing of it
}

ActionContext TWebForm::Context(TVariable* locals) {
  ActionContext context;
  context.form = this;
  context.locals = locals;
  context.session = &session_;
  return context;
}

// ---- login --------------------------------------------------------------------

void TWebForm::IWAppFormCreate() {
  LoginCount = 0;
  if (!WebObjects) WebObjects = NewVoObject();
  const TZephraProject& project = ZephraProject();
  if (!project.UserName.empty())
    ShowLoginPage();
  else
    InitMainPage();
  MarkPageChanged();
}

void TWebForm::ShowLoginPage() {
  loginShown_ = true;
  Title = ZephraProject().AppTitle;
  Color = 0xFFFFFF;
}

void TWebForm::IWButton1Click(StringView user, StringView password) {
  if (!loginShown_) return;
  const TZephraProject& project = ZephraProject();
  // Both compared in full, whatever differs first.
  const bool userOk = ConstantTimeEquals(user, project.UserName);
  const bool passwordOk = ConstantTimeEquals(password, project.Password);
  if (userOk && passwordOk) {
    InitMainPage();
    return;
  }
  ++LoginCount;
  if (LoginCount < 3)
    Messages.push_back(project.LoginErrorMessage);
  else
    WebAppExit();
}

void TWebForm::IWButton2Click() {
  if (loginShown_) WebAppExit();
}

// ---- pages --------------------------------------------------------------------

void TWebForm::InitMainPage() {
  FormIndex = -1;
  loginShown_ = false;
  ReleaseObjects();
  MarkPageChanged();
  if (!session_.HisRecords.empty()) return;
  if (session_.SessionError) {
    ShowErrorLabel();
    return;
  }
  ShowWebPage(0, true);
}

void TWebForm::ShowErrorLabel() {
  errorShown_ = true;
  Title = ZephraProject().AppTitle;
  Color = 0xFFFFFF;
}

void TWebForm::ShowWebPage(int index, bool isSub) {
  const auto& forms = ZephraProject().Forms;
  if (index < 0 || index >= static_cast<int>(forms.size())) return;
  const int parent = FormIndex;
  try {
    LoadFromFormData(*forms[static_cast<size_t>(index)]);
    FormIndex = index;
    if (isSub) session_.AddHisRecord(parent);
    Loading = true;
    ++pageLoads_;
    session_.ExitRequest() = true;  // the running list stops after a page change
  } catch (...) {
    Messages.push_back(u"Create web page error!");
  }
  MarkPageChanged();
}

void TWebForm::SubPageGoBack() {
  const int parent = session_.LastFormIndex();
  if (parent < 0) {
    WebAppExit();
    return;
  }
  session_.GoBack();
  ShowWebPage(parent, false);
}

void TWebForm::WebAppExit() {
  ++pageLoads_;
  session_.Terminate(ZephraProject().TerminateMessage);
}

bool TWebForm::LoadFromFormData(const TFormData& form) {
  ReleaseObjects();
  ++pictureVersion_;
  Title = form.WebFormCaption;
  Color = form.WebFormColor;
  PageWidth = PageHeight = 0;
  return LoadFormBlock(form, [&](Stream& s) {
    try {
      if (form.WebFormDataPosition != 0) {
        s.Seek(form.WebFormDataPosition);
        ReadVariableList(s, Variables);
        ReadActionsGroupRecord(s, CustomMethods);
        ReadActionsGroupRecord(s, CustomEvents);
      }
      s.Seek(form.WebFormObjectsPosition);
      LoadFromStream(s);
    } catch (const std::exception&) {
      // What was read is shown; the failure goes no further.
      DoWebDBObjects(*this, session_);
      return false;
    }
    DoWebDBObjects(*this, session_);
    return true;
  });
}

void TWebForm::LoadFromStream(Stream& s) {
  const int32_t count = ReadCount(s, kMinObjectRecord);
  for (int32_t i = 0; i < count; ++i) {
    auto object = NewVoObject();
    TVoObject& ref = *object;
    ref.Parent = WebObjects.get();
    WebObjects->Objects.push_back(std::move(object));
    if (!LoadWebObjectFromStream(s, ref, i)) {
      WebObjects->Objects.pop_back();
      return;  // the objects before this one are shown
    }
    lastHtml_.emplace_back();
  }
}

bool TWebForm::LoadWebObjectFromStream(Stream& s, TVoObject& object, int index) {
  ReadObjectRecordHead(s, object);  // the popup menu's items are parsed and dropped
  object.PopupMenu.reset();
  if (!IsWebObjectType(object.ObjectType)) return false;
  // Made by the object factory with the web's record holders as views:
  // never the program's windows, which belong to the desktop's thread.
  if (!CreateObjectControl(object, WebObjects.get(), WebViews(), &s, ObjectMode::Player)) return false;
  if (ReadInt32(s) != 0) return false;  // a web object has no children
  PageWidth = std::max(PageWidth, object.Left + object.Width);
  PageHeight = std::max(PageHeight, object.Top + object.Height);
  (void)index;
  return true;
}

// ---- events -------------------------------------------------------------------

void TWebForm::WebObjectClick(int tag) {
  if (!WebObjects || tag < 0 || tag >= static_cast<int>(WebObjects->Objects.size())) return;
  TVoObject& object = *WebObjects->Objects[static_cast<size_t>(tag)];
  auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  if (control == nullptr || !control->Enabled || !control->Shown) return;
  if (!WebClickWired(object.ObjectType) || object.OnClickActions.Actions.empty()) return;
  Loading = false;
  DoWebActions(object.OnClickActions, &object.OnClickActions.Variables);
}

void TWebForm::NavigatorClick(int tag, int button) {
  if (!WebObjects || tag < 0 || tag >= static_cast<int>(WebObjects->Objects.size()) || button < 0 || button > 9)
    return;
  TVoObject& object = *WebObjects->Objects[static_cast<size_t>(tag)];
  auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  if (!PropsAs<TVoDBNavigatorProps>(object) || !control || !control->Enabled || !control->Shown) return;
  String error;
  if (!WebNavigatorClick(*this, object, button, error)) Messages.push_back(error);
}

void TWebForm::GridRowClick(int tag, int64_t recNo) {
  if (!WebObjects || tag < 0 || tag >= static_cast<int>(WebObjects->Objects.size())) return;
  TVoObject& object = *WebObjects->Objects[static_cast<size_t>(tag)];
  auto* grid = PropsAs<TVoDBGridProps>(object);
  if (!grid || !grid->WebRowClick) return;
  TDbDataSet* ds = WebDataSetByName(*this, grid->DataSetName);
  if (!ds || !ds->Active() || recNo <= 0) return;
  try {
    // Leaving a record being edited posts it first.
    ds->MoveToIndex(recNo - 1);
  } catch (const std::exception& e) {
    Messages.push_back(FailureText(e));
  }
}

void TWebForm::DoWebActions(const TVoActions& list, TVariable* locals) {
  // Lists run inside other lists (data-set and change events): the
  // outermost run decides about the exit request.
  bool& stop = session_.ExitRequest();
  const bool outer = runDepth_ == 0;
  if (outer) stop = false;
  ++runDepth_;
  try {
    DoActions(list, Context(locals));
  } catch (const ActionError&) {
    // A web application goes on after a failing command; nothing is shown.
  } catch (const std::exception&) {
  }
  --runDepth_;
  if (!outer) return;
  if (session_.TimeLimitPassed() && !session_.TimeLimitReported()) {
    session_.TimeLimitReported() = true;
    Messages.push_back(u"The actions of this page ran longer than " + FromUtf8(std::to_string(ActionTimeLimitMs() / 1000)) +
                       u" seconds and were stopped.");
  }
  // An Exit outside the page's own executor (a project method) ends the
  // session as the page's Exit does.
  if (stop && !Loading && !session_.Ended()) WebAppExit();
  if (!session_.Ended()) stop = false;
}

void TWebForm::DoCustomEvents(TVoObject& object, StringView eventName) {
  // Rendering reads records without running lists; an event does not run
  // again from inside itself (an AfterScroll that scrolls).
  if (rendering_ || session_.Ended()) return;
  ObjectProps* props = PropsOf(object);
  TVoActionsGroup* group = props ? props->CustomEvents() : nullptr;
  TVoActions* list = group ? FindActionsByName(*group, eventName) : nullptr;
  if (list == nullptr || list->Actions.empty()) return;
  for (const TVoActions* running : runningEvents_)
    if (running == list) return;
  runningEvents_.push_back(list);
  if (runDepth_ == 0) Loading = false;
  DoWebActions(*list, &list->Variables);
  runningEvents_.pop_back();
}

bool TWebForm::ApplyInput(const WebInput& input, bool dataValues) {
  if (!WebObjects) return true;
  bool accepted = true;
  std::vector<TVoObject*> changed;
  const int n = static_cast<int>(WebObjects->Objects.size());
  for (int tag = 0; tag < n; ++tag) {
    TVoObject& object = *WebObjects->Objects[static_cast<size_t>(tag)];
    auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
    if (control == nullptr || !control->Enabled || !control->Shown) continue;
    ObjectProps* props = control->Props.get();
    auto text = input.text.find(tag);
    auto checked = input.checked.find(tag);
    auto selected = input.selected.find(tag);
    const bool sent = text != input.text.end() || checked != input.checked.end() || selected != input.selected.end();
    if (!sent) continue;
    bool change = false;
    if (IsWebDataEditor(object.ObjectType)) {
      if (!dataValues) {
        // A cancel drops what was typed: the control shows the field again.
        if (static_cast<size_t>(tag) < lastHtml_.size()) lastHtml_[static_cast<size_t>(tag)] = 0;
        continue;
      }
      String error;
      if (!ApplyWebDataInput(*this, object, text != input.text.end() ? &text->second : nullptr,
                             checked != input.checked.end() ? &checked->second : nullptr,
                             selected != input.selected.end() ? &selected->second : nullptr, change, error)) {
        Messages.push_back(error);
        accepted = false;
        // The control shows the field's value again with the message.
        if (static_cast<size_t>(tag) < lastHtml_.size()) lastHtml_[static_cast<size_t>(tag)] = 0;
        continue;
      }
    }
    if (text != input.text.end()) {
      String value = FromUtf8(text->second);
      if (auto* e = dynamic_cast<TVoEditProps*>(props)) {
        if (e->Box.MaxLength > 0 && static_cast<int32_t>(value.size()) > e->Box.MaxLength)
          value.resize(static_cast<size_t>(e->Box.MaxLength));
        change = e->Text != value;
        e->Text = value;
      } else if (auto* m = dynamic_cast<TVoMemoProps*>(props)) {
        if (!m->ReadOnly) {
          String lines = LinesFromText(value);
          change = m->Lines != lines;
          m->Lines = std::move(lines);
        }
      }
    }
    if (checked != input.checked.end()) {
      const bool on = checked->second == "1";
      if (auto* c = dynamic_cast<TVoCheckBoxProps*>(props)) c->Checked = on;
      else if (auto* r = dynamic_cast<TVoRadioButtonProps*>(props)) r->Checked = on;
    }
    if (selected != input.selected.end()) {
      int32_t index = -1;
      const std::string& v = selected->second;
      if (!v.empty() && v.size() < 10 && v.find_first_not_of("0123456789") == std::string::npos)
        index = std::stoi(v);
      if (auto* l = dynamic_cast<TVoListBoxProps*>(props)) {
        if (index >= LineCount(l->Items)) index = -1;
        change = l->ItemIndex != index;
        l->ItemIndex = index;
      } else if (auto* c = dynamic_cast<TVoComboBoxProps*>(props)) {
        if (index >= LineCount(c->Items)) index = -1;
        change = c->ItemIndex != index;
        c->ItemIndex = index;
      }
    }
    if (change) changed.push_back(&object);
    // What the browser shows now is what was typed: only what the actions
    // change goes back.
    if (static_cast<size_t>(tag) < lastHtml_.size())
      lastHtml_[static_cast<size_t>(tag)] = std::hash<std::string>()(RenderControl(tag));
  }
  // The change events of the controls whose value changed, in page order; a
  // page change or the end of the session stops the rest.
  const uint64_t loads = pageLoads_;
  for (TVoObject* object : changed) {
    DoCustomEvents(*object, u"OnChange");
    if (pageLoads_ != loads) return false;
  }
  return accepted;
}

// ---- lookups --------------------------------------------------------------------

TVoObject* TWebForm::GetVoObjectFromName(StringView name) {
  if (!WebObjects) return nullptr;
  for (auto& o : WebObjects->Objects)
    if (o->ObjectName == name) return o.get();
  return nullptr;
}

PVariable TWebForm::GetVariable(StringView name) { return FindVariableInList(Variables, name, u"~"); }

TVoActions* TWebForm::FindCustomMethod(StringView name) { return FindActionsByName(CustomMethods, name); }

ObjectRef TWebForm::WindowHandle() { return MakeHandle(hkWebPage, static_cast<IActionForm*>(this), anchor_); }

TWebForm* TWebForm::FromHandle(const ObjectRef& ref) {
  return dynamic_cast<TWebForm*>(static_cast<IActionForm*>(ResolveHandle(ref, hkWebPage)));
}

void TWebForm::SetCaption(StringView caption) {
  Title = String(caption);
  MarkPageChanged();
}

bool TWebForm::ShowPageNamed(StringView formName, int kind) {
  const int index = FindFormIndexNoCase(formName);
  if (index < 0) return false;
  ShowWebPage(index, kind == skModal);
  return true;
}

bool TWebForm::GoToForm(StringView formName) {
  const int index = FindFormIndexNoCase(formName);
  if (index < 0) return false;
  ShowWebPage(index, false);
  return true;
}

TDbDataSet* TWebForm::OwnDataSetOf(TVoObject& object) {
  // Only the objects of the page shown now: a handle kept from an earlier
  // page no longer resolves, and nothing reaches another session's objects.
  if (!WebObjects || object.Parent != WebObjects.get()) return nullptr;
  return WebDataSetOf(*this, object);
}

bool TWebForm::OwnDoActive(TVoObject& object, bool act) {
  if (!OwnDataSetOf(object)) return false;
  return WebDoActive(*this, session_, object, act);
}

bool TWebForm::OwnExecuteSQL(TVoObject& query) {
  if (!OwnDataSetOf(query)) return false;
  return WebExecuteSQL(*this, session_, query);
}

ObjectRef TWebForm::FindObject(StringView name, int& family) {
  TVoObject* object = GetVoObjectFromName(name);
  if (object == nullptr) return {};
  family = object->ObjectType;
  return ControlHandle(*object);
}

}  // namespace kv::web
