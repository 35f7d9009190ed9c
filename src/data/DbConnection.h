// Named database connections of the project (the connection object of the
// action language). Each TConnectionData record of the project gets one live
// TDbConnection; data sets find theirs by exact name.
//
// Connection kinds:
//   dctAccess  a database file by path: a SQLite file; on Windows an .mdb or
//              .accdb file opens through the Access ODBC driver.
//   dctFile    a data-link file (.udl): its connection string is read and
//              used as a dctString.
//   dctString  used as written: "Driver=..." / "DSN=..." / "FileDSN=..."
//              through ODBC; "Data Source=<file>" (any provider) or a bare
//              file path opens that file as dctAccess does.
// Paths that begin with "\" or "." are relative to the project file's folder
// (designer) or the executable's folder (player).
//
// ErrorMessage arguments: 0 silent; 1 message boxes on failure (not in a web
// player); 2 or more: no catching, DbError reaches the caller.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "data/DbBackend.h"
#include "model/Project.h"

namespace kv {

class TDbDataSet;

class TDbConnection {
 public:
  explicit TDbConnection(TConnectionData& data) : data_(&data) {}
  ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  TConnectionData& Data() const { return *data_; }
  const String& Name() const { return data_->Name; }
  bool Connected() const { return session_ != nullptr; }
  // The open session; throws DbError when not connected.
  IDbSession& Session();

  // Builds what Open connects to from the record; false (after the message
  // when errorMessage > 0) when a file is missing or a relative path cannot
  // be resolved.
  bool SetConnection(int errorMessage);
  bool DoOpen(int errorMessage);
  void DoReopen(int errorMessage);
  void DoClose();

  // What SetConnection chose: a SQLite file or an ODBC connection string.
  bool UsesOdbc() const { return odbc_; }
  const String& Target() const { return target_; }

  // The login prompt of this connection when its record asks for one;
  // unset: the process's (SetConnectionLoginPrompt). A web session gives
  // its connections its own, so that none reaches the desktop's dialog.
  using LoginPromptFunction = std::function<bool(StringView connectionName, String& userName, String& password)>;
  void SetLoginPrompt(LoginPromptFunction prompt) { prompt_ = std::move(prompt); }

  // Data sets that run on this connection are closed when it closes.
  void Attach(TDbDataSet* dataSet);
  void Detach(TDbDataSet* dataSet);

 private:
  void Open();  // throws DbError
  TConnectionData* data_;
  std::unique_ptr<IDbSession> session_;
  bool odbc_ = false;
  String target_;
  LoginPromptFunction prompt_;
  std::vector<TDbDataSet*> dataSets_;
};

// The live connection of the project's record of that exact name, or nullptr.
TDbConnection* FindConnection(StringView name);
// The live connection of a record (made on first use).
TDbConnection& ConnectionOf(TConnectionData& data);
// Opens every connection whose record asks for it (the connected flag),
// with errorMessage; answers false when one of them failed.
bool OpenStartupConnections(int errorMessage);
// Closes and releases every live connection (installed as the project's
// closeConnections hook, so resetting a project closes its databases).
void CloseAllConnections();
// Installs the project hook above; called once at start-up.
void InstallDataHooks();

// The ODBC back end of the platform (unixODBC built in on Linux; the Windows
// layer installs odbc32's). nullptr restores the built-in one.
using OdbcOpener = std::unique_ptr<IDbSession> (*)(StringView connectionString, int timeoutSeconds);
void SetOdbcOpener(OdbcOpener opener);
std::unique_ptr<IDbSession> OpenPlatformOdbcSession(StringView connectionString, int timeoutSeconds);

// The login prompt of a connection whose record asks for one (LoginPrompt):
// asked before an ODBC connection opens, with the user name of the
// connection string as the proposal. False: cancelled (the open fails).
// The player installs its login dialog; without a prompt the connection
// opens with its stored string. A SQLite file has no users: no prompt. A
// connection's own prompt (SetLoginPrompt) comes first.
using ConnectionLoginPrompt = bool (*)(StringView connectionName, String& userName, String& password);
void SetConnectionLoginPrompt(ConnectionLoginPrompt prompt);
// connectionString with UID and PWD set to the given values; a value that
// holds ";", "=", a brace or outer blanks is quoted in braces (a "}"
// doubled) so that no entry can add other attributes. An earlier
// UID/User ID/PWD/Password attribute is dropped.
String WithOdbcLogin(StringView connectionString, StringView userName, StringView password);

// Reads the connection string of a data-link file (UTF-16 with BOM or
// 8-bit text; the first line that is neither empty nor a ";" comment nor a
// "[section]"). Empty when the file cannot be read.
String ReadDataLinkFile(StringView path);
// A stored path as the file system takes it: relative paths resolved, and
// "\" turned into the platform's delimiter.
String DatabasePath(StringView path);

// The wait cursor while a long operation runs (opening a connection, a large
// table, a slow query). The Windows layer installs the hook; headless it
// does nothing.
using WaitCursorHook = void (*)(bool busy);
void SetWaitCursorHook(WaitCursorHook hook);
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kv
