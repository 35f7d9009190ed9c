// A tree view with an associated list view on a runtime form (headless
// views): the selected node's sub-list fills the list, Enter or space on a
// list entry selects the node it stands for, and "on select" lists run
// once per selection.
#include "FormTestSupport.h"
#include "components/ViewItems.h"
#include "components/VisualViews.h"
#include "player/HeadlessObjectViews.h"

namespace kv::test {
namespace {

class ItemFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    SetObjectViewFactory(&HeadlessPlayerViewFactory());
    UseNaming(apstScript);
    // Tree: Folder (A, B, C) with a sub-list of two entries, and Other.
    // Entry 2 and node B show a message when selected.
    AddForm(u"Main", [](TFormModel& m) {
      TVoObject& treeObject = AddObject(m, *m.PanelObject, otTreeView, u"Tree");
      AddObject(m, *m.PanelObject, otListView, u"List");
      auto& tree = *PropsAs<TVoTreeViewProps>(treeObject);
      tree.AssociatedListView = u"List";
      auto& folder = AddNode(tree, nullptr);
      folder.Item.Caption = u"Folder";
      for (const char16_t* caption : {u"A", u"B", u"C"}) AddNode(tree, &folder).Item.Caption = caption;
      folder.Children[1]->Item.OnSelectActions.Actions.push_back(Act(ctMessage, u"node B", u"Tree", {}, 1));
      AddNode(tree, nullptr).Item.Caption = u"Other";
      for (const char16_t* name : {u"entry1", u"entry2"}) {
        TListViewItem entry;
        entry.Name = name;
        folder.Item.ListViewItems.push_back(std::move(entry));
      }
      folder.Item.ListViewItems[1].OnSelectActions.Actions.push_back(Act(ctMessage, u"entry 2", u"List", {}, 1));
    });
  }
  void TearDown() override {
    FormTest::TearDown();
    SetObjectViewFactory(nullptr);
  }
  size_t Shown(StringView text) const {
    size_t n = 0;
    for (const auto& s : ui_.shown()) n += s.text == text;
    return n;
  }
};

TEST_F(ItemFormTest, SelectedNodeFillsTheListAndEnterSelectsTheLinkedNode) {
  TZephraForm& form = OpenMain();
  TVoObject& tree = *form.GetVoObjectFromName(u"Tree");
  TVoObject& list = *form.GetVoObjectFromName(u"List");
  auto& listProps = Props<TVoListViewProps>(form, u"List");
  auto& treeProps = Props<TVoTreeViewProps>(form, u"Tree");

  ASSERT_TRUE(HeadlessSelectNode(tree, 0));  // Folder
  ASSERT_EQ(listProps.Items.size(), 2u);
  EXPECT_EQ(listProps.Items[0]->Caption, u"A");
  EXPECT_EQ(listProps.Items[1]->Caption, u"B");
  EXPECT_EQ(listProps.Items[1]->Name, u"entry2");

  // The entry's "on select" list runs once, however often the view
  // reports the same selected item.
  ASSERT_TRUE(HeadlessSelectItem(list, 1));
  form.ListViewChange(list, listProps.Items[1].get(), true);
  EXPECT_EQ(Shown(u"entry 2"), 1u);
  // Nothing selected, then the entry again: it runs again.
  ASSERT_TRUE(HeadlessSelectItem(list, -1));
  ASSERT_TRUE(HeadlessSelectItem(list, 1));
  EXPECT_EQ(Shown(u"entry 2"), 2u);

  // Enter on the entry selects node B: the tree reports the change, B's
  // list runs, and the list now shows B's (empty) sub-list.
  ASSERT_TRUE(HeadlessListKey(list, 13));
  TTreeNodeRecord* selected = SelectedNode(treeProps);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Item.Caption, u"B");
  EXPECT_EQ(Shown(u"node B"), 1u);
  EXPECT_TRUE(listProps.Items.empty());

  // Another key does nothing; neither does Enter without a linked item.
  ASSERT_TRUE(HeadlessSelectNode(tree, 0));
  ASSERT_TRUE(HeadlessSelectItem(list, 0));
  ASSERT_TRUE(HeadlessListKey(list, u'x'));
  EXPECT_EQ(SelectedNode(treeProps)->Item.Caption, u"Folder");
  // A double click does what Enter does.
  form.ObjectDblClick(list);
  EXPECT_EQ(SelectedNode(treeProps)->Item.Caption, u"A");
}

TEST_F(ItemFormTest, NodeListsWaitUntilTheWindowIsShown) {
  TZephraForm& form = CreateZephraForm();
  SetMainZephraForm(&form);
  ASSERT_TRUE(form.LoadFromFormData(*ZephraProject().Forms[0], false));
  TVoObject& tree = *form.GetVoObjectFromName(u"Tree");
  ASSERT_TRUE(HeadlessSelectNode(tree, 2));  // B, before showing
  EXPECT_EQ(Shown(u"node B"), 0u);
  form.Show();
  HeadlessEvents().Advance(10);
  ASSERT_TRUE(HeadlessSelectNode(tree, 0));
  ASSERT_TRUE(HeadlessSelectNode(tree, 2));
  EXPECT_EQ(Shown(u"node B"), 1u);
}

TEST_F(ItemFormTest, SelectionSurvivesSavingAndReloadingTheForm) {
  TZephraForm& form = OpenMain();
  ASSERT_TRUE(HeadlessSelectNode(*form.GetVoObjectFromName(u"Tree"), 3));  // C
  EXPECT_FALSE(HeadlessSelectItem(*form.GetVoObjectFromName(u"List"), 0));  // C has no entries
  MemoryStream block;
  ASSERT_TRUE(form.SaveToStream(block));
  block.Seek(0);
  TZephraForm& again = CreateZephraForm();
  ASSERT_TRUE(again.LoadFromStream(block, false));
  TTreeNodeRecord* node = SelectedNode(Props<TVoTreeViewProps>(again, u"Tree"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Item.Caption, u"C");
  // Read with level expansion (ExpandLevels 1): Folder open, its children closed.
  auto nodes = NodesInOrder(Props<TVoTreeViewProps>(again, u"Tree"));
  EXPECT_TRUE(nodes[0]->Expanded);
  EXPECT_FALSE(nodes[1]->Expanded);
}

}  // namespace
}  // namespace kv::test
