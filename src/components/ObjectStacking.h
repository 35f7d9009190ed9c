// Stacking and moving placed objects (the designer's Bring to Front, Send
// to Back and the drag of an object into another container). The order of
// a parent's Objects is the stacking order, first at the back, regrouped by
// the z-order rule (TFormModel::ReSetObjectsOrder); the views follow the
// records.
#pragma once
#include "model/Project.h"

namespace kv {

// Moves object to the end (front) or the start (back) of its siblings,
// then applies the z-order rule and restacks the views.
void BringObjectToFront(TVoObject& object);
void SendObjectToBack(TVoObject& object);
// Stacks the views of parent's children in the order of their records.
void RestackChildren(TVoObject& parent);
// Moves object under newParent (last among its children, then the z-order
// rule); its place stays as the record holds it, now in the new parent's
// client area, and its view keeps its window. Refused (false) when
// newParent is object itself or inside it, when it already is the parent,
// when it takes no children (not a container; a tab notebook takes only
// its sheets), for a tab sheet (it lives only in its notebook) and for the
// root.
bool ReparentObject(TVoObject& object, TVoObject& newParent);

}  // namespace kv
