// The event handlers of a runtime form: what its objects, its menu and its
// keys report, each run as an event of the window (an action error ends in
// its error box, never beyond the handler).
#include "actions/Interpreter.h"
#include "components/ObjectFactory.h"
#include "model/Global.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

bool ControlEnabled(const TVoObject& object) {
  auto* c = dynamic_cast<const TVoControl*>(object.ObjectControl.get());
  return object.Enable && (c == nullptr || c->Enabled);
}

}  // namespace

void TZephraForm::ObjectClick(TVoObject& object) {
  if (!InPlayer()) return;
  FormRunGuard guard(*this);
  RunEvent(object.OnClickActions);
  if (AnyKeyClose) CloseSoon();
  if (Process().DesignerMode && IsPreview && &object == model_.PanelObject.get()) CloseSoon();
}

void TZephraForm::ObjectDblClick(TVoObject& object) {
  if (!InPlayer()) return;
  RunEvent(object.OnDblClickActions);
  if (object.ObjectType == otListView) SelectLinkedNode(object);
}

void TZephraForm::ObjectMouseEnter(TVoObject& object) {
  if (!InPlayer() || !ControlEnabled(object)) return;
  RunEvent(object.OnEnterActions);
}

void TZephraForm::ObjectMouseLeave(TVoObject& object) {
  if (!InPlayer() || !ControlEnabled(object)) return;
  RunEvent(object.OnLeaveActions);
}

void TZephraForm::ObjectMouseDown(TVoObject& object, TMouseButton button, int x, int y) {
  if (button != mbLeft) return;
  MoveX = x;
  MoveY = y;
  if (InPlayer() && ControlEnabled(object)) RunEvent(object.OnMouseDownActions);
}

void TZephraForm::ObjectMouseMove(TVoObject& object, bool leftOnly, int x, int y) {
  if (!leftOnly || !object.MoveHandle) return;
  TFormRect r = window_->Bounds();
  const int dx = x - MoveX, dy = y - MoveY;
  window_->SetBounds({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
}

void TZephraForm::ObjectMouseUp(TVoObject& object, TMouseButton button, int, int) {
  if (button != mbLeft || !InPlayer()) return;
  RunEvent(object.OnMouseUpActions);
}

void TZephraForm::ObjectChange(TVoObject& object) {
  if (InPlayer()) DoCustomEvents(&object, u"OnChange");
}

void TZephraForm::ObjectTimer(TVoObject& object) {
  if (InPlayer()) DoCustomEvents(&object, u"OnTimer");
}

void TZephraForm::ObjectKeyUp(TVoObject&, uint16_t key) { FormKeyUp(key); }

void TZephraForm::MenuItemClick(TMenuItemData& item) {
  if (!InPlayer()) return;
  // The list runs from a copy: the item may be rebuilt by what it runs.
  TVoActions actions;
  CopyActions(actions, item.OnClickActions);
  RunEvent(actions);
}

}  // namespace kv
