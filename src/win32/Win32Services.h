// The Win32 parts of the platform services used by the object methods:
// registry keys below a predefined root, shell operations and window
// lookup, and the common dialogs.
#pragma once
#include "platform/Platform.h"

namespace kv {

bool Win32CreateKey(RegRoot root, StringView sub);
bool Win32DeleteKey(RegRoot root, StringView sub);
bool Win32KeyExists(RegRoot root, StringView sub);
bool Win32ValueExists(RegRoot root, StringView sub, StringView name);
bool Win32ReadData(RegRoot root, StringView sub, StringView name, RegData& data);
bool Win32WriteData(RegRoot root, StringView sub, StringView name, const RegData& data);
bool Win32DeleteKeyValue(RegRoot root, StringView sub, StringView name);

intptr_t Win32ShellExecute(StringView operation, StringView file, StringView parameters, StringView directory,
                           int showCmd);
String Win32FindExecutable(StringView file, StringView directory);
intptr_t Win32FindWindow(StringView title);

// The common dialogs, owned by the active window of the thread.
IDialogs& Win32CommonDialogs();

// Picture encoding and the clipboard's pictures (PictureEncode.cpp).
IPictures& Win32PictureCodecs();

}  // namespace kv
