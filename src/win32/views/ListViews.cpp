/*
 * Views of the list box and the combo box. Each creates its control, fills it from the stored
 * Items text split into lines, and selects ItemIndex when it is in range. ApplyProperty handles
 * known keys narrowly and falls back to ApplyProperties; ReadLiveState copies the user's choice
 * back into ItemIndex. The updating_ flag, set while the code itself changes the content, keeps
 * those changes from raising click or change events.
 */
#include "win32/views/ListViews.h"

#include <algorithm>

#include "components/DisplayClamp.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"
#include "win32/views/StyleBits.h"

namespace kv::views {
namespace {

// Answers a WM_CTLCOLOR message: sets the DC's colours and returns the background brush, with the
// system window colour when color gives none.
void ListColors(WPARAM wParam, int32_t color, const TFont& font, LRESULT& result) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  COLORREF back = ui::ToColorRef(color, GetSysColor(COLOR_WINDOW));
  SetBkColor(dc, back);
  SetTextColor(dc, ui::FontColor(font));
  result = reinterpret_cast<LRESULT>(ui::SolidBrush(back));
}

}  // namespace

std::vector<std::wstring> SplitItems(const String& lines) {
  std::vector<std::wstring> items;
  std::wstring text = W(lines);
  size_t start = 0;
  // A lone CR or LF also ends a line, and a trailing break adds no empty item: "a\r\nb\r\n" gives
  // "a","b", while "a\r\n\r\nb" gives "a","","b".
  while (start < text.size() && items.size() < static_cast<size_t>(kMaxDisplayItems)) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) {
      items.push_back(text.substr(start));
      break;
    }
    items.push_back(text.substr(start, end - start));
    // CR LF is skipped as one break; any other break skips one character.
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
  }
  return items;
}

// List box.

ListBoxView::ListBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoListBoxProps& props)
    : WindowedView(object, parent, form), props_(props) {
  Recreate();
}

void ListBoxView::Recreate() {
  RECT placed{};
  bool had = Handle() != nullptr;
  if (had) {
    placed = Placed();
    // Detached from this view before destruction.
    window_->Input = nullptr;
    window_->Destroy();
    window_.reset();
  }
  // Remembered so ApplyProperties can tell when the selection style changed.
  multiSelect_ = props_.MultiSelect;
  CreateControl(L"LISTBOX", WS_EX_CLIENTEDGE,
                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | (multiSelect_ ? LBS_EXTENDEDSEL : 0) |
                    (props_.TabStop ? WS_TABSTOP : 0));
  window_->ClickOnRelease = false;
  // A rebuilt window gets back the old window's bounds, visibility and enabled state.
  if (had) {
    Place(placed);
    Show(object_.Visible);
    Enable(object_.Enable);
  }
}

void ListBoxView::FillItems() {
  HWND h = Handle();
  if (!h) return;
  // Keeps the LBN_SELCHANGE sent during the refill from raising Click.
  updating_ = true;
  // The list and its scroll bar are brought up to date once, after the
  // last item; off screen it paints when it is first shown.
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : SplitItems(props_.Items))
    SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  if (IsWindowVisible(h)) InvalidateRect(h, nullptr, TRUE);
  updating_ = false;
  // Called after updating_ is cleared; LB_SETCURSEL and LB_SETSEL send no LBN_SELCHANGE.
  SelectIndex();
}

void ListBoxView::SelectIndex() {
  HWND h = Handle();
  if (!h) return;
  int count = static_cast<int>(SendMessageW(h, LB_GETCOUNT, 0, 0));
  // An out-of-range index becomes -1, which clears the selection.
  int index = props_.ItemIndex >= 0 && props_.ItemIndex < count ? props_.ItemIndex : -1;
  if (multiSelect_) {
    // Index -1 applies to every item, so all are deselected first.
    SendMessageW(h, LB_SETSEL, FALSE, -1);
    if (index >= 0) {
      SendMessageW(h, LB_SETSEL, TRUE, index);
      // The caret is moved too, because ReadLiveState reads a multi-select choice from the caret.
      SendMessageW(h, LB_SETCARETINDEX, index, FALSE);
    }
  } else {
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void ListBoxView::SetBorder() {
  ReplaceStyle(Handle(), WS_EX_CLIENTEDGE, props_.BorderStyle == bsSingle ? WS_EX_CLIENTEDGE : 0, GWL_EXSTYLE);
}

void ListBoxView::ApplyProperties(const ObjectProps&) {
  // Recreate leaves the box empty; FillItems below refills it and selects the index.
  if (props_.MultiSelect != multiSelect_) Recreate();
  SetFont(props_.Font);
  if (HWND h = Handle()) {
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    SetWindowLongPtrW(h, GWL_STYLE, props_.TabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  SetBorder();
  FillItems();
}

// Keys that make the window again: MultiSelect (a list box reads its
// selection style when it is made). The item the user chose is kept.
void ListBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (name == u"Items") {
    FillItems();
  } else if (name == u"ItemIndex") {
    SelectIndex();
  } else if (name == u"Font") {
    SetFont(props_.Font);
    Redraw(h);
  } else if (name == u"Color") {
    Redraw(h);
  } else if (name == u"BorderStyle") {
    SetBorder();
  } else if (name == u"TabStop") {
    ReplaceStyle(h, WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  } else if (name == u"MultiSelect") {
    // The user's choice is saved into ItemIndex before Recreate destroys the window, so the new
    // window selects it again.
    if (props_.MultiSelect == multiSelect_) return;
    ReadLiveState(props_);
    ApplyProperties(props);
  } else if (!EventKey(name) &&
             // The values and the data-set fill are the web page's.
             !KeyIn(name, {u"Values", u"DataSetName", u"ItemField", u"ValueField"})) {
    // Any other key reapplies everything.
    ApplyProperties(props);
  }
}

void ListBoxView::ReadLiveState(ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  LRESULT i = multiSelect_ ? SendMessageW(h, LB_GETCARETINDEX, 0, 0) : SendMessageW(h, LB_GETCURSEL, 0, 0);
  // In multi-select mode, the caret item counts only if it is selected, otherwise the result is
  // -1.
  if (multiSelect_ && i >= 0 && SendMessageW(h, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) i = -1;
  props_.ItemIndex = i < 0 ? -1 : static_cast<int32_t>(i);
}

bool ListBoxView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND) {
    WORD code = HIWORD(wParam);
    if (code == LBN_SELCHANGE && !updating_) Click();
    else if (code == LBN_DBLCLK) DblClick();
    // Returns false so the default handling still runs.
    return false;
  }
  if (message == WM_CTLCOLORLISTBOX) {
    ListColors(wParam, props_.Color, props_.Font, result);
    return true;
  }
  return false;
}

// Combo box.

ComboBoxView::ComboBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoComboBoxProps& props)
    : WindowedView(object, parent, form), props_(props) {
  // An editable drop-down, so typing raises change events through CBN_EDITCHANGE.
  CreateControl(L"COMBOBOX", 0, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL);
}

void ComboBoxView::FillItems() {
  HWND h = Handle();
  if (!h) return;
  updating_ = true;
  SendMessageW(h, CB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : SplitItems(props_.Items))
    SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  updating_ = false;
  SelectIndex();
}

void ComboBoxView::SelectIndex() {
  HWND h = Handle();
  if (!h) return;
  updating_ = true;
  int count = static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
  int index = props_.ItemIndex >= 0 && props_.ItemIndex < count ? props_.ItemIndex : -1;
  SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  updating_ = false;
}

void ComboBoxView::ApplyProperties(const ObjectProps&) {
  SetFont(props_.Font);
  if (HWND h = Handle()) {
    LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    SetWindowLongPtrW(h, GWL_STYLE, props_.TabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  FillItems();
  // height_ is 0 until the first Place, so it is re-placed only once it has a height; the
  // drop-down then follows the new font and items.
  if (height_ > 0) Place(Placed());
}

void ComboBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (name == u"Items") {
    FillItems();
  } else if (name == u"ItemIndex") {
    SelectIndex();
  } else if (name == u"Font") {
    SetFont(props_.Font);
    if (height_ > 0) Place(Placed());  // the list's rows follow the font
  } else if (name == u"DropDownCount") {
    if (height_ > 0) Place(Placed());
  } else if (name == u"Color") {
    Redraw(h);
  } else if (name == u"TabStop") {
    ReplaceStyle(h, WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  } else if (!EventKey(name) && !KeyIn(name, {u"Values", u"DataSetName", u"ItemField", u"ValueField"})) {
    ApplyProperties(props);
  }
}

void ComboBoxView::ReadLiveState(ObjectProps&) {
  if (Handle()) {
    LRESULT i = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    props_.ItemIndex = i < 0 ? -1 : static_cast<int32_t>(i);
  }
}

void ComboBoxView::Place(const RECT& r) {
  HWND h = Handle();
  if (!h) return;
  // height_ is the edit field's height; the window is made taller for the list. For example,
  // height 21, item height 15 and DropDownCount 8 give 21 + 8*15 + 4 = 145.
  height_ = r.bottom - r.top;
  int itemHeight = static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT, 0, 0));
  // The row count is clamped to 1..100, and an item height of 0 counts as 1.
  int rows = std::clamp(props_.DropDownCount, 1, 100);
  SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, height_ + rows * std::max(itemHeight, 1) + 4,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ComboBoxView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message == WM_COMMAND) {
    WORD code = HIWORD(wParam);
    // While updating_ is set, every notification is ignored, including edit changes.
    if (updating_) return false;
    if (code == CBN_SELCHANGE) {
      Click();
      RaiseChange();
    } else if (code == CBN_EDITCHANGE) {
      RaiseChange();
    }
    return false;
  }
  // The edit part and the drop-down list both take the object's colours.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
    ListColors(wParam, props_.Color, props_.Font, result);
    return true;
  }
  return false;
}

}  // namespace kv::views
