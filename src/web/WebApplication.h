// A web application as a program runs it: the server set up from the
// project (port, session time-out) after the start actions ran once for the
// whole process.
#pragma once
#include <string>

#include "web/WebServer.h"

namespace kv::web {

// The server options of the current project: WebPort, WebSessionTimeout
// minutes (the framework's 8888 and 10 when the project holds 0 or less).
WebServerOptions ProjectServerOptions();

// Runs OnStartActions with the process-wide variables (the player's start
// for a web project: no login). False when they asked the application to end.
bool RunWebStartActions();

// Installs the web pages as the windows of the App and Form methods (for
// the process: a web project has no desktop windows).
void InstallWebRuntimeWindows();

}  // namespace kv::web
