// What the CD menu project options dialog decides, without its window: the
// autorun file it previews and writes, the checks and questions of its OK
// button in both modes, and the icon copy. The Windows dialog shows these
// fields and calls Confirm; messages go through the installed user
// interface, files through the installed file system.
//
// New-project mode writes the four lines "[autorun]", "open=<name>.exe"
// (the file name in lower case), "icon=autorun.ico", "label=<label>".
// Disc-information mode writes the same three keys into the [autorun]
// section of the existing file and keeps everything else in it.
//
// A label goes into autorun.inf as one line: line breaks and other control
// characters become blanks and it is cut to 32 characters (what a volume
// label shows); "=" is kept, since only the first "=" of a line separates
// the key.
#pragma once
#include "base/Strings.h"

namespace kv::cdmenu {

struct CdMenuOptions {
  bool IsSetCDInfo = false;     // disc-information mode
  String Folder;                // the project folder
  String FileName = u"autorun"; // new project: the application's name; disc information: "<name>.exe"
  String IconFile;              // the icon the user chose, "" for none
  String Label = u"CDRom";
  bool Main = true, SplashScreen = true, FullScreenBackground = true;
  String DesignerFolder;        // where a default autorun.ico may lie
};

enum class CdField { None, Folder, FileName };

// The label as one autorun.inf line.
String AutorunLabel(StringView label);
// The executable named by the open key.
String AutorunExecutable(const CdMenuOptions& options);
// The text of autorun.inf as the dialog previews it (new-project mode: the
// whole file; disc-information mode: the three keys).
String AutorunPreview(const CdMenuOptions& options);

// The dialog in disc-information mode for the project file projectFile
// whose application file name (without ".exe") is appFileName: the folder
// is the project's, the label read from its autorun.inf ("CDROM" when
// none).
CdMenuOptions DiscInformationOptions(StringView projectFile, StringView appFileName);

// OK in new-project mode: checks, the icon copy and the autorun file.
// False (after its message) when the dialog must stay open; focus names the
// field to go to.
bool ConfirmNewProject(CdMenuOptions& options, CdField& focus);
// OK in disc-information mode: the icon copy, the two questions and the
// three keys. False when the user answered No or a file could not be
// written; label receives the disc label.
bool ConfirmDiscInformation(const CdMenuOptions& options, String& label);

}  // namespace kv::cdmenu
