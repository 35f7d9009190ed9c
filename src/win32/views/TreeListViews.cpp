#include "win32/views/TreeListViews.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "actions/Literals.h"
#include "components/FormModel.h"
#include "components/ObjectEvents.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/Picture.h"
#include "win32/views/ImageListView.h"
#include "win32/views/ListViews.h"

namespace kv::views {
namespace {

constexpr COLORREF kFuchsia = RGB(255, 0, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);

// Draws one icon per item into a new image list of w x h: the item's
// picture stretched over the bitmap (tree nodes: inset by one pixel, on
// fuchsia), else a silver frame (list: filled with the view's colour;
// tree: transparent inside). Items past the pixel budget get no icon.
HIMAGELIST DrawIcons(int w, int h, size_t count, bool tree, COLORREF back,
                     const std::function<ItemIcon(size_t)>& iconOf) {
  const size_t drawn = static_cast<size_t>(ImagesWithinBudget(static_cast<int64_t>(count), w, h));
  HIMAGELIST list = ImageList_Create(w, h, ILC_COLOR24 | ILC_MASK, static_cast<int>(std::max<size_t>(drawn, 1)), 64);
  if (!list) return nullptr;
  // The icons are drawn side by side into strips, and each strip is added
  // in one call: adding them one by one costs far more than drawing.
  const size_t perStrip = std::clamp<size_t>(4096 / static_cast<size_t>(w), 1, 256);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, static_cast<int>(perStrip) * w, h);
  ReleaseDC(nullptr, screen);
  HPEN pen = CreatePen(PS_SOLID, 1, kSilver);
  HBRUSH fill = CreateSolidBrush(tree ? kFuchsia : back);
  // Items often share a picture (the children of a folder): each distinct
  // picture is decoded once.
  std::map<std::pair<String, std::vector<uint8_t>>, std::shared_ptr<ui::DecodedPicture>> decoded;
  for (size_t first = 0; first < drawn; first += perStrip) {
    const size_t n = std::min(perStrip, drawn - first);
    HGDIOBJ oldBitmap = SelectObject(dc, strip);
    for (size_t k = 0; k < n; ++k) {
      const int x = static_cast<int>(k) * w;
      const RECT all{x, 0, x + w, h};
      const RECT inner = tree ? RECT{x + 1, 1, std::max(x + 1, x + w - 1), std::max(1, h - 1)} : all;
      FillRect(dc, &all, fill);
      ItemIcon icon = iconOf(first + k);
      std::shared_ptr<ui::DecodedPicture> picture;
      if (icon.Kind == ItemIconKind::Picture) {
        auto key = std::make_pair(icon.Picture->ClassName, icon.Picture->Data);
        auto it = decoded.find(key);
        if (it == decoded.end()) it = decoded.emplace(std::move(key), ui::DecodePicture(*icon.Picture)).first;
        picture = it->second;
      }
      if (picture) {
        picture->Draw(dc, inner);
      } else {
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, tree ? GetStockObject(NULL_BRUSH) : fill);
        Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
      }
    }
    SelectObject(dc, oldBitmap);
    if (n == perStrip) {
      ImageList_AddMasked(list, strip, kFuchsia);
    } else {
      // The last strip holds fewer icons: add exactly those.
      HDC part = CreateCompatibleDC(dc);
      HDC desktop = GetDC(nullptr);  // (a memory DC would make a monochrome bitmap)
      HBITMAP cut = CreateCompatibleBitmap(desktop, static_cast<int>(n) * w, h);
      ReleaseDC(nullptr, desktop);
      HGDIOBJ a = SelectObject(part, cut);
      HGDIOBJ b = SelectObject(dc, strip);
      BitBlt(part, 0, 0, static_cast<int>(n) * w, h, dc, 0, 0, SRCCOPY);
      SelectObject(dc, b);
      SelectObject(part, a);
      ImageList_AddMasked(list, cut, kFuchsia);
      DeleteObject(cut);
      DeleteDC(part);
    }
  }
  DeleteObject(fill);
  DeleteObject(pen);
  DeleteObject(strip);
  DeleteDC(dc);
  return list;
}

void SetStyleBit(HWND h, LONG_PTR bit, bool on) {
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  LONG_PTR want = on ? style | bit : style & ~bit;
  if (want != style) SetWindowLongPtrW(h, GWL_STYLE, want);
}

void SetBorder(HWND h, bool single) {
  LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
  LONG_PTR want = single ? ex | WS_EX_CLIENTEDGE : ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
  if (want == ex) return;
  SetWindowLongPtrW(h, GWL_EXSTYLE, want);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// ---- tree view -----------------------------------------------------------------

TreeViewView::TreeViewView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTreeViewProps& props)
    : WindowedView(object, parent, form), props_(props) {
  props_.Object = &object_;
  CreateControl(WC_TREEVIEWW, WS_EX_CLIENTEDGE,
                TVS_SHOWSELALWAYS | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT |
                    TVS_DISABLEDRAGDROP | TVS_EDITLABELS * 0 | WS_VSCROLL | WS_HSCROLL);
}

TreeViewView::~TreeViewView() {
  updating_ = true;  // no change reports while the items go
  if (HWND h = Handle()) {
    SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    SendMessageW(h, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
  if (own_) ImageList_Destroy(own_);
}

void TreeViewView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetFont(props_.Font);
  SetStyleBit(h, TVS_LINESATROOT, props_.ShowRoot);
  SetStyleBit(h, TVS_HASBUTTONS, props_.ShowButtons);
  SetStyleBit(h, TVS_HASLINES, props_.ShowLines);
  SetStyleBit(h, TVS_TRACKSELECT, props_.HotTrack);
  SetStyleBit(h, WS_TABSTOP, props_.TabStop);
  SetBorder(h, props_.BorderStyle == bsSingle);
  SendMessageW(h, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW))));
  SendMessageW(h, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ui::FontColor(props_.Font)));
  Fill();
}

void TreeViewView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Nodes" || name == u"Images") Fill();
  else if (name == u"Selected") ApplySelection();
  else if (name == u"Expanded") ApplyExpansion();
  else ApplyProperties(props);
}

void TreeViewView::Fill() {
  HWND h = Handle();
  if (!h) return;
  updating_ = true;
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  items_.clear();
  std::vector<TTreeNodeRecord*> nodes = NodesInOrder(props_);
  if (nodes.size() > kMaxViewItems) nodes.resize(kMaxViewItems);
  HIMAGELIST shown = ImageListView::Of(props_.NamedImages);
  if (shown == nullptr) {
    HIMAGELIST old = own_;
    own_ = DrawIcons(ClampIconSize(props_.IconWidth), ClampIconSize(props_.IconHeight), nodes.size(), true, 0,
                     [&](size_t i) { return TreeNodeIcon(nodes[i]->Item); });
    shown = own_;
    SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(shown));
    if (old) ImageList_Destroy(old);
  } else {
    SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(shown));
  }
  for (TTreeNodeRecord* node : nodes) {
    HTREEITEM parent = TVI_ROOT;
    if (node->Parent) {
      auto it = items_.find(node->Parent);
      if (it == items_.end()) continue;  // below the shown limit
      parent = it->second;
    }
    std::wstring text = W(node->Item.Caption);
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    // Opened as it is made: expanding afterwards costs a pass over the
    // whole tree per node.
    ins.item.stateMask = TVIS_EXPANDED;
    ins.item.state = node->Expanded && !node->Children.empty() ? TVIS_EXPANDED : 0;
    ins.item.pszText = text.data();
    ins.item.lParam = reinterpret_cast<LPARAM>(node);
    ins.item.iImage = ins.item.iSelectedImage = node->Item.LiveImageIndex;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    if (item) items_[node] = item;
  }
  ApplySelection();
  updating_ = true;
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(h, nullptr, TRUE);
  updating_ = false;
}

void TreeViewView::ApplyExpansion() {
  HWND h = Handle();
  if (!h) return;
  bool was = updating_;
  updating_ = true;
  for (TTreeNodeRecord* node : NodesInOrder(props_)) {
    auto it = items_.find(node);
    if (it == items_.end() || node->Children.empty()) continue;
    SendMessageW(h, TVM_EXPAND, node->Expanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(it->second));
  }
  updating_ = was;
}

// Selecting through the control reports the change to the form as the
// user's selection would (TVN_SELCHANGED).
void TreeViewView::ApplySelection() {
  HWND h = Handle();
  if (!h) return;
  TTreeNodeRecord* node = SelectedNode(props_);
  auto it = node ? items_.find(node) : items_.end();
  HTREEITEM want = it == items_.end() ? nullptr : it->second;
  auto current = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (want == current) return;
  if (want) SendMessageW(h, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(want));
  SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(want));
}

TTreeNodeRecord* TreeViewView::LiveNode(LPARAM data) const {
  auto* node = reinterpret_cast<TTreeNodeRecord*>(data);
  return node != nullptr && items_.count(node) ? node : nullptr;
}

void TreeViewView::ReadLiveState(ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  auto caret = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_CARET, 0));
  for (TTreeNodeRecord* node : NodesInOrder(props_)) {
    auto it = items_.find(node);
    if (it == items_.end()) continue;
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_STATE | TVIF_HANDLE;
    item.hItem = it->second;
    item.stateMask = TVIS_EXPANDED;
    if (!SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ||
        item.lParam != reinterpret_cast<LPARAM>(node))
      continue;
    if (!node->Children.empty()) node->Expanded = (item.state & TVIS_EXPANDED) != 0;
    node->Item.Selected = it->second == caret;
  }
}

bool TreeViewView::Notified(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  switch (hdr->code) {
    case TVN_SELCHANGEDW: {
      if (updating_) return false;
      const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      TTreeNodeRecord* node = LiveNode(tv->itemNew.lParam);
      SelectNode(props_, node);
      result = 0;
      if (IObjectEventSink* sink = Sink()) sink->TreeViewChange(object_, node);
      return true;  // nothing of this view is touched after the form ran
    }
    case TVN_ITEMEXPANDEDW: {
      const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      if (TTreeNodeRecord* node = LiveNode(tv->itemNew.lParam)) node->Expanded = (tv->action & TVE_EXPAND) != 0;
      return false;
    }
    case NM_DBLCLK:
      DblClick();
      return false;
    default:
      return false;
  }
}

// ---- list view -----------------------------------------------------------------

ListViewView::ListViewView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoListViewProps& props)
    : WindowedView(object, parent, form), props_(props) {
  props_.Object = &object_;
  CreateControl(WC_LISTVIEWW, WS_EX_CLIENTEDGE,
                LVS_ICON | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_AUTOARRANGE | LVS_SHAREIMAGELISTS);
}

ListViewView::~ListViewView() {
  updating_ = true;
  if (HWND h = Handle()) {
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    SendMessageW(h, LVM_DELETEALLITEMS, 0, 0);
  }
  if (own_) ImageList_Destroy(own_);
}

void ListViewView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetFont(props_.Font);
  static const DWORD kViewStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  DWORD view = kViewStyles[std::min<uint8_t>(props_.TmpViewStyle, 3)];
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  SetWindowLongPtrW(h, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | view);
  SetStyleBit(h, WS_TABSTOP, props_.TabStop);
  SetBorder(h, props_.BorderStyle == bsSingle);
  DWORD ex = 0;
  if (props_.GridLines) ex |= LVS_EX_GRIDLINES;
  if (props_.RowSelect) ex |= LVS_EX_FULLROWSELECT;
  if (props_.Checkboxes) ex |= LVS_EX_CHECKBOXES;
  if (props_.HotTrack) {
    ex |= LVS_EX_TRACKSELECT;
    if (props_.HotTrackStyles & 1) ex |= LVS_EX_ONECLICKACTIVATE;  // hand point
    if (props_.HotTrackStyles & 2) ex |= LVS_EX_UNDERLINECOLD;
    if (props_.HotTrackStyles & 4) ex |= LVS_EX_UNDERLINEHOT;
  }
  SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, ~0u, ex);
  COLORREF back = ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW));
  SendMessageW(h, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
  SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(back));
  SendMessageW(h, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ui::FontColor(props_.Font)));
  ApplyColumns();
  Fill();
}

void ListViewView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Items" || name == u"Images") {
    Fill();
  } else if (name == u"Selected") {
    ApplySelection();
  } else if (name.substr(0, 12) == u"MakeVisible:") {
    int32_t index = 0;
    if (Handle() && TryParseInteger(name.substr(12), index) && index >= 0) SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  } else if (name == u"Columns") {
    ApplyColumns();
  } else {
    ApplyProperties(props);
  }
}

void ListViewView::ApplyColumns() {
  HWND h = Handle();
  if (!h) return;
  while (SendMessageW(h, LVM_DELETECOLUMN, 0, 0)) {
  }
  static const int kFormats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
  const size_t count = std::min<size_t>(props_.Columns.size(), 256);
  for (size_t i = 0; i < count; ++i) {
    const TListColumnRecord& c = props_.Columns[i];
    std::wstring caption = W(c.Caption);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.fmt = kFormats[std::min<uint8_t>(c.Alignment, 2)];
    col.cx = std::clamp(c.Width, 0, 10000);
    col.pszText = caption.data();
    SendMessageW(h, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
  }
}

void ListViewView::Fill() {
  HWND h = Handle();
  if (!h) return;
  updating_ = true;
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  // Arranged once at the end, not after every insertion.
  const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  SetWindowLongPtrW(h, GWL_STYLE, style & ~static_cast<LONG_PTR>(LVS_AUTOARRANGE));
  SendMessageW(h, LVM_DELETEALLITEMS, 0, 0);
  const size_t count = std::min(props_.Items.size(), kMaxViewItems);
  HIMAGELIST shown = ImageListView::Of(props_.NamedImages);
  if (shown == nullptr) {
    HIMAGELIST old = own_;
    COLORREF back = ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW));
    own_ = DrawIcons(ClampIconSize(props_.IconWidth), ClampIconSize(props_.IconHeight), count, false, back,
                     [&](size_t i) { return ListItemIcon(*props_.Items[i]); });
    shown = own_;
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(shown));
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(shown));
    if (old) ImageList_Destroy(old);
  } else {
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(shown));
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(shown));
  }
  SendMessageW(h, LVM_SETITEMCOUNT, count, 0);
  const int columns = static_cast<int>(std::min<size_t>(props_.Columns.size(), 256));
  for (size_t i = 0; i < count; ++i) {
    TListViewItem& record = *props_.Items[i];
    std::wstring text = W(record.Caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    item.lParam = reinterpret_cast<LPARAM>(&record);
    item.iImage = record.LiveImageIndex;
    int at = static_cast<int>(SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (at < 0) continue;
    int sub = 1;
    for (const std::wstring& line : SplitItems(record.SubItems)) {
      if (sub >= std::max(columns, 1) + 64) break;
      LVITEMW s{};
      s.iSubItem = sub++;
      s.pszText = const_cast<wchar_t*>(line.c_str());
      SendMessageW(h, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&s));
    }
    if (props_.Checkboxes) {
      LVITEMW s{};
      s.stateMask = LVIS_STATEIMAGEMASK;
      s.state = INDEXTOSTATEIMAGEMASK(record.Checked ? 2 : 1);
      SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&s));
    }
    if (record.Selected) {
      LVITEMW s{};
      s.stateMask = s.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&s));
    }
  }
  SetWindowLongPtrW(h, GWL_STYLE, style);
  SendMessageW(h, LVM_ARRANGE, LVA_DEFAULT, 0);
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(h, nullptr, TRUE);
  updating_ = false;
}

// Selecting through the control reports the change to the form
// (LVN_ITEMCHANGED), as the user's selection would.
void ListViewView::ApplySelection() {
  HWND h = Handle();
  if (!h) return;
  const int count = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.stateMask = LVIS_SELECTED;
    if (!SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) continue;
    TListViewItem* record = LiveItem(item.lParam);
    if (!record) continue;
    bool shown = (item.state & LVIS_SELECTED) != 0;
    if (shown != record->Selected) changes.emplace_back(i, record->Selected);
  }
  // Deselect first, so that the form sees the new item last.
  std::stable_sort(changes.begin(), changes.end(), [](auto& a, auto& b) { return !a.second && b.second; });
  auto life = Life();
  for (auto [index, on] : changes) {
    LVITEMW s{};
    s.stateMask = LVIS_SELECTED | (on ? LVIS_FOCUSED : 0);
    s.state = on ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&s));
    if (life.expired()) return;
    if (on) SendMessageW(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  }
}

TListViewItem* ListViewView::LiveItem(LPARAM data) const {
  auto* item = reinterpret_cast<TListViewItem*>(data);
  if (item == nullptr) return nullptr;
  for (const auto& each : props_.Items)
    if (each.get() == item) return item;
  return nullptr;
}

void ListViewView::ReadLiveState(ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  std::unordered_set<const TListViewItem*> live;
  for (const auto& each : props_.Items) live.insert(each.get());
  const int count = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.stateMask = LVIS_SELECTED | LVIS_STATEIMAGEMASK;
    if (!SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) continue;
    auto* record = reinterpret_cast<TListViewItem*>(item.lParam);
    if (!live.count(record)) continue;
    record->Selected = (item.state & LVIS_SELECTED) != 0;
    if (props_.Checkboxes) record->Checked = ((item.state & LVIS_STATEIMAGEMASK) >> 12) == 2;
  }
}

bool ListViewView::Notified(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  switch (hdr->code) {
    case LVN_ITEMCHANGED: {
      if (updating_) return false;
      const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
      if (!(lv->uChanged & LVIF_STATE) || lv->iItem < 0) return false;
      TListViewItem* item = LiveItem(lv->lParam);
      if ((lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK) {
        if (item) item->Checked = ((lv->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
      }
      if (!((lv->uNewState ^ lv->uOldState) & LVIS_SELECTED)) return false;
      const bool selected = (lv->uNewState & LVIS_SELECTED) != 0;
      if (item) item->Selected = selected;
      result = 0;
      if (IObjectEventSink* sink = Sink()) sink->ListViewChange(object_, item, selected);
      return true;
    }
    case LVN_KEYDOWN: {
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
      if (key->wVKey == VK_SPACE)
        if (IObjectEventSink* sink = Sink()) sink->ListViewKeyPress(object_, 32);
      return false;
    }
    case NM_RETURN:
      if (IObjectEventSink* sink = Sink()) sink->ListViewKeyPress(object_, 13);
      return true;
    case NM_DBLCLK:
      DblClick();
      return false;
    default:
      return false;
  }
}

}  // namespace kv::views
