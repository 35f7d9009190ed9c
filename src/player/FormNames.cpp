// Name lookups of a runtime form (objects, menu items, variables, custom
// methods and events) in both naming modes and the handles the
// interpreter's method calls use. (The action editor's name lists read the
// form model: design/ActionNames.)
#include <functional>

#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "actions/Interpreter.h"
#include "actions/Literals.h"
#include "actions/Variables.h"
#include "components/ObjectFactory.h"
#include "components/VisualEdits.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

// Depth cap shared by Walk, WalkMenu and ObjectPath. Past it, a branch is treated as not found
// instead of recursing further, which bounds a cyclic or very deep tree.
constexpr int kMaxWalkDepth = 1000;

// Depth first, each object before its children; stops when visit answers true.
bool Walk(TVoObject& parent, const std::function<bool(TVoObject&)>& visit, int depth = 0) {
  if (depth > kMaxWalkDepth) return false;
  for (auto& child : parent.Objects) {
    if (visit(*child)) return true;
    if (Walk(*child, visit, depth + 1)) return true;
  }
  return false;
}

// Visits items in the same order as Walk. Path joins the Hints from the top level down with " - ",
// so Open under File gives "File - Open". Non-script naming compares against this path.
bool WalkMenu(std::vector<std::unique_ptr<TMenuItemData>>& items, StringView parentPath,
              const std::function<bool(TMenuItemData&, const String& path)>& visit, int depth = 0) {
  if (depth > kMaxWalkDepth) return false;
  for (auto& item : items) {
    String path = parentPath.empty() ? item->Hint : String(parentPath) + u" - " + item->Hint;
    if (visit(*item, path)) return true;
    if (WalkMenu(item->Items, path, visit, depth + 1)) return true;
  }
  return false;
}

}  // namespace

// The loop stops at the ancestor whose Parent is null, so the top object's name is never included.
// A Button in a Panel under that top object gives "Panel - Button".
String TZephraForm::ObjectPath(const TVoObject& object) {
  String path = object.ObjectName;
  int guard = 0;
  for (const TVoObject* p = object.Parent; p != nullptr && p->Parent != nullptr && guard < kMaxWalkDepth;
       p = p->Parent, ++guard)
    path = p->ObjectName + u" - " + path;
  return path;
}

// Only descendants of the panel object are candidates, and the first match in walk order wins.
// Script naming compares bare names case-insensitively; otherwise the full ObjectPath must match
// exactly.
TVoObject* TZephraForm::GetVoObjectFromName(StringView name) {
  TVoObject* found = nullptr;
  const bool script = ScriptNaming();
  Walk(*model_.PanelObject, [&](TVoObject& o) {
    if (script ? SameText(o.ObjectName, name) : ObjectPath(o) == name) found = &o;
    return found != nullptr;
  });
  return found;
}

TMenuItemData* TZephraForm::GetMenuItemFromName(StringView name) {
  TMenuItemData* found = nullptr;
  const bool script = ScriptNaming();
  const String lowered = LowerCase(name);
  WalkMenu(model_.MainMenu, {}, [&](TMenuItemData& item, const String& path) {
    // In script mode, "menubar." plus the Hint is lowered and compared with the lowered name. In
    // path mode, the unlowered name must equal the path exactly.
    if (script ? LowerCase(u"menubar." + item.Hint) == lowered : path == name) found = &item;
    return found != nullptr;
  });
  return found;
}

PVariable TZephraForm::GetVariable(StringView name) {
  return FindVariableInList(model_.Variables, name, u"~");
}

TVoActions* TZephraForm::GetCustomMethod(StringView name) {
  return FindActionsByName(model_.CustomMethods, name);
}

bool TZephraForm::CallCustomMethod(StringView name) {
  FormRunGuard guard(*this);
  return CallFormCustomMethod(*this, model_.CustomMethods, name);
}

// A null object selects the form-level group. An object without props or without a group runs
// nothing, and so does an event name that is not found.
void TZephraForm::DoCustomEvents(TVoObject* object, StringView eventName) {
  TVoActionsGroup* group = &model_.CustomEvents;
  if (object != nullptr) {
    ObjectProps* props = PropsOf(*object);
    group = props ? props->CustomEvents() : nullptr;
  }
  if (group == nullptr) return;
  if (TVoActions* list = FindActionsByName(*group, eventName)) RunEvent(*list);
}

TVoObject* TZephraForm::GetImageListFromName(StringView name) {
  TVoObject* o = GetVoObjectFromName(name);
  return o && o->ObjectType == otImageList ? o : nullptr;
}

TVoObject* TZephraForm::GetDataSourceFromName(StringView name) {
  TVoObject* o = GetVoObjectFromName(name);
  return o && (o->ObjectType == otDBQuery || o->ObjectType == otDBTable) ? o : nullptr;
}

// ---- handles ----

TFormPart& TZephraForm::PartFor(TMenuItemData* item, int panelIndex) {
  // Parts are cached per (item, panel index), so repeated lookups give handles over the same part.
  // Status panels use a null item and menu items use index -1; parts_ only grows.
  for (auto& part : parts_)
    if (part->Item == item && part->PanelIndex == panelIndex) return *part;
  auto part = std::make_unique<TFormPart>();
  part->Form = this;
  part->Item = item;
  part->PanelIndex = panelIndex;
  parts_.push_back(std::move(part));
  return *parts_.back();
}

// family is written only on success; a miss leaves it unchanged and answers an empty ref.
ObjectRef TZephraForm::FindObject(StringView name, int& family) {
  TVoObject* o = GetVoObjectFromName(name);
  if (o == nullptr) return {};
  family = o->ObjectType;
  return ControlHandle(*o);
}

ObjectRef TZephraForm::FindMenuItem(StringView name) {
  TMenuItemData* item = GetMenuItemFromName(name);
  if (item == nullptr) return {};
  TFormPart& part = PartFor(item, -1);
  return MakeHandle(hkMenuItem, &part, part.Anchor);
}

ObjectRef TZephraForm::FindStatusPanel(int index) {
  // A negative index, or one at or past the panel count, answers an empty ref and creates no part.
  if (index < 0 || index >= static_cast<int>(model_.StatusPanels.size())) return {};
  TFormPart& part = PartFor(nullptr, index);
  return MakeHandle(hkStatusPanel, &part, part.Anchor);
}

}  // namespace kv
