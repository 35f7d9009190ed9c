// The TreeView, ListView and ImageList methods and the ListItem and
// TreeNode families on the records of placed views.
#include "ObjectMethodTestSupport.h"
#include "actions/Variables.h"
#include "components/ViewItems.h"
#include "methods/MethodFamilies.h"

namespace kv::test {
namespace {

class ItemMethodsTest : public ObjectMethodTest {
 protected:
  TVariable* Obj(StringView name) { return Var(name, vtPointer); }
  TVariable* V(StringView name) { return FindActionVariable(name, true, context); }
  // A tree:  A (A1, A2 (A2a)), B
  TVoObject& SampleTree() {
    TVoObject& tree = Place(otTreeView);
    auto& p = Props<TVoTreeViewProps>(tree);
    auto& a = AddNode(p, nullptr);
    a.Item.Caption = u"A";
    AddNode(p, &a).Item.Caption = u"A1";
    auto& a2 = AddNode(p, &a);
    a2.Item.Caption = u"A2";
    AddNode(p, &a2).Item.Caption = u"A2a";
    AddNode(p, nullptr).Item.Caption = u"B";
    RebuildTree(p, true);
    return tree;
  }
};

TEST_F(ItemMethodsTest, TreeNodesAreFoundByAbsoluteIndexAndAnswerTheirPlace) {
  TVoObject& tree = SampleTree();
  Obj(u"Node");
  Int(u"Count", 0);
  CallOn(tree, u"GetCount", {u"Count"});
  EXPECT_EQ(V(u"Count")->IntValue, 5);
  // Absolute index 3 is A2a (A, A1, A2, A2a, B).
  CallOn(tree, u"GetNode", {u"3", u"Node"});
  struct Case {
    const char16_t* method;
    int32_t expected;
  } cases[] = {{u"GetLevel", 2}, {u"GetChildCount", 0}, {u"GetIndex", 0}, {u"GetAbsoluteIndex", 3}};
  for (const Case& c : cases) {
    Int(u"R", -7);
    Call(mfTreeNode, c.method, {u"Node", u"R"});
    EXPECT_EQ(V(u"R")->IntValue, c.expected) << ToUtf8(c.method);
  }
  // Out of range: nil.
  CallOn(tree, u"GetNode", {u"5", u"Node"});
  EXPECT_TRUE(V(u"Node")->PointerValue.IsNil());
  // A's child 1 is A2; an index past the children gives nil.
  CallOn(tree, u"GetNode", {u"0", u"Node"});
  Obj(u"Child");
  Call(mfTreeNode, u"GetChildNode", {u"Node", u"Child", u"1"});
  TTreeNodeRecord* child = ResolveTreeNode(V(u"Child")->PointerValue);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Item.Caption, u"A2");
  Call(mfTreeNode, u"GetChildNode", {u"Node", u"Child", u"2"});
  EXPECT_TRUE(V(u"Child")->PointerValue.IsNil());
}

TEST_F(ItemMethodsTest, DeletedNodeReadsAsNilAndOtherHandlesStay) {
  TVoObject& tree = SampleTree();
  Obj(u"A");
  Obj(u"B");
  CallOn(tree, u"GetNode", {u"0", u"A"});
  CallOn(tree, u"GetNode", {u"4", u"B"});
  // New nodes do not move the old ones.
  Obj(u"New");
  CallOn(tree, u"AddNode", {u"~", u"New"});
  for (int i = 0; i < 50; ++i) CallOn(tree, u"AddNode", {u"B", u"New"});
  CallOn(tree, u"DeleteNode", {u"0"});  // A with its three descendants
  EXPECT_EQ(ResolveTreeNode(V(u"A")->PointerValue), nullptr);
  TTreeNodeRecord* b = ResolveTreeNode(V(u"B")->PointerValue);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Item.Caption, u"B");
  EXPECT_EQ(b->Children.size(), 50u);
  // A call on the deleted node does nothing.
  Int(u"Level", -7);
  Call(mfTreeNode, u"GetLevel", {u"A", u"Level"});
  EXPECT_EQ(V(u"Level")->IntValue, -7);
  Int(u"Count", 0);
  CallOn(tree, u"GetCount", {u"Count"});
  EXPECT_EQ(V(u"Count")->IntValue, 1 + 1 + 50);
  // Clear: every handle goes nil.
  CallOn(tree, u"Clear", {});
  EXPECT_EQ(ResolveTreeNode(V(u"B")->PointerValue), nullptr);
  EXPECT_TRUE(Props<TVoTreeViewProps>(tree).Nodes.empty());
}

TEST_F(ItemMethodsTest, ListItemPropertiesAndItsDataVariable) {
  TVoObject& list = Place(otListView);
  Obj(u"Item");
  CallOn(list, u"AddItem", {u"Item"});
  CallOn(list, u"AddItem", {u"Item"});
  Int(u"Data", 42);
  Call(mfListItem, u"SetProperties", {u"Item", u"'Second'", u"7", u"'sub'", u"True", u"Data"});
  auto& p = Props<TVoListViewProps>(list);
  ASSERT_EQ(p.Items.size(), 2u);
  const TListViewItem& item = *p.Items[1];
  EXPECT_EQ(item.Caption, u"Second");
  EXPECT_EQ(item.ImageIndex, 7);
  EXPECT_TRUE(item.Selected);
  EXPECT_EQ(item.Variable.VarType, vtInteger);
  EXPECT_EQ(item.Variable.IntValue, 42);

  Str(u"Caption", u"");
  Int(u"Image", 0);
  Var(u"Sel", vtBoolean);
  Int(u"Back", 0);
  Call(mfListItem, u"GetProperties", {u"Item", u"Caption", u"Image", u"~", u"Sel", u"Back"});
  EXPECT_EQ(V(u"Caption")->StringValue, u"Second");
  EXPECT_EQ(V(u"Image")->IntValue, 7);
  EXPECT_EQ(V(u"Back")->IntValue, 42);
  EXPECT_EQ(V(u"Back")->VarName, u"Back");
  Str(u"Name", u"");
  CallOn(list, u"GetSelectedName", {u"Name"});
  Int(u"Index", -1);
  Call(mfListItem, u"GetIndex", {u"Item", u"Index"});
  EXPECT_EQ(V(u"Index")->IntValue, 1);

  // The data variable only goes into a variable of its own type; a literal
  // or a Nil variable cannot become the data.
  Str(u"Text", u"");
  EXPECT_EQ(ErrorOf(mfListItem, u"GetProperties", {u"Item", u"~", u"~", u"~", u"~", u"Text"}),
            u"Incompatible variable type!");
  EXPECT_EQ(ErrorOf(mfListItem, u"SetProperties", {u"Item", u"~", u"~", u"~", u"~", u"'literal'"}),
            u"Incompatible variable type!");
  // Fewer than five argument positions: nothing happens.
  Call(mfListItem, u"SetProperties", {u"Item", u"'Short'"});
  EXPECT_EQ(item.Caption, u"Second");

  Call(mfListItem, u"Delete", {u"Item"});
  EXPECT_EQ(p.Items.size(), 1u);
  EXPECT_EQ(ResolveListItem(V(u"Item")->PointerValue), nullptr);
}

TEST_F(ItemMethodsTest, ListViewIndexesOutOfRangeAndWrongClassDoNothing) {
  TVoObject& list = Place(otListView);
  TVoObject& tree = Place(otTreeView);
  Obj(u"Item");
  for (int i = 0; i < 3; ++i) CallOn(list, u"AddItem", {u"Item"});
  for (const char16_t* index : {u"-1", u"3", u"~"}) {
    CallOn(list, u"DeleteItem", {index});
    EXPECT_EQ(Props<TVoListViewProps>(list).Items.size(), 3u) << ToUtf8(index);
  }
  CallOn(list, u"GetItem", {u"3", u"Item"});
  EXPECT_TRUE(V(u"Item")->PointerValue.IsNil());
  // The TreeView family on a list view object: its record is left alone.
  CallAs(otTreeView, list, u"Clear", {});
  EXPECT_EQ(Props<TVoListViewProps>(list).Items.size(), 3u);
  // AddNode needs both rows.
  CallOn(tree, u"AddNode", {u"~"});
  EXPECT_TRUE(Props<TVoTreeViewProps>(tree).Nodes.empty());
  // Web pages: nothing.
  CallOn(list, u"Clear", {}, true);
  EXPECT_EQ(Props<TVoListViewProps>(list).Items.size(), 3u);
}

TEST_F(ItemMethodsTest, ImageListTrayMethodsChangeTheRecordAndTellTheView) {
  TVoObject& images = Place(otImageList);
  CallOn(images, u"TrayIconSetVisible", {u"True"});
  CallOn(images, u"TrayIconSetBalloonTitle", {u"'Title'"});
  CallOn(images, u"TrayIconSetAnimateInterval", {u"0"});  // refused
  auto& p = Props<TVoImageListProps>(images);
  EXPECT_TRUE(p.Tray_Visible);
  EXPECT_EQ(p.Tray_BalloonTitle, u"Title");
  EXPECT_EQ(p.Tray_AnimateInterval, 1000);
  EXPECT_EQ(View(0).applied, (std::vector<String>{u"Tray_Visible", u"Tray_BalloonTitle"}));
}

}  // namespace
}  // namespace kv::test
