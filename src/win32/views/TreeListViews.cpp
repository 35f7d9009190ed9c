/*
 * Shows a tree object's node records in a tree-view control and a list object's item records in a
 * list-view control. Each platform item carries its record's address, and the control asks for
 * text and images through display-info callbacks that are answered from the record. Fill rebuilds
 * a control from the records, and ApplyProperty sends each changed key to the smallest step that
 * can show it. ReadLiveState copies the user's state back into the records before a rebuild.
 * Notified turns control notifications into record updates and form events, and the updating_ flag
 * holds those events back while the view changes the control itself.
 */
#include "win32/views/TreeListViews.h"

#include <algorithm>
#include <unordered_set>

#include "actions/Literals.h"
#include "components/FormModel.h"
#include "components/ObjectEvents.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/ImageListView.h"
#include "win32/views/ListViews.h"
#include "win32/views/PropertyKeys.h"
#include "win32/views/StyleBits.h"

namespace kv::views {
namespace {

// Copies text into a control's buffer of capacity characters, cut to fit.
void CopyText(const String& text, wchar_t* out, int capacity) {
  // Nothing is written for a null buffer or a capacity of zero or less; with a capacity of 1 only
  // the terminating zero fits.
  if (out == nullptr || capacity <= 0) return;
  // One place is kept for the terminating zero: with a capacity of 5 and the text "Branches", n is
  // 4 and "Bran" is copied.
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity) - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
}

// The style is written back only when the bit actually changes, so a call that changes nothing
// costs no window update.
void SetStyleBit(HWND h, LONG_PTR bit, bool on) {
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  LONG_PTR want = on ? style | bit : style & ~bit;
  if (want != style) SetWindowLongPtrW(h, GWL_STYLE, want);
}

// The sunken client edge serves as the single border. SWP_FRAMECHANGED makes the window recompute
// and redraw its frame; without it, the new edge would not show until the next resize.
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
  // The props get a pointer to this view's object.
  props_.Object = &object_;
  // These starting styles are replaced from the props by ApplyStyles once ApplyProperties runs.
  CreateControl(WC_TREEVIEWW, WS_EX_CLIENTEDGE,
                TVS_SHOWSELALWAYS | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT |
                    TVS_DISABLEDRAGDROP | TVS_EDITLABELS * 0 | WS_VSCROLL | WS_HSCROLL);
}

TreeViewView::~TreeViewView() {
  updating_ = true;  // no change reports while the items go
  if (HWND h = Handle()) {
    // The image list is detached before the items go, so the control no longer refers to the
    // view's list.
    SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    // Deleting TVI_ROOT removes every item in the tree.
    SendMessageW(h, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
}

// Each flag sets or clears one style bit in place, so the items and their state stay as they are.
void TreeViewView::ApplyStyles() {
  HWND h = Handle();
  SetStyleBit(h, TVS_LINESATROOT, props_.ShowRoot);
  SetStyleBit(h, TVS_HASBUTTONS, props_.ShowButtons);
  SetStyleBit(h, TVS_HASLINES, props_.ShowLines);
  SetStyleBit(h, TVS_TRACKSELECT, props_.HotTrack);
  SetStyleBit(h, WS_TABSTOP, props_.TabStop);
}

void TreeViewView::ApplyColors() {
  HWND h = Handle();
  // The background comes from the Color prop, with the system window colour passed as the
  // fallback.
  SendMessageW(h, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW))));
  SendMessageW(h, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ui::FontColor(props_.Font)));
}

// The full application of the props: font, style bits, border and colours, followed by a complete
// rebuild of the items.
void TreeViewView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetFont(props_.Font);
  ApplyStyles();
  SetBorder(h, props_.BorderStyle == bsSingle);
  ApplyColors();
  Fill();
}

// Does nothing until the control exists. Any key that is not handled below and not excluded falls
// back to ApplyProperties.
void TreeViewView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  // A change to the nodes or the images can alter both the item set and the icons, so the whole
  // tree is rebuilt.
  if (name == u"Nodes" || name == u"Images") {
    Fill();
  } else if (name == u"Selected") {
    ApplySelection();
  } else if (name == u"Expanded") {
    ApplyExpansion();
  } else if (name == u"Font") {
    SetFont(props_.Font);
    ApplyColors();  // the text colour is the font's
  } else if (name == u"Color") {
    ApplyColors();
  } else if (KeyIn(name, {u"ShowRoot", u"ShowButtons", u"ShowLines", u"HotTrack", u"TabStop"})) {
    ApplyStyles();
    // Style bits changed on a live window are not repainted until the control is redrawn.
    Redraw(h);
  } else if (name == u"BorderStyle") {
    SetBorder(h, props_.BorderStyle == bsSingle);
  } else if (KeyIn(name, {u"IconWidth", u"IconHeight"})) {
    // The user's expansion and caret are copied into the records first, so the rebuild restores
    // them.
    ReadLiveState(props_);  // the user's selection and open branches stay
    Fill();
  } else if (!EventKey(name) &&
             // The image list is bound by name when the form starts; the sort
             // order is kept and not applied; the opened levels act when the
             // form opens; the associated list view acts on a selection.
             !KeyIn(name, {u"ImageListName", u"SortType", u"ExpandLevels", u"AssociatedListView"})) {
    // Any other non-event key applies every property again.
    ApplyProperties(props);
  }
}

// Must not be called while a notification handler is still using items of this tree, because every
// item is deleted and made again.
void TreeViewView::Fill() {
  HWND h = Handle();
  if (!h) return;
  // Change reports are held back and drawing is paused while the items are deleted and inserted
  // again. This keeps the form from seeing the deletion as a selection change, and the control
  // paints only once.
  updating_ = true;
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  // The maps are emptied along with the items, so any lParam left from an earlier fill now fails
  // LiveNode.
  items_.clear();
  opened_.clear();
  // When a named image-list object provides a list, that list is used as it is. Otherwise the view
  // draws its own icons.
  HIMAGELIST named = ImageListView::Of(props_.NamedImages);
  ownIcons_ = named == nullptr;
  if (!ownIcons_) {
    SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(named));
  } else {
    // Only the first kMaxViewItems nodes, in NodesInOrder's order, get icon sources.
    std::vector<TTreeNodeRecord*> nodes = NodesInOrder(props_);
    if (nodes.size() > kMaxViewItems) nodes.resize(kMaxViewItems);
    const int w = ClampIconSize(props_.IconWidth), hh = ClampIconSize(props_.IconHeight);
    // After a rebuild every node shows its own position; after a deletion
    // the others keep their images, and so their icons.
    bool rebuilt = true;
    // Nodes whose LiveImageIndex values are 0, 1 and 2 count as rebuilt. If node 1 is deleted, the
    // indices become 0 and 2, the loop stops at i = 1, and the existing icons are kept.
    for (size_t i = 0; i < nodes.size() && rebuilt; ++i) rebuilt = nodes[i]->Item.LiveImageIndex == static_cast<int32_t>(i);
    // The tree passes 0 as the background to both SameLooks and Reset, so only a change in the
    // icon size forces a new list when the nodes were not rebuilt.
    if (rebuilt || !icons_.SameLooks(w, hh, 0)) {
      std::vector<const TListViewItem*> sources(nodes.size());
      for (size_t i = 0; i < nodes.size(); ++i) sources[i] = &nodes[i]->Item;
      // Reset hands back the previous list. It is destroyed only after the control holds the new
      // one, so the control never points at a destroyed list.
      HIMAGELIST old = icons_.Reset(w, hh, 0, std::move(sources));
      SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons_.Handle()));
      if (old) ImageList_Destroy(old);
    } else {
      // Icons whose records are no longer among the shown nodes are forgotten, and the rest keep
      // their drawings.
      std::unordered_set<const TListViewItem*> live;
      for (TTreeNodeRecord* node : nodes) live.insert(&node->Item);
      icons_.Forget(live);
      SendMessageW(h, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons_.Handle()));
    }
  }
  // Inserts the top-level nodes and every branch whose record is open.
  InsertChildren(nullptr, TVI_ROOT);
  // The selection is applied while updating_ is still set, so the form gets no selection report
  // from the rebuild.
  ApplySelection();
  // Redrawing and repainting are switched back on with reports still held back; only then does the
  // flag clear.
  updating_ = true;
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(h, nullptr, TRUE);
  updating_ = false;
}

// Appends one item at the end of parent's children and records it in items_.
HTREEITEM TreeViewView::InsertNode(TTreeNodeRecord& node, HTREEITEM parent) {
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
  // Opened as it is made: expanding afterwards costs a pass over the
  // whole tree per node. The button shows before the children exist.
  ins.item.stateMask = TVIS_EXPANDED;
  ins.item.state = node.Expanded && !node.Children.empty() ? TVIS_EXPANDED : 0;
  ins.item.cChildren = node.Children.empty() ? 0 : 1;
  // Text and images are asked for through TVN_GETDISPINFO, so a changed caption or image shows
  // without inserting the item again.
  ins.item.pszText = LPSTR_TEXTCALLBACKW;
  ins.item.iImage = ins.item.iSelectedImage = I_IMAGECALLBACK;
  // The record's address becomes the item's data, and LiveNode checks it against items_ before any
  // use.
  ins.item.lParam = reinterpret_cast<LPARAM>(&node);
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  // A failed insert leaves no map entry, so the caller queues none of that node's children.
  if (item) items_[&node] = item;
  return item;
}

void TreeViewView::InsertChildren(TTreeNodeRecord* node, HTREEITEM at) {
  if (!Handle()) return;
  // One level at a time, without recursion, however deep the open branch.
  std::vector<std::pair<TTreeNodeRecord*, HTREEITEM>> work{{node, at}};
  while (!work.empty()) {
    auto [parent, item] = work.back();
    work.pop_back();
    // opened_ ensures that each node's children go in only once, so a second expand or reveal
    // inserts nothing. nullptr is never recorded; in the shown code it is passed only by Fill,
    // right after the maps are cleared.
    if (parent != nullptr && !opened_.insert(parent).second) continue;
    for (auto& child : parent ? parent->Children : props_.Nodes) {
      // Insertion stops once kMaxViewItems items exist. Every later node stays unshown, and Reveal
      // returns nullptr for it.
      if (items_.size() >= kMaxViewItems) return;
      HTREEITEM made = InsertNode(*child, item);
      // Only open nodes with children are queued. Each parent's children still go in together and
      // in order, because of TVI_LAST.
      if (made && child->Expanded && !child->Children.empty()) work.emplace_back(child.get(), made);
    }
  }
}

// Returns the item at once when it is already shown.
HTREEITEM TreeViewView::Reveal(TTreeNodeRecord& node) {
  auto it = items_.find(&node);
  if (it != items_.end()) return it->second;
  std::vector<TTreeNodeRecord*> path;
  // The ancestors are collected nearest first. For example, for C under B under A with only A
  // shown, the path is [B, A]; the reversed walk inserts A's children, which makes B, and then B's
  // children, which makes C.
  for (TTreeNodeRecord* p = node.Parent; p != nullptr; p = p->Parent) path.push_back(p);
  for (auto p = path.rbegin(); p != path.rend(); ++p) {
    auto found = items_.find(*p);
    if (found == items_.end()) return nullptr;  // below the shown limit
    InsertChildren(*p, found->second);
  }
  // The node may still be missing when the item limit was reached during the walk.
  it = items_.find(&node);
  return it == items_.end() ? nullptr : it->second;
}

void TreeViewView::ApplyExpansion() {
  HWND h = Handle();
  if (!h) return;
  // The previous value is restored afterwards, so a call made while updating_ is already set
  // leaves it set.
  bool was = updating_;
  updating_ = true;
  // Parents come before their children: a node opened here has its
  // children inserted before the loop reaches them.
  for (TTreeNodeRecord* node : NodesInOrder(props_)) {
    auto it = items_.find(node);
    // Nodes that are not shown and nodes without children have nothing to open or close.
    if (it == items_.end() || node->Children.empty()) continue;
    // The children are inserted before the item is expanded, so it opens with them already in
    // place.
    if (node->Expanded) InsertChildren(node, it->second);
    SendMessageW(h, TVM_EXPAND, node->Expanded ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(it->second));
  }
  updating_ = was;
}

// Selecting through the control reports the change to the form as the
// user's selection would (TVN_SELCHANGED).
void TreeViewView::ApplySelection() {
  // The control's caret is moved to the node SelectedNode finds in the props, after its ancestors
  // are inserted.
  HWND h = Handle();
  if (!h) return;
  TTreeNodeRecord* node = SelectedNode(props_);
  bool was = updating_;
  updating_ = true;
  // Any notification raised while the ancestors' children are inserted is held back.
  HTREEITEM want = node ? Reveal(*node) : nullptr;
  // The flag is restored before the selection is made, so the select below is reported unless the
  // caller holds reports back, as Fill does.
  updating_ = was;
  auto current = reinterpret_cast<HTREEITEM>(SendMessageW(h, TVM_GETNEXTITEM, TVGN_CARET, 0));
  // Nothing is sent when the caret is already right, so the form gets no repeated report.
  if (want == current) return;
  if (want) SendMessageW(h, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(want));
  // A null want clears the caret; this happens when no node is selected or when the node lies
  // beyond the item limit.
  SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(want));
}

// An item's data is trusted only when its record is in items_, that is, when it was inserted by
// the current fill. Stale or foreign values give nullptr.
TTreeNodeRecord* TreeViewView::LiveNode(LPARAM data) const {
  auto* node = reinterpret_cast<TTreeNodeRecord*>(data);
  return node != nullptr && items_.count(node) ? node : nullptr;
}

// Copies each shown item's open state and caret back into its record. Nodes that are not shown
// keep their stored values.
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
    // Items that cannot be read, or that carry another record, are skipped.
    if (!SendMessageW(h, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ||
        item.lParam != reinterpret_cast<LPARAM>(node))
      continue;
    // Only nodes with children take the control's expanded state; a leaf keeps its stored flag.
    if (!node->Children.empty()) node->Expanded = (item.state & TVIS_EXPANDED) != 0;
    // The caret's node becomes Selected and every other shown node is cleared.
    node->Item.Selected = it->second == caret;
  }
}

// Returning true means the notification was handled and result holds the answer. Returning false
// leaves it to the default handling.
bool TreeViewView::Notified(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  switch (hdr->code) {
    case TVN_SELCHANGEDW: {
      // Selection changes that the view itself causes are not reported to the form.
      if (updating_) return false;
      const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      // nullptr when the selection was cleared or the item is stale. SelectNode stores the choice
      // in the props before the form's handler runs.
      TTreeNodeRecord* node = LiveNode(tv->itemNew.lParam);
      SelectNode(props_, node);
      result = 0;
      if (IObjectEventSink* sink = Sink()) sink->TreeViewChange(object_, node);
      return true;  // nothing of this view is touched after the form ran
    }
    case TVN_ITEMEXPANDINGW: {
      const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      // Children are inserted just before the control opens the item. A second opening finds the
      // node in opened_ and inserts nothing.
      if (tv->action & TVE_EXPAND)
        if (TTreeNodeRecord* node = LiveNode(tv->itemNew.lParam)) {
          bool was = updating_;
          updating_ = true;
          InsertChildren(node, tv->itemNew.hItem);
          updating_ = was;
        }
      // Returning false lets the control go on with the expansion.
      return false;
    }
    case TVN_GETDISPINFOW: {
      auto* di = reinterpret_cast<NMTVDISPINFOW*>(lParam);
      // A stale item gets no answer from this view.
      TTreeNodeRecord* node = LiveNode(di->item.lParam);
      if (node == nullptr) return false;
      // The caption is cut to the control's buffer, keeping room for the terminating zero.
      if (di->item.mask & TVIF_TEXT) CopyText(node->Item.Caption, di->item.pszText, di->item.cchTextMax);
      if (di->item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        const int32_t index = node->Item.LiveImageIndex;
        // The view draws its own icon the first time it is asked for. Indices into a named image
        // list are passed on unchanged.
        if (ownIcons_) icons_.Ensure(index);
        di->item.iImage = di->item.iSelectedImage = index;
      }
      // The expand button follows whether the record has children.
      if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = node->Children.empty() ? 0 : 1;
      result = 0;
      return true;
    }
    case TVN_ITEMEXPANDEDW: {
      const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      // The user's open or close is stored in the record, so ReadLiveState and later rebuilds keep
      // it.
      if (TTreeNodeRecord* node = LiveNode(tv->itemNew.lParam)) node->Expanded = (tv->action & TVE_EXPAND) != 0;
      return false;
    }
    case NM_DBLCLK:
      // The double click goes to the form, and returning false lets the control handle it as well.
      DblClick();
      return false;
    default:
      return false;
  }
}

// ---- list view -----------------------------------------------------------------

ListViewView::ListViewView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoListViewProps& props)
    : WindowedView(object, parent, form), props_(props) {
  // The props get a pointer to this view's object.
  props_.Object = &object_;
  // LVS_SHAREIMAGELISTS keeps the control from destroying the image lists it is given, because
  // those belong to the view's icons or to the named image-list object.
  CreateControl(WC_LISTVIEWW, WS_EX_CLIENTEDGE,
                LVS_ICON | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_AUTOARRANGE | LVS_SHAREIMAGELISTS);
}

// Reports are held back, and both image lists are detached before every item is deleted.
ListViewView::~ListViewView() {
  updating_ = true;
  if (HWND h = Handle()) {
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    SendMessageW(h, LVM_DELETEALLITEMS, 0, 0);
  }
}

// Only the LVS_TYPEMASK bits are replaced. A TmpViewStyle above 3 becomes the report view; for
// example, 7 becomes min(7, 3) = 3, which is LVS_REPORT.
void ListViewView::ApplyViewStyle() {
  HWND h = Handle();
  static const DWORD kViewStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  DWORD view = kViewStyles[std::min<uint8_t>(props_.TmpViewStyle, 3)];
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  SetWindowLongPtrW(h, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | view);
  SetStyleBit(h, WS_TABSTOP, props_.TabStop);
}

// The whole extended style is built here, and the mask ~0 replaces every bit, so options that are
// switched off are cleared. The HotTrackStyles bits count only while HotTrack is on.
void ListViewView::ApplyExStyle() {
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
  SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, ~0u, ex);
}

// The text background matches the control background, so item text shows no band of another
// colour.
void ListViewView::ApplyColors() {
  HWND h = Handle();
  COLORREF back = ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW));
  SendMessageW(h, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
  SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(back));
  SendMessageW(h, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ui::FontColor(props_.Font)));
}

// Sets every shown item's check box from its record: state image 2 for checked, 1 for unchecked.
// Reports are held back, so these changes are not read as the user's checks.
void ListViewView::ShowChecks() {
  HWND h = Handle();
  updating_ = true;
  const int count = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    // Items that cannot be read, or whose record is no longer shown, are skipped.
    if (!SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) continue;
    const TListViewItem* record = LiveItem(item.lParam);
    if (!record) continue;
    LVITEMW s{};
    s.stateMask = LVIS_STATEIMAGEMASK;
    s.state = INDEXTOSTATEIMAGEMASK(record->Checked ? 2 : 1);
    SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s));
  }
  updating_ = false;
}

// The items go in only after the control is placed; before that, ApplyCommon does the first fill.
void ListViewView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetFont(props_.Font);
  ApplyViewStyle();
  SetBorder(h, props_.BorderStyle == bsSingle);
  ApplyExStyle();
  ApplyColors();
  ApplyColumns();
  if (placed_) Fill();
}

// The first placement marks the view as placed and fills it, and later calls only move it.
void ListViewView::ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) {
  WindowedView::ApplyCommon(object, commonProps, visible);
  if (!placed_) {
    placed_ = true;
    Fill();
  }
}

void ListViewView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (!Handle()) return;
  // New items or images need the whole list rebuilt.
  if (name == u"Items" || name == u"Images") {
    Fill();
  } else if (name == u"Selected") {
    ApplySelection();
  } else if (name.substr(0, 12) == u"MakeVisible:") {
    int32_t index = 0;
    if (Handle() && TryParseInteger(name.substr(12), index) && index >= 0) SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  } else if (name == u"Columns") {
    ApplyColumns();
  } else if (name == u"Font") {
    SetFont(props_.Font);
    ApplyColors();  // the text colour is the font's
  } else if (name == u"Color") {
    ApplyColors();
    // The list's own icons are drawn over the background.
    if (ownIcons_ && placed_) {
      ReadLiveState(props_);
      Fill();
    }
    Redraw(Handle());
  } else if (KeyIn(name, {u"Checkboxes", u"GridLines", u"RowSelect", u"HotTrack", u"HotTrackStyles"})) {
    updating_ = true;  // the items' new check boxes are no user's change
    ApplyExStyle();
    updating_ = false;
    // Once the boxes appear, their marks are set from the records' Checked values.
    if (name == u"Checkboxes" && props_.Checkboxes) ShowChecks();
    Redraw(Handle());
  } else if (KeyIn(name, {u"ViewStyle", u"TabStop"})) {
    ApplyViewStyle();
    Redraw(Handle());
  } else if (name == u"BorderStyle") {
    if (Handle()) SetBorder(Handle(), props_.BorderStyle == bsSingle);
  } else if (KeyIn(name, {u"IconWidth", u"IconHeight"})) {
    // Before placement there is nothing to keep, and ApplyCommon fills the list later.
    if (placed_) {
      ReadLiveState(props_);
      Fill();
    }
  } else if (!EventKey(name) &&
             // The image list is bound by name when the form starts; the
             // sort order is kept and not applied; the selection always shows.
             !KeyIn(name, {u"ImageListName", u"SortType", u"HideSelection"})) {
    ApplyProperties(props);
  }
}

void ListViewView::ApplyColumns() {
  HWND h = Handle();
  if (!h) return;
  // Deleting column 0 shifts the others down, and the loop ends when the message fails because no
  // column is left.
  while (SendMessageW(h, LVM_DELETECOLUMN, 0, 0)) {
  }
  static const int kFormats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER};
  // At most 256 columns are made.
  const size_t count = std::min<size_t>(props_.Columns.size(), 256);
  for (size_t i = 0; i < count; ++i) {
    const TListColumnRecord& c = props_.Columns[i];
    // The converted caption stays alive until the insert message returns.
    std::wstring caption = W(c.Caption);
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // An alignment above 2 is centred. The width is clamped to 0..10000, so a width of -5 becomes
    // 0.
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
  // shown_ holds the records of the first count items, and from here on LiveItem accepts only
  // those.
  const size_t count = std::min(props_.Items.size(), kMaxViewItems);
  shown_.clear();
  for (size_t i = 0; i < count; ++i) shown_.insert(props_.Items[i].get());
  // A named image-list object's list is used for both the large and the small icons when there is
  // one.
  HIMAGELIST named = ImageListView::Of(props_.NamedImages);
  ownIcons_ = named == nullptr;
  if (!ownIcons_) {
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(named));
    SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(named));
  } else {
    // The background is passed to the icon list because the view's own icons are drawn over it.
    const COLORREF back = ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW));
    const int w = ClampIconSize(props_.IconWidth), hh = ClampIconSize(props_.IconHeight);
    // After a rebuild every item shows its own position; after a deletion
    // the others keep their images, and so their icons.
    bool rebuilt = true;
    // Items whose LiveImageIndex values are 0, 1 and 2 count as rebuilt. If the middle one is
    // deleted, the indices become 0 and 2 and the icons are kept.
    for (size_t i = 0; i < count && rebuilt; ++i) rebuilt = props_.Items[i]->LiveImageIndex == static_cast<int32_t>(i);
    if (rebuilt || !icons_.SameLooks(w, hh, back)) {
      std::vector<const TListViewItem*> sources(count);
      for (size_t i = 0; i < count; ++i) sources[i] = props_.Items[i].get();
      // The previous list is destroyed only after the control holds the new one.
      HIMAGELIST old = icons_.Reset(w, hh, back, std::move(sources));
      SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(icons_.Handle()));
      SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons_.Handle()));
      if (old) ImageList_Destroy(old);
    } else {
      // Icons of records that are no longer shown are forgotten, and the rest keep their drawings.
      icons_.Forget(shown_);
      SendMessageW(h, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(icons_.Handle()));
      SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons_.Handle()));
    }
  }
  // The control makes room for count items before the insertions.
  SendMessageW(h, LVM_SETITEMCOUNT, count, 0);
  const int columns = static_cast<int>(std::min<size_t>(props_.Columns.size(), 256));
  for (size_t i = 0; i < count; ++i) {
    TListViewItem& record = *props_.Items[i];
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.lParam = reinterpret_cast<LPARAM>(&record);
    item.iImage = I_IMAGECALLBACK;
    // The text and the image are asked for later through LVN_GETDISPINFO; the record's address
    // goes with the item.
    int at = static_cast<int>(SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A failed insert is skipped; at is the index the control actually gave the item.
    if (at < 0) continue;
    int sub = 1;
    // Each line of SubItems fills the next column from 1 onward. With 3 columns the limit is
    // max(3, 1) + 64 = 67, so at most columns 1 to 66 get text.
    for (const std::wstring& line : SplitItems(record.SubItems)) {
      if (sub >= std::max(columns, 1) + 64) break;
      LVITEMW s{};
      s.iSubItem = sub++;
      s.pszText = const_cast<wchar_t*>(line.c_str());
      SendMessageW(h, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&s));
    }
    // Check marks are set while reports are held back, so the form sees no user change.
    if (props_.Checkboxes) {
      LVITEMW s{};
      s.stateMask = LVIS_STATEIMAGEMASK;
      s.state = INDEXTOSTATEIMAGEMASK(record.Checked ? 2 : 1);
      SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&s));
    }
    if (record.Selected) {
      LVITEMW s{};
      // A selected record is both selected and focused in the control.
      s.stateMask = s.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&s));
    }
  }
  // The original style, including auto-arrange, is restored, and the items are arranged in one
  // pass.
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
  // Collects each shown item whose selection differs from its record, paired with the record's
  // wanted state.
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
  for (auto [index, on] : changes) {
    LVITEMW s{};
    // An item that is selected also takes the focus, while a deselected item keeps whatever focus
    // it had.
    s.stateMask = LVIS_SELECTED | (on ? LVIS_FOCUSED : 0);
    s.state = on ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&s));
    if (on) SendMessageW(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  }
}

// An item's data is trusted only when its record is in shown_ from the current fill.
TListViewItem* ListViewView::LiveItem(LPARAM data) const {
  auto* item = reinterpret_cast<TListViewItem*>(data);
  return item != nullptr && shown_.count(item) ? item : nullptr;
}

void ListViewView::ReadLiveState(ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  const int count = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.stateMask = LVIS_SELECTED | LVIS_STATEIMAGEMASK;
    if (!SendMessageW(h, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) continue;
    TListViewItem* record = LiveItem(item.lParam);
    if (!record) continue;
    record->Selected = (item.state & LVIS_SELECTED) != 0;
    // The state image index is read from bits 12 and up. INDEXTOSTATEIMAGEMASK(2) is 0x2000, and
    // shifting it right by 12 gives 2, which means checked.
    if (props_.Checkboxes) record->Checked = ((item.state & LVIS_STATEIMAGEMASK) >> 12) == 2;
  }
}

// Returning true means the notification was handled and result holds the answer. Returning false
// leaves it to the default handling.
bool ListViewView::Notified(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY) return false;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  switch (hdr->code) {
    case LVN_ITEMCHANGED: {
      if (updating_) return false;
      const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
      // Only state changes of a single item matter; an index below zero is ignored.
      if (!(lv->uChanged & LVIF_STATE) || lv->iItem < 0) return false;
      TListViewItem* item = LiveItem(lv->lParam);
      // A check mark change is stored in the record but not reported to the form.
      if ((lv->uNewState ^ lv->uOldState) & LVIS_STATEIMAGEMASK) {
        if (item) item->Checked = ((lv->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
      }
      // Only a change in selection goes on to the form; a change in focus or check alone stops
      // here.
      if (!((lv->uNewState ^ lv->uOldState) & LVIS_SELECTED)) return false;
      const bool selected = (lv->uNewState & LVIS_SELECTED) != 0;
      if (item) item->Selected = selected;
      result = 0;
      // item is nullptr for a stale item, and the form still hears of the change.
      if (IObjectEventSink* sink = Sink()) sink->ListViewChange(object_, item, selected);
      return true;
    }
    case LVN_GETDISPINFOW: {
      auto* di = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      TListViewItem* record = LiveItem(di->item.lParam);
      if (record == nullptr) return false;
      // Column 0 is answered from the caption and the view's icon. Other columns normally got
      // their text when the items were inserted.
      if (di->item.iSubItem == 0) {
        if (di->item.mask & LVIF_TEXT) CopyText(record->Caption, di->item.pszText, di->item.cchTextMax);
        if (di->item.mask & LVIF_IMAGE) {
          if (ownIcons_) icons_.Ensure(record->LiveImageIndex);
          di->item.iImage = record->LiveImageIndex;
        }
      } else if (di->item.mask & LVIF_TEXT) {
        CopyText(String(), di->item.pszText, di->item.cchTextMax);  // a column past the item's lines
      }
      result = 0;
      return true;
    }
    case LVN_KEYDOWN: {
      const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
      // Space is reported as key 32, and returning false lets the control still toggle the check
      // box.
      if (key->wVKey == VK_SPACE)
        if (IObjectEventSink* sink = Sink()) sink->ListViewKeyPress(object_, 32);
      return false;
    }
    case NM_RETURN:
      // Enter is reported as key 13, and the notification counts as handled.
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
