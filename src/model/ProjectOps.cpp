// Creating, copying, emptying and releasing the project records, and the
// reset of the current project to the defaults of a new one.
#include "model/Project.h"

namespace kv {

namespace {
// Destroys the elements one at a time from the back, so the last element goes first and the vector
// is empty on return.
template <typename T>
void ReleaseLastToFirst(std::vector<std::unique_ptr<T>>& items) {
  while (!items.empty()) items.pop_back();
}

// Frees a menu tree depth first. Each item is moved out of the vector before its submenu and its
// click actions are released, so the vector never holds a half-freed item. The item itself is
// destroyed when `item` goes out of scope at the end of each pass.
void FreeMenuItems(std::vector<std::unique_ptr<TMenuItemData>>& items) {
  while (!items.empty()) {
    auto item = std::move(items.back());
    items.pop_back();
    FreeMenuItems(item->Items);
    ClearActions(item->OnClickActions);
  }
}
}  // namespace

std::unique_ptr<TVoObject> NewVoObject() { return std::make_unique<TVoObject>(); }

// Releases the children last to first. Each child goes through FreeVoObject, so grandchildren,
// their actions and their menus go with it; the recursion is as deep as the tree.
void FreeVoObjectChildren(TVoObject& object) {
  while (!object.Objects.empty()) {
    auto child = std::move(object.Objects.back());
    object.Objects.pop_back();
    FreeVoObject(child);
  }
}

// A null pointer is accepted and left as it is. The order is children, the six action lists, the
// popup menu's items, the menu, the control and then the object. On return the caller's pointer is
// null.
void FreeVoObject(std::unique_ptr<TVoObject>& object) {
  if (!object) return;
  FreeVoObjectChildren(*object);
  ClearActions(object->OnClickActions);
  ClearActions(object->OnDblClickActions);
  ClearActions(object->OnEnterActions);
  ClearActions(object->OnLeaveActions);
  ClearActions(object->OnMouseDownActions);
  ClearActions(object->OnMouseUpActions);
  // The items are walked before the menu is reset so that nested submenus and their click actions
  // are released through FreeMenuItems.
  if (object->PopupMenu) FreeMenuItems(object->PopupMenu->Items);
  object->PopupMenu.reset();
  object->ObjectControl.reset();
  object.reset();
}

// Empties the array of the variable recursively, last element first. The name, type and scalar
// values are left untouched. A null pointer does nothing.
void ClearVariableArray(TVariable* variable) {
  if (!variable) return;
  while (!variable->ArrayValue.empty()) {
    auto element = std::move(variable->ArrayValue.back());
    variable->ArrayValue.pop_back();
    ClearVariableArray(element.get());
  }
}

// The array tree is emptied before the variable itself is destroyed. If variable is null, both
// steps do nothing.
void DisposeVariable(std::unique_ptr<TVariable>& variable) {
  ClearVariableArray(variable.get());
  variable.reset();
}

void ClearVariables(std::vector<std::unique_ptr<TVariable>>& variables) {
  while (!variables.empty()) {
    auto v = std::move(variables.back());
    variables.pop_back();
    DisposeVariable(v);
  }
}

// Empties list in this order: the array of its locals container, then the actions last to first,
// each with its picture, font and both nested lists. StringParam and the container's name and type
// are kept, so ResetProject clears them itself.
void ClearActions(TVoActions* list) {
  if (!list) return;
  ClearVariableArray(&list->Variables);
  while (!list->Actions.empty()) {
    auto action = std::move(list->Actions.back());
    list->Actions.pop_back();
    if (!action) continue;  // lists built in code may hold empty slots
    action->Picture.reset();
    action->Font.reset();
    ClearActions(action->Actions1);
    ClearActions(action->Actions2);
  }
}

// Each list is moved out and cleared, and it is destroyed at the end of its pass.
void ClearActionsGroup(TVoActionsGroup* group) {
  if (!group) return;
  while (!group->ActionsGroup.empty()) {
    auto list = std::move(group->ActionsGroup.back());
    group->ActionsGroup.pop_back();
    ClearActions(list.get());
  }
}

// Copying a variable onto itself returns at once. StringValue is copied only from a string and
// ArrayValue only from an array; other type-specific fields of target keep what they held.
void CopyVariable(TVariable& target, const TVariable& source) {
  if (&target == &source) return;
  target.VarName = source.VarName;
  target.VarType = source.VarType;
  target.IntValue = source.IntValue;
  target.FloatValue = source.FloatValue;
  target.PointerValue = source.PointerValue;
  if (source.VarType == vtString) target.StringValue = source.StringValue;
  if (source.VarType == vtArray) {
    // Copy first: the source may be an element of the target's own array.
    std::vector<std::unique_ptr<TVariable>> copies;
    copies.reserve(source.ArrayValue.size());
    for (const auto& element : source.ArrayValue) copies.push_back(CloneVariable(*element));
    ClearVariableArray(&target);
    target.ArrayValue = std::move(copies);
  }
}

// For an array source, CopyVariable clones each element by calling back here, so nested arrays are
// cloned to any depth.
std::unique_ptr<TVariable> CloneVariable(const TVariable& source) {
  auto copy = std::make_unique<TVariable>();
  CopyVariable(*copy, source);
  copy->StringValue = source.StringValue;  // a fresh copy keeps every field
  return copy;
}

// The whole copy is built in a local before target is cleared and replaced. Reading source
// therefore stays valid even if it lies inside target's tree, and a throw while cloning leaves
// target as it was. Pictures and fonts are copied into new objects, and nested lists are copied
// recursively.
void CopyActions(TVoActions& target, const TVoActions& source) {
  if (&target == &source) return;
  TVoActions copy;
  copy.StringParam = source.StringParam;
  copy.Variables.VarName = source.Variables.VarName;
  copy.Variables.VarType = source.Variables.VarType;
  for (const auto& local : source.Variables.ArrayValue)
    copy.Variables.ArrayValue.push_back(CloneVariable(*local));
  for (const auto& a : source.Actions) {
    auto n = std::make_unique<TVoAction>();
    n->Command = a->Command;
    n->Param1 = a->Param1;
    n->Param2 = a->Param2;
    n->Param3 = a->Param3;
    n->OptionBool = a->OptionBool;
    n->OptionInt = a->OptionInt;
    if (a->Picture) n->Picture = std::make_unique<TPicture>(*a->Picture);
    if (a->Font) n->Font = std::make_unique<TFont>(*a->Font);
    CopyActions(n->Actions1, a->Actions1);
    CopyActions(n->Actions2, a->Actions2);
    copy.Actions.push_back(std::move(n));
  }
  ClearActions(target);
  target = std::move(copy);
}

// Follows the same build-then-replace pattern as CopyActions, one list at a time.
void CopyActionsGroup(TVoActionsGroup& target, const TVoActionsGroup& source) {
  if (&target == &source) return;
  TVoActionsGroup copy;
  for (const auto& list : source.ActionsGroup) {
    auto n = std::make_unique<TVoActions>();
    CopyActions(*n, *list);
    copy.ActionsGroup.push_back(std::move(n));
  }
  ClearActionsGroup(target);
  target = std::move(copy);
}

// Mirrors the object tree into an info tree that keeps only names and types. Any children info
// held before are released first, so the call can rebuild an existing tree.
void BuildObjectInfo(const TVoObject& object, TObjectInfo& info) {
  info.ObjectName = object.ObjectName;
  info.ObjectType = object.ObjectType;
  ReleaseLastToFirst(info.Objects);
  info.Objects.reserve(object.Objects.size());
  for (const auto& child : object.Objects) {
    auto entry = std::make_unique<TObjectInfo>();
    BuildObjectInfo(*child, *entry);
    info.Objects.push_back(std::move(entry));
  }
}

// A function-local static, created on first use and shared by every caller. Each hook may be
// empty, so callers test it before calling.
ProjectHooks& ProjectHooksInstalled() {
  static ProjectHooks hooks;
  return hooks;
}

// isWeb wins over typeDetail. For example, (false, 2) gives the CD-menu title, while (true, 2)
// gives the web title. A typeDetail of 0 or 1 shares one title, and any other value gets the
// generic one.
String DefaultAppTitle(bool isWeb, int32_t typeDetail) {
  if (isWeb) return u"Web Application";
  switch (typeDetail) {
    case 0:
    case 1: return u"Desktop Application";
    case 2: return u"Zephra CD Menu";
    default: return u"Application";
  }
}

// A default-constructed project, built once, supplies the eleven web and login fields. No other
// setting is touched.
void ResetWebAndLoginSettings(TZephraProject& p) {
  static const TZephraProject defaults;
  p.WebSessionTimeout = defaults.WebSessionTimeout;
  p.WebPort = defaults.WebPort;
  p.UserName = defaults.UserName;
  p.UserLabel = defaults.UserLabel;
  p.Password = defaults.Password;
  p.PasswordLabel = defaults.PasswordLabel;
  p.LoginErrorMessage = defaults.LoginErrorMessage;
  p.TerminateMessage = defaults.TerminateMessage;
  p.LoginTitle = defaults.LoginTitle;
  p.LoginButtonCaption = defaults.LoginButtonCaption;
  p.CancelButtonCaption = defaults.CancelButtonCaption;
}

void ResetProject(bool createFirstForm, bool isWeb, TAppScriptType scriptType, int32_t typeDetail) {
  TZephraProject& p = ZephraProject();
  // 1. variables and the two groups
  ClearVariables(p.Variables);
  ClearActionsGroup(p.CustomMethods);
  ClearActionsGroup(p.CustomEvents);
  // 2. settings
  p.AppTitle = DefaultAppTitle(isWeb, typeDetail);
  p.AppScriptType = scriptType;
  p.ApplicationTypeDetail = typeDetail;
  p.AppFileDescription.clear();
  p.AppCompanyName.clear();
  p.AppLegalCopyright.clear();
  p.AppFileName.clear();
  p.AppOutputDir.clear();
  p.AppFileVersionMajor = 1;
  p.AppFileVersionMinor = 0;
  p.AppFileVersionRelease = 0;
  p.AppFileVersionBuild = 0;
  p.ApplicationType = isWeb ? atWebStandAlone : atNormal;
  ResetWebAndLoginSettings(p);
  // 3. connections: the data layer closes the live ones first
  if (ProjectHooksInstalled().closeConnections) ProjectHooksInstalled().closeConnections();
  ReleaseLastToFirst(p.Connections);
  // 4. icon
  p.AppIconFileStream.reset();
  // 5. forms
  while (!p.Forms.empty()) {
    auto form = std::move(p.Forms.back());
    p.Forms.pop_back();
    form->FormInfoData.reset();
    form->ObjectInfo.reset();
  }
  // 6. start and exit actions, with their locals container and name (a
  // failed read may have filled them: the reset project must not keep them)
  for (TVoActions* list : {&p.OnStartActions, &p.OnExitActions}) {
    ClearActions(*list);
    list->StringParam.clear();
    list->Variables = LocalsContainer();
  }
  // -1 means no stored position, the same value ReadSettings sets for files older than version 2.
  p.ProjectVariablesPosition = -1;
  p.ProjectConnectionsPosition = -1;
  p.Modified = false;
  // 7. the first form
  if (createFirstForm) {
    auto form = std::make_unique<TFormData>();
    form->FormName = u"Form1";
    form->ObjectInfo = std::make_unique<TObjectInfo>();
    // The reference is taken before the move because form is empty after push_back. The object
    // keeps its address since the unique_ptr owns it.
    TFormData& ref = *form;
    p.Forms.push_back(std::move(form));
    if (ProjectHooksInstalled().writeNewForm) ProjectHooksInstalled().writeNewForm(ref, u"Form1");
    // A created first form makes the project count as unsaved.
    p.Modified = true;
  }
}

// Gives the index of the first exact name match, or -1. Null slots are skipped.
int FindFormIndex(StringView name) {
  const auto& forms = ZephraProject().Forms;
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i] && forms[i]->FormName == name) return static_cast<int>(i);
  return -1;
}

// Maps the three show commands to their show kinds, and any other command to -1.
int ShowKindOfCommand(int command) {
  switch (command) {
    case ctShowPage: return skNormal;
    case ctShowPageModal: return skModal;
    case ctShowFullScreenBackground: return skFullScreenBackground;
    default: return -1;
  }
}

// Same as FindFormIndex but compares with SameText, ignoring case.
int FindFormIndexNoCase(StringView name) {
  const auto& forms = ZephraProject().Forms;
  for (size_t i = 0; i < forms.size(); ++i)
    if (forms[i] && SameText(forms[i]->FormName, name)) return static_cast<int>(i);
  return -1;
}

}  // namespace kv
