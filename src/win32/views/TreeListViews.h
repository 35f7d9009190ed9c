// Views of the tree view and the list view (common controls). Each shows
// the records of its object (ViewItems.h): one platform item per record,
// its data the record; icons drawn into the view's own image list by
// position, or the image list of the named image-list object. Selections,
// expansion and check marks are read back into the records; the user's
// selections reach the form (TreeViewChange, ListViewChange) and so do
// Enter and space on a list entry (ListViewKeyPress).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <unordered_map>

#include "components/ViewItems.h"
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
  void ApplyExpansion();
  void ApplySelection();
  TTreeNodeRecord* LiveNode(LPARAM data) const;
  TVoTreeViewProps& props_;
  HIMAGELIST own_ = nullptr;
  std::unordered_map<TTreeNodeRecord*, HTREEITEM> items_;
};

class ListViewView : public WindowedView {
 public:
  ListViewView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoListViewProps& props);
  ~ListViewView() override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Fill();
  void ApplyColumns();
  void ApplySelection();
  TListViewItem* LiveItem(LPARAM data) const;
  TVoListViewProps& props_;
  HIMAGELIST own_ = nullptr;
};

// Most items or nodes a view shows (the records beyond it stay, unseen).
constexpr size_t kMaxViewItems = 100000;

}  // namespace kv::views
