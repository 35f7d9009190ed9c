// A built application: the executable with the project appended behind a
// trailer (magic 563489) and the trailer's offset in the last four bytes.
#pragma once
#include "base/Strings.h"

namespace kv {

constexpr int32_t kTrailerMagic = 563489;

String GetOutputFileName();
// Copies the running (or given) executable, stamps icon and version, appends.
bool BuildApplication(StringView outputFileName, StringView sourceExecutable = {});
bool WriteAppendedProject(StringView fileName, StringView sourceFileName);
// Player: resets the current project and reads it from the built file.
bool ReadAppendedProject(StringView fileName);

}  // namespace kv
