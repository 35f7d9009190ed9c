// The Windows side of the data layer: the ODBC back end on odbc32 (the
// Access driver for .mdb and .accdb files, any server's driver) and the wait
// cursor shown while a long database operation runs.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

#include "actions/DateTimeText.h"
#include "data/DbConnection.h"
#include "data/OdbcBackendImpl.h"
#include "win32/Win32Data.h"

namespace kv {
namespace {

std::unique_ptr<IDbSession> OpenOdbc32Session(StringView connectionString, int timeoutSeconds) {
  return std::make_unique<odbc::OdbcSession>(connectionString, timeoutSeconds);
}

// The thread that shows the windows: the one that installed the services
// at start-up. A web session's worker thread opening a connection or a
// table changes no cursor, and only this thread reads and writes the
// cursor saved while the wait cursor shows.
DWORD g_uiThread = 0;
HCURSOR g_savedCursor = nullptr;

void ShowWaitCursor(bool busy) {
  if (GetCurrentThreadId() != g_uiThread) return;
  if (busy) {
    g_savedCursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
  } else {
    SetCursor(g_savedCursor ? g_savedCursor : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
    g_savedCursor = nullptr;
  }
}

}  // namespace

void InstallWin32DataServices() {
  SetOdbcOpener(&OpenOdbc32Session);
  g_uiThread = GetCurrentThreadId();
  SetWaitCursorHook(&ShowWaitCursor);
}

}  // namespace kv
