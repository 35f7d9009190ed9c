/*
 * Shows a colour list as an owner-drawn drop-down combo box whose rows are kept index-for-index in
 * step with entries_. FillItems builds the list from the style, and Select finds the selected
 * colour or inserts a row for it. DrawItem paints each row as a swatch and a name. While updating_
 * is set, the control's own changes are not reported as user selections. Choosing the "Custom..."
 * row posts kChooseCustom back to the window, so Message opens the colour dialog once the
 * drop-down has closed, and lastIndex_ lets a cancelled dialog restore the previous row.
 */
#include "win32/views/ColorBoxView.h"

#include <commdlg.h>

#include <algorithm>

#include "platform/NestedLoop.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"
#include "win32/views/StyleBits.h"

namespace kv::views {
namespace {

constexpr UINT_PTR kColorBoxId = 1;  // owner-drawn items are reported by a non-zero id
// A private message that this window posts to itself and Message handles; it is not sent by the
// control.
constexpr UINT kChooseCustom = WM_APP + 1;

}  // namespace

ColorBoxView::ColorBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoColorBoxProps& props)
    : WindowedView(object, parent, form), props_(props) {
  // If creation fails the constructor stops here, so every other method first checks Handle().
  if (!CreateControl(L"COMBOBOX", 0, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL)) return;
  SetWindowLongPtrW(Handle(), GWLP_ID, kColorBoxId);
  window_->ClickOnRelease = false;
}

void ColorBoxView::FillItems() {
  HWND h = Handle();
  if (!h) return;
  // The factory adds custom colour and pretty names to every colour box.
  style_ = props_.Style;
  entries_ = ColorBoxEntries(static_cast<uint8_t>(props_.Style | cbsCustomColor | cbsPrettyNames));
  // CB_RESETCONTENT can raise CBN_SELCHANGE, and Notified must ignore it.
  updating_ = true;
  SendMessageW(h, CB_RESETCONTENT, 0, 0);
  for (const ColorBoxEntry& e : entries_) {
    std::wstring name = W(e.name);
    SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  updating_ = false;
}

void ColorBoxView::Select(int32_t color) {
  HWND h = Handle();
  if (!h) return;
  // The "Custom..." row is skipped, so its colour value never matches a real colour.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const ColorBoxEntry& e) { return !e.custom && e.color == color; });
  if (it == entries_.end()) {
    // A colour of its own: listed right after "Custom...".
    auto at = entries_.begin() + (!entries_.empty() && entries_.front().custom ? 1 : 0);
    // The row is added with custom false, so a later Select of the same colour finds it instead of
    // adding it twice. With entries [Custom..., Black, ...] and an unknown colour, the new row
    // goes to index 1 in both entries_ and the control.
    it = entries_.insert(at, ColorBoxEntry{ColorBoxCustomName(color), color, false});
    std::wstring name = W(it->name);
    updating_ = true;
    SendMessageW(h, CB_INSERTSTRING, static_cast<WPARAM>(it - entries_.begin()), reinterpret_cast<LPARAM>(name.c_str()));
    updating_ = false;
  }
  lastIndex_ = static_cast<int>(it - entries_.begin());
  updating_ = true;
  SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(lastIndex_), 0);
  updating_ = false;
}

void ColorBoxView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetFont(props_.Font);
  ReplaceStyle(h, WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  // Clamped so that, for example, 0 becomes 1 and 300 becomes 255. Index 0 sets the height of the
  // list rows and -1 sets the height of the selection field.
  const int item = std::clamp(props_.ItemHeight, 1, 255);
  SendMessageW(h, CB_SETITEMHEIGHT, 0, item);
  SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
  FillItems();
  Select(props_.Selected);
  // height_ is only set by Place, so the box is re-placed only after it has been placed once. The
  // row height changes the total window height.
  if (height_ > 0) Place(Placed());
  InvalidateRect(h, nullptr, TRUE);
}

void ColorBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  // If the style changed and was not yet applied, a "Selected" change skips this branch and the
  // other key branches. It reaches ApplyProperties, which refills the rows before selecting.
  if (name == u"Selected" && props_.Style == style_) {
    Select(props_.Selected);
  } else if (name == u"Style") {
    // Other colours listed: the selection is looked up again.
    ReadLiveState(props_);
    FillItems();
    Select(props_.Selected);
  } else if (name == u"Font") {
    SetFont(props_.Font);
    Redraw(h);
  } else if (name == u"Color") {
    Redraw(h);
  } else if (name == u"ItemHeight") {
    const int item = std::clamp(props_.ItemHeight, 1, 255);
    SendMessageW(h, CB_SETITEMHEIGHT, 0, item);
    SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
    if (height_ > 0) Place(Placed());
  } else if (name == u"DropDownCount") {
    if (height_ > 0) Place(Placed());
  } else if (name == u"TabStop") {
    ReplaceStyle(h, WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  } else if (!EventKey(name)) {
    ApplyProperties(props);
  }
}

void ColorBoxView::ReadLiveState(ObjectProps&) {
  if (!Handle()) return;
  LRESULT i = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
  // An index outside entries_ (such as CB_ERR, -1) or the "Custom..." row leaves Selected
  // unchanged.
  if (i >= 0 && static_cast<size_t>(i) < entries_.size() && !entries_[static_cast<size_t>(i)].custom)
    props_.Selected = entries_[static_cast<size_t>(i)].color;
}

void ColorBoxView::Place(const RECT& r) {
  HWND h = Handle();
  if (!h) return;
  height_ = r.bottom - r.top;
  int itemHeight = static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT, 0, 0));
  int rows = std::clamp(props_.DropDownCount, 1, 100);
  // The combo box's window height includes its drop-down. For example, a height of 21, rows of 16
  // and 8 rows give 21 + 128 + 4 = 153.
  SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, height_ + rows * std::max(itemHeight, 1) + 4,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void ColorBoxView::ChooseCustom() {
  // Being a static local, the dialog's custom colours are shared by every colour box and kept
  // between calls.
  static COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = GetAncestor(Handle(), GA_ROOT);
  cc.rgbResult = ui::ToColorRef(props_.Selected, RGB(0, 0, 0));
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  bool chosen = false;
  {
    NestedLoopGuard loop;  // the dialog's loop releases nothing of the form
    chosen = ChooseColorW(&cc) != FALSE;
  }
  // The form may have been closed while the modal dialog ran, so the handle is checked again.
  if (!Handle()) return;
  if (chosen) {
    // A stored colour is 0x00BBGGRR, as the dialog answers it.
    props_.Selected = static_cast<int32_t>(cc.rgbResult & 0x00FFFFFF);
    Select(props_.Selected);
    RaiseChange();
  } else {
    // On cancel, the row chosen before "Custom..." is selected again, so the box never stays on
    // "Custom...".
    updating_ = true;
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(lastIndex_), 0);
    updating_ = false;
  }
}

bool ColorBoxView::Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
  }
  // Notifications caused by FillItems or Select are ignored through updating_. False is returned
  // so that default processing still runs.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && !updating_) {
    LRESULT i = SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    if (i < 0 || static_cast<size_t>(i) >= entries_.size()) return false;
    if (entries_[static_cast<size_t>(i)].custom) {
      // Opened after the list closed, not inside its notification.
      PostMessageW(Handle(), kChooseCustom, 0, 0);
      return false;
    }
    lastIndex_ = static_cast<int>(i);
    Click();
    RaiseChange();
    return false;
  }
  return false;
}

bool ColorBoxView::Message(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != kChooseCustom) return false;
  ChooseCustom();
  result = 0;
  return true;
}

void ColorBoxView::DrawItem(const DRAWITEMSTRUCT& d) {
  HDC dc = d.hDC;
  RECT r = d.rcItem;
  const bool selected = (d.itemState & ODS_SELECTED) != 0;
  // The background is filled even for itemID -1 (an empty selection field), so old drawing is
  // cleared.
  const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW));
  FillRect(dc, &r, ui::SolidBrush(back));
  if (d.itemID == static_cast<UINT>(-1) || d.itemID >= entries_.size()) return;
  const ColorBoxEntry& e = entries_[d.itemID];
  HGDIOBJ oldFont = SelectObject(dc, ui::FontOf(props_.Font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ui::FontColor(props_.Font));
  RECT text = r;
  if (!e.custom) {
    // The swatch: a square as high as the item, framed in black.
    const int side = std::max<int>(r.bottom - r.top - 4, 4);
    RECT swatch{r.left + 2, r.top + 2, r.left + 2 + side, r.top + 2 + side};
    FrameRect(dc, &swatch, ui::SolidBrush(RGB(0, 0, 0)));
    InflateRect(&swatch, -1, -1);
    FillRect(dc, &swatch, ui::SolidBrush(ui::ToColorRef(e.color, RGB(255, 255, 255))));
    text.left = r.left + side + 8;
  } else {
    text.left = r.left + 4;
  }
  std::wstring name = W(e.name);
  DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The previous font is selected back before drawing the focus rectangle, so the device context
  // is returned as it was received.
  SelectObject(dc, oldFont);
  if (d.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

}  // namespace kv::views
