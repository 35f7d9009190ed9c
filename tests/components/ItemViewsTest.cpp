// The items of list views and the nodes of tree views: levels opened by
// ExpandLevels, images kept by deletion, the associated list built from a
// node's sub-list, and the readers of damaged or huge item streams.
#include <gtest/gtest.h>

#include "actions/Handles.h"
#include "base/Stream.h"
#include "components/ObjectStreams.h"
#include "components/ViewItems.h"
#include "support/SmallStack.h"

namespace kv {
namespace {

TTreeNodeRecord& Add(TVoTreeViewProps& tree, TTreeNodeRecord* parent, StringView caption) {
  TTreeNodeRecord& node = AddNode(tree, parent);
  node.Item.Caption = String(caption);
  return node;
}

TPicture Picture(uint8_t tag) { return TPicture{u"TBitmap", {tag, 1, 2, 3}}; }

// Root (Child (Grandchild (Great))) twice.
void ThreeLevels(TVoTreeViewProps& tree) {
  for (int i = 0; i < 2; ++i) {
    auto& root = Add(tree, nullptr, u"Root");
    auto& child = Add(tree, &root, u"Child");
    auto& grand = Add(tree, &child, u"Grandchild");
    Add(tree, &grand, u"Great");
  }
}

TEST(ItemViewsTest, ExpandLevelsOpensTheLevelsBelowIt) {
  struct Case {
    int32_t levels;
    std::vector<bool> open;  // by level 0..3
  } cases[] = {
      {0, {false, false, false, false}},
      {1, {true, false, false, false}},
      {2, {true, true, false, false}},
      {9, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    TVoTreeViewProps tree;
    ThreeLevels(tree);
    tree.ExpandLevels = c.levels;
    RebuildTree(tree, true);
    std::vector<TTreeNodeRecord*> nodes = NodesInOrder(tree);
    ASSERT_EQ(nodes.size(), 8u);
    for (TTreeNodeRecord* node : nodes)
      EXPECT_EQ(node->Expanded, c.open[static_cast<size_t>(NodeLevel(*node))])
          << "ExpandLevels " << c.levels << ", level " << NodeLevel(*node);
    // Each node shows the icon at its absolute position.
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->Item.LiveImageIndex, static_cast<int32_t>(i));
  }
}

TEST(ItemViewsTest, DeletingAnItemKeepsTheOthersImagesAndHandles) {
  TVoListViewProps list;
  for (const char16_t* caption : {u"zero", u"one", u"two"}) AddItem(list).Caption = caption;
  RebuildList(list);
  ObjectRef first = ListItemHandle(*list.Items[0]);
  ObjectRef last = ListItemHandle(*list.Items[2]);
  DeleteItem(list, list.Items[0].get());
  ASSERT_EQ(list.Items.size(), 2u);
  EXPECT_EQ(list.Items[0]->Caption, u"one");
  EXPECT_EQ(list.Items[0]->LiveImageIndex, 1);
  EXPECT_EQ(list.Items[1]->LiveImageIndex, 2);
  EXPECT_EQ(ResolveListItem(first), nullptr);
  EXPECT_EQ(ResolveListItem(last), list.Items[1].get());
  EXPECT_EQ(ItemIndex(*list.Items[1]), 1);
  DeleteItem(list, nullptr);  // nothing
  EXPECT_EQ(list.Items.size(), 2u);
  // The named image list's indexes replace the positions.
  list.Items[0]->ImageIndex = 5;
  UpdateItemImageIndexes(list);
  EXPECT_EQ(list.Items[0]->LiveImageIndex, 5);
  EXPECT_EQ(list.Items[1]->LiveImageIndex, -1);
  // The next Rebuild numbers them again.
  RebuildList(list);
  EXPECT_EQ(list.Items[1]->LiveImageIndex, 1);

  TVoTreeViewProps tree;
  ThreeLevels(tree);
  RebuildTree(tree, false);
  ObjectRef great = TreeNodeHandle(*NodesInOrder(tree)[3]);
  ObjectRef secondRoot = TreeNodeHandle(*tree.Nodes[1]);
  DeleteItem(tree, tree.Nodes[0].get());
  EXPECT_EQ(ResolveTreeNode(great), nullptr);
  ASSERT_EQ(ResolveTreeNode(secondRoot), tree.Nodes[0].get());
  EXPECT_EQ(tree.Nodes[0]->Item.LiveImageIndex, 4);
  EXPECT_EQ(NodeAbsoluteIndex(*tree.Nodes[0]), 0);
}

TEST(ItemViewsTest, SelectedNodeFillsTheListWithLinkedCopiesOfItsSubList) {
  TVoTreeViewProps tree;
  auto& folder = Add(tree, nullptr, u"Folder");
  folder.Item.Icon = Picture(1);
  auto& a = Add(tree, &folder, u"Child A");
  a.Item.Icon = Picture(2);
  Add(tree, &folder, u"Child B");
  Add(tree, &folder, u"Child C");
  for (const char16_t* name : {u"first", u"second"}) {
    TListViewItem entry;
    entry.Name = name;
    entry.Caption = u"entry";
    entry.SubItems = u"12 KB\r\n";
    folder.Item.ListViewItems.push_back(std::move(entry));
  }
  folder.Item.ListViewItems[1].Icon = Picture(9);
  folder.Item.ListViewItems[0].OnSelectActions.Actions.push_back(std::make_unique<TVoAction>());

  TVoListViewProps list;
  AddItem(list).Caption = u"stale";
  BuildListView(&folder, list);
  ASSERT_EQ(list.Items.size(), 2u);
  const TListViewItem& first = *list.Items[0];
  const TListViewItem& second = *list.Items[1];
  // Captions after the children at the same position, names and sub-items
  // from the entries; each copy owns its actions.
  EXPECT_EQ(first.Caption, u"Child A");
  EXPECT_EQ(second.Caption, u"Child B");
  EXPECT_EQ(first.Name, u"first");
  EXPECT_EQ(first.SubItems, u"12 KB\r\n");
  EXPECT_EQ(first.OnSelectActions.Actions.size(), 1u);
  EXPECT_NE(first.OnSelectActions.Actions[0].get(), folder.Item.ListViewItems[0].OnSelectActions.Actions[0].get());
  EXPECT_EQ(ResolveTreeNode(first.TreeNode), folder.Children[0].get());
  EXPECT_EQ(ResolveTreeNode(second.TreeNode), folder.Children[1].get());
  EXPECT_EQ(first.Variable.VarType, vtNil);
  // Icons: the linked child's picture when the entry has none; the entry's
  // own picture first.
  ItemIcon icon = ListItemIcon(first);
  ASSERT_EQ(icon.Kind, ItemIconKind::Picture);
  EXPECT_EQ(icon.Picture->Data[0], 2);
  EXPECT_EQ(ListItemIcon(second).Picture->Data[0], 9);
  EXPECT_EQ(first.LiveImageIndex, 0);
  EXPECT_EQ(second.LiveImageIndex, 1);
  // A child node without a picture: the frame; so is a deleted link.
  TListViewItem plain;
  plain.TreeNode = TreeNodeHandle(*folder.Children[1]);
  EXPECT_EQ(ListItemIcon(plain).Kind, ItemIconKind::Frame);
  DeleteItem(tree, folder.Children[0].get());
  EXPECT_EQ(ListItemIcon(first).Kind, ItemIconKind::Frame);

  // A node with an empty sub-list, or none selected: the list empties.
  BuildListView(folder.Children[0].get(), list);
  EXPECT_TRUE(list.Items.empty());
  AddItem(list);
  BuildListView(nullptr, list);
  EXPECT_TRUE(list.Items.empty());
}

TEST(ItemViewsTest, StreamRoundTripKeepsTheTreeAndLinksTheNodes) {
  TVoTreeViewProps tree;
  ThreeLevels(tree);
  tree.Nodes[1]->Item.Name = u"second root";
  tree.ExpandLevels = 2;
  MemoryStream s;
  WriteObjectProps(s, tree);
  s.Seek(0);
  TVoTreeViewProps back;
  ReadObjectProps(s, back);
  std::vector<TTreeNodeRecord*> nodes = NodesInOrder(back);
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(nodes[4]->Item.Name, u"second root");
  EXPECT_EQ(nodes[3]->Item.Caption, u"Great");
  EXPECT_EQ(NodeLevel(*nodes[3]), 3);
  EXPECT_EQ(TreeOfNode(*nodes[3]), &back);
  // Read with level expansion.
  EXPECT_TRUE(nodes[1]->Expanded);
  EXPECT_FALSE(nodes[2]->Expanded);
}

// A stored tree nested far deeper than any reader allows: one clean error,
// within a Windows thread's stack.
TEST(ItemViewsTest, DeeplyNestedTreeStreamFailsCleanly) {
  MemoryStream s;
  // Written on a generous stack: the writer follows the nesting.
  std::string written = test::RunOnStack(size_t{256} << 20, [&] {
    TVoTreeViewProps tree;
    TTreeNodeRecord* parent = nullptr;
    for (int i = 0; i < 10000; ++i) parent = &AddNode(tree, parent);
    WriteObjectProps(s, tree);
  });
  ASSERT_EQ(written, "");
  std::string failure = test::RunOnStack(test::kWindowsDefaultStack, [&] {
    s.Seek(0);
    TVoTreeViewProps tree;
    EXPECT_THROW(ReadObjectProps(s, tree), NestingTooDeepError);
  });
  EXPECT_EQ(failure, "");
}

// Built at run time, a tree can be far deeper than a file may hold: it is
// walked, numbered and freed without recursion.
TEST(ItemViewsTest, VeryDeepTreeIsWalkedAndFreedWithinTheStack) {
  std::string failure = test::RunOnStack(test::kWindowsDefaultStack, [] {
    auto tree = std::make_unique<TVoTreeViewProps>();
    TTreeNodeRecord* parent = nullptr;
    for (int i = 0; i < 100000; ++i) parent = &AddNode(*tree, parent);
    RebuildTree(*tree, true);
    EXPECT_EQ(NodesInOrder(*tree).size(), 100000u);
    EXPECT_EQ(NodeLevel(*parent), 99999);
    EXPECT_EQ(NodeAbsoluteIndex(*parent), 99999);
    ClearItems(*tree);
    for (int i = 0; i < 100000; ++i) parent = &AddNode(*tree, parent == nullptr || i == 0 ? nullptr : parent);
    tree.reset();  // the destructor frees the chain one node at a time
  });
  EXPECT_EQ(failure, "");
}

TEST(ItemViewsTest, IconSizesAreClampedForDisplay) {
  EXPECT_EQ(ClampIconSize(0), 1);
  EXPECT_EQ(ClampIconSize(-5), 1);
  EXPECT_EQ(ClampIconSize(18), 18);
  EXPECT_EQ(ClampIconSize(65536), 256);
}

}  // namespace
}  // namespace kv
