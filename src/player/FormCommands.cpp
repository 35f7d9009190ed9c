// The window's own commands: closing, the page commands and their guards,
// the window state, the modal result, the object-property commands and the
// object conditions. Data-set, report, chart and grid commands keep their
// places here for their layers.
#include <cstdlib>

#include "actions/MethodCall.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "actions/Arguments.h"
#include "model/Global.h"
#include "components/DisplayClamp.h"
#include "data/DataCommands.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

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

TFont* FontOf(ObjectProps* p) {
  if (auto* x = dynamic_cast<TVoPanelProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoTabNotebookProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoGroupBoxProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoScrollBoxProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoStandardButtonProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoSimpleTextProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoMemoProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoEditProps*>(p)) return &x->Box.Font;
  if (auto* x = dynamic_cast<TVoMaskEditProps*>(p)) return &x->Box.Font;
  if (auto* x = dynamic_cast<TVoSpinEditProps*>(p)) return &x->Box.Font;
  if (auto* x = dynamic_cast<TVoCheckBoxProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoRadioButtonProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoListBoxProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoComboBoxProps*>(p)) return &x->Font;
  if (auto* x = dynamic_cast<TVoDateTimePickerProps*>(p)) return &x->Font;
  return nullptr;  // the data-aware types come with the data layer's records
}

int32_t* ColorOf(ObjectProps* p) {
  if (auto* x = dynamic_cast<TVoPanelProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoGroupBoxProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoScrollBoxProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoSplitterProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoSimpleTextProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoMemoProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoRichTextProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoEditProps*>(p)) return &x->Box.Color;
  if (auto* x = dynamic_cast<TVoMaskEditProps*>(p)) return &x->Box.Color;
  if (auto* x = dynamic_cast<TVoSpinEditProps*>(p)) return &x->Box.Color;
  if (auto* x = dynamic_cast<TVoCheckBoxProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoRadioButtonProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoListBoxProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoComboBoxProps*>(p)) return &x->Color;
  if (auto* x = dynamic_cast<TVoDateTimePickerProps*>(p)) return &x->Color;
  return nullptr;
}

int LineCount(const String& lines) { return static_cast<int>(SplitArgumentLines(lines).size()); }

// Checks a check box or radio button; a checked radio button unchecks the
// other radio buttons of its parent.
void SetChecked(TVoObject& object, bool checked) {
  if (auto* box = PropsAs<TVoCheckBoxProps>(object)) {
    TZephraForm::ReadLive(object);
    box->Checked = checked;
    box->State = checked ? 1 : 0;
    TZephraForm::PropertyChanged(object, u"Checked");
  } else if (auto* radio = PropsAs<TVoRadioButtonProps>(object)) {
    radio->Checked = checked;
    TZephraForm::PropertyChanged(object, u"Checked");
    if (checked && object.Parent != nullptr) {
      for (auto& sibling : object.Parent->Objects) {
        auto* other = sibling.get() == &object ? nullptr : PropsAs<TVoRadioButtonProps>(*sibling);
        if (other != nullptr && other->Checked) {
          other->Checked = false;
          TZephraForm::PropertyChanged(*sibling, u"Checked");
        }
      }
    }
  }
}

}  // namespace

// ---- object properties ----

void TZephraForm::PropertyChanged(TVoObject& object, StringView property) {
  auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  if (c && c->View && c->Props) c->View->ApplyProperty(*c->Props, property);
}

void TZephraForm::ReadLive(TVoObject& object) {
  auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  if (c && c->View && c->Props) c->View->ReadLiveState(*c->Props);
}

void TZephraForm::SetObjectEnabled(TVoObject& object, bool enabled) {
  object.Enable = enabled;
  auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  if (c) {
    c->Enabled = enabled;
    if (c->View) c->View->ApplyCommon(object, cpEnabled, c->Shown);
  }
  if (auto* timer = PropsAs<TVoTimerProps>(object)) {
    timer->Enabled = enabled;
    PropertyChanged(object, u"Enabled");
  }
}

void TZephraForm::SetObjectVisible(TVoObject& object, bool visible) {
  object.Visible = visible;
  auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  if (c) {
    TZephraForm* form = OfObject(object);
    c->Shown = ObjectControlVisible(object, form ? form->model_.Mode : ObjectMode::Player);
    if (c->View) c->View->ApplyCommon(object, cpVisible, c->Shown);
  }
}

void TZephraForm::SetStatusPanelText(int index, StringView text) {
  if (index < 0 || index >= static_cast<int>(model_.StatusPanels.size())) return;
  model_.StatusPanels[static_cast<size_t>(index)].Text = String(text);
  if (index < kMaxDisplayItems)
    window_->UpdateStatusPanel(index, model_.StatusPanels[static_cast<size_t>(index)]);
}

bool TZephraForm::SetObjectText(StringView name, StringView text) {
  if (TVoObject* o = GetVoObjectFromName(name)) {
    ObjectProps* p = PropsOf(*o);
    String value(text);
    const char16_t* field = u"Caption";
    if (auto* x = dynamic_cast<TVoPanelProps*>(p)) {
      x->Back.Caption = value;
      field = u"Background";
    } else if (auto* x = dynamic_cast<TVoTabSheetProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoGroupBoxProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoStandardButtonProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoImageButtonProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoSimpleTextProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoEditProps*>(p)) {
      x->Text = value;
      field = u"Text";
    } else if (auto* x = dynamic_cast<TVoCheckBoxProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoRadioButtonProps*>(p)) {
      x->Caption = value;
    } else if (auto* x = dynamic_cast<TVoMemoProps*>(p)) {
      x->Lines = JoinArgumentLines(SplitArgumentLines(value));
      field = u"Lines";
    } else {
      return true;  // other types are left alone
    }
    PropertyChanged(*o, field);
    if (o->ObjectType == otPanel) window_->Refresh();
    return true;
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
    case ctDBGridNextPage:
    case ctDBGridPriorPage:
      return true;  // reports, charts and grids carry these out with their layers
    case ctSetObjectEnabled:
    case ctSetObjectVisible: {
      const bool on = action.OptionBool;
      const bool enabled = action.Command == ctSetObjectEnabled;
      if (TVoObject* o = GetVoObjectFromName(action.Param2)) {
        enabled ? SetObjectEnabled(*o, on) : SetObjectVisible(*o, on);
      } else if (TMenuItemData* item = GetMenuItemFromName(action.Param2)) {
        (enabled ? item->Enabled : item->Visible) = on;
        window_->UpdateMenuItem(*item);
      }
      return true;
    }
    case ctSetObjectFont:
      if (action.Font)
        if (TVoObject* o = GetVoObjectFromName(action.Param2))
          if (TFont* font = FontOf(PropsOf(*o))) {
            *font = *action.Font;
            PropertyChanged(*o, u"Font");
          }
      return true;
    case ctSetObjectColor:
      if (TVoObject* o = GetVoObjectFromName(action.Param2))
        if (int32_t* color = ColorOf(PropsOf(*o))) {
          *color = action.OptionInt;
          PropertyChanged(*o, u"Color");
        }
      return true;
    case ctSetObjectText:
      SetObjectText(action.Param2, action.Param1);
      return true;
    case ctSetObjectImage:
      if (TVoObject* o = GetVoObjectFromName(action.Param2))
        if (auto* image = PropsAs<TVoImageProps>(*o)) {
          image->Picture = action.Picture ? *action.Picture : TPicture{};
          PropertyChanged(*o, u"Picture");
        }
      return true;
    case ctSetObjectSelected:
    case ctSetObjectUnselected: {
      const bool select = action.Command == ctSetObjectSelected;
      if (TVoObject* o = GetVoObjectFromName(action.Param2)) {
        if (o->ObjectType == otCheckBox || o->ObjectType == otRadioButton) {
          SetChecked(*o, select);
        } else if (auto* list = PropsAs<TVoListBoxProps>(*o)) {
          list->ItemIndex = select ? action.OptionInt : -1;
          PropertyChanged(*o, u"ItemIndex");
        } else if (auto* combo = PropsAs<TVoComboBoxProps>(*o)) {
          combo->ItemIndex = select ? action.OptionInt : -1;
          PropertyChanged(*o, u"ItemIndex");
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
  ReadLive(*o);
  if (auto* box = PropsAs<TVoCheckBoxProps>(*o)) {
    result = box->Checked;
    return true;
  }
  if (auto* radio = PropsAs<TVoRadioButtonProps>(*o)) {
    result = radio->Checked;
    return true;
  }
  const String* items = nullptr;
  int32_t itemIndex = -1;
  if (auto* list = PropsAs<TVoListBoxProps>(*o)) {
    items = &list->Items;
    itemIndex = list->ItemIndex;
  } else if (auto* combo = PropsAs<TVoComboBoxProps>(*o)) {
    items = &combo->Items;
    itemIndex = combo->ItemIndex;
  } else {
    return false;
  }
  String text = Trim(param2);
  if (text.empty() || text.size() > 9) return false;
  int wanted = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    wanted = wanted * 10 + (c - u'0');
  }
  if (wanted >= LineCount(*items)) return false;
  result = itemIndex == wanted;
  return true;
}

}  // namespace kv
