// The items of list views and the nodes of tree views at run time. The
// property record of the view owns every item record (one allocation each,
// so ListItem and TreeNode values stay valid while others come and go);
// these operations keep the run-time fields of the records (links, the
// image each item shows, expansion, selection) the way the views show
// them. A view mirrors the records: after any of these it is told the
// property "Items" (list) or "Nodes" (tree) changed.
//
// Images: Rebuild gives every item its position as image (the view draws
// one icon per item into its own image list: ItemIcon says which picture);
// UpdateItemImageIndexes, used when the view shows a named image list,
// gives every item its record's ImageIndex instead.
#pragma once
#include <functional>
#include <vector>

#include "components/VisualViews.h"

namespace kv {

// ---- handles -------------------------------------------------------------

ObjectRef ListItemHandle(TListViewItem& item);
ObjectRef TreeNodeHandle(TTreeNodeRecord& node);
TListViewItem* ResolveListItem(const ObjectRef& ref);   // nullptr: nil or deleted
TTreeNodeRecord* ResolveTreeNode(const ObjectRef& ref);
TVoListViewProps* ListOfItem(const TListViewItem& item);
TVoTreeViewProps* TreeOfNode(const TTreeNodeRecord& node);

// ---- icons ---------------------------------------------------------------

enum class ItemIconKind { Picture, Frame };
struct ItemIcon {
  ItemIconKind Kind = ItemIconKind::Frame;
  const TPicture* Picture = nullptr;  // set for Kind Picture
};
// A list item: its own picture, else the picture of the tree node it is
// linked to, else a silver frame filled with the view's colour.
ItemIcon ListItemIcon(const TListViewItem& item);
// A tree node: its own picture, else a silver frame with a transparent inside.
ItemIcon TreeNodeIcon(const TListViewItem& item);
// The size of a view's own icons: the stored size clamped to 1..256.
int32_t ClampIconSize(int32_t stored);

// ---- tree structure ------------------------------------------------------

// Sets every node's parent and owner, and every item's owner.
void RelinkNodes(TVoTreeViewProps& tree);
void RelinkItems(TVoListViewProps& list);
// The nodes in absolute order (top-level node, then its children, depth
// first); no recursion, however deep the tree.
std::vector<TTreeNodeRecord*> NodesInOrder(TVoTreeViewProps& tree);
// Level (0 for top-level), index among siblings, absolute index (-1 when
// the node is no longer in its tree).
int32_t NodeLevel(const TTreeNodeRecord& node);
int32_t NodeIndex(const TTreeNodeRecord& node);
int32_t NodeAbsoluteIndex(TTreeNodeRecord& node);
int32_t ItemIndex(const TListViewItem& item);
std::vector<std::unique_ptr<TTreeNodeRecord>>& Siblings(TTreeNodeRecord& node);

// ---- operations ----------------------------------------------------------

void RebuildList(TVoListViewProps& list);
// expandLevels: open exactly the nodes whose level is below ExpandLevels.
void RebuildTree(TVoTreeViewProps& tree, bool expandLevels);
void UpdateItemImageIndexes(TVoListViewProps& list);
void UpdateItemImageIndexes(TVoTreeViewProps& tree);
// Frees every record (their data variables, actions and sub-lists) from
// the last to the first.
void ClearItems(TVoListViewProps& list);
void ClearItems(TVoTreeViewProps& tree);
// Frees one record (a node with its children, the last child first); the
// other items keep their images. Nothing for nullptr.
void DeleteItem(TVoListViewProps& list, TListViewItem* item);
void DeleteItem(TVoTreeViewProps& tree, TTreeNodeRecord* node);
// A new record (empty texts, no picture, image -1, data variable Nil),
// appended to the list / as the last child of parent (nullptr: top level).
TListViewItem& AddItem(TVoListViewProps& list);
TTreeNodeRecord& AddNode(TVoTreeViewProps& tree, TTreeNodeRecord* parent);

// Selection: one item or node at most carries Selected.
TListViewItem* SelectedItem(TVoListViewProps& list);
TTreeNodeRecord* SelectedNode(TVoTreeViewProps& tree);
void SelectItem(TVoListViewProps& list, TListViewItem* item);  // nullptr: none
void SelectNode(TVoTreeViewProps& tree, TTreeNodeRecord* node);
// Opens every ancestor of node (MakeVisible).
void RevealNode(TTreeNodeRecord& node);

// Fills list with copies of the sub-list of node (the tree's selected
// node): entry i is linked to node's child i when there is one and takes
// that child's caption; then rebuilds the list. node nullptr: the list
// stays empty.
void BuildListView(TTreeNodeRecord* node, TVoListViewProps& list);

}  // namespace kv
