// Views of the tree view and the list view (common controls). Each shows
// the records of its object (ViewItems.h): one platform item per record,
// its data the record; texts and images are answered from the records when
// the control asks (callbacks), icons come from the view's own image list
// (ItemIcons.h, drawn when first shown) or the image list of the named
// image-list object. A tree inserts the children of a node when the node
// opens (or is revealed), so a closed branch costs nothing. Selections,
// expansion and check marks are read back into the records; the user's
// selections reach the form (TreeViewChange, ListViewChange) and so do
// Enter and space on a list entry (ListViewKeyPress).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <unordered_map>
#include <unordered_set>

#include "components/ViewItems.h"
#include "win32/views/ItemIcons.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class TreeViewView : public WindowedView {
 public:
  TreeViewView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTreeViewProps& props);
  ~TreeViewView() override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Fill();
  void ApplyStyles();
  void ApplyColors();
  void ApplyExpansion();
  void ApplySelection();
  HTREEITEM InsertNode(TTreeNodeRecord& node, HTREEITEM parent);
  // Inserts the children of node (nullptr: the top-level nodes) under at,
  // and those of every inserted node that is open, once.
  void InsertChildren(TTreeNodeRecord* node, HTREEITEM at);
  // The node's item, its ancestors' children inserted first (nullptr: not shown).
  HTREEITEM Reveal(TTreeNodeRecord& node);
  TTreeNodeRecord* LiveNode(LPARAM data) const;
  TVoTreeViewProps& props_;
  ItemIconList icons_{true};
  bool ownIcons_ = true;
  std::unordered_map<TTreeNodeRecord*, HTREEITEM> items_;
  std::unordered_set<TTreeNodeRecord*> opened_;  // children inserted
};

class ListViewView : public WindowedView {
 public:
  ListViewView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoListViewProps& props);
  ~ListViewView() override;
  void ApplyProperties(const ObjectProps& props) override;
  // The items go in once the control has its place and size: each resize
  // of a full list view arranges every item again.
  void ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Fill();
  void ApplyViewStyle();
  void ApplyExStyle();
  void ApplyColors();
  void ApplyColumns();
  // The check marks of the records, once check boxes are switched on.
  void ShowChecks();
  void ApplySelection();
  TListViewItem* LiveItem(LPARAM data) const;
  TVoListViewProps& props_;
  ItemIconList icons_{false};
  bool ownIcons_ = true;
  bool placed_ = false;
  std::unordered_set<const TListViewItem*> shown_;
};

// Most items or nodes a view shows (the records beyond it stay, unseen).
constexpr size_t kMaxViewItems = 100000;

}  // namespace kv::views
