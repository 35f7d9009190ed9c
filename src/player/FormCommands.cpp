// The window's own commands: closing, the page commands and their guards,
// the window state, the modal result, the object-property commands and the
// object conditions. Data-set, report, chart and grid commands keep their
// places here for their layers.
#include <cstdlib>

#include "actions/MethodCall.h"
#include "components/ObjectFactory.h"
#include "components/PropertyService.h"
#include "components/TypeTable.h"
#include "components/VisualEdits.h"
#include "actions/Arguments.h"
#include "model/Global.h"
#include "components/DisplayClamp.h"
#include "data/DataCommands.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

const char16_t* ReportCommandName(TCommandType c) {
  switch (c) {
    case ctPreviewPreport: return u"PreviewReport";
    case ctPrintReport: return u"PrintReport";
    case ctPrinterSetup: return u"PrinterSetup";
    default: return u"PrintChart";
  }
}

bool IsDataSetCommand(TCommandType c) {
  return (c >= ctOpenDataSet && c <= ctDataSetRefresh) || c == ctExecuteSQL ||
         c == ctSetDataSetFieldValue || c == ctDataSetLocate;
}

// Commands 16-28, 33, 46 and 48: the data layer carries them out on the
// window's query and table objects.
bool RunDataSetCommand(TZephraForm& form, const TVoAction& action, ActionContext& context) {
  kv::DoDataSetCommand(action, context, form.PagePanel());
  return true;
}

// "StatusBar - Panel[<index>]" -> index; -1 for anything else.
int StatusPanelIndex(StringView name) {
  constexpr StringView prefix = u"StatusBar - Panel[";
  if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name.back() != u']')
    return -1;
  StringView digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
  if (digits.empty() || digits.size() > 6) return -1;
  int value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

int LineCount(const String& lines) { return static_cast<int>(SplitArgumentLines(lines).size()); }

// Checks a check box or radio button; a checked radio button unchecks the
// other radio buttons of its parent.
void SetChecked(TVoObject& object, bool checked) {
  if (SetProperty(object, u"Checked", checked) != PropertyStatus::Done || !checked || object.Parent == nullptr ||
      object.ObjectType != otRadioButton)
    return;
  for (auto& sibling : object.Parent->Objects) {
    if (sibling.get() == &object || sibling->ObjectType != otRadioButton) continue;
    PropertyValue other;
    if (GetProperty(*sibling, u"Checked", other) == PropertyStatus::Done && std::get<bool>(other))
      SetProperty(*sibling, u"Checked", false);
  }
}

// The object named by a command when the command acts on its type here:
// the key it sets, or nullptr.
const char16_t* CommandKeyOf(TVoObject* object, ObjectCommandBit command) {
  return object ? CommandKey(object->ObjectType, command, false) : nullptr;
}

}  // namespace

// ---- object properties ----

void TZephraForm::ReadLive(TVoObject& object) { ReadLiveState(object); }

void TZephraForm::SetStatusPanelText(int index, StringView text) {
  if (index < 0 || index >= static_cast<int>(model_.StatusPanels.size())) return;
  model_.StatusPanels[static_cast<size_t>(index)].Text = String(text);
  if (index < kMaxDisplayItems)
    window_->UpdateStatusPanel(index, model_.StatusPanels[static_cast<size_t>(index)]);
}

bool TZephraForm::SetObjectText(StringView name, StringView text) {
  if (TVoObject* o = GetVoObjectFromName(name)) {
    if (const char16_t* key = CommandKeyOf(o, ocText)) {
      // A list of lines takes the text split at its line breaks.
      ObjectProps* props = PropsOf(*o);
      const bool lines = props && FindField(*props, key).kind == FieldKind::Lines;
      SetProperty(*o, key, lines ? JoinArgumentLines(SplitArgumentLines(text)) : String(text));
    }
    return true;  // other types are left alone
  }
  int panel = StatusPanelIndex(name);
  if (panel >= 0 && panel < static_cast<int>(model_.StatusPanels.size())) {
    SetStatusPanelText(panel, text);
    return true;
  }
  if (TMenuItemData* item = GetMenuItemFromName(name)) {
    item->Caption = String(text);
    window_->UpdateMenuItem(*item);
    return true;
  }
  return false;
}

// ---- commands ----

bool TZephraForm::DoAction(const TVoAction& action, ActionContext& context) {
  const bool designer = Process().DesignerMode;
  const int last = static_cast<int>(ZephraProject().Forms.size()) - 1;
  switch (action.Command) {
    case ctClosePage:
      CloseSoon();
      return true;
    case ctGoToPage:
      if (!designer) {
        int index = FindFormIndex(action.Param1);
        if (index >= 0) GoToPage(index);
      }
      return true;
    case ctNextPage:
      if (!designer && FormIndex >= 0 && FormIndex < last) GoToPage(FormIndex + 1);
      return true;
    case ctPreviousPage:
      if (!designer && FormIndex >= 1) GoToPage(FormIndex - 1);
      return true;
    case ctFirstPage:
      if (!designer && FormIndex >= 1) GoToPage(0);
      return true;
    case ctLastPage:
      if (!designer && FormIndex >= 0 && FormIndex != last) GoToPage(last);
      return true;
    case ctSetWindowState:
      if (action.OptionInt >= wsNormal && action.OptionInt <= wsMaximized)
        window_->SetWindowState(static_cast<uint8_t>(action.OptionInt));
      return true;
    case ctPreviewPreport:
    case ctPrintReport:
    case ctPrinterSetup:
    case ctPrintChart:
      // Reports and chart printing are not built yet: a named report (or
      // chart) says so instead of passing as done; a name that matches no
      // such object does nothing.
      if (TVoObject* o = GetVoObjectFromName(action.Param1))
        if (o->ObjectType == (action.Command == ctPrintChart ? otDBChart : otReport))
          RaiseCommandNotImplemented(ReportCommandName(action.Command));
      return true;
    case ctDBGridNextPage:
    case ctDBGridPriorPage:
      return true;  // grid pages are a web page's
    case ctSetObjectEnabled:
    case ctSetObjectVisible: {
      const bool enabled = action.Command == ctSetObjectEnabled;
      if (TVoObject* o = GetVoObjectFromName(action.Param2)) {
        if (const char16_t* key = CommandKeyOf(o, enabled ? ocEnabled : ocVisible))
          SetProperty(*o, key, action.OptionBool);
      } else if (TMenuItemData* item = GetMenuItemFromName(action.Param2)) {
        (enabled ? item->Enabled : item->Visible) = action.OptionBool;
        window_->UpdateMenuItem(*item);
      }
      return true;
    }
    case ctSetObjectFont:
      if (action.Font)
        if (TVoObject* o = GetVoObjectFromName(action.Param2))
          if (const char16_t* key = CommandKeyOf(o, ocFont)) SetProperty(*o, key, *action.Font);
      return true;
    case ctSetObjectColor:
      if (TVoObject* o = GetVoObjectFromName(action.Param2))
        if (const char16_t* key = CommandKeyOf(o, ocColor)) SetProperty(*o, key, action.OptionInt);
      return true;
    case ctSetObjectText:
      SetObjectText(action.Param2, action.Param1);
      return true;
    case ctSetObjectImage:
      if (TVoObject* o = GetVoObjectFromName(action.Param2))
        if (const char16_t* key = CommandKeyOf(o, ocImage))
          SetProperty(*o, key, action.Picture ? *action.Picture : TPicture{});
      return true;
    case ctSetObjectSelected:
    case ctSetObjectUnselected: {
      const bool select = action.Command == ctSetObjectSelected;
      if (TVoObject* o = GetVoObjectFromName(action.Param2)) {
        if (const char16_t* key = CommandKeyOf(o, ocSelect)) {
          if (StringView(key) == u"Checked") SetChecked(*o, select);
          else SetProperty(*o, key, select ? action.OptionInt : -1);
        }
      } else if (TMenuItemData* item = GetMenuItemFromName(action.Param2)) {
        item->Checked = select;
        window_->UpdateMenuItem(*item);
      }
      return true;
    }
    case ctSetModalResult:
      FormResultValue = action.OptionInt;
      return true;
    case ctCallObjectMethod:
      DoCallObjectMethod(action, context);
      return true;
    default:
      if (IsDataSetCommand(action.Command)) return RunDataSetCommand(*this, action, context);
      return false;  // the project's commands (shell, messages, pages...)
  }
}

bool TZephraForm::CheckObjectCondition(int condition, StringView param1, StringView param2,
                                       bool& result) {
  if (condition == 3 || condition == 5) return CheckDataSetCondition(condition, param1, PagePanel(), result);
  if (condition != 4) return false;
  TVoObject* o = GetVoObjectFromName(param1);
  if (o == nullptr) {
    TMenuItemData* item = GetMenuItemFromName(param1);
    if (item == nullptr) return false;
    result = item->Checked;
    return true;
  }
  // Condition 4 asks what command 44 sets: a check or an item index.
  const TypeCapabilities* row = CapabilitiesOf(o->ObjectType);
  PropertyValue value;
  if (row == nullptr || row->selectKey == nullptr ||
      GetProperty(*o, row->selectKey, value) != PropertyStatus::Done)
    return false;
  if (const bool* checked = std::get_if<bool>(&value)) {
    result = *checked;
    return true;
  }
  PropertyValue items;
  const int32_t* itemIndex = std::get_if<int32_t>(&value);
  if (itemIndex == nullptr || row->itemsKey == nullptr ||
      GetProperty(*o, row->itemsKey, items) != PropertyStatus::Done)
    return false;
  String text = Trim(param2);
  if (text.empty() || text.size() > 9) return false;
  int wanted = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    wanted = wanted * 10 + (c - u'0');
  }
  if (wanted >= LineCount(std::get<String>(items))) return false;
  result = *itemIndex == wanted;
  return true;
}

}  // namespace kv
