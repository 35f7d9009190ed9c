// Installs the Windows side of the data layer (ODBC on odbc32, the wait
// cursor); part of InstallWin32Platform.
#pragma once

namespace kv {

void InstallWin32DataServices();

}  // namespace kv
