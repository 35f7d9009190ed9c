/*
 * Shared helpers and the data-aware field views: text, edit and memo, check box, list and combo
 * box, radio group, and lookup list and combo. Views built on DbFieldView keep a data link to one
 * field. The link's data-change callback calls ShowRecord to put the field into the control, and
 * the control's notifications write back through the link with typing_ set, so that callback does
 * not overwrite what the user is entering. BeginChange starts an edit before a key changes the
 * text, and CommitOnExit writes it when focus leaves. updating_ marks text the view sets itself,
 * so its change notifications are ignored.
 */
#include "win32/views/DbViews.h"

#include <algorithm>

#include "model/Global.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/MessageLoop.h"
#include "win32/views/ListViews.h"
#include "win32/views/PropertyKeys.h"
#include "win32/views/StyleBits.h"

namespace kv::views {
namespace {

// A private message posted by CommitOnExit to show a write error after the focus change has
// finished.
constexpr UINT kShowCommitError = WM_APP + 0x44;

// Answers a WM_CTLCOLOR* message: wParam is the control's DC, and the returned brush paints the
// background. The stored colour falls back to the given system colour.
LRESULT ColorResult(WPARAM wParam, int32_t color, const TFont& font, COLORREF fallback) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  COLORREF back = ui::ToColorRef(color, fallback);
  SetBkColor(dc, back);
  SetTextColor(dc, ui::FontColor(font));
  return reinterpret_cast<LRESULT>(ui::SolidBrush(back));
}

// Stored lines shown in a control end each with CR LF; the field holds
// what the user typed.
std::wstring MemoText(const String& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // For example, "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is.
    if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += L'\r';
    out += static_cast<wchar_t>(c);
  }
  return out;
}

}  // namespace

void ReportDataError(const String& error) {
  // Empty errors are silent, so callers can pass the error string without checking it.
  if (!error.empty()) ShowMessageBox(error, u"Information", MsgIcon::Error);
}

void SetTabStopStyle(HWND h, bool on) {
  if (!h) return;
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  SetWindowLongPtrW(h, GWL_STYLE, on ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
}

// SWP_FRAMECHANGED makes Windows recompute and redraw the frame; the call is skipped when the bit
// already matches.
void SetClientEdgeStyle(HWND h, bool on) {
  if (!h) return;
  LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
  LONG_PTR want = on ? ex | WS_EX_CLIENTEDGE : ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
  if (want == ex) return;
  SetWindowLongPtrW(h, GWL_EXSTYLE, want);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Handles WM_PAINT by calling paint between BeginPaint and EndPaint. It answers WM_ERASEBKGND with
// 1 so nothing is erased first, which means paint must fill the whole area. All other messages
// return false.
bool OwnerDrawMessage(HWND h, UINT message, LRESULT& result, const std::function<void(HDC)>& paint) {
  if (message == WM_ERASEBKGND) {
    result = 1;
    return true;
  }
  if (message != WM_PAINT) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  paint(dc);
  EndPaint(h, &ps);
  result = 0;
  return true;
}

// ---- the field view base ----

DbFieldView::DbFieldView(TVoObject& object, TVoObject* parent, TFormModel* form)
    : WindowedView(object, parent, form) {
  // While typing_ is set the view itself is writing the field, and showing the record again would
  // overwrite the control's text.
  link_.OnDataChange = [this] {
    if (!typing_) ShowRecord();
  };
}

// Returns true at once when the record is already being edited and the field may change. Otherwise
// it asks the link to start editing, with typing_ set so the resulting data change does not reset
// the control's text. The error text is dropped; callers beep instead.
bool DbFieldView::BeginChange() {
  if (link_.Editing() && link_.CanModify()) return true;
  String error;
  typing_ = true;
  bool ok = link_.Edit(error);
  typing_ = false;
  return ok;
}

void DbFieldView::CommitOnExit() {
  // An unchanged field is just shown again, which swaps the edit text back to the display text; a
  // successful write is shown the same way.
  if (!link_.Modified()) {
    ShowRecord();
    return;
  }
  String error;
  if (link_.UpdateRecord(error)) {
    ShowRecord();
    return;
  }
  // Not inside the focus change: the message box would take the focus.
  static String pending;
  pending = error;
  if (Handle()) PostMessageW(Handle(), kShowCommitError, 0, reinterpret_cast<LPARAM>(&pending));
}

bool DbFieldView::Message(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message == kShowCommitError) {
    ReportDataError(*reinterpret_cast<const String*>(lParam));
    // Focus goes back to the control so the value can be corrected.
    if (Handle()) ::SetFocus(Handle());
    result = 0;
    return true;
  }
  return false;
}

void DbFieldView::SetReadOnlyLook(bool readOnly) {
  if (Handle()) SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// ---- DB text ----

DbTextView::DbTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBTextProps& props)
    : WindowlessView(object, parent, form), props_(props) {
  // A windowless view: a data change only repaints its bounds.
  link_.OnDataChange = [this] { Invalidate(); };
}

void DbTextView::ApplyProperties(const ObjectProps&) {
  link_.FieldName = props_.DataField;
  Invalidate();
}

void DbTextView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"DataField") {
    link_.FieldName = props_.DataField;
    Invalidate();
  } else if (KeyIn(name, {u"Alignment", u"Color", u"Font", u"Transparent", u"WordWrap"})) {
    Invalidate();
  } else if (!KeyIn(name, {u"AutoSize", u"DataSetName"})) {  // the record's size is kept; bound when the form starts
    ApplyProperties(props);
  }
}

// Paints into Bounds, greying the text when disabled. An empty text leaves only the background, or
// nothing when transparent.
void DbTextView::Paint(HDC dc) {
  RECT r = Bounds;
  if (!props_.Transparent) FillRect(dc, &r, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  std::wstring text = W(link_.DisplayText());
  if (text.empty()) return;
  HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled_ ? ui::FontColor(props_.Font) : GetSysColor(COLOR_GRAYTEXT));
  UINT flags = DT_EXPANDTABS | DT_NOPREFIX | (props_.WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  flags |= props_.Alignment == taRightJustify ? DT_RIGHT : props_.Alignment == taCenter ? DT_CENTER : DT_LEFT;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SelectObject(dc, old);
}

// ---- DB edit and memo ----

DbEditView::DbEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBEditProps& props)
    : DbFieldView(object, parent, form), edit_(&props) {
  CreateControl(L"EDIT", WS_EX_CLIENTEDGE, ES_AUTOHSCROLL);
  window_->ClickOnRelease = true;
  SetPropW(Handle(), ui::kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
}

DbEditView::DbEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBMemoProps& props)
    : DbFieldView(object, parent, form), memo_(&props) {
  // Scroll bars and alignment are style bits fixed at creation; ApplyProperty changes them later
  // through ReplaceStyle.
  DWORD bars = (props.ScrollBars == ssHorizontal || props.ScrollBars == ssBoth ? WS_HSCROLL : 0) |
               (props.ScrollBars == ssVertical || props.ScrollBars == ssBoth ? WS_VSCROLL : 0);
  DWORD align = props.Alignment == taRightJustify ? ES_RIGHT : props.Alignment == taCenter ? ES_CENTER : ES_LEFT;
  CreateControl(L"EDIT", WS_EX_CLIENTEDGE,
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | bars | align | (props.WordWrap ? 0 : ES_AUTOHSCROLL));
  window_->ClickOnRelease = true;
  SetPropW(Handle(), ui::kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
}

void DbEditView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  const TFont& font = edit_ ? edit_->Font : memo_->Font;
  SetFont(font);
  link_.FieldName = edit_ ? edit_->DataField : memo_->DataField;
  link_.ReadOnly = edit_ ? edit_->ReadOnly : memo_->ReadOnly;
  int32_t maxLength = edit_ ? edit_->MaxLength : memo_->MaxLength;
  // A limit of 0 restores the control's default, so a MaxLength of 0 or less sets no limit of its
  // own.
  if (h) SendMessageW(h, EM_LIMITTEXT, maxLength > 0 ? static_cast<WPARAM>(maxLength) : 0, 0);
  SetTabStopStyle(h, edit_ ? edit_->TabStop : memo_->TabStop);
  SetClientEdgeStyle(h, (edit_ ? edit_->BorderStyle : memo_->BorderStyle) == bsSingle);
  if (edit_ && h) {
    // Both case bits are cleared first so at most one is set: CharCase 1 means upper, 2 means
    // lower, and anything else neither.
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE) & ~static_cast<LONG_PTR>(ES_UPPERCASE | ES_LOWERCASE);
    if (edit_->CharCase == 1) style |= ES_UPPERCASE;
    if (edit_->CharCase == 2) style |= ES_LOWERCASE;
    SetWindowLongPtrW(h, GWL_STYLE, style);
  }
  ShowRecord();
}

// Keys of DB edit and DB memo alike; the data set is bound by name when the
// form starts.
void DbEditView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (name == u"DataField") {
    link_.FieldName = edit_ ? edit_->DataField : memo_->DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = edit_ ? edit_->ReadOnly : memo_->ReadOnly;
    // The read-only look follows the link's CanModify rather than the property alone.
    SetReadOnlyLook(!link_.CanModify());
  } else if (name == u"Font") {
    SetFont(edit_ ? edit_->Font : memo_->Font);
    Redraw(h);
  } else if (name == u"Color") {
    Redraw(h);
  } else if (name == u"MaxLength") {
    int32_t maxLength = edit_ ? edit_->MaxLength : memo_->MaxLength;
    SendMessageW(h, EM_LIMITTEXT, maxLength > 0 ? static_cast<WPARAM>(maxLength) : 0, 0);
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, edit_ ? edit_->TabStop : memo_->TabStop);
  } else if (name == u"BorderStyle") {
    SetClientEdgeStyle(h, (edit_ ? edit_->BorderStyle : memo_->BorderStyle) == bsSingle);
  } else if (edit_ && name == u"CharCase") {
    ReplaceStyle(h, ES_UPPERCASE | ES_LOWERCASE,
                 edit_->CharCase == 1 ? ES_UPPERCASE : edit_->CharCase == 2 ? ES_LOWERCASE : 0);
  } else if (memo_ && name == u"Alignment") {
    ReplaceStyle(h, ES_LEFT | ES_CENTER | ES_RIGHT,
                 memo_->Alignment == taRightJustify ? ES_RIGHT : memo_->Alignment == taCenter ? ES_CENTER : ES_LEFT);
  } else if (memo_ && name == u"ScrollBars") {
    const uint8_t bars = memo_->ScrollBars;
    ReplaceStyle(h, WS_HSCROLL | WS_VSCROLL,
                 (bars == ssHorizontal || bars == ssBoth ? WS_HSCROLL : 0) |
                     (bars == ssVertical || bars == ssBoth ? WS_VSCROLL : 0));
  } else if (memo_ && name == u"WordWrap") {
    ReplaceStyle(h, ES_AUTOHSCROLL, memo_->WordWrap ? 0 : ES_AUTOHSCROLL);
  } else if (!EventKey(name) && !KeyIn(name, {u"DataSetName", u"AutoSize", u"AutoDisplay"})) {
    ApplyProperties(props);
  }
}

void DbEditView::ShowRecord() {
  HWND h = Handle();
  if (!h) return;
  // While focused the control shows the field's edit text, otherwise its display text; the focus
  // messages switch between the two.
  String text = focused_ ? link_.EditText() : link_.DisplayText();
  std::wstring shown = memo_ ? MemoText(text) : W(text);
  // updating_ marks this SetWindowText so the EN_CHANGE it raises is not taken as typing.
  updating_ = true;
  SetWindowTextW(h, shown.c_str());
  updating_ = false;
  SetReadOnlyLook(!link_.CanModify());
}

bool DbEditView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (DbFieldView::Message(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_SETFOCUS:
      focused_ = true;
      ShowRecord();
      return false;
    case WM_KILLFOCUS:
      focused_ = false;
      CommitOnExit();
      return false;
    case WM_GETDLGCODE:
      // While a record is edited Escape cancels it here; Tab always moves on.
      result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               (link_.Editing() && wParam == VK_ESCAPE ? DLGC_WANTALLKEYS : 0);
      return true;
    case WM_KEYDOWN:
      // Escape during an edit resets the link's record and selects all the text.
      if (wParam == VK_ESCAPE && link_.Editing()) {
        link_.Reset();
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
        result = 0;
        return true;
      }
      // Delete changes the text without a WM_CHAR, so the edit starts here; when the record cannot
      // be edited, it beeps and the key is eaten.
      if (wParam == VK_DELETE && !BeginChange()) {
        MessageBeep(MB_OK);
        result = 0;
        return true;
      }
      return false;
    case WM_CHAR:
      // Escape, Tab and, in a single-line edit, Return do not change the text and pass through
      // without starting an edit.
      if (wParam == VK_ESCAPE || wParam == VK_TAB || (wParam == VK_RETURN && !memo_)) return false;
      if (!BeginChange()) {
        MessageBeep(MB_OK);
        result = 0;
        return true;
      }
      return false;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
      // Clipboard and undo messages are blocked silently when no edit can begin.
      if (!BeginChange()) {
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool DbEditView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    if (!updating_) {
      String text = FromW(WindowText(Handle()).c_str());
      // Typed text is held as the link's pending text only while editing; RaiseChange runs for
      // every change the user makes.
      if (link_.Editing()) link_.SetPendingText(text);
      RaiseChange();
    }
    result = 0;
    return true;
  }
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    result = ColorResult(wParam, edit_ ? edit_->Color : memo_->Color, edit_ ? edit_->Font : memo_->Font,
                         GetSysColor(COLOR_WINDOW));
    return true;
  }
  return false;
}

// ---- DB check box ----

DbCheckBoxView::DbCheckBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBCheckBoxProps& props)
    : DbFieldView(object, parent, form), props_(props) {
  // A BS_3STATE button does not change its own check on a click, so Notified decides the new
  // state.
  CreateControl(L"BUTTON", 0, BS_3STATE);
}

void DbCheckBoxView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  SetFont(props_.Font);
  if (h) {
    SetWindowTextW(h, W(props_.Caption).c_str());
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_LEFTTEXT | BS_MULTILINE);
    if (props_.Alignment == taLeftJustify) style |= BS_LEFTTEXT;
    if (props_.WordWrap) style |= BS_MULTILINE;
    SetWindowLongPtrW(h, GWL_STYLE, style);
  }
  SetTabStopStyle(h, props_.TabStop);
  link_.FieldName = props_.DataField;
  link_.ReadOnly = props_.ReadOnly;
  ShowRecord();
}

void DbCheckBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (name == u"Caption") {
    SetWindowTextW(h, W(props_.Caption).c_str());
  } else if (name == u"Font") {
    SetFont(props_.Font);
    Redraw(h);
  } else if (name == u"Color") {
    Redraw(h);
  } else if (KeyIn(name, {u"Alignment", u"WordWrap"})) {
    ReplaceStyle(h, BS_LEFTTEXT | BS_MULTILINE,
                 (props_.Alignment == taLeftJustify ? BS_LEFTTEXT : 0) | (props_.WordWrap ? BS_MULTILINE : 0));
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, props_.TabStop);
  } else if (name == u"DataField") {
    link_.FieldName = props_.DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = props_.ReadOnly;
  } else if (KeyIn(name, {u"ValueChecked", u"ValueUnchecked"})) {
    ShowRecord();  // the field's value is compared with them again
  } else if (name != u"DataSetName") {
    ApplyProperties(props);
  }
}

void DbCheckBoxView::ShowRecord() {
  if (!Handle()) return;
  TDbField* f = link_.Field();
  TCheckState state = f ? FieldCheckState(*f, props_.ValueChecked, props_.ValueUnchecked) : TCheckState::Unchecked;
  WPARAM check = state == TCheckState::Checked ? BST_CHECKED : state == TCheckState::Grayed ? BST_INDETERMINATE
                                                                                            : BST_UNCHECKED;
  SendMessageW(Handle(), BM_SETCHECK, check, 0);
}

bool DbCheckBoxView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    TDbField* f = link_.Field();
    if (f) {
      // The box still shows the old state, so anything other than checked means the click checks
      // it; a grayed box becomes checked.
      bool checked = SendMessageW(Handle(), BM_GETCHECK, 0, 0) != BST_CHECKED;
      String error;
      DbValue value;
      try {
        // CheckedFieldValue can throw; its failure text takes the same path as a failed SetValue.
        value = CheckedFieldValue(*f, checked, props_.ValueChecked, props_.ValueUnchecked);
      } catch (const std::exception& e) {
        error = FailureText(e);
      }
      if (!error.empty() || !link_.SetValue(value, error)) {
        // A read-only field only beeps; any other failure is shown.
        if (!link_.CanModify()) MessageBeep(MB_OK);
        else ReportDataError(error);
      }
      // Shown again in every case, so the box always reflects the stored value.
      ShowRecord();
    }
    Click();
    result = 0;
    return true;
  }
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    result = ColorResult(wParam, props_.Color, props_.Font, GetSysColor(COLOR_BTNFACE));
    return true;
  }
  return false;
}

// ---- DB list box and combo box ----

DbListView::DbListView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBListBoxProps& props)
    : DbFieldView(object, parent, form), list_(&props) {
  CreateControl(L"LISTBOX", WS_EX_CLIENTEDGE, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
}

DbListView::DbListView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBComboBoxProps& props)
    : DbFieldView(object, parent, form), combo_(&props) {
  // Style 2 is the drop-down list, which has no edit part.
  editable_ = props.Style != 2;
  CreateControl(L"COMBOBOX", 0, ComboStyle());
}

DWORD DbListView::ComboStyle() const {
  const uint8_t kind = combo_ ? combo_->Style : 0;
  // Style 1 is simple, 2 is drop-down list, and any other value is drop-down.
  return (kind == 1 ? CBS_SIMPLE : kind == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | CBS_AUTOHSCROLL | WS_VSCROLL;
}

void DbListView::FillItems() {
  HWND h = Handle();
  if (!h) return;
  // updating_ makes Notified ignore the notifications raised while the items are reset and added.
  updating_ = true;
  SendMessageW(h, list_ ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : SplitItems(list_ ? list_->Items : combo_->Items))
    SendMessageW(h, list_ ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  updating_ = false;
}

void DbListView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  SetFont(list_ ? list_->Font : combo_->Font);
  SetTabStopStyle(h, list_ ? list_->TabStop : combo_->TabStop);
  if (list_) SetClientEdgeStyle(h, list_->BorderStyle == bsSingle);
  link_.FieldName = list_ ? list_->DataField : combo_->DataField;
  link_.ReadOnly = list_ ? list_->ReadOnly : combo_->ReadOnly;
  FillItems();
  ShowRecord();
}

// Keys that make the window again: the combo box's Style (a combo box
// reads its kind of list when it is made).
void DbListView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (name == u"Items") {
    FillItems();
    ShowRecord();
  } else if (name == u"DataField") {
    link_.FieldName = list_ ? list_->DataField : combo_->DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = list_ ? list_->ReadOnly : combo_->ReadOnly;
  } else if (name == u"Font") {
    SetFont(list_ ? list_->Font : combo_->Font);
    if (combo_) Place(Placed());  // the list's rows follow the font
    Redraw(h);
  } else if (name == u"Color") {
    Redraw(h);
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, list_ ? list_->TabStop : combo_->TabStop);
  } else if (list_ && name == u"BorderStyle") {
    SetClientEdgeStyle(h, list_->BorderStyle == bsSingle);
  } else if (combo_ && name == u"DropDownCount") {
    Place(Placed());
  } else if (combo_ && name == u"Style") {
    // Only the low two style bits hold the combo type, so an unchanged type needs nothing.
    // Otherwise the window is made again and every property applied anew.
    if ((GetWindowLongPtrW(h, GWL_STYLE) & 3) == (ComboStyle() & 3)) return;
    editable_ = combo_->Style != 2;
    if (RecreateControl(L"COMBOBOX", 0, ComboStyle())) ApplyProperties(props);
  } else if (!EventKey(name) && name != u"DataSetName") {
    ApplyProperties(props);
  }
}

void DbListView::Place(const RECT& r) {
  // A list box is placed as given.
  if (list_ || !Handle()) return WindowedView::Place(r);
  int itemHeight = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  int rows = std::clamp(combo_->DropDownCount, 1, 100);
  // The combo's window height includes its drop-down, with DropDownCount clamped to 1..100. For
  // example, 21 pixels with 8 rows of 16 gives 21 + 128 + 4 = 153.
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left,
               (r.bottom - r.top) + rows * std::max(itemHeight, 1) + 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DbListView::ShowRecord() {
  HWND h = Handle();
  if (!h) return;
  std::wstring text = W(link_.DisplayText());
  updating_ = true;
  if (list_) {
    // An empty text is never searched and clears the selection; an editable combo still shows a
    // value that is not among its items.
    LRESULT i = text.empty() ? LB_ERR : SendMessageW(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(h, LB_SETCURSEL, i == LB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(i), 0);
  } else {
    LRESULT i = text.empty() ? CB_ERR : SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(h, CB_SETCURSEL, i == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(i), 0);
    if (editable_ && i == CB_ERR) SetWindowTextW(h, text.c_str());
  }
  updating_ = false;
}

bool DbListView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND) {
    // Notifications raised by the view's own FillItems or ShowRecord are ignored.
    if (updating_) return false;
    WORD code = HIWORD(wParam);
    HWND h = Handle();
    auto chosen = [&](bool isList) {
      LRESULT i = SendMessageW(h, isList ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
      if (i < 0) return;
      LRESULT n = SendMessageW(h, isList ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
      // The buffer has room for the terminating null and is then trimmed to the text's length.
      std::wstring text(static_cast<size_t>(std::max<LRESULT>(n, 0)) + 1, L'\0');
      SendMessageW(h, isList ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<size_t>(std::max<LRESULT>(n, 0)));
      String error;
      typing_ = true;
      bool ok = link_.SetText(FromW(text.c_str()), error);
      typing_ = false;
      if (!ok) {
        if (link_.CanModify()) ReportDataError(error);
        else MessageBeep(MB_OK);
        // After a failed write the stored value is shown again, replacing the chosen item.
        ShowRecord();
      }
    };
    if (list_ && code == LBN_SELCHANGE) {
      chosen(true);
      Click();
    } else if (combo_ && code == CBN_SELCHANGE) {
      chosen(false);
      Click();
      RaiseChange();
    } else if (combo_ && code == CBN_EDITCHANGE) {
      // Typing in the combo's edit part starts an edit; if the record cannot be edited, it beeps
      // and the stored text is put back.
      if (!BeginChange()) {
        MessageBeep(MB_OK);
        ShowRecord();
      } else {
        link_.SetPendingText(FromW(WindowText(h).c_str()));
        RaiseChange();
      }
    } else if (combo_ && code == CBN_KILLFOCUS) {
      CommitOnExit();
    }
    // Returns false so default processing of WM_COMMAND continues.
    return false;
  }
  if (message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLOREDIT) {
    result = ColorResult(wParam, list_ ? list_->Color : combo_->Color, list_ ? list_->Font : combo_->Font,
                         GetSysColor(COLOR_WINDOW));
    return true;
  }
  return false;
}

// ---- DB radio group ----

DbRadioGroupView::DbRadioGroupView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                   TVoDBRadioGroupProps& props)
    : DbFieldView(object, parent, form), props_(props) {
  auto control = std::make_shared<ui::Control>();
  // A plain window that this view paints itself through OwnerDrawMessage.
  if (control->Create(0, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, ParentWindow())) Adopt(std::move(control));
}

void DbRadioGroupView::ApplyProperties(const ObjectProps&) {
  items_ = SplitItems(props_.Items);
  SetTabStopStyle(Handle(), props_.TabStop);
  link_.FieldName = props_.DataField;
  link_.ReadOnly = props_.ReadOnly;
  ShowRecord();
}

void DbRadioGroupView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (KeyIn(name, {u"Items", u"Values"})) {
    items_ = SplitItems(props_.Items);
    ShowRecord();
  } else if (name == u"DataField") {
    link_.FieldName = props_.DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = props_.ReadOnly;
  } else if (KeyIn(name, {u"Caption", u"Color", u"Font"})) {
    Redraw(Handle());
  } else if (name == u"TabStop") {
    SetTabStopStyle(Handle(), props_.TabStop);
  } else if (name != u"DataSetName") {
    ApplyProperties(props);
  }
}

void DbRadioGroupView::ShowRecord() {
  // -1 when there is no field or the value matches no item, so no button is checked.
  index_ = link_.Field() ? RadioIndexOf(link_.DisplayText(), props_.Items, props_.Values) : -1;
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

RECT DbRadioGroupView::ItemRect(int index) const {
  RECT client{};
  if (Handle()) GetClientRect(Handle(), &client);
  // Items share the height between 16 and 4 pixels above the bottom. For example, a client 100
  // high with 3 items gives rows of 26, so item 1 spans 42 to 68.
  int n = std::max<int>(1, static_cast<int>(items_.size()));
  int top = 16, bottom = client.bottom - 4;
  int h = std::max(1, (bottom - top) / n);
  return RECT{8, top + index * h, client.right - 8, top + (index + 1) * h};
}

void DbRadioGroupView::Paint(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ui::FontColor(props_.Font));
  // The frame starts at 7 so the caption sits across its top edge; the caption's background hides
  // the line behind the text.
  RECT frame{0, 7, client.right, client.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::wstring caption = W(props_.Caption);
  if (!caption.empty()) {
    SIZE sz{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &sz);
    RECT cap{6, 0, 10 + sz.cx, sz.cy};
    FillRect(dc, &cap, ui::SolidBrush(ui::ToColorRef(props_.Color)));
    TextOutW(dc, 8, 0, caption.c_str(), static_cast<int>(caption.size()));
  }
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    RECT r = ItemRect(i);
    int mid = (r.top + r.bottom) / 2;
    RECT box{r.left, mid - 6, r.left + 13, mid + 7};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONRADIO | (i == index_ ? DFCS_CHECKED : 0));
    RECT text{r.left + 18, r.top, r.right, r.bottom};
    DrawTextW(dc, items_[i].c_str(), static_cast<int>(items_[i].size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (GetFocus() == Handle() && index_ >= 0) {
    RECT r = ItemRect(index_);
    r.left += 16;
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, old);
}

void DbRadioGroupView::Choose(int index) {
  // Out-of-range indexes and the current one are ignored, so arrow keys at either end do nothing.
  if (index < 0 || index >= static_cast<int>(items_.size()) || index == index_) return;
  String error;
  typing_ = true;
  bool ok = link_.SetText(RadioValueAt(index, props_.Items, props_.Values), error);
  typing_ = false;
  if (!ok) {
    if (link_.CanModify()) ReportDataError(error);
    else MessageBeep(MB_OK);
  }
  ShowRecord();
}

bool DbRadioGroupView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (DbFieldView::Message(message, wParam, lParam, result)) return true;
  if (OwnerDrawMessage(Handle(), message, result, [this](HDC dc) { Paint(dc); })) return true;
  switch (message) {
    case WM_LBUTTONDOWN: {
      ::SetFocus(Handle());
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        RECT r = ItemRect(i);
        if (PtInRect(&r, pt)) Choose(i);
      }
      return false;
    }
    case WM_GETDLGCODE:
      result = DLGC_WANTARROWS;
      return true;
    case WM_KEYDOWN:
      // With nothing chosen (index -1), both Up and Down choose the first item.
      if (wParam == VK_UP || wParam == VK_LEFT) Choose(std::max(0, index_ - 1));
      else if (wParam == VK_DOWN || wParam == VK_RIGHT) Choose(index_ + 1);
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(Handle(), nullptr, FALSE);
      return false;
    default:
      return false;
  }
}

// ---- DB lookup list box and combo box ----

DbLookupView::DbLookupView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBLookupListBoxProps& props)
    : DbFieldView(object, parent, form), listBox_(&props) {
  CreateControl(L"LISTBOX", WS_EX_CLIENTEDGE, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
  listLink_.OnDataChange = [this] { ReadList(); };
}

DbLookupView::DbLookupView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBLookupComboBoxProps& props)
    : DbFieldView(object, parent, form), combo_(&props) {
  CreateControl(L"COMBOBOX", 0, CBS_DROPDOWNLIST | WS_VSCROLL);
  listLink_.OnDataChange = [this] { ReadList(); };
}

void DbLookupView::BindListDataSet(TDbDataSet* listDataSet) {
  // ~0 never equals the value ReadList computes, so the next ReadList always refills the list.
  listVersion_ = ~uint64_t(0);
  listLink_.SetDataSet(listDataSet);
  ReadList();
}

void DbLookupView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  SetFont(listBox_ ? listBox_->Font : combo_->Font);
  SetTabStopStyle(h, listBox_ ? listBox_->TabStop : combo_->TabStop);
  if (listBox_) SetClientEdgeStyle(h, listBox_->BorderStyle == bsSingle);
  link_.FieldName = listBox_ ? listBox_->DataField : combo_->DataField;
  link_.ReadOnly = listBox_ ? listBox_->ReadOnly : combo_->ReadOnly;
  listVersion_ = ~uint64_t(0);
  ReadList();
}

void DbLookupView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (KeyIn(name, {u"KeyField", u"ListField", u"ListFieldIndex"})) {
    listVersion_ = ~uint64_t(0);  // the list is read again
    ReadList();
  } else if (name == u"DataField") {
    link_.FieldName = listBox_ ? listBox_->DataField : combo_->DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = listBox_ ? listBox_->ReadOnly : combo_->ReadOnly;
  } else if (name == u"Font") {
    SetFont(listBox_ ? listBox_->Font : combo_->Font);
    if (combo_) Place(Placed());
    Redraw(h);
  } else if (name == u"Color") {
    Redraw(h);
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, listBox_ ? listBox_->TabStop : combo_->TabStop);
  } else if (listBox_ && name == u"BorderStyle") {
    SetClientEdgeStyle(h, listBox_->BorderStyle == bsSingle);
  } else if (combo_ && name == u"DropDownRows") {
    Place(Placed());
  } else if (!KeyIn(name, {u"DataSetName", u"ListDataSetName", u"NullValueKey", u"DropDownAlign",
                           u"DropDownWidth"})) {
    // Bound when the form starts; the null key and the drop-down's
    // alignment and width are the original control's, kept unapplied.
    ApplyProperties(props);
  }
}

void DbLookupView::Place(const RECT& r) {
  if (listBox_ || !Handle()) return WindowedView::Place(r);
  int itemHeight = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  int rows = std::clamp(combo_->DropDownRows, 1, 100);
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left,
               (r.bottom - r.top) + rows * std::max(itemHeight, 1) + 4, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DbLookupView::ReadList() {
  TDbDataSet* ds = listLink_.DataSet();
  // The version is that of an active data set, otherwise ~0 - 1. The list is therefore cleared
  // once when the data goes away and read again when it returns, while the ~0 set by callers
  // always forces a read.
  uint64_t version = ds && ds->Active() ? ds->Version() : ~uint64_t(0) - 1;
  if (version != listVersion_) {
    listVersion_ = version;
    String error;
    const String& key = listBox_ ? listBox_->KeyField : combo_->KeyField;
    const String& shown = listBox_ ? listBox_->ListField : combo_->ListField;
    int32_t index = listBox_ ? listBox_->ListFieldIndex : combo_->ListFieldIndex;
    // With no data set, or when reading fails, the list is empty.
    if (!ds || !ReadLookupList(*ds, key, shown, index, list_, error)) list_ = {};
    if (HWND h = Handle()) {
      updating_ = true;
      // Redraw is off while filling, and one repaint follows.
      SendMessageW(h, WM_SETREDRAW, FALSE, 0);
      SendMessageW(h, listBox_ ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
      for (const String& t : list_.texts)
        SendMessageW(h, listBox_ ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(t).c_str()));
      SendMessageW(h, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(h, nullptr, TRUE);
      updating_ = false;
    }
  }
  ShowRecord();
}

void DbLookupView::ShowRecord() {
  HWND h = Handle();
  if (!h) return;
  int index = -1;
  if (TDbField* f = link_.Field()) {
    try {
      // IndexOf can throw on the field's value; the index then stays -1, which clears the
      // selection.
      index = list_.IndexOf(f->Value());
    } catch (const std::exception&) {
    }
  }
  updating_ = true;
  SendMessageW(h, listBox_ ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  updating_ = false;
}

bool DbLookupView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND) {
    WORD code = HIWORD(wParam);
    if (updating_ || !((listBox_ && code == LBN_SELCHANGE) || (combo_ && code == CBN_SELCHANGE))) return false;
    LRESULT i = SendMessageW(Handle(), listBox_ ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
    // The selected position indexes the keys, which run parallel to the texts added in ReadList.
    if (i >= 0 && i < static_cast<LRESULT>(list_.keys.size())) {
      String error;
      typing_ = true;
      // The chosen item's key, not its text, is written into the field.
      bool ok = link_.SetValue(list_.keys[static_cast<size_t>(i)], error);
      typing_ = false;
      if (!ok) {
        if (link_.CanModify()) ReportDataError(error);
        else MessageBeep(MB_OK);
        ShowRecord();
      }
    }
    Click();
    return false;
  }
  if (message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    result = ColorResult(wParam, listBox_ ? listBox_->Color : combo_->Color, listBox_ ? listBox_->Font : combo_->Font,
                         GetSysColor(COLOR_WINDOW));
    return true;
  }
  return false;
}

}  // namespace kv::views
