/*
 * Thin wrappers over the shell's execute and find-executable calls and over top-level window
 * lookup by title, converting model strings to UTF-16 at the boundary.
 */
#include <windows.h>
#include <shellapi.h>

#include "win32/Win32Platform.h"
#include "win32/Win32Services.h"

namespace kv {

intptr_t Win32ShellExecute(StringView operation, StringView file, StringView parameters, StringView directory,
                           int showCmd) {
  std::wstring op = W(operation), f = W(file), p = W(parameters), d = W(directory);
  // Empty parameters or an empty directory are passed as null, and the active window is the owner
  // of anything the shell shows.
  HINSTANCE h = ShellExecuteW(GetActiveWindow(), op.c_str(), f.c_str(), p.empty() ? nullptr : p.c_str(),
                              d.empty() ? nullptr : d.c_str(), showCmd);
  return reinterpret_cast<intptr_t>(h);
}

String Win32FindExecutable(StringView file, StringView directory) {
  wchar_t result[MAX_PATH] = {};
  std::wstring f = W(file), d = W(directory);
  HINSTANCE h = FindExecutableW(f.c_str(), d.empty() ? nullptr : d.c_str(), result);
  // A result of 32 or less is an error code, which gives an empty string.
  if (reinterpret_cast<intptr_t>(h) <= 32) return {};
  return FromW(result);
}

intptr_t Win32FindWindow(StringView title) {
  // Matches the title only, with any window class; the result is 0 when no window matches.
  return reinterpret_cast<intptr_t>(FindWindowW(nullptr, W(title).c_str()));
}

}  // namespace kv
