/*
 * Defines the container views, each built on a ui::Container child window whose Painter callback
 * draws the background: panel, group box, scroll box, tab notebook and tab sheet. Property changes
 * land in ApplyProperty, which does only the work a key needs and falls back to ApplyProperties
 * for any other key. The notebook owns a tab control and keeps raw pointers to its sheets. A sheet
 * registers with its parent notebook in its constructor and unregisters in its destructor, and the
 * notebook's destructor clears each sheet's back pointer, so neither side calls into a destroyed
 * partner. A tab's index counts only visible sheets, and LayoutSheets maps that index back to a
 * sheet to decide which one to show.
 */
#include "win32/views/ContainerViews.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/Picture.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// Text of a caption drawn in r with the record's alignment and layout.
void DrawCaption(HDC dc, RECT r, const std::wstring& text, const TFont& font, uint8_t alignment, uint8_t layout,
                 bool wrap) {
  // An empty caption returns before the font is selected, so nothing needs restoring.
  if (text.empty()) return;
  HGDIOBJ old = SelectObject(dc, ui::FontOf(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ui::FontColor(font));
  UINT flags = DT_EXPANDTABS | (wrap ? DT_WORDBREAK : 0);
  flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
  // For a non-top layout the text is measured first with DT_CALCRECT and then moved down. With a
  // height of 100 and text 20 high, tlCenter adds 40 to the top and a bottom layout adds 80.
  if (layout != tlTop) {
    RECT calc = r;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, flags | DT_CALCRECT);
    int h = calc.bottom - calc.top;
    int space = (r.bottom - r.top) - h;
    r.top += layout == tlCenter ? space / 2 : space;
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SelectObject(dc, old);
}

// Draws the left and top sides in topLeft and the right and bottom sides in bottomRight. It ends
// at r.left - 1 because LineTo leaves out its end point, so the bottom-left pixel is still drawn.
// The pens are created and deleted on each call.
void Edge(HDC dc, RECT r, COLORREF topLeft, COLORREF bottomRight) {
  HPEN a = CreatePen(PS_SOLID, 1, topLeft), b = CreatePen(PS_SOLID, 1, bottomRight);
  HGDIOBJ old = SelectObject(dc, a);
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, b);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.left - 1, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(a);
  DeleteObject(b);
}

}  // namespace

// Containers.

ContainerView::ContainerView(TVoObject& object, TVoObject* parent, TFormModel* form, DWORD exStyle)
    : WindowedView(object, parent, form) {
  container_ = std::make_shared<ui::Container>();
  // Tab sheets are placed and shown by their notebook.
  const Initial at = object.ObjectType == otTabSheet ? Initial{} : InitialPlacement();
  const RECT& r = at.bounds;
  // WS_EX_CONTROLPARENT lets dialog keyboard navigation move into the container's children.
  container_->Create(exStyle | WS_EX_CONTROLPARENT, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | at.visible,
                     r.left, r.top, r.right - r.left, r.bottom - r.top, ParentWindow());
  Adopt(container_);
}

bool ContainerView::Message(UINT message, WPARAM, LPARAM, LRESULT&) {
  // Returns false so the window's default handling of the message still runs after the children
  // are arranged.
  if (message == WM_SIZE) ArrangeChildren();
  return false;
}

void ContainerView::SetBorder(bool single) {
  HWND h = Handle();
  if (!h) return;
  LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
  LONG_PTR want = single ? (ex | WS_EX_CLIENTEDGE) : (ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
  // If the style is unchanged, nothing is done. Otherwise SWP_FRAMECHANGED is needed to make the
  // window recompute its frame for the changed edge.
  if (want == ex) return;
  SetWindowLongPtrW(h, GWL_EXSTYLE, want);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ContainerView::Repaint() {
  // Hidden windows are skipped. Erasing is not requested because each Painter fills the whole
  // client area itself.
  if (Handle() && IsWindowVisible(Handle())) InvalidateRect(Handle(), nullptr, FALSE);
}

// Panel: colour, background picture, border frame and caption (plain
// drawing; gradients and picture styles beyond stretch, centre and tile
// come with the panel background drawing).

PanelView::PanelView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoPanelProps& props)
    : ContainerView(object, parent, form, 0), props_(props) {
  container_->Painter = [this](HDC dc, const RECT& client) { PaintPanel(dc, client); };
}

void PanelView::ApplyProperties(const ObjectProps&) {
  // The picture is decoded again on each full apply.
  picture_ = ui::DecodePicture(props_.Back.Picture);
  SetBorder(props_.BorderStyle == bsSingle);
  Repaint();
}

void PanelView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Background") {
    // Picture, caption, layout, gradient and border lines: one block.
    picture_ = ui::DecodePicture(props_.Back.Picture);
    Repaint();
  } else if (name == u"BorderStyle") {
    SetBorder(props_.BorderStyle == bsSingle);
  } else if (KeyIn(name, {u"Color", u"Font"})) {
    Repaint();
  } else {
    ApplyProperties(props);
  }
}

void PanelView::PaintPanel(HDC dc, const RECT& client) {
  FillRect(dc, &client, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  const TPanelBackProps& back = props_.Back;
  if (picture_) {
    int pw = picture_->Width(), ph = picture_->Height();
    // psNormal draws the picture at its own size at the origin, psCenter centres it, psTile
    // repeats it across the client area, and any other style stretches it over the client area.
    switch (back.BackImageStyle) {
      case psNormal: picture_->Draw(dc, RECT{0, 0, pw, ph}); break;
      case psCenter: {
        int x = (client.right - pw) / 2, y = (client.bottom - ph) / 2;
        picture_->Draw(dc, RECT{x, y, x + pw, y + ph});
        break;
      }
      case psTile:
        for (int y = 0; y < client.bottom; y += ph)
          for (int x = 0; x < client.right; x += pw) picture_->Draw(dc, RECT{x, y, x + pw, y + ph});
        break;
      default: picture_->Draw(dc, client); break;
    }
  }
  COLORREF hi = ui::ToColorRef(back.HighlightColor, GetSysColor(COLOR_BTNHIGHLIGHT));
  COLORREF sh = ui::ToColorRef(back.ShadowColor, GetSysColor(COLOR_BTNSHADOW));
  // A lowered border swaps the two colours, and a flat border uses the shadow colour for both.
  if (back.BorderStyle == pbbsLowered) std::swap(hi, sh);
  if (back.BorderStyle == pbbsFlat) hi = sh;
  RECT r = client;
  HPEN pen = CreatePen(PS_SOLID, 1, sh), penHi = CreatePen(PS_SOLID, 1, hi);
  HGDIOBJ old = SelectObject(dc, penHi);
  auto line = [&](HPEN p, int x1, int y1, int x2, int y2) {
    SelectObject(dc, p);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  };
  switch (back.Border) {
    // pbbFrame draws an outer edge with the colours reversed and an inner edge with them normal,
    // so the frame looks etched. The single lines use the highlight on the left and top and the
    // shadow on the right and bottom.
    case pbbBox: Edge(dc, r, hi, sh); break;
    case pbbFrame:
      Edge(dc, r, sh, hi);
      InflateRect(&r, -1, -1);
      Edge(dc, r, hi, sh);
      break;
    case pbbLeftLine: line(penHi, 0, 0, 0, r.bottom); break;
    case pbbTopLine: line(penHi, 0, 0, r.right, 0); break;
    case pbbRightLine: line(pen, r.right - 1, 0, r.right - 1, r.bottom); break;
    case pbbBottomLine: line(pen, 0, r.bottom - 1, r.right, r.bottom - 1); break;
    default: break;
  }
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteObject(penHi);
  RECT text = client;
  InflateRect(&text, -2, -2);
  // The caption is drawn last, over the picture and border, inset by 2 pixels and wrapped.
  DrawCaption(dc, text, W(back.Caption), props_.Font, back.Alignment, back.Layout, true);
}

// Group box: an etched frame with the caption in its top edge.

GroupBoxView::GroupBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoGroupBoxProps& props)
    : ContainerView(object, parent, form, 0), props_(props) {
  container_->Painter = [this](HDC dc, const RECT& client) {
    FillRect(dc, &client, ui::SolidBrush(ui::ToColorRef(props_.Color)));
    HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = client;
    // The frame starts at half the font height, so its top edge runs through the caption's middle.
    // With a 16-pixel font it starts at 8.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    std::wstring caption = W(props_.Caption);
    if (!caption.empty()) {
      RECT t{8, 0, client.right - 8, tm.tmHeight};
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &t, DT_CALCRECT | DT_SINGLELINE);
      // The caption background is filled 2 pixels wider on each side to break the frame line.
      // t.left is then moved back so the text starts at 8.
      t.left -= 2;
      t.right += 2;
      FillRect(dc, &t, ui::SolidBrush(ui::ToColorRef(props_.Color)));
      t.left += 2;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, ui::FontColor(props_.Font));
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &t, DT_SINGLELINE);
    }
    SelectObject(dc, old);
  };
}

void GroupBoxView::ApplyProperties(const ObjectProps&) { Repaint(); }

void GroupBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  // Caption, font and colour are drawn.
  if (KeyIn(name, {u"Caption", u"Font", u"Color"})) Repaint();
  else ApplyProperties(props);
}

// Scroll box: colour and border.

ScrollBoxView::ScrollBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoScrollBoxProps& props)
    : ContainerView(object, parent, form, 0), props_(props) {
  container_->Painter = [this](HDC dc, const RECT& client) {
    FillRect(dc, &client, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  };
}

void ScrollBoxView::ApplyProperties(const ObjectProps&) {
  SetBorder(props_.BorderStyle == bsSingle);
  UpdateScrollBars();
  Repaint();
}

void ScrollBoxView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"BorderStyle") {
    SetBorder(props_.BorderStyle == bsSingle);
    UpdateScrollBars();  // the client area changed
  } else if (KeyIn(name, {u"Color", u"Font"})) {
    Repaint();
  } else {
    ApplyProperties(props);
  }
}

void ScrollBoxView::UpdateScrollBars() {
  HWND h = Handle();
  if (!h) return;
  // The children's extent in unscrolled coordinates.
  LONG right = 0, bottom = 0;
  for (const auto& child : object_.Objects) {
    ObjectView* v = child ? Of(*child) : nullptr;
    if (!v || child->Align != alNone) continue;
    RECT r = v->Placed();
    right = std::max<LONG>(right, r.right + scroll_.x);
    bottom = std::max<LONG>(bottom, r.bottom + scroll_.y);
  }
  // The second pass is needed because a horizontal bar that appears lowers the client height,
  // which may then need a vertical bar, and the reverse.
  for (int pass = 0; pass < 2; ++pass) {  // a bar that appears narrows the other side
    RECT client;
    GetClientRect(h, &client);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    // With children reaching 500 and a client 300 wide, nMax is 499 and the page is 300, so
    // positions run from 0 to 200. A range and page of 0 remove the bar.
    si.nMax = right > client.right ? right - 1 : 0;
    si.nPage = right > client.right ? static_cast<UINT>(client.right) : 0;
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    si.nMax = bottom > client.bottom ? bottom - 1 : 0;
    si.nPage = bottom > client.bottom ? static_cast<UINT>(client.bottom) : 0;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  RECT client;
  GetClientRect(h, &client);
  // Clamped so that content which shrank, or a client area that grew, leaves no blank space past
  // the children.
  ScrollTo(std::clamp<LONG>(scroll_.x, 0, std::max<LONG>(0, right - client.right)),
           std::clamp<LONG>(scroll_.y, 0, std::max<LONG>(0, bottom - client.bottom)));
}

void ScrollBoxView::ScrollTo(int x, int y) {
  HWND h = Handle();
  if (!h || (x == scroll_.x && y == scroll_.y)) return;
  // Moving the position from 0 to 50 gives dx = -50, which shifts the content left by 50.
  int dx = scroll_.x - x, dy = scroll_.y - y;
  scroll_ = POINT{x, y};
  ScrollWindowEx(h, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  // SW_SCROLLCHILDREN moves only child windows, so windowless items are moved here by hand.
  for (ui::WindowlessItem* item : container_->Items()) {
    RECT r = item->Bounds;
    OffsetRect(&r, dx, dy);
    item->SetBounds(r);
  }
  SetScrollPos(h, SB_HORZ, x, TRUE);
  SetScrollPos(h, SB_VERT, y, TRUE);
}

bool ScrollBoxView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // lParam is 0 only for the window's own scroll bars, not for scroll bar controls.
  if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam == 0) {
    int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), bar, &si);
    int pos = si.nPos, line = 16, page = static_cast<int>(si.nPage);
    switch (LOWORD(wParam)) {
      case SB_LINEUP: pos -= line; break;
      case SB_LINEDOWN: pos += line; break;
      case SB_PAGEUP: pos -= page; break;
      case SB_PAGEDOWN: pos += page; break;
      case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = si.nTrackPos; break;
      case SB_TOP: pos = si.nMin; break;
      case SB_BOTTOM: pos = si.nMax; break;
      default: break;
    }
    // The largest position is nMax - page + 1. With nMax 499 and a page of 300 that is 200.
    pos = std::clamp(pos, 0, std::max(0, si.nMax - page + 1));
    if (bar == SB_HORZ) ScrollTo(pos, scroll_.y);
    else ScrollTo(scroll_.x, pos);
    result = 0;
    return true;
  }
  if (message == WM_MOUSEWHEEL) {
    // Each wheel message moves one line: up when steps is positive, down otherwise.
    int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    SendMessageW(Handle(), WM_VSCROLL, steps > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    result = 0;
    return true;
  }
  // The base handler arranges the children first, so the extent is measured after they have moved.
  bool handled = ContainerView::Message(message, wParam, lParam, result);
  if (message == WM_SIZE) UpdateScrollBars();
  return handled;
}

// Tab notebook: a tab control over the sheets; the sheets are windows of
// the notebook placed in the tab control's display area, the active one
// shown.

TabNotebookView::TabNotebookView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                 TVoTabNotebookProps& props)
    : ContainerView(object, parent, form, 0), props_(props) {
  container_->Painter = [this](HDC dc, const RECT& client) {
    FillRect(dc, &client, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  };
  // The tab control is a child of the notebook's container window, and the sheets are later placed
  // above it.
  tabs_ = std::make_shared<ui::Control>();
  tabs_->CreateControl(WC_TABCONTROLW, 0, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSNEVER, 0, 0, 0, 0,
                       Handle());
  tabs_->Input = this;
  tabs_->ClickOnRelease = true;
}

TabNotebookView::~TabNotebookView() {
  // Clearing the sheets' back pointers stops their destructors from calling RemoveSheet on this
  // destroyed notebook.
  for (TabSheetView* s : sheets_) s->SetNotebook(nullptr);
  if (tabs_) tabs_->Input = nullptr;
}

void TabNotebookView::ApplyProperties(const ObjectProps&) {
  ApplyTabFont();
  ApplyTabStop();
  LayoutSheets();
  Repaint();
}

void TabNotebookView::ApplyTabFont() {
  if (tabs_ && tabs_->Handle())
    SendMessageW(tabs_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(ui::FontOf(props_.Font)), TRUE);
}

void TabNotebookView::ApplyTabStop() {
  if (!tabs_ || !tabs_->Handle()) return;
  LONG_PTR style = GetWindowLongPtrW(tabs_->Handle(), GWL_STYLE);
  SetWindowLongPtrW(tabs_->Handle(), GWL_STYLE, props_.TabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void TabNotebookView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Font") {
    ApplyTabFont();
    // TCM_ADJUSTRECT depends on the tabs' height, so the sheets must be placed again.
    LayoutSheets();  // the tabs' height follows the font
  } else if (name == u"Color") {
    Repaint();
  } else if (name == u"TabStop") {
    ApplyTabStop();
  } else if (name == u"DefaultActivePageIndex") {
    ActivatePage(props_.DefaultActivePageIndex);
  } else if (!KeyIn(name, {u"TabIconWidth", u"TabIconHeight"})) {  // the tabs show no icons
    ApplyProperties(props);
  }
}

void TabNotebookView::AddSheet(TabSheetView* sheet) {
  sheets_.push_back(sheet);
  sheet->SetNotebook(this);
  RebuildTabs();
}

void TabNotebookView::RemoveSheet(TabSheetView* sheet) {
  sheets_.erase(std::remove(sheets_.begin(), sheets_.end(), sheet), sheets_.end());
  RebuildTabs();
}

void TabNotebookView::SheetChanged(TabSheetView*) { RebuildTabs(); }

void TabNotebookView::AfterChildren(const TVoObject&) {
  RebuildTabs();
  ActivatePage(props_.DefaultActivePageIndex);
}

void TabNotebookView::RebuildTabs() {
  if (!tabs_ || !tabs_->Handle()) return;
  HWND h = tabs_->Handle();
  // The active tab is read before the items are deleted, so it can be selected again after the
  // rebuild.
  int active = ActivePage();
  SendMessageW(h, TCM_DELETEALLITEMS, 0, 0);
  int index = 0;
  for (TabSheetView* s : sheets_) {
    // Hidden sheets get no tab, so tab indices count only visible sheets. With sheets A (hidden),
    // B and C, the tabs are B = 0 and C = 1.
    if (!s->SheetVisible()) continue;
    std::wstring caption = W(s->Caption());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(h, TCM_INSERTITEMW, index++, reinterpret_cast<LPARAM>(&item));
  }
  // The old tab is clamped to the new count. For example, tab 2 with two tabs left becomes 1, and
  // -1 (no tab selected) becomes 0.
  if (index > 0) SendMessageW(h, TCM_SETCURSEL, std::clamp(active, 0, index - 1), 0);
  LayoutSheets();
}

int TabNotebookView::ActivePage() const {
  if (!tabs_ || !tabs_->Handle()) return -1;
  // Returns -1 when there is no tab control or no tab is selected.
  return static_cast<int>(SendMessageW(tabs_->Handle(), TCM_GETCURSEL, 0, 0));
}

void TabNotebookView::ActivatePage(int index) {
  if (!tabs_ || !tabs_->Handle()) return;
  int count = static_cast<int>(SendMessageW(tabs_->Handle(), TCM_GETITEMCOUNT, 0, 0));
  // An index out of range keeps the current tab, but the sheets are still laid out again.
  if (index >= 0 && index < count) SendMessageW(tabs_->Handle(), TCM_SETCURSEL, index, 0);
  LayoutSheets();
}

RECT TabNotebookView::PageArea() const {
  RECT r{};
  if (!Handle()) return r;
  GetClientRect(Handle(), &r);
  // With FALSE, the client rectangle is reduced to the tab control's display area.
  if (tabs_ && tabs_->Handle()) SendMessageW(tabs_->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

void TabNotebookView::LayoutSheets() {
  if (!Handle()) return;
  RECT client;
  GetClientRect(Handle(), &client);
  if (tabs_ && tabs_->Handle())
    SetWindowPos(tabs_->Handle(), HWND_BOTTOM, 0, 0, client.right, client.bottom, SWP_NOACTIVATE);
  RECT area = PageArea();
  int active = ActivePage(), index = 0;
  for (TabSheetView* s : sheets_) {
    // index counts only visible sheets, the same way RebuildTabs numbers the tabs, so it matches
    // the active tab's index. Hidden sheets are never active and stay hidden.
    bool isActive = s->SheetVisible() && index == active;
    if (s->SheetVisible()) ++index;
    if (HWND h = s->Handle()) {
      SetWindowPos(h, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_NOACTIVATE | (isActive ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
  }
}

bool TabNotebookView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message == WM_SIZE) LayoutSheets();
  return ContainerView::Message(message, wParam, lParam, result);
}

bool TabNotebookView::Notified(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
  auto* n = reinterpret_cast<NMHDR*>(lParam);
  // After the user picks another tab, the layout shows the newly active sheet and hides the
  // others.
  if (message == WM_NOTIFY && n && n->code == TCN_SELCHANGE) LayoutSheets();
  return false;
}

// Tab sheets.

TabSheetView::TabSheetView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTabSheetProps& props)
    : ContainerView(object, parent, form, 0), props_(props) {
  container_->Painter = [](HDC dc, const RECT& client) {
    FillRect(dc, &client, ui::SolidBrush(GetSysColor(COLOR_BTNFACE)));
  };
  // A sheet registers only when its parent's view is a TabNotebookView. Otherwise notebook_ stays
  // unset and the notebook calls below are skipped.
  if (parent_)
    if (auto* notebook = dynamic_cast<TabNotebookView*>(Of(*parent_))) notebook->AddSheet(this);
}

TabSheetView::~TabSheetView() {
  if (notebook_) notebook_->RemoveSheet(this);
}

void TabSheetView::ApplyProperties(const ObjectProps&) {
  if (notebook_) notebook_->SheetChanged(this);
  Repaint();
}

void TabSheetView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Caption") {
    if (notebook_) notebook_->SheetChanged(this);
  } else if (name != u"Icon") {  // the tabs show no icons
    ApplyProperties(props);
  }
}

void TabSheetView::ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) {
  // The notebook places its sheets; a hidden sheet loses its tab.
  if (commonProps & cpHint) SetHintText(W(object.Hint));
  if (commonProps & cpCursor) SetCursorShape(ui::CursorOf(object.Cursor));
  if (commonProps & cpEnabled) Enable(object.Enable);
  bool changed = visible_ != visible;
  visible_ = visible;
  // A change in visibility rebuilds the tabs so the sheet gains or loses its tab. Otherwise
  // re-activating the current page lays the sheets out again, keeping the notebook's placement.
  if (notebook_ && changed) notebook_->SheetChanged(this);
  else if (notebook_) notebook_->ActivatePage(notebook_->ActivePage());
}

}  // namespace kv::views
