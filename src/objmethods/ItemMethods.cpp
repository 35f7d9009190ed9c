// TreeView, ListView and ImageList (desktop only). Nodes and items are
// handed out as TreeNode and ListItem values (weak handles: a deleted node
// reads as nil).
#include "actions/Handles.h"
#include "components/ViewItems.h"
#include "methods/MethodSupport.h"
#include "objmethods/ItemAccess.h"
#include "objmethods/ObjectAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {
namespace {

// The node or item an Object argument holds (nullptr: none, nil or deleted).
TTreeNodeRecord* NodeArgument(const TVariable* a) {
  ObjectRef ref;
  // A missing argument, or one that is not an Object, gives nullptr without any resolving.
  return a != nullptr && GetObjectArgument(a, ref) ? ResolveTreeNode(ref) : nullptr;
}

void TreeMethod(MethodCall& c) {
  auto* p = LiveProps<TVoTreeViewProps>(c);
  if (p == nullptr || c.isWeb) return;
  // Stores the placed object in the record so that ItemsChanged below can address its
  // notification.
  p->Object = PlacedObject(c);
  const StringView m = c.method;
  int32_t index = 0;
  if (m == u"GetSelectedName") {
    TTreeNodeRecord* node = SelectedNode(*p);
    SetStringResult(Given(c, 1), node ? node->Item.Name : String());
  } else if (m == u"GetSelected") {
    TTreeNodeRecord* node = SelectedNode(*p);
    SetObjectResult(Given(c, 1), node ? TreeNodeHandle(*node) : ObjectRef{});
  } else if (m == u"GetCount") {
    // GetCount, GetNode and DeleteNode all index the same NodesInOrder sequence, so an index taken
    // from one stays valid for the others while the tree is unchanged.
    SetIntegerResult(Given(c, 1), static_cast<int32_t>(NodesInOrder(*p).size()));
  } else if (m == u"GetNode") {
    TVariable* result = Given(c, 2);
    // The index is element 1 and the result element 2. Without a result variable nothing is looked
    // up.
    if (result == nullptr || !GetIntegerArgument(Given(c, 1), index)) return;
    std::vector<TTreeNodeRecord*> nodes = NodesInOrder(*p);
    bool inside = index >= 0 && index < static_cast<int32_t>(nodes.size());
    // An index outside the sequence yields an empty ObjectRef. For example, index 3 with 3 nodes
    // gives nil.
    SetObjectResult(result, inside ? TreeNodeHandle(*nodes[static_cast<size_t>(index)]) : ObjectRef{});
  } else if (m == u"AddNode") {
    // Three elements are required even though the parent may be nil and the result variable
    // absent.
    if (c.count < 3) return;  // both rows
    TTreeNodeRecord* parent = NodeArgument(Given(c, 1));
    TVariable* result = Given(c, 2);
    // A parent node that belongs to another tree is treated like no parent, so a node is never
    // attached across trees.
    TTreeNodeRecord& node = AddNode(*p, parent && TreeOfNode(*parent) == p ? parent : nullptr);
    // The notification goes out before the new node's handle is handed to the caller.
    ItemsChanged(p->Object, u"Nodes");
    if (result) SetObjectResult(result, TreeNodeHandle(node));
  } else if (m == u"DeleteNode") {
    if (!GetIntegerArgument(Given(c, 1), index)) return;
    std::vector<TTreeNodeRecord*> nodes = NodesInOrder(*p);
    // A negative or too large index leaves the tree unchanged and sends no notification.
    if (index < 0 || index >= static_cast<int32_t>(nodes.size())) return;
    DeleteItem(*p, nodes[static_cast<size_t>(index)]);
    ItemsChanged(p->Object, u"Nodes");
  } else if (m == u"Clear") {
    ClearItems(*p);
    ItemsChanged(p->Object, u"Nodes");
  }
}

void ListViewMethod(MethodCall& c) {
  auto* p = LiveProps<TVoListViewProps>(c);
  if (p == nullptr || c.isWeb) return;
  p->Object = PlacedObject(c);
  const StringView m = c.method;
  int32_t index = 0;
  // The count is taken once, before any change, and is used only by the branches that read or
  // check indexes.
  const auto count = static_cast<int32_t>(p->Items.size());
  if (m == u"GetSelectedName") {
    TListViewItem* item = SelectedItem(*p);
    SetStringResult(Given(c, 1), item ? item->Name : String());
  } else if (m == u"GetSelected") {
    TListViewItem* item = SelectedItem(*p);
    SetObjectResult(Given(c, 1), item ? ListItemHandle(*item) : ObjectRef{});
  } else if (m == u"GetCount") {
    SetIntegerResult(Given(c, 1), count);
  } else if (m == u"GetItem") {
    TVariable* result = Given(c, 2);
    if (result == nullptr || !GetIntegerArgument(Given(c, 1), index)) return;
    bool inside = index >= 0 && index < count;
    // The handle refers to the item the record owns, not to a copy.
    SetObjectResult(result, inside ? ListItemHandle(*p->Items[static_cast<size_t>(index)]) : ObjectRef{});
  } else if (m == u"AddItem") {
    // AddItem takes no position argument. Element 1, when given, receives the new item's handle.
    TListViewItem& item = AddItem(*p);
    ItemsChanged(p->Object, u"Items");
    if (TVariable* result = Given(c, 1)) SetObjectResult(result, ListItemHandle(item));
  } else if (m == u"DeleteItem") {
    // The index is checked against count before DeleteItem. For example, index 2 with 2 items is
    // ignored.
    if (!GetIntegerArgument(Given(c, 1), index) || index < 0 || index >= count) return;
    DeleteItem(*p, p->Items[static_cast<size_t>(index)].get());
    ItemsChanged(p->Object, u"Items");
  } else if (m == u"Clear") {
    ClearItems(*p);
    ItemsChanged(p->Object, u"Items");
  }
}

// The tray icon of an image list: the record changes, the view shows it.
void ImageListMethod(MethodCall& c) {
  auto* p = LiveProps<TVoImageListProps>(c);
  if (p == nullptr || c.isWeb) return;
  const StringView m = c.method;
  bool flag = false;
  int32_t number = 0;
  String text;
  if (m == u"TrayIconSetVisible") {
    if (GetBooleanArgument(Given(c, 1), flag)) SetPlacedProperty(c, u"Tray_Visible", flag);
  } else if (m == u"TrayIconSetIconIndex") {
    if (GetIntegerArgument(Given(c, 1), number)) SetPlacedProperty(c, u"Tray_IconIndex", number);
  } else if (m == u"TrayIconShowBalloonHint") {
    // Showing the balloon is a request to the view, not a property change. The hint and title are
    // separate properties set by the methods below.
    if (TVoObject* object = PlacedObject(c)) ViewRequest(*object, u"ShowBalloonHint");
  } else if (m == u"TrayIconSetBalloonHint") {
    if (GetStringArgument(Given(c, 1), text)) SetPlacedProperty(c, u"Tray_BalloonHint", std::move(text));
  } else if (m == u"TrayIconSetBalloonTitle") {
    if (GetStringArgument(Given(c, 1), text)) SetPlacedProperty(c, u"Tray_BalloonTitle", std::move(text));
  } else if (m == u"TrayIconSetAnimate") {
    if (GetBooleanArgument(Given(c, 1), flag)) SetPlacedProperty(c, u"Tray_Animate", flag);
  } else if (m == u"TrayIconSetAnimateInterval") {
    // A timer needs a positive interval.
    if (GetIntegerArgument(Given(c, 1), number) && number >= 1) SetPlacedProperty(c, u"Tray_AnimateInterval", number);
  }
}

}  // namespace

// TreeView uses GetNode, AddNode and DeleteNode, and ListView uses GetItem, AddItem and
// DeleteItem. The other four names are shared.
void RegisterItemObjectMethods() {
  for (const char16_t* name : {u"GetSelectedName", u"GetSelected", u"GetCount", u"GetNode", u"AddNode",
                               u"DeleteNode", u"Clear"})
    AttachMethodHandler(otTreeView, name, TreeMethod);
  for (const char16_t* name : {u"GetSelectedName", u"GetSelected", u"GetCount", u"GetItem", u"AddItem",
                               u"DeleteItem", u"Clear"})
    AttachMethodHandler(otListView, name, ListViewMethod);
  for (const char16_t* name : {u"TrayIconSetVisible", u"TrayIconSetIconIndex", u"TrayIconShowBalloonHint",
                               u"TrayIconSetBalloonHint", u"TrayIconSetBalloonTitle", u"TrayIconSetAnimate",
                               u"TrayIconSetAnimateInterval"})
    AttachMethodHandler(otImageList, name, ImageListMethod);
}

}  // namespace kv
