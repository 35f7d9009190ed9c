// Installs the Windows side of the runtime for the process: the views of
// placed objects, the windows of runtime forms and the login dialog.
#pragma once

namespace kv {

void InstallWin32Runtime();

}  // namespace kv
