// A built application: the executable (icon and version information stamped)
// with the project appended behind a trailer:
//   E        the executable's size: int32 magic 563489, int32 0, 8 zero bytes
//   E + 16   the project stream (form positions are offsets in this file)
//   S - 4    int32 E
#pragma once
#include "base/Stream.h"
#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

constexpr int32_t kTrailerMagic = 563489;
constexpr int kBuildOpenRetries = 20;

// Folder: AppOutputDir, else the project file's folder; name: AppFileName,
// else the project file's name without extension; then ".exe". The
// delimiter is the one the project file name uses (the platform's when it
// has none).
String GetOutputFileName();
String GetOutputFileName(StringView projectFileName, const TZephraProject& project);

// Copies sourceExecutable (the running program when empty) to
// outputFileName, stamps the project's icon and version information into
// the copy and appends the project. The forms keep addressing the project
// file and the modified mark is kept. A failed build removes the output.
bool BuildApplication(StringView outputFileName, StringView sourceExecutable = {});
// Appends the trailer and the project stream to the existing fileName; the
// blocks of unedited forms come from sourceFileName.
bool WriteAppendedProject(StringView fileName, StringView sourceFileName);
// Resets the current project and reads it from a built file (the player: no
// object-info trees; a reader that wants them, like the designer, asks).
bool ReadAppendedProject(StringView fileName);
bool ReadAppendedProject(StringView fileName, bool readObjectInfo);
// Its body once the file is open: failures name fileName (site 101).
bool ReadAppendedProjectFrom(Stream& s, StringView fileName, bool readObjectInfo);

}  // namespace kv
