// Which placed object is at a point of a form: the designer's hit test on
// its canvas, as the views are placed and stacked now.
#pragma once
#include <windows.h>

#include "model/Project.h"

namespace kv::views {

// The object under point (client coordinates of the page panel's view):
// the topmost one at the deepest level, windowed or windowless (a child
// before its container, a window before the windowless items painted under
// it, a later sibling before an earlier one); hidden objects and inactive
// tab sheets are passed over. The page panel itself when no object is
// there; nullptr when the point is outside the page or it has no view.
TVoObject* ObjectAtPoint(TVoObject& pagePanel, POINT point);

}  // namespace kv::views
