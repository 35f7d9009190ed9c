// Connects the layers that plug into lower ones at start-up: the form model
// writes the first form of a new project, the method catalogue serves the
// script printer and parser, and the method dispatcher with the
// implementations of every method family answers method calls. Every program calls this once after its
// platform services are installed.
#pragma once

namespace kv {

void InstallCoreServices();

}  // namespace kv
