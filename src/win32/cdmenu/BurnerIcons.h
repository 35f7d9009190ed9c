// The pictures of the disc writer dialog: the small system icons of its log
// (folder, file, information, error, and a drawn check mark for success)
// and the drive icon of its drive list.
#pragma once
#include <windows.h>
#include <commctrl.h>

namespace kv::cdmenu::win {

// An image list of the five log icons, in the order of their numbers 1 to 5
// (image index = icon - 1); the caller owns it.
HIMAGELIST LogImageList();
// The system's small optical drive icon; the caller destroys it.
HICON SmallDriveIcon();

}  // namespace kv::cdmenu::win
