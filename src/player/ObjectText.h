// The text an object shows (caption, text, lines), its check state and its
// selection, read from its record after the live state was copied in.
#pragma once
#include "model/Project.h"

namespace kv {

// The shown text; empty for types without one. Data-aware controls show
// their data set's current record (BoundText.h).
String ObjectDisplayText(TVoObject& object);
// Check boxes and radio buttons: 1 checked, 0 not; data-aware check boxes
// also 2, grayed; -1 for other types.
int ObjectCheckedState(TVoObject& object);
// List and combo boxes, their data-aware twins, radio groups and lookup
// controls: the item index; a data grid: its current row; -2 for other types.
int ObjectItemIndex(TVoObject& object);

}  // namespace kv
