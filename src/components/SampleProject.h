// Sample content for the example projects and the tests: every field of a
// property record set to a value other than its default, and a form that
// holds every object type nested in containers, with menus, status panels,
// variables, custom methods and actions.
#pragma once
#include "components/FormModel.h"

namespace kv {

// Sets every field of props (nested blocks and lists too: two elements per
// list, two levels deep) to a value other than the default.
void FillSampleValues(ObjectProps& props);

// A form holding all 72 object types with sample values.
std::unique_ptr<TFormModel> BuildAllObjectsForm(StringView caption);

// Resets the current project to one holding the all-objects form and
// project settings with sample values.
bool BuildAllObjectsProject();

}  // namespace kv
