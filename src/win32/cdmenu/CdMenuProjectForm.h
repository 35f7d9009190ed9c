// The CD menu project options dialog ("Zephra CD Menu Project Options") in
// its two modes. New project: the folder, the application's file name, the
// disc icon and label and the three form choices; OK checks them and writes
// autorun.inf (and autorun.ico). Disc information, for the open project
// before a disc is written: the folder and executable are fixed, the icon
// and label can change; OK writes the three autorun keys.
#pragma once
#include "base/Strings.h"

namespace kv::cdmenu {

// New-project mode; false when cancelled. fm, fs, fb: the main, splash
// screen and full-screen background forms.
bool GetCDMenuProjectSettings(String& folder, String& fileName, bool& fm, bool& fs, bool& fb);

// Disc-information mode for the open project (its file and application
// file name); cdl receives the disc label. True when autorun.inf was
// written.
bool SetCDInfo(String& cdl);

}  // namespace kv::cdmenu
