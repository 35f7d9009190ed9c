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

HCURSOR g_savedCursor = nullptr;

void ShowWaitCursor(bool busy) {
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
  SetWaitCursorHook(&ShowWaitCursor);
}

}  // namespace kv
