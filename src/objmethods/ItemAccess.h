// The view of a list or tree view reached from one of its items or nodes:
// the ListItem and TreeNode families work on the item, and still read what
// the user changed on screen first and end each change in the property
// service's one notification.
#pragma once
#include "components/ObjectFactory.h"
#include "components/PropertyService.h"
#include "components/ViewItems.h"

namespace kv {

// Copies the view's live state (selection, expansion, checks) into the records.
inline void ReadItemsLive(TVoObject* object) {
  if (object) ReadLiveState(*object);
}
// The records changed (name: "Items", "Nodes", "Selected", "Expanded").
inline void ItemsChanged(TVoObject* object, StringView name) {
  if (object) PropertyChanged(*object, name);
}
// Scrolls the list view's item at index into view (no property changes).
inline void MakeItemVisible(TVoObject* object, int32_t index) {
  if (object) ViewRequest(*object, u"MakeVisible:" + IntToStr(static_cast<long long>(index)));
}

}  // namespace kv
