// The project a command plays or serves: a .ksv file or a built application.
#pragma once
#include <string>

namespace kv::cli {

// Reads file as the player reads its project (an .exe: the appended
// project; anything else: a project file) and makes it the process's
// project file, its folder the application folder. False when unreadable.
bool ReadPlayedProject(const std::string& file);

}  // namespace kv::cli
