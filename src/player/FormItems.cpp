// What a runtime form does when its tree and list views report: a tree
// fills its associated list view with the selected node's sub-list, list
// entries select the node they stand for, and an item's "on select" list
// runs once each time the item becomes selected.
#include "actions/Handles.h"
#include "components/ObjectFactory.h"
#include "components/PropertyService.h"
#include "components/ViewItems.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

// Runs a copy of list: the actions may delete the item that holds it.
void RunItemActions(TZephraForm& form, const TVoActions& list) {
  if (list.Actions.empty()) return;
  TVoActions copy;
  CopyActions(copy, list);
  form.RunEvent(copy);
}

}  // namespace

void TZephraForm::TreeViewChange(TVoObject& tree, void* node) {
  if (!InPlayer()) return;
  auto* props = PropsAs<TVoTreeViewProps>(tree);
  if (props == nullptr) return;
  props->Object = &tree;
  // Held as a handle: the OnChange event may delete the node.
  ObjectRef ref = node ? TreeNodeHandle(*static_cast<TTreeNodeRecord*>(node)) : ObjectRef{};
  FormRunGuard guard(*this);
  DoCustomEvents(&tree, u"OnChange");
  props = PropsAs<TVoTreeViewProps>(tree);
  if (props == nullptr) return;
  TTreeNodeRecord* current = ResolveTreeNode(ref);
  if (!props->AssociatedListView.empty()) {
    TVoObject* listObject = GetVoObjectFromName(props->AssociatedListView);
    auto* list = listObject && listObject->ObjectType == otListView ? PropsAs<TVoListViewProps>(*listObject) : nullptr;
    if (list != nullptr) {
      list->Object = listObject;
      ReadLive(tree);
      TTreeNodeRecord* selected = SelectedNode(*props);
      BuildListView(selected, *list);
      list->LastItem = nullptr;
      if (list->NamedImages.kind != hkNil) UpdateItemImageIndexes(*list);
      PropertyChanged(*listObject, u"Items");  // the view sets its items without change events
    }
  }
  if (CancelTreeViewEvent) return;
  current = ResolveTreeNode(ref);
  if (current != nullptr && current->Item.Selected) RunItemActions(*this, current->Item.OnSelectActions);
}

void TZephraForm::ListViewChange(TVoObject& list, void* item, bool selected) {
  if (!InPlayer()) return;
  auto* props = PropsAs<TVoListViewProps>(list);
  if (props == nullptr) return;
  props->Object = &list;
  ObjectRef ref = item ? ListItemHandle(*static_cast<TListViewItem*>(item)) : ObjectRef{};
  FormRunGuard guard(*this);
  DoCustomEvents(&list, u"OnChange");
  props = PropsAs<TVoListViewProps>(list);
  if (props == nullptr) return;
  ReadLive(list);
  TListViewItem* current = ResolveListItem(ref);
  if (selected && current != nullptr && current->Selected && current != props->LastItem) {
    props->LastItem = current;
    RunItemActions(*this, current->OnSelectActions);
    return;
  }
  if (SelectedItem(*props) == nullptr) props->LastItem = nullptr;
}

void TZephraForm::ListViewKeyPress(TVoObject& list, char16_t key) {
  if (key == 13 || key == 32) SelectLinkedNode(list);
}

void TZephraForm::SelectLinkedNode(TVoObject& list) {
  auto* props = PropsAs<TVoListViewProps>(list);
  if (props == nullptr) return;
  ReadLive(list);
  TListViewItem* item = SelectedItem(*props);
  TTreeNodeRecord* node = item ? ResolveTreeNode(item->TreeNode) : nullptr;
  TVoTreeViewProps* tree = node ? TreeOfNode(*node) : nullptr;
  if (tree == nullptr || tree->Object == nullptr) return;
  ReadLive(*tree->Object);
  SelectNode(*tree, node);
  RevealNode(*node);
  // The tree view reports the new selection (TreeViewChange) as a user's.
  PropertyChanged(*tree->Object, u"Selected");
}

void TZephraForm::BindItemImages(TVoObject& parent) {
  for (auto& child : parent.Objects) {
    TVoObject& o = *child;
    if (o.ObjectType == otTreeView || o.ObjectType == otListView) {
      auto* tree = PropsAs<TVoTreeViewProps>(o);
      auto* list = PropsAs<TVoListViewProps>(o);
      const String& name = tree ? tree->ImageListName : list ? list->ImageListName : String();
      TVoObject* images = name.empty() ? nullptr : GetImageListFromName(name);
      if (images != nullptr) {
        ReadLive(o);
        if (tree) {
          tree->Object = &o;
          tree->NamedImages = ControlHandle(*images);
          UpdateItemImageIndexes(*tree);
        } else if (list) {
          list->Object = &o;
          list->NamedImages = ControlHandle(*images);
          UpdateItemImageIndexes(*list);
        }
        PropertyChanged(o, u"Images");
      }
    }
    BindItemImages(o);
  }
}

}  // namespace kv
