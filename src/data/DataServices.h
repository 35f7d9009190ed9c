// Start-up wiring of the data layer: the project hook that closes the
// connections when a project is reset, the DBQuery and DBTable methods, and
// the action host of the database commands.
#pragma once

namespace kv {

void InstallDataServices();

}  // namespace kv
