/*
 * Sets the stacking of placed objects by reordering a parent's Objects vector, then calling each
 * child's view to the top in vector order, so the last child ends up on top. ReparentObject moves
 * the owning pointer from the old parent's list to the new one. It then reapplies the form model's
 * ordering and hands the view to the new parent.
 */
#include "components/ObjectStacking.h"

#include <algorithm>

#include "components/FormModel.h"
#include "components/ObjectFactory.h"

namespace kv {
namespace {

// Only objects whose control is a TVoControl have a view; for the rest this gives null, and they
// are skipped when restacking.
IObjectView* ViewOf(const TVoObject& object) {
  auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  return control ? control->View.get() : nullptr;
}

// Finds the object by address among its parent's children; gives -1 for the root or when the
// object is not in its parent's list.
int IndexAmongSiblings(const TVoObject& object) {
  if (object.Parent == nullptr) return -1;
  const auto& siblings = object.Parent->Objects;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &object) return static_cast<int>(i);
  return -1;
}

// Front is the last index: with four siblings, the object at index 1 is moved to index 3, and back
// moves it to index 0. The views are then restacked to match.
void MoveTo(TVoObject& object, bool front) {
  const int index = IndexAmongSiblings(object);
  if (index < 0) return;
  TVoObject& parent = *object.Parent;
  const int last = static_cast<int>(parent.Objects.size()) - 1;
  TFormModel::MoveVoObject(parent, index, front ? last : 0);
  RestackChildren(parent);
}

}  // namespace

void BringObjectToFront(TVoObject& object) { MoveTo(object, true); }
void SendObjectToBack(TVoObject& object) { MoveTo(object, false); }

void RestackChildren(TVoObject& parent) {
  // Bringing each view to the top in list order leaves the last child topmost. Null children are
  // skipped.
  for (const auto& child : parent.Objects)
    if (IObjectView* view = child ? ViewOf(*child) : nullptr) view->BringToTop();
}

bool ReparentObject(TVoObject& object, TVoObject& newParent) {
  if (object.Parent == nullptr || object.Parent == &newParent || object.ObjectType == otTabSheet) return false;
  // Only a container takes children (the root, the page panel, is one); a
  // tab notebook takes only its sheets.
  const ObjectTypeInfo* info = ObjectTypeInfoOf(newParent.ObjectType);
  // A newParent without a parent (the root) is accepted whatever its type table says; any other
  // target must be marked container.
  if (newParent.Parent != nullptr && (info == nullptr || !info->container)) return false;
  if (newParent.ObjectType == otTabNotebook) return false;
  // Walks up from newParent to the root; meeting the object means newParent is the object or lies
  // inside it, and the move would make a cycle.
  for (const TVoObject* p = &newParent; p != nullptr; p = p->Parent)
    if (p == &object) return false;
  const int index = IndexAmongSiblings(object);
  if (index < 0) return false;
  auto& from = object.Parent->Objects;
  // The owning pointer is moved out before its emptied slot is erased, so the object is never
  // destroyed during the move.
  std::unique_ptr<TVoObject> moved = std::move(from[static_cast<size_t>(index)]);
  from.erase(from.begin() + index);
  // Parent is set before the reordering and the view move, so both see the object's new place.
  object.Parent = &newParent;
  newParent.Objects.push_back(std::move(moved));
  TFormModel::ReSetObjectsOrder(newParent);
  if (IObjectView* view = ViewOf(object)) view->Reparent(&newParent);
  RestackChildren(newParent);
  return true;
}

}  // namespace kv
