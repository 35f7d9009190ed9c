// Name lookups of a runtime form (objects, menu items, variables, custom
// methods and events) in both naming modes, the handles the interpreter's
// method calls use, and the name lists of the action editor.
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

bool InRange(uint8_t type, TObjectType low, TObjectType high) { return type >= low && type <= high; }

}  // namespace

String TZephraForm::ObjectPath(const TVoObject& object) {
  String path = object.ObjectName;
  int guard = 0;
  for (const TVoObject* p = object.Parent; p != nullptr && p->Parent != nullptr && guard < kMaxWalkDepth;
       p = p->Parent, ++guard)
    path = p->ObjectName + u" - " + path;
  return path;
}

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
  for (auto& part : parts_)
    if (part->Item == item && part->PanelIndex == panelIndex) return *part;
  auto part = std::make_unique<TFormPart>();
  part->Form = this;
  part->Item = item;
  part->PanelIndex = panelIndex;
  parts_.push_back(std::move(part));
  return *parts_.back();
}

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
  if (index < 0 || index >= static_cast<int>(model_.StatusPanels.size())) return {};
  TFormPart& part = PartFor(nullptr, index);
  return MakeHandle(hkStatusPanel, &part, part.Anchor);
}

// ---- name lists ----
namespace {

using TypeTest = std::function<bool(uint8_t)>;

void ObjectNames(TVoObject& root, std::vector<String>& names, bool alwaysPaths, const TypeTest& test) {
  const bool script = ScriptNaming() && !alwaysPaths;
  Walk(root, [&](TVoObject& o) {
    if (test(o.ObjectType)) names.push_back(script ? o.ObjectName : TZephraForm::ObjectPath(o));
    return false;
  });
}

}  // namespace

void TZephraForm::GetVariableNames(std::vector<String>& names, StringView varTypes, bool ob) {
  const bool script = ScriptNaming();
  for (const auto& v : model_.Variables) {
    char16_t letter = 0;
    switch (v->VarType) {
      case vtInteger: letter = u'i'; break;
      case vtString: letter = u's'; break;
      case vtFloat: letter = u'f'; break;
      case vtColor: letter = u'c'; break;
      case vtDateTime: letter = u'd'; break;
      case vtBoolean: letter = u'b'; break;
      case vtPointer: letter = ob ? u'o' : 0; break;
      case vtArray: letter = u'a'; break;
      default: break;
    }
    if (letter == 0 || varTypes.find(letter) == StringView::npos) continue;
    names.push_back(script ? v->VarName : u"~" + v->VarName);
  }
}

void TZephraForm::GetCustomMethodNames(std::vector<String>& names) {
  for (const auto& m : model_.CustomMethods.ActionsGroup)
    if (m) names.push_back(m->StringParam);
}

void TZephraForm::GetMenuBarItemNames(std::vector<String>& names) {
  const bool script = ScriptNaming();
  WalkMenu(model_.MainMenu, {}, [&](TMenuItemData& item, const String& path) {
    if (item.Caption != u"-") names.push_back(script ? u"MenuBar." + item.Hint : path);
    return false;
  });
}

void TZephraForm::GetFontObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) {
    return t == otPanel || t == otTabNotebook || t == otGroupBox || t == otScrollBox ||
           t == otStandardButton || t == otSimpleText || t == otMemo ||
           InRange(t, otDBGrid, otDBLookupComboBox) || InRange(t, otEdit, otDateTimePicker);
  });
}

void TZephraForm::GetBackColorObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) {
    return t == otPanel || t == otGroupBox || t == otScrollBox || t == otSplitter ||
           t == otSimpleText || t == otMemo || t == otRichText || t == otDBText || t == otDBEdit ||
           t == otDBMemo || t == otDBListBox || t == otDBComboBox ||
           InRange(t, otDBLookupListBox, otDBChart) || t == otEdit || InRange(t, otListBox, otSpinEdit);
  });
}

void TZephraForm::GetTextNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) {
    return t == otPanel || t == otTabSheet || t == otGroupBox || t == otStandardButton ||
           t == otImageButton || t == otSimpleText || t == otMemo || t == otEdit ||
           t == otCheckBox || t == otRadioButton;
  });
  for (size_t i = 0; i < model_.StatusPanels.size(); ++i)
    names.push_back(u"StatusBar - Panel[" + IntToStr(static_cast<long long>(i)) + u"]");
  GetMenuBarItemNames(names);
}

void TZephraForm::GetImageNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t == otImage; });
}

void TZephraForm::GetSelectObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) {
    return t == otCheckBox || t == otRadioButton || t == otListBox || t == otComboBox;
  });
}

void TZephraForm::GetEnableVisibleNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t != otTabSheet; });
  GetMenuBarItemNames(names);
}

void TZephraForm::GetListViewNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, false, [](uint8_t t) { return t == otListView; });
}

void TZephraForm::GetDBGridObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t == otDBGrid; });
}

void TZephraForm::GetDBQueryObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t == otDBQuery; });
}

void TZephraForm::GetDataSetObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true,
              [](uint8_t t) { return t == otDBQuery || t == otDBTable; });
}

void TZephraForm::GetSetDataSetFieldValueObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true,
              [](uint8_t t) { return t == otMemo || InRange(t, otEdit, otDateTimePicker); });
}

void TZephraForm::GetDataSetLocateObjectNames(std::vector<String>& names) {
  GetSetDataSetFieldValueObjectNames(names);
}

void TZephraForm::GetSQLParamObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, false, [](uint8_t t) {
    return t == otMemo || t == otDBQuery || t == otDBTable || InRange(t, otEdit, otDateTimePicker);
  });
}

void TZephraForm::GetImageListNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t == otImageList; });
}

void TZephraForm::GetReportNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t == otReport; });
}

void TZephraForm::GetChartNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, true, [](uint8_t t) { return t == otDBChart; });
}

void TZephraForm::GetRepContainerObjectNames(std::vector<String>& names) {
  ObjectNames(*model_.PanelObject, names, false,
              [](uint8_t t) { return t == otPanel || t == otDBChart; });
}

void TZephraForm::GetCallMethodObjectNames(std::vector<String>& names) {
  const bool script = ScriptNaming();
  names.push_back(script ? u"Form" : u"~Form");
  GetMenuBarItemNames(names);
  if (script) {
    ObjectNames(*model_.PanelObject, names, false, [](uint8_t) { return true; });
  } else {
    ObjectNames(*model_.PanelObject, names, false, [](uint8_t t) {
      return !(t == otTabNotebook || t == otTabSheet || t == otGroupBox || t == otSplitter ||
               t == otImageButton || t == otBevel || t == otDBNavigator || t == otDBGrid ||
               t == otDBText || t == otDBRadioGroup || InRange(t, otRepBand, otRepImage) ||
               t == otImageList || t >= otLabel);
    });
  }
  for (size_t i = 0; i < model_.StatusPanels.size(); ++i) {
    String index = IntToStr(static_cast<long long>(i));
    names.push_back(script ? u"StatusBar.Panel" + index : u"StatusBar - Panel[" + index + u"]");
  }
}

void TZephraForm::GetObjectItemNames(const TVoObject& object, std::vector<String>& names) {
  String items;
  if (auto* list = PropsAs<TVoListBoxProps>(object))
    items = list->Items;
  else if (auto* combo = PropsAs<TVoComboBoxProps>(object))
    items = combo->Items;
  else
    return;
  for (String& line : SplitArgumentLines(items)) names.push_back(std::move(line));
}

}  // namespace kv
