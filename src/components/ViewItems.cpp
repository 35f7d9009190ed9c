/*
 * Keeps the run-time side of list-view items and tree-view nodes in step with the records that own
 * them. The handle functions turn records into ObjectRef values and back through each record's
 * HandleAnchor. The link functions restore the Owner and Parent pointers, which the stream does
 * not carry, and the index and level queries read those pointers. WalkNodes drives every tree pass
 * as a pre-order walk on an explicit stack, so numbering, selection, expansion and deletion all
 * see nodes in the same absolute order. Deletions release each record's data variable and retire
 * its anchor before the vector frees it.
 */
#include "components/ViewItems.h"

#include <algorithm>
#include <type_traits>

#include "actions/Handles.h"
#include "components/ObjectStreams.h"

namespace kv {

// ---- handles -------------------------------------------------------------

ObjectRef ListItemHandle(TListViewItem& item) { return MakeHandle(hkListItem, &item, item.Anchor); }
ObjectRef TreeNodeHandle(TTreeNodeRecord& node) { return MakeHandle(hkTreeNode, &node, node.Anchor); }
TListViewItem* ResolveListItem(const ObjectRef& ref) {
  return static_cast<TListViewItem*>(ResolveHandle(ref, hkListItem));
}
TTreeNodeRecord* ResolveTreeNode(const ObjectRef& ref) {
  return static_cast<TTreeNodeRecord*>(ResolveHandle(ref, hkTreeNode));
}
// Yields nullptr when Owner is null or is not a list-view record; RelinkNodes sets the embedded
// Item.Owner of every tree node to nullptr, so a node's own item answers nullptr here.
TVoListViewProps* ListOfItem(const TListViewItem& item) { return dynamic_cast<TVoListViewProps*>(item.Owner); }
TVoTreeViewProps* TreeOfNode(const TTreeNodeRecord& node) { return dynamic_cast<TVoTreeViewProps*>(node.Owner); }

// ---- icons ---------------------------------------------------------------

ItemIcon ListItemIcon(const TListViewItem& item) {
  // Lookup order: the item's own Icon, then the Icon of the tree node named by TreeNode (which
  // BuildListView sets), then a default ItemIcon whose Kind is Frame and Picture is nullptr.
  if (!item.Icon.Empty()) return {ItemIconKind::Picture, &item.Icon};
  if (const TTreeNodeRecord* node = ResolveTreeNode(item.TreeNode))
    if (!node->Item.Icon.Empty()) return {ItemIconKind::Picture, &node->Item.Icon};
  return {};
}

ItemIcon TreeNodeIcon(const TListViewItem& item) {
  if (!item.Icon.Empty()) return {ItemIconKind::Picture, &item.Icon};
  return {};
}

// Example: 0 becomes 1, 300 becomes 256, and 32 stays 32.
int32_t ClampIconSize(int32_t stored) { return std::clamp(stored, 1, 256); }

// ---- tree structure ------------------------------------------------------

namespace {

// Pre-order walk without recursion; f(node) or f(node, level) answers
// true to stop.
template <class F>
void WalkNodes(std::vector<std::unique_ptr<TTreeNodeRecord>>& roots, F&& f) {
  // Each entry holds a sibling list and the index of its next unvisited node; the stack size minus
  // one is the level of the nodes in the top list, so roots are level 0 and their children level
  // 1.
  std::vector<std::pair<std::vector<std::unique_ptr<TTreeNodeRecord>>*, size_t>> stack;
  stack.emplace_back(&roots, 0);
  while (!stack.empty()) {
    // list and next refer into the stack's last element, so they are read and advanced before the
    // emplace_back below, which may reallocate the stack.
    auto& [list, next] = stack.back();
    if (next >= list->size()) {
      stack.pop_back();
      continue;
    }
    TTreeNodeRecord* node = (*list)[next++].get();
    // The callback's signature picks the branch at compile time; a callback taking two arguments
    // also receives the level.
    if constexpr (std::is_invocable_v<F, TTreeNodeRecord&, int32_t>) {
      if (f(*node, static_cast<int32_t>(stack.size() - 1))) return;
    } else {
      if (f(*node)) return;
    }
    // Pushing the children right after visiting the node makes them come before the node's next
    // sibling, which gives pre-order.
    if (!node->Children.empty()) stack.emplace_back(&node->Children, 0);
  }
}

// Runs on a record just before its owner frees it: the anchor is retired and the data variable
// reset first.
void ReleaseItem(TListViewItem& item) {
  RetireAnchor(item.Anchor);
  item.Variable = TVariable();
}

}  // namespace

void RelinkNodes(TVoTreeViewProps& tree) {
  // Only roots are cleared here; every other node's Parent is set when its parent is visited,
  // which pre-order guarantees happens first.
  for (auto& n : tree.Nodes) n->Parent = nullptr;
  WalkNodes(tree.Nodes, [&](TTreeNodeRecord& node) {
    node.Owner = &tree;
    node.Item.Owner = nullptr;
    for (auto& child : node.Children) child->Parent = &node;
    return false;
  });
}

void RelinkItems(TVoListViewProps& list) {
  for (auto& item : list.Items) item->Owner = &list;
}

std::vector<TTreeNodeRecord*> NodesInOrder(TVoTreeViewProps& tree) {
  std::vector<TTreeNodeRecord*> out;
  WalkNodes(tree.Nodes, [&](TTreeNodeRecord& node) { return out.push_back(&node), false; });
  return out;
}

int32_t NodeLevel(const TTreeNodeRecord& node) {
  int32_t level = 0;
  // Counts Parent hops, so it depends on RelinkNodes or AddNode having set the links; a top-level
  // node gives 0.
  for (const TTreeNodeRecord* p = node.Parent; p != nullptr; p = p->Parent) ++level;
  return level;
}

std::vector<std::unique_ptr<TTreeNodeRecord>>& Siblings(TTreeNodeRecord& node) {
  // Shared empty vector returned for a node with neither a parent nor a tree owner, so callers can
  // search it and find nothing.
  static std::vector<std::unique_ptr<TTreeNodeRecord>> none;
  if (node.Parent) return node.Parent->Children;
  if (TVoTreeViewProps* tree = TreeOfNode(node)) return tree->Nodes;
  return none;
}

int32_t NodeIndex(const TTreeNodeRecord& node) {
  auto& list = Siblings(const_cast<TTreeNodeRecord&>(node));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &node) return static_cast<int32_t>(i);
  return -1;
}

int32_t NodeAbsoluteIndex(TTreeNodeRecord& node) {
  TVoTreeViewProps* tree = TreeOfNode(node);
  if (!tree) return -1;
  // Pre-order count: for roots A (children B, C) and D, the indexes are A 0, B 1, C 2, D 3. The
  // walk stops at the match, and index stays -1 if node is never reached.
  int32_t index = -1, i = 0;
  WalkNodes(tree->Nodes, [&](TTreeNodeRecord& n) {
    if (&n == &node) return index = i, true;
    return ++i, false;
  });
  return index;
}

int32_t ItemIndex(const TListViewItem& item) {
  TVoListViewProps* list = ListOfItem(item);
  if (!list) return -1;
  for (size_t i = 0; i < list->Items.size(); ++i)
    if (list->Items[i].get() == &item) return static_cast<int32_t>(i);
  return -1;
}

// ---- operations ----------------------------------------------------------

void RebuildList(TVoListViewProps& list) {
  RelinkItems(list);
  // Image i is the item's position: items 0, 1 and 2 show images 0, 1 and 2 of the view's own
  // image list.
  for (size_t i = 0; i < list.Items.size(); ++i) list.Items[i]->LiveImageIndex = static_cast<int32_t>(i);
}

void RebuildTree(TVoTreeViewProps& tree, bool expandLevels) {
  RelinkNodes(tree);
  int32_t i = 0;
  // Nodes are numbered in pre-order, the same order that NodeAbsoluteIndex counts.
  WalkNodes(tree.Nodes, [&](TTreeNodeRecord& node) {
    node.Item.LiveImageIndex = i++;
    return false;
  });
  if (!expandLevels) return;
  // One node at a time, without recursion.
  WalkNodes(tree.Nodes, [&](TTreeNodeRecord& node, int32_t level) {
    // Sets as well as clears: with ExpandLevels 1 only top-level nodes (level 0) are open, and
    // with 0 or less every node is closed.
    node.Expanded = level < tree.ExpandLevels;
    return false;
  });
}

void UpdateItemImageIndexes(TVoListViewProps& list) {
  for (auto& item : list.Items) item->LiveImageIndex = item->ImageIndex;
}

void UpdateItemImageIndexes(TVoTreeViewProps& tree) {
  WalkNodes(tree.Nodes, [](TTreeNodeRecord& node) {
    node.Item.LiveImageIndex = node.Item.ImageIndex;
    return false;
  });
}

void ClearItems(TVoListViewProps& list) {
  while (!list.Items.empty()) {
    // Released from the back, so records go last to first; LastItem is cleared afterwards because
    // it would point at a freed record.
    ReleaseItem(*list.Items.back());
    list.Items.pop_back();
  }
  list.LastItem = nullptr;
}

void ClearItems(TVoTreeViewProps& tree) {
  // Reversed pre-order releases every descendant before its ancestor; the records themselves are
  // freed only by Nodes.clear(), through the node destructor.
  std::vector<TTreeNodeRecord*> order = NodesInOrder(tree);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    (*it)->Item.ListViewItems.clear();
    ReleaseItem((*it)->Item);
    RetireAnchor((*it)->Anchor);
  }
  tree.Nodes.clear();
}

void DeleteItem(TVoListViewProps& list, TListViewItem* item) {
  if (item == nullptr) return;
  // Matched by address; an item this list does not hold leaves the list untouched.
  auto it = std::find_if(list.Items.begin(), list.Items.end(), [&](auto& p) { return p.get() == item; });
  if (it == list.Items.end()) return;
  if (list.LastItem == item) list.LastItem = nullptr;
  ReleaseItem(*item);
  list.Items.erase(it);
}

void DeleteItem(TVoTreeViewProps& tree, TTreeNodeRecord* node) {
  // A node of another tree, or one linked to no tree, is ignored.
  if (node == nullptr || TreeOfNode(*node) != &tree) return;
  auto& siblings = Siblings(*node);
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == node; });
  if (it == siblings.end()) return;
  // The node's record and sub-list first, then its descendants from the
  // last to the first, then the node.
  std::vector<TTreeNodeRecord*> below;
  WalkNodes(node->Children, [&](TTreeNodeRecord& n) { return below.push_back(&n), false; });
  node->Item.ListViewItems.clear();
  ReleaseItem(node->Item);
  for (auto b = below.rbegin(); b != below.rend(); ++b) {
    (*b)->Item.ListViewItems.clear();
    ReleaseItem((*b)->Item);
    RetireAnchor((*b)->Anchor);
  }
  RetireAnchor(node->Anchor);
  // Erasing the owning pointer frees the node and its subtree through the destructor; the
  // remaining nodes keep their LiveImageIndex values.
  siblings.erase(it);
}

TListViewItem& AddItem(TVoListViewProps& list) {
  // Each record is its own allocation, so the returned reference stays valid across later
  // push_backs.
  list.Items.push_back(std::make_unique<TListViewItem>());
  TListViewItem& item = *list.Items.back();
  item.Owner = &list;
  return item;
}

TTreeNodeRecord& AddNode(TVoTreeViewProps& tree, TTreeNodeRecord* parent) {
  // A parent from another tree is treated as nullptr, so the node goes to the top level.
  if (parent != nullptr && TreeOfNode(*parent) != &tree) parent = nullptr;
  auto& into = parent ? parent->Children : tree.Nodes;
  into.push_back(std::make_unique<TTreeNodeRecord>());
  TTreeNodeRecord& node = *into.back();
  node.Parent = parent;
  node.Owner = &tree;
  return node;
}

TListViewItem* SelectedItem(TVoListViewProps& list) {
  for (auto& item : list.Items)
    if (item->Selected) return item.get();
  return nullptr;
}

TTreeNodeRecord* SelectedNode(TVoTreeViewProps& tree) {
  TTreeNodeRecord* found = nullptr;
  // Returns the first selected node in pre-order; the walk stops there.
  WalkNodes(tree.Nodes, [&](TTreeNodeRecord& node) { return node.Item.Selected ? (found = &node, true) : false; });
  return found;
}

void SelectItem(TVoListViewProps& list, TListViewItem* item) {
  // Also clears Selected on every other item; passing nullptr clears them all.
  for (auto& each : list.Items) each->Selected = each.get() == item;
}

void SelectNode(TVoTreeViewProps& tree, TTreeNodeRecord* node) {
  WalkNodes(tree.Nodes, [&](TTreeNodeRecord& n) {
    n.Item.Selected = &n == node;
    return false;
  });
}

void RevealNode(TTreeNodeRecord& node) {
  // Only ancestors are opened; the node's own Expanded stays as it is.
  for (TTreeNodeRecord* p = node.Parent; p != nullptr; p = p->Parent) p->Expanded = true;
}

void BuildListView(TTreeNodeRecord* node, TVoListViewProps& list) {
  ClearItems(list);
  if (node != nullptr) {
    const auto& entries = node->Item.ListViewItems;
    // Entry i pairs with child i by position. With three entries and two children, entries 0 and 1
    // get links and the children's captions, and entry 2 keeps its own caption and has no link.
    for (size_t i = 0; i < entries.size(); ++i) {
      // The copy goes through the record's encoding: it has its own
      // picture, actions, texts and nested records, a Nil data variable
      // and no link. A record that does not copy ends the build here.
      auto copy = std::make_unique<TListViewItem>();
      try {
        MemoryStream buffer;
        StreamFieldWriter writer(buffer);
        // The writer takes a non-const record, hence the const_cast; the buffer is rewound so the
        // reader starts at the bytes just written.
        writer.Top(const_cast<TListViewItem&>(entries[i]), TListViewItem::kVersion);
        buffer.Seek(0);
        StreamFieldReader reader(buffer);
        reader.Top(*copy, TListViewItem::kVersion);
      } catch (const std::exception&) {
        // Entries copied before the failure stay in the list with their owner set, but the
        // RebuildList step is skipped.
        RelinkItems(list);
        return;
      }
      list.Items.push_back(std::move(copy));
      TListViewItem& added = *list.Items.back();
      added.Owner = &list;
      if (i < node->Children.size()) {
        TTreeNodeRecord& child = *node->Children[i];
        added.TreeNode = TreeNodeHandle(child);
        added.Caption = child.Item.Caption;
      }
    }
  }
  RebuildList(list);
}

// Restores the run-time fields the stream does not carry; for trees, expansion is also reset from
// ExpandLevels.
void TVoListViewProps::AfterRead() { RebuildList(*this); }
void TVoTreeViewProps::AfterRead() { RebuildTree(*this, true); }

}  // namespace kv
