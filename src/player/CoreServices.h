// Connects the layers that plug into lower ones at start-up: the form model
// writes the first form of a new project, the method catalogue serves the
// script printer and parser, the method dispatcher with the implementations
// of every method family answers method calls, and the data layer attaches
// its methods, its action host and the hook that closes connections. Every program calls this once after its
// platform services are installed.
#pragma once

namespace kv {

void InstallCoreServices();

}  // namespace kv
