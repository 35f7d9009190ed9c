// What a data-aware control shows of its data set's current record, read
// without its view (kestrova-cli run --dump): the field's text, the check
// state, the selected item of lists, radio groups and lookup controls, the
// current row of a grid. The data set is the query or table object the
// control names on its form; closed or empty: nothing.
#pragma once
#include <optional>

#include "model/Project.h"

namespace kv {

struct TBoundState {
  String text;                     // what the control shows as text
  std::optional<int> checked;      // check boxes: 1 checked, 0 unchecked, 2 grayed
  std::optional<int> itemIndex;    // lists, radio groups, lookups: the selection (-1 none); grids: the row
};

// False for objects that are not data-aware controls with a text.
bool BoundControlState(TVoObject& object, TBoundState& state);

}  // namespace kv
