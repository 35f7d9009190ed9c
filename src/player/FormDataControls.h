// Gives the views of a form's data-aware controls the data sets that
// DoDBObjects bound them to (the view follows it from then on).
#pragma once
#include <vector>

#include "data/DataObjects.h"

namespace kv {

void BindDataControls(const std::vector<TDataBinding>& plan);

}  // namespace kv
