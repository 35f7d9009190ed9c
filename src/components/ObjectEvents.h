// What a live view reports to the form that shows it. The runtime form
// (player) implements the sink and hangs it on its TFormModel (Events); a
// view finds it through the form it was created for and calls it from its
// window procedure or, headlessly, from a test or the command-line player.
// Every handler catches its own action errors: nothing thrown here may
// reach a window procedure.
#pragma once
#include <cstdint>

#include "model/Project.h"

namespace kv {

enum TMouseButton : uint8_t { mbLeft = 0, mbRight, mbMiddle };

class IObjectEventSink {
 public:
  virtual ~IObjectEventSink() = default;
  virtual void ObjectClick(TVoObject& object) {}
  virtual void ObjectDblClick(TVoObject& object) {}
  virtual void ObjectMouseEnter(TVoObject& object) {}
  virtual void ObjectMouseLeave(TVoObject& object) {}
  // x, y: client coordinates of the object's control.
  virtual void ObjectMouseDown(TVoObject& object, TMouseButton button, int x, int y) {}
  // leftOnly: exactly the left button is held.
  virtual void ObjectMouseMove(TVoObject& object, bool leftOnly, int x, int y) {}
  virtual void ObjectMouseUp(TVoObject& object, TMouseButton button, int x, int y) {}
  // Edits, memos, lists, combo boxes, track bars, colour boxes, pickers...
  virtual void ObjectChange(TVoObject& object) {}
  // A timer object fired.
  virtual void ObjectTimer(TVoObject& object) {}
  // A key was released on a control of the form (any-key close).
  virtual void ObjectKeyUp(TVoObject& object, uint16_t key) {}
  // Tree and list views (node or item records are the view's own).
  virtual void TreeViewChange(TVoObject& tree, void* node) {}
  virtual void ListViewChange(TVoObject& list, void* item, bool selected) {}
  virtual void ListViewKeyPress(TVoObject& list, char16_t key) {}
  // A popup menu item of an object was clicked.
  virtual void MenuItemClick(TMenuItemData& item) {}
};

}  // namespace kv
