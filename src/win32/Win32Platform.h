// The Win32 implementation of the platform interfaces.
#pragma once
#include "platform/Platform.h"

namespace kv {

// Installs the Win32 services; the user interface stays headless until the
// GUI program installs Win32Ui (console programs answer on stderr).
void InstallWin32Platform(bool guiMessageBoxes);

// The desktop's message boxes (the one Win32 implementation of IUi).
IUi& Win32MessageBoxes();

// UTF-16 model strings at the Win32 boundary.
std::wstring W(StringView text);
String FromW(const wchar_t* text);

}  // namespace kv
