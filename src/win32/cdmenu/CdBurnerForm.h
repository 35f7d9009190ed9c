// The disc writer dialog: the folder of a project laid out as a disc image
// and written to a disc in a chosen drive or saved as an ISO file, with the
// drive and speed lists, the log with its status icons, the status line,
// the progress bar and the seven buttons. What it does is the DiscBurner's;
// this window shows its state after every change and forwards the clicks.
#pragma once
#include "base/Strings.h"

namespace kv::cdmenu {

class IDiscDrives;

// Opens the dialog for folder dir with the volume label cdLabel, leaving
// the project file proFileName off the disc, with the system's disc drives.
// Answers false when the dialog could not be opened.
bool BurnCD(const String& dir, const String& cdLabel, const String& proFileName);
// The same with the given drive facility.
bool BurnCD(const String& dir, const String& cdLabel, const String& proFileName, IDiscDrives& drives);

}  // namespace kv::cdmenu
