// unixODBC on Linux. On Windows the same back end is built by the Windows
// layer (win32/Win32Odbc.cpp) on odbc32 and installed with SetOdbcOpener.
#ifndef _WIN32
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

#include "actions/DateTimeText.h"
#include "data/OdbcBackendImpl.h"
#include "data/DbConnection.h"

namespace kv {

std::unique_ptr<IDbSession> OpenPlatformOdbcSession(StringView connectionString, int timeoutSeconds) {
  return std::make_unique<odbc::OdbcSession>(connectionString, timeoutSeconds);
}

}  // namespace kv
#endif
