// The view of a list or tree view reached from one of its items or nodes:
// the ListItem and TreeNode families work on the item, and still read what
// the user changed on screen first and tell the view what they changed.
#pragma once
#include "components/ObjectFactory.h"
#include "components/ViewItems.h"

namespace kv {

inline TVoControl* ControlOfRecord(TVoObject* object) {
  return object ? dynamic_cast<TVoControl*>(object->ObjectControl.get()) : nullptr;
}
// Copies the view's live state (selection, expansion, checks) into the records.
inline void ReadItemsLive(TVoObject* object) {
  TVoControl* c = ControlOfRecord(object);
  if (c && c->View && c->Props) c->View->ReadLiveState(*c->Props);
}
// Tells the view that the records changed (name: "Items", "Nodes",
// "Selected", "Expanded"; "MakeVisible:" and an index scrolls the item
// at that index into view).
inline void ItemsChanged(TVoObject* object, StringView name) {
  TVoControl* c = ControlOfRecord(object);
  if (c && c->View && c->Props) c->View->ApplyProperty(*c->Props, name);
}

}  // namespace kv
