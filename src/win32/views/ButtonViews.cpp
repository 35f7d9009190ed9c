/*
 * Shows push buttons, check boxes and radio buttons as subclassed BUTTON controls whose captions,
 * fonts and styles follow their records' props. Each control is created with styles built from its
 * record. ApplyProperties reapplies everything; ApplyProperty updates what one named property
 * touches and falls back to ApplyProperties for names it does not know. Clicks come back as
 * reflected BN_CLICKED in Notified: push buttons click, check boxes step their State, and radio
 * buttons check themselves and uncheck the radio siblings under the same parent. Check state lives
 * in props_ and is read back from the control before each toggle.
 */
#include "win32/views/ButtonViews.h"

#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// The caption, unless the button shows it already (made with it).
void SetCaption(HWND h, const std::wstring& caption) {
  // Comparing first avoids a WM_SETTEXT, and its repaint, when the text is unchanged.
  if (WindowText(h) != caption) SetWindowTextW(h, caption.c_str());
}

void SetStyleBits(HWND h, LONG_PTR mask, LONG_PTR bits) {
  if (!h) return;
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  // Clears the masked bits and sets the wanted ones, leaving the rest alone; for example, Default
  // going true swaps only the type bits from BS_PUSHBUTTON to BS_DEFPUSHBUTTON. A changed style
  // does not repaint by itself, hence the invalidation.
  LONG_PTR want = (style & ~mask) | bits;
  if (want != style) {
    SetWindowLongPtrW(h, GWL_STYLE, want);
    if (IsWindowVisible(h)) InvalidateRect(h, nullptr, TRUE);
  }
}

}  // namespace

// Push button.

StandardButtonView::StandardButtonView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                       TVoStandardButtonProps& props)
    : WindowedView(object, parent, form), props_(props) {
  // Made with its caption and styles: applying the record changes nothing
  // more unless the record changes.
  CreateControl(L"BUTTON", 0, Style(), W(props_.Caption));
}

DWORD StandardButtonView::Style() const {
  // BS_PUSHBUTTON is zero, so a plain button has no type bits set.
  return (props_.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (props_.WordWrap ? BS_MULTILINE : 0) |
         (props_.TabStop ? WS_TABSTOP : 0);
}

void StandardButtonView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetCaption(h, W(props_.Caption));
  SetFont(props_.Font);
  SetStyleBits(h, BS_TYPEMASK | BS_MULTILINE | WS_TABSTOP, Style());
}

void StandardButtonView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (name == u"Caption") SetCaption(h, W(props_.Caption));
  else if (name == u"Font") SetFont(props_.Font);
  else if (KeyIn(name, {u"Default", u"WordWrap", u"TabStop"})) SetStyleBits(h, BS_TYPEMASK | BS_MULTILINE | WS_TABSTOP, Style());
  else if (name != u"Cancel") ApplyProperties(props);  // Escape finds the cancel button through the record
}

bool StandardButtonView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // The control's click reaches the parent as WM_COMMAND with BN_CLICKED and is reflected here;
  // answering true keeps the parent from handling it too.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    Click();
    result = 0;
    return true;
  }
  return false;
}

// Check box and radio button.

void CheckViewBase::Setup(const String& caption, const TFont& font, uint8_t alignment, bool wordWrap,
                          bool tabStop, DWORD kind) {
  HWND h = Handle();
  if (!h) return;
  // Kept for the text colour of WM_CTLCOLOR*.
  font_ = font;
  SetCaption(h, W(caption));
  SetFont(font);
  SetStyleBits(h, BS_TYPEMASK | BS_LEFTTEXT | BS_MULTILINE | WS_TABSTOP, Style(alignment, wordWrap, tabStop, kind));
}

bool CheckViewBase::ApplyShared(StringView name, const String& caption, const TFont& font, int32_t color,
                                uint8_t alignment, bool wordWrap, bool tabStop, DWORD kind) {
  HWND h = Handle();
  if (name == u"Caption") {
    SetCaption(h, W(caption));
  } else if (name == u"Font") {
    font_ = font;
    SetFont(font);
    Redraw(h);  // the text colour is the font's
  } else if (name == u"Color") {
    color_ = color;
    Redraw(h);
  } else if (KeyIn(name, {u"Alignment", u"WordWrap", u"TabStop", u"AllowGrayed"})) {
    // AllowGrayed switches kind between BS_3STATE and BS_CHECKBOX, so it too rebuilds the style
    // bits.
    SetStyleBits(h, BS_TYPEMASK | BS_LEFTTEXT | BS_MULTILINE | WS_TABSTOP, Style(alignment, wordWrap, tabStop, kind));
  } else {
    // False leaves a name that is not shared to the caller.
    return false;
  }
  return true;
}

DWORD CheckViewBase::Style(uint8_t alignment, bool wordWrap, bool tabStop, DWORD kind) {
  // Only taLeftJustify puts the text left of the box; any other alignment keeps the box on the
  // left.
  return kind | (alignment == taLeftJustify ? BS_LEFTTEXT : 0) | (wordWrap ? BS_MULTILINE : 0) |
         (tabStop ? WS_TABSTOP : 0);
}

bool CheckViewBase::Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // These button kinds are not automatic, so the control never changes its own check; Toggle sets
  // it.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    Toggle();
    result = 0;
    return true;
  }
  // The background takes color_ and the text the font's colour; the brush answered paints the rest
  // of the control.
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    COLORREF back = ui::ToColorRef(color_);
    SetBkColor(dc, back);
    SetTextColor(dc, ui::FontColor(font_));
    result = reinterpret_cast<LRESULT>(ui::SolidBrush(back));
    return true;
  }
  return false;
}

CheckBoxView::CheckBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoCheckBoxProps& props)
    : CheckViewBase(object, parent, form), props_(props) {
  CreateControl(L"BUTTON", 0,
                Style(props_.Alignment, props_.WordWrap, props_.TabStop, props_.AllowGrayed ? BS_3STATE : BS_CHECKBOX),
                W(props_.Caption));
}

void CheckBoxView::ApplyProperties(const ObjectProps&) {
  color_ = props_.Color;
  Setup(props_.Caption, props_.Font, props_.Alignment, props_.WordWrap, props_.TabStop,
        props_.AllowGrayed ? BS_3STATE : BS_CHECKBOX);
  // A record may carry Checked without a State (made by hand or by an
  // older writer): a set Checked counts as the checked state.
  if (props_.State > 2) props_.State = 0;
  if (props_.State == 0 && props_.Checked) props_.State = 1;
  props_.Checked = props_.State == 1;
  ShowState();
}

void CheckBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Checked") {
    // Setting Checked gives 1 or 0, so a grayed state is dropped.
    props_.State = props_.Checked ? 1 : 0;
    ShowState();
  } else if (name == u"State") {
    if (props_.State > 2) props_.State = 0;
    props_.Checked = props_.State == 1;
    ShowState();
  } else if (!ApplyShared(name, props_.Caption, props_.Font, props_.Color, props_.Alignment, props_.WordWrap,
                          props_.TabStop, props_.AllowGrayed ? BS_3STATE : BS_CHECKBOX) &&
             // The values and the check of web pages show nothing here.
             !KeyIn(name, {u"CheckedValue", u"UncheckedValue", u"GrayedValue", u"ErrorMessage", u"ErrorCaption",
                           u"NeedCheck"})) {
    ApplyProperties(props);
  }
}

void CheckBoxView::ShowState() {
  if (!Handle()) return;
  // State 1 shows checked, 2 indeterminate, and anything else unchecked.
  WPARAM state = props_.State == 1 ? BST_CHECKED : props_.State == 2 ? BST_INDETERMINATE : BST_UNCHECKED;
  SendMessageW(Handle(), BM_SETCHECK, state, 0);
}

void CheckBoxView::ReadLiveState(ObjectProps&) {
  if (!Handle()) return;
  LRESULT s = SendMessageW(Handle(), BM_GETCHECK, 0, 0);
  props_.State = s == BST_CHECKED ? 1 : s == BST_INDETERMINATE ? 2 : 0;
  props_.Checked = props_.State == 1;
}

void CheckBoxView::Toggle() {
  // Reading the control first makes State match what is shown.
  ReadLiveState(props_);
  // Unchecked -> grayed (when allowed) or checked; checked -> unchecked;
  // grayed -> checked.
  props_.State = props_.State == 0 ? (props_.AllowGrayed ? 2 : 1) : props_.State == 1 ? 0 : 1;
  props_.Checked = props_.State == 1;
  ShowState();
  // Click runs after the new state is stored and shown, so handlers see it.
  Click();
}

RadioButtonView::RadioButtonView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                 TVoRadioButtonProps& props)
    : CheckViewBase(object, parent, form), props_(props) {
  CreateControl(L"BUTTON", 0, Style(props_.Alignment, props_.WordWrap, props_.TabStop, BS_RADIOBUTTON),
                W(props_.Caption));
}

void RadioButtonView::ApplyProperties(const ObjectProps&) {
  color_ = props_.Color;
  Setup(props_.Caption, props_.Font, props_.Alignment, props_.WordWrap, props_.TabStop, BS_RADIOBUTTON);
  SetChecked(props_.Checked);
}

void RadioButtonView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Checked") {
    SetChecked(props_.Checked);
  } else if (!ApplyShared(name, props_.Caption, props_.Font, props_.Color, props_.Alignment, props_.WordWrap,
                          props_.TabStop, BS_RADIOBUTTON) &&
             !KeyIn(name, {u"CheckedValue", u"UncheckedValue", u"ErrorMessage", u"ErrorCaption", u"NeedCheck"})) {
    ApplyProperties(props);
  }
}

void RadioButtonView::SetChecked(bool checked) {
  props_.Checked = checked;
  if (Handle()) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // Unchecking touches no sibling; checking treats the parent's other radio objects as the group.
  if (!checked || !parent_) return;
  for (const auto& sibling : parent_->Objects) {
    if (!sibling || sibling.get() == &object_ || sibling->ObjectType != otRadioButton) continue;
    // The recursive call with false only unchecks and returns at the early exit.
    if (auto* radio = dynamic_cast<RadioButtonView*>(Of(*sibling)))
      if (radio->props_.Checked) radio->SetChecked(false);
  }
}

void RadioButtonView::ReadLiveState(ObjectProps&) {
  // Only BST_CHECKED counts as checked.
  if (Handle()) props_.Checked = SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RadioButtonView::Toggle() {
  // A click on the checked button changes nothing and is no click.
  ReadLiveState(props_);
  if (props_.Checked) return;
  // Checking also unchecks the group's other buttons before the click is reported.
  SetChecked(true);
  Click();
}

}  // namespace kv::views
