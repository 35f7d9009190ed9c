// Registration of the system families' implementations, one function per
// file (called by RegisterSystemMethods).
#pragma once

namespace kv {

void RegisterTextMethods();      // String, Color, Random
void RegisterDateTimeMethods();  // DateTime
void RegisterFileMethods();      // FileAndDir
void RegisterRegistryMethods();  // Registry
void RegisterShellMethods();     // Shell, System
void RegisterDialogMethods();    // Dialogs
void RegisterWindowMethods();    // App, Form, MenuItem, StatusBarPanel
void RegisterFontMethods();      // Font
void RegisterStringsMethods();   // Strings

}  // namespace kv
