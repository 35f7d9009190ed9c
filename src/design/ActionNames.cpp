/*
 * Fills name lists from a form model for choosing objects, variables, methods and menu items. Each
 * Get function appends to names and never clears it. ObjectNames walks the panel's object tree
 * depth first and keeps objects whose type passes a test, giving either the bare object name or a
 * path from ObjectPath. ScriptNaming decides how variable, menu, form and status bar names are
 * written. Menu items come from WalkMenu, which builds paths by joining hints with " - ".
 */
#include "design/ActionNames.h"

#include <functional>

#include "actions/Arguments.h"
#include "actions/Literals.h"
#include "components/ObjectFactory.h"
#include "components/VisualEdits.h"
#include "model/Naming.h"

namespace kv {
namespace {

// Bounds the recursion of both walkers; objects or menu items deeper than this are left out
// without notice.
constexpr int kMaxWalkDepth = 1000;

using TypeTest = std::function<bool(uint8_t)>;

// Depth first, each object before its children.
void Walk(const TVoObject& parent, const std::function<void(const TVoObject&)>& visit, int depth = 0) {
  if (depth > kMaxWalkDepth) return;
  // The root passed in is never visited itself, only its descendants, so the panel object never
  // appears in a list.
  for (const auto& child : parent.Objects) {
    visit(*child);
    Walk(*child, visit, depth + 1);
  }
}

void WalkMenu(const std::vector<std::unique_ptr<TMenuItemData>>& items, StringView parentPath,
              const std::function<void(const TMenuItemData&, const String& path)>& visit, int depth = 0) {
  if (depth > kMaxWalkDepth) return;
  for (const auto& item : items) {
    // Paths are built from Hint, not Caption. Example: hints File, then Open, give "File - Open".
    String path = parentPath.empty() ? item->Hint : String(parentPath) + u" - " + item->Hint;
    visit(*item, path);
    WalkMenu(item->Items, path, visit, depth + 1);
  }
}

// Inclusive at both ends. The groups rely on the numeric order of the TObjectType values.
bool InRange(uint8_t type, TObjectType low, TObjectType high) { return type >= low && type <= high; }

// The objects of the form that pass test: bare names in script mode unless
// alwaysPaths, otherwise paths.
void ObjectNames(const TFormModel& form, std::vector<String>& names, bool alwaysPaths, const TypeTest& test) {
  // A form without a panel object adds no object names.
  if (!form.PanelObject) return;
  const TVoObject& root = *form.PanelObject;
  // Callers that pass alwaysPaths true get paths even in script mode. Only the callers passing
  // false follow script naming.
  const bool script = ScriptNaming() && !alwaysPaths;
  Walk(root, [&](const TVoObject& o) {
    if (test(o.ObjectType)) names.push_back(script ? o.ObjectName : ObjectPath(root, o));
  });
}

}  // namespace

// varTypes is a set of letters, and a variable is kept when its type's letter is in it. Example:
// "is" keeps integer and string variables. Pointers get 'o' only when ob is set, otherwise they
// are never listed. Outside script mode each name gets a "~" prefix.
void GetVariableNames(const TFormModel& form, std::vector<String>& names, StringView varTypes, bool ob) {
  const bool script = ScriptNaming();
  for (const auto& v : form.Variables) {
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

void GetCustomMethodNames(const TFormModel& form, std::vector<String>& names) {
  for (const auto& m : form.CustomMethods.ActionsGroup)
    if (m) names.push_back(m->StringParam);
}

void GetMenuBarItemNames(const TFormModel& form, std::vector<String>& names) {
  const bool script = ScriptNaming();
  WalkMenu(form.MainMenu, {}, [&](const TMenuItemData& item, const String& path) {
    // Items captioned "-" are skipped. In script mode the name uses only the item's own hint, not
    // its path.
    if (item.Caption != u"-") names.push_back(script ? u"MenuBar." + item.Hint : path);
  });
}

void GetFontObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) {
    return t == otPanel || t == otTabNotebook || t == otGroupBox || t == otScrollBox ||
           t == otStandardButton || t == otSimpleText || t == otMemo ||
           InRange(t, otDBGrid, otDBLookupComboBox) || InRange(t, otEdit, otDateTimePicker);
  });
}

void GetBackColorObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) {
    return t == otPanel || t == otGroupBox || t == otScrollBox || t == otSplitter ||
           t == otSimpleText || t == otMemo || t == otRichText || t == otDBText || t == otDBEdit ||
           t == otDBMemo || t == otDBListBox || t == otDBComboBox ||
           InRange(t, otDBLookupListBox, otDBChart) || t == otEdit || InRange(t, otListBox, otSpinEdit);
  });
}

void GetTextNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) {
    return t == otPanel || t == otTabSheet || t == otGroupBox || t == otStandardButton ||
           t == otImageButton || t == otSimpleText || t == otMemo || t == otEdit ||
           t == otCheckBox || t == otRadioButton;
  });
  // Status panels are listed by zero-based index, such as "StatusBar - Panel[0]", in this form
  // whatever the naming mode.
  for (size_t i = 0; i < form.StatusPanels.size(); ++i)
    names.push_back(u"StatusBar - Panel[" + IntToStr(static_cast<long long>(i)) + u"]");
  GetMenuBarItemNames(form, names);
}

void GetImageNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) { return t == otImage; });
}

void GetSelectObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) {
    return t == otCheckBox || t == otRadioButton || t == otListBox || t == otComboBox;
  });
}

void GetEnableVisibleNames(const TFormModel& form, std::vector<String>& names) {
  // Every object except tab sheets, then every menu item.
  ObjectNames(form, names, true, [](uint8_t t) { return t != otTabSheet; });
  GetMenuBarItemNames(form, names);
}

void GetListViewNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, false, [](uint8_t t) { return t == otListView; });
}

void GetDBGridObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) { return t == otDBGrid; });
}

void GetDBQueryObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) { return t == otDBQuery; });
}

void GetDataSetObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true,
              [](uint8_t t) { return t == otDBQuery || t == otDBTable; });
}

void GetSetDataSetFieldValueObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true,
              [](uint8_t t) { return t == otMemo || InRange(t, otEdit, otDateTimePicker); });
}

void GetDataSetLocateObjectNames(const TFormModel& form, std::vector<String>& names) {
  // Offers exactly the same objects as GetSetDataSetFieldValueObjectNames.
  GetSetDataSetFieldValueObjectNames(form, names);
}

void GetSQLParamObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, false, [](uint8_t t) {
    return t == otMemo || t == otDBQuery || t == otDBTable || InRange(t, otEdit, otDateTimePicker);
  });
}

void GetImageListNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) { return t == otImageList; });
}

void GetReportNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) { return t == otReport; });
}

void GetChartNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, true, [](uint8_t t) { return t == otDBChart; });
}

void GetRepContainerObjectNames(const TFormModel& form, std::vector<String>& names) {
  ObjectNames(form, names, false,
              [](uint8_t t) { return t == otPanel || t == otDBChart; });
}

void GetCallMethodObjectNames(const TFormModel& form, std::vector<String>& names) {
  const bool script = ScriptNaming();
  // The form itself always comes first, with a "~" prefix outside script mode.
  names.push_back(script ? u"Form" : u"~Form");
  GetMenuBarItemNames(form, names);
  if (script) {
    // Script mode lists every object. Otherwise the listed types and every type from otLabel up
    // are left out.
    ObjectNames(form, names, false, [](uint8_t) { return true; });
  } else {
    ObjectNames(form, names, false, [](uint8_t t) {
      return !(t == otTabNotebook || t == otTabSheet || t == otGroupBox || t == otSplitter ||
               t == otImageButton || t == otBevel || t == otDBNavigator || t == otDBGrid ||
               t == otDBText || t == otDBRadioGroup || InRange(t, otRepBand, otRepImage) ||
               t == otImageList || t >= otLabel);
    });
  }
  for (size_t i = 0; i < form.StatusPanels.size(); ++i) {
    String index = IntToStr(static_cast<long long>(i));
    // Example for the first panel: "StatusBar.Panel0" in script mode, otherwise "StatusBar -
    // Panel[0]".
    names.push_back(script ? u"StatusBar.Panel" + index : u"StatusBar - Panel[" + index + u"]");
  }
}

void GetObjectItemNames(const TVoObject& object, std::vector<String>& names) {
  String items;
  // Only list box and combo box props carry items; any other object adds nothing.
  if (auto* list = PropsAs<TVoListBoxProps>(object))
    items = list->Items;
  else if (auto* combo = PropsAs<TVoComboBoxProps>(object))
    items = combo->Items;
  else
    return;
  // The items text is split by SplitArgumentLines, and each line becomes one name.
  for (String& line : SplitArgumentLines(items)) names.push_back(std::move(line));
}

}  // namespace kv
