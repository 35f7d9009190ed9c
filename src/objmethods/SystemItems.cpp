// The ListItem and TreeNode families (desktop only): element 0 holds an
// item or node from the ListView and TreeView methods. An item or node
// that was deleted meanwhile reads as nil, and the call does nothing.
#include "actions/ActionError.h"
#include "actions/Handles.h"
#include "methods/MethodFamilies.h"
#include "methods/MethodSupport.h"
#include "objmethods/ItemAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {
namespace {

// Only a raw or pointer argument is looked up. A missing argument, any other type, or a handle
// ResolveListItem no longer finds all give nullptr, and then the method does nothing.
TListViewItem* ItemOf(const MethodCall& c) {
  TVariable* a = c.Arg(0);
  return a != nullptr && (a->VarType == vtRaw || a->VarType == vtPointer) ? ResolveListItem(a->PointerValue) : nullptr;
}
// Same rule as ItemOf, but for tree nodes through ResolveTreeNode.
TTreeNodeRecord* NodeOf(const MethodCall& c) {
  TVariable* a = c.Arg(0);
  return a != nullptr && (a->VarType == vtRaw || a->VarType == vtPointer) ? ResolveTreeNode(a->PointerValue) : nullptr;
}
// Gives nullptr when the item has no owning list, so later calls must accept a null object.
TVoObject* ObjectOfItem(const TListViewItem& item) {
  TVoListViewProps* list = ListOfItem(item);
  return list ? list->Object : nullptr;
}
TVoObject* ObjectOfNode(const TTreeNodeRecord& node) {
  TVoTreeViewProps* tree = TreeOfNode(node);
  return tree ? tree->Object : nullptr;
}

// A typed variable (neither Nil nor a literal) becomes the data variable.
void SetData(TVariable& data, TVariable* given) {
  // A missing argument leaves the stored data as it was.
  if (given == nullptr) return;
  if (given->VarType == vtNil || given->VarType == vtRaw) RaiseActionError(u"Incompatible variable type!");
  CopyVariable(data, *given);
  // The stored copy carries no variable name, so it is only a value and not tied to the caller's
  // variable.
  data.VarName.clear();
}

// The data variable goes into a variable of the same type.
void GetData(const TVariable& data, TVariable* into) {
  if (into == nullptr) return;
  // The types must match exactly: integer data read into a string variable raises instead of
  // converting.
  if (into->VarType != data.VarType) RaiseActionError(u"Incompatible variable type!");
  // CopyVariable overwrites the name as well, so the target's own name is saved here and put back
  // after the copy.
  String name = into->VarName;
  CopyVariable(*into, data);
  into->VarName = std::move(name);
}

void SetItemImage(TListViewItem& item, int32_t index) {
  // Both indexes are set, so GetProperties, which reads LiveImageIndex, returns the new image at
  // once.
  item.ImageIndex = index;
  item.LiveImageIndex = index;
}

// ---- ListItem ------------------------------------------------------------------

void ListItemMethod(MethodCall& c) {
  // On the web every ListItem method does nothing.
  if (c.isWeb) return;
  TListViewItem* item = ItemOf(c);
  if (item == nullptr) return;
  TVoObject* object = ObjectOfItem(*item);
  // Runs first for every method, before any item field is read or changed.
  ReadItemsLive(object);
  TVoListViewProps* list = ListOfItem(*item);
  const StringView m = c.method;
  if (m == u"SetProperties") {
    // Takes arguments 1 to 5: caption, image, sub-items, selected and data. With fewer than six
    // arguments nothing changes.
    if (c.count < 6) return;
    String text;
    int32_t image = 0;
    bool selected = false;
    if (GetStringArgument(Given(c, 1), text)) item->Caption = text;
    if (GetIntegerArgument(Given(c, 2), image)) SetItemImage(*item, image);
    if (GetStringArgument(Given(c, 3), text)) item->SubItems = text;
    // select records whether a boolean was given at all. The selection is touched, and "Selected"
    // reported, only then.
    bool select = GetBooleanArgument(Given(c, 4), selected);
    SetData(item->Variable, Given(c, 5));
    if (select && list) {
      // Selecting goes through the list with SelectItem. Deselecting only clears this item's flag.
      if (selected) SelectItem(*list, item);
      else item->Selected = false;
    }
    // "Items" is reported even when no argument was given.
    ItemsChanged(object, u"Items");
    if (select) ItemsChanged(object, u"Selected");
  } else if (m == u"GetProperties") {
    if (c.count < 6) return;
    SetStringResult(Given(c, 1), item->Caption);
    SetIntegerResult(Given(c, 2), item->LiveImageIndex);
    SetStringResult(Given(c, 3), item->SubItems);
    SetBooleanResult(Given(c, 4), item->Selected);
    GetData(item->Variable, Given(c, 5));
  } else if (m == u"GetIndex") {
    SetIntegerResult(Given(c, 1), ItemIndex(*item));
  } else if (m == u"MakeVisible") {
    MakeItemVisible(object, ItemIndex(*item));
  } else if (m == u"Delete") {
    if (list) {
      // Without an owning list the item cannot be deleted, and no change is reported.
      DeleteItem(*list, item);
      ItemsChanged(object, u"Items");
    }
  }
}

// ---- TreeNode ------------------------------------------------------------------

void TreeNodeMethod(MethodCall& c) {
  // On the web every TreeNode method does nothing.
  if (c.isWeb) return;
  TTreeNodeRecord* node = NodeOf(c);
  if (node == nullptr) return;
  TVoObject* object = ObjectOfNode(*node);
  ReadItemsLive(object);
  TVoTreeViewProps* tree = TreeOfNode(*node);
  const StringView m = c.method;
  if (m == u"SetProperties") {
    // Nodes have no sub-items, so the layout is one shorter than ListItem's: caption, image,
    // selected, data.
    if (c.count < 5) return;
    String text;
    int32_t image = 0;
    bool selected = false;
    if (GetStringArgument(Given(c, 1), text)) node->Item.Caption = text;
    if (GetIntegerArgument(Given(c, 2), image)) SetItemImage(node->Item, image);
    bool select = GetBooleanArgument(Given(c, 3), selected);
    SetData(node->Item.Variable, Given(c, 4));
    // Unlike ListItem, the change is reported before the selection is handled, and "Selected" only
    // when a tree exists.
    ItemsChanged(object, u"Nodes");
    if (select && tree) {
      if (selected) {
        // Selecting also calls RevealNode, as MakeVisible does.
        SelectNode(*tree, node);
        RevealNode(*node);
      } else {
        node->Item.Selected = false;
      }
      ItemsChanged(object, u"Selected");
    }
  } else if (m == u"GetProperties") {
    if (c.count < 5) return;
    SetStringResult(Given(c, 1), node->Item.Caption);
    SetIntegerResult(Given(c, 2), node->Item.LiveImageIndex);
    SetBooleanResult(Given(c, 3), node->Item.Selected);
    GetData(node->Item.Variable, Given(c, 4));
  } else if (m == u"GetLevel") {
    SetIntegerResult(Given(c, 1), NodeLevel(*node));
  } else if (m == u"GetChildCount") {
    SetIntegerResult(Given(c, 1), static_cast<int32_t>(node->Children.size()));
  } else if (m == u"GetChildNode") {
    TVariable* result = Given(c, 1);
    int32_t index = 0;
    // Needs a result variable and an integer index in argument 2. Otherwise the result is left
    // untouched.
    if (result == nullptr || !GetIntegerArgument(Given(c, 2), index)) return;
    bool inside = index >= 0 && index < static_cast<int32_t>(node->Children.size());
    // An index outside the children gives an empty reference. For example, index 3 with three
    // children gives an empty ObjectRef.
    SetObjectResult(result, inside ? TreeNodeHandle(*node->Children[static_cast<size_t>(index)]) : ObjectRef{});
  } else if (m == u"GetIndex") {
    SetIntegerResult(Given(c, 1), NodeIndex(*node));
  } else if (m == u"GetAbsoluteIndex") {
    SetIntegerResult(Given(c, 1), NodeAbsoluteIndex(*node));
  } else if (m == u"Expand" || m == u"Collapse") {
    // Expand sets the flag and Collapse clears it. Both report "Expanded".
    node->Expanded = m == u"Expand";
    ItemsChanged(object, u"Expanded");
  } else if (m == u"MakeVisible") {
    RevealNode(*node);
    ItemsChanged(object, u"Expanded");
  } else if (m == u"Delete") {
    if (tree) {
      DeleteItem(*tree, node);
      ItemsChanged(object, u"Nodes");
    }
  }
}

}  // namespace

// Each name leads to one dispatcher that branches on c.method. A name with no matching branch is
// accepted but does nothing.
void RegisterItemSystemMethods() {
  for (const char16_t* name : {u"SetProperties", u"GetProperties", u"GetIndex", u"MakeVisible", u"Delete"})
    AttachMethodHandler(mfListItem, name, ListItemMethod);
  for (const char16_t* name : {u"SetProperties", u"GetProperties", u"GetLevel", u"GetChildCount", u"GetChildNode",
                               u"GetIndex", u"GetAbsoluteIndex", u"Expand", u"Collapse", u"MakeVisible", u"Delete"})
    AttachMethodHandler(mfTreeNode, name, TreeNodeMethod);
}

}  // namespace kv
