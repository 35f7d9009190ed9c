// Stacking a view among its siblings and moving it into another container
// (the record's order and parent changed: components/ObjectStacking.h).
#include "win32/views/ObjectView.h"

namespace kv::views {

void ObjectView::BringToTop() {
  if (HWND h = Handle()) {
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  // A windowless item: its container paints and hit-tests its items in the
  // order they were added, the last on top.
  auto* item = dynamic_cast<ui::WindowlessItem*>(this);
  ui::Container* owner = item ? item->Owner() : nullptr;
  if (!owner) return;
  item->PutOn(nullptr);
  item->PutOn(owner);
  item->SetBounds(item->Bounds);  // its hint rectangle again
}

void ObjectView::Reparent(TVoObject* newParent) {
  parent_ = newParent;
  if (HWND h = Handle()) {
    SetParent(h, ParentWindow());
  } else if (auto* item = dynamic_cast<ui::WindowlessItem*>(this)) {
    item->PutOn(ParentItemHost());
  }
  // Where the record puts it in the new parent, as shown as before.
  auto* control = dynamic_cast<TVoControl*>(object_.ObjectControl.get());
  ApplyCommon(object_, 0, control ? control->Shown : object_.Visible);
}

}  // namespace kv::views
