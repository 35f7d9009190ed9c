// Installs the method catalogue for the action script printer and parser of
// the layer below (actions/ScriptMethods.h). Programs call it once at
// start-up; calling it again does no harm.
#pragma once

namespace kv {

void InstallScriptMethodCatalogue();

}  // namespace kv
