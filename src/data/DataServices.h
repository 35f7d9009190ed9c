// Start-up wiring of the data layer: the project hook that closes the
// connections when a project is reset and the DBQuery and DBTable methods.
// The database commands are functions (DataCommands.h) the player's action
// host calls.
#pragma once

namespace kv {

void InstallDataServices();

}  // namespace kv
