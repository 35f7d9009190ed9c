/*
 * Maps each project connection record to one live connection and turns the record's kind and text
 * into either a SQLite file path or an ODBC connection string. ConnectionOf and FindConnection
 * hand out connections from a process-wide list keyed by record handle. SetConnection picks the
 * target, then DoOpen calls Open, which may ask for a login before the session opens. Attached
 * data sets are closed before a connection's session is released, and CloseAllConnections destroys
 * every connection. The ODBC opener, login prompt and wait-cursor hooks are process-wide, while
 * the wait nesting count is kept per thread.
 */
#include "data/DbConnection.h"

#include "data/DbSchema.h"

#include <algorithm>

#include "actions/Handles.h"
#include "data/DataSet.h"
#include "data/DbSchema.h"
#include "model/Global.h"
#include "platform/Platform.h"

namespace kv {
namespace {

// These hooks are shared by all threads and stay null until a layer installs them; each use below
// checks for null first.
OdbcOpener g_odbcOpener = nullptr;
ConnectionLoginPrompt g_loginPrompt = nullptr;
WaitCursorHook g_waitHook = nullptr;
// Per thread: the user-interface thread shows the cursor; a web session's
// worker thread counts its own nesting and shares nothing.
thread_local int g_waitDepth = 0;

// Handles tell a live record from a freed one whose address was reused.
constexpr uint8_t hkConnectionRecord = hkFirstFree + 1;

// One entry per record asked for. The connection lives on the heap, so a reference handed out
// stays valid while the vector grows, until Purge or CloseAllConnections erases its entry.
struct LiveConnection {
  ObjectRef ref;
  TConnectionData* data;
  std::unique_ptr<TDbConnection> connection;
  bool Alive() const { return ResolveHandle(ref, hkConnectionRecord) == data; }
};
// A function-local static, built on first use.
std::vector<LiveConnection>& Live() {
  static std::vector<LiveConnection> live;
  return live;
}

// Drops the live connections whose record was released.
void Purge() {
  // Walking backwards means each erase leaves the indices still to visit unchanged.
  auto& live = Live();
  for (size_t i = live.size(); i-- > 0;)
    if (!live[i].Alive()) live.erase(live.begin() + static_cast<long>(i));
}

// A case-insensitive substring test: "DRIVER={x}" holds "driver=".
bool Contains(const String& text, StringView what) {
  return LowerCase(text).find(LowerCase(what)) != String::npos;
}

// The value of key in a "k=v;k=v" connection string (without case).
String ConnectionStringValue(StringView text, StringView key) {
  // start may reach text.size(), so a last, possibly empty part is still read before start passes
  // the end. Example: "Data Source='a.db';Create=True" with key "data source" gives a.db.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u';', start);
    if (end == StringView::npos) end = text.size();
    StringView part = text.substr(start, end - start);
    size_t eq = part.find(u'=');
    if (eq != StringView::npos && SameText(Trim(part.substr(0, eq)), key)) {
      String v = Trim(part.substr(eq + 1));
      // Only a matching pair of outer quotes is removed: "'a.db" stays as it is.
      if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    }
    start = end + 1;
  }
  return {};
}

// The suffix is tested after lowering, so "X.ACCDB" counts.
bool IsAccessFile(StringView path) {
  String lower = LowerCase(path);
  auto ends = [&](StringView ext) {
    return lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
  };
  return ends(u".mdb") || ends(u".accdb");
}

// Always answers false, so callers can write return Message(...). A box shows only when
// errorMessage is above 0 and messages are not suppressed.
bool Message(int errorMessage, StringView text, StringView caption, MsgIcon icon = MsgIcon::Information) {
  if (errorMessage > 0 && !MessagesSuppressed()) ShowMessageBox(text, caption, icon);
  return false;
}

}  // namespace

void SetOdbcOpener(OdbcOpener opener) { g_odbcOpener = opener; }
void SetConnectionLoginPrompt(ConnectionLoginPrompt prompt) { g_loginPrompt = prompt; }

namespace {
// Keys are compared without case, so "uid" and "Pwd" are dropped as well.
bool IsLoginKey(StringView key) {
  return SameText(key, u"UID") || SameText(key, u"User ID") || SameText(key, u"PWD") ||
         SameText(key, u"Password");
}
// A value as an attribute: plain when it holds nothing the connection
// string's syntax reads (some drivers keep the braces of a braced user
// name), else in braces with "}" doubled.
String BraceQuoted(StringView value) {
  // An empty value or one with an outer blank is braced: "" becomes "{}", " a" becomes "{ a}", and
  // "a}b" becomes "{a}}b}".
  bool plain = !value.empty() && value.front() != u' ' && value.back() != u' ';
  for (char16_t c : value)
    if (c == u';' || c == u'{' || c == u'}' || c == u'=') plain = false;
  if (plain) return String(value);
  String out = u"{";
  for (char16_t c : value) {
    out += c;
    if (c == u'}') out += u'}';
  }
  return out + u"}";
}
}  // namespace

String WithOdbcLogin(StringView connectionString, StringView userName, StringView password) {
  String out;
  size_t start = 0;
  while (start < connectionString.size()) {
    // An attribute value in braces may hold ";": skip to its closing brace.
    size_t end = start;
    bool braced = false;
    while (end < connectionString.size()) {
      char16_t c = connectionString[end];
      if (c == u'{') braced = true;
      else if (c == u'}' && braced) {
        // Inside braces "}}" is an escaped brace and keeps the value open; a single "}" closes it.
        if (end + 1 < connectionString.size() && connectionString[end + 1] == u'}') ++end;
        else braced = false;
      } else if (c == u';' && !braced) break;
      ++end;
    }
    StringView part = connectionString.substr(start, end - start);
    size_t eq = part.find(u'=');
    // Example: "DSN=x;UID=a;PWD={b;c}" with user u and password "p;q" keeps only "DSN=x;" and
    // returns "DSN=x;UID=u;PWD={p;q};".
    bool login = eq != StringView::npos && IsLoginKey(Trim(part.substr(0, eq)));
    // Blank parts, such as the one after a trailing ";", are dropped.
    if (!login && !Trim(part).empty()) out += String(part) + u";";
    start = end + 1;
  }
  return out + u"UID=" + BraceQuoted(userName) + u";PWD=" + BraceQuoted(password) + u";";
}
void SetWaitCursorHook(WaitCursorHook hook) { g_waitHook = hook; }

WaitCursor::WaitCursor() {
  // Only the outermost of nested WaitCursors calls the hook: depth 0 to 1 shows the cursor, and 1
  // back to 0 hides it.
  if (g_waitDepth++ == 0 && g_waitHook) g_waitHook(true);
}
WaitCursor::~WaitCursor() {
  if (--g_waitDepth == 0 && g_waitHook) g_waitHook(false);
}

std::unique_ptr<IDbSession> OpenOdbcSession(StringView connectionString, int timeoutSeconds) {
  // An installed opener comes before the built-in one on every platform; Windows has no built-in
  // one.
  if (g_odbcOpener) return g_odbcOpener(connectionString, timeoutSeconds);
#ifdef _WIN32
  throw DbError("ODBC is not available");
#else
  return OpenPlatformOdbcSession(connectionString, timeoutSeconds);
#endif
}

bool OdbcAvailable() {
#ifdef _WIN32
  return g_odbcOpener != nullptr;
#else
  return true;
#endif
}

String DatabasePath(StringView path) {
  // The path is resolved first, then on a platform whose delimiter is "/" every backslash becomes
  // "/".
  String resolved = ResolveRelativePath(path);
  if (Platform().files && Platform().files->PathDelimiter() == u'/')
    std::replace(resolved.begin(), resolved.end(), u'\\', u'/');
  return resolved;
}

String ReadDataLinkFile(StringView path) {
  auto stream = Platform().files ? Platform().files->Open(path, FileOpen::Read) : nullptr;
  if (!stream) return {};
  int64_t size = stream->Size();
  // Files that are empty or larger than 1 << 20 = 1048576 bytes are refused; a failed read also
  // answers empty.
  if (size <= 0 || size > (1 << 20)) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  try {
    stream->ReadExact(bytes.data(), static_cast<size_t>(size));
  } catch (const std::exception&) {
    return {};
  }
  String text;
  // The FF FE byte order mark means UTF-16 little-endian: each byte pair after it forms one
  // char16_t, low byte first, and an odd last byte is ignored.
  if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text += char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
  } else {
    text = FromUtf8(bytes);
  }
  size_t start = 0;
  while (start < text.size()) {
    // CR and LF each end a line; a CRLF pair leaves an empty line between them, which the empty
    // check skips.
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == String::npos) end = text.size();
    String line = Trim(StringView(text).substr(start, end - start));
    if (!line.empty() && line.front() != u';' && line.front() != u'[') return line;
    start = end + 1;
  }
  return {};
}

// Destroying a connection closes its data sets and releases its session.
TDbConnection::~TDbConnection() { DoClose(); }

IDbSession& TDbConnection::Session() {
  if (!session_) throw DbError(u"Database connection \"" + data_->Name + u"\" is not connected.");
  return *session_;
}

bool TDbConnection::SetConnection(int errorMessage) {
  const TConnectionData& d = *data_;
  String path;
  if (d.ConnectionType == dctString) {
    const String& text = d.ConnectionString;
    // Any text holding "driver=" or "dsn=" in any case goes to ODBC verbatim, "FileDSN=" included
    // because it holds "dsn="; no file check applies.
    if (Contains(text, u"driver=") || Contains(text, u"dsn=")) {
      odbc_ = true;
      target_ = text;
      return true;
    }
    path = ConnectionStringValue(text, u"Data Source");
    // With no Data Source and no "=", the whole trimmed text is the path, as in "C:\db\a.db".
    if (path.empty() && text.find(u'=') == String::npos) path = Trim(text);
  } else if (d.ConnectionType == dctFile || d.ConnectionType == dctAccess) {
    path = d.ConnectionString;
  }
  // A path starting with "\" or "." is relative; in the designer it cannot resolve until the
  // project has a file name.
  if (!path.empty() && (path.front() == u'\\' || path.front() == u'.') && Process().DesignerMode &&
      Process().ProjectFileName.empty()) {
    return Message(errorMessage,
                   u"The project has never be saved. Relative directory \"" + path + u"\" can not work.",
                   u"Database Connection");
  }
  String file = DatabasePath(path);
  // "Create=True" in a connection string: a SQLite file that is missing is
  // made empty (an application that builds its database on first run).
  if (d.ConnectionType == dctString && !file.empty() && !IsAccessFile(file) && Platform().files &&
      !Platform().files->Exists(file) && SameText(Trim(ConnectionStringValue(d.ConnectionString, u"Create")), u"True"))
    CreateEmptyDatabase(file);
  // For dctFile this checks the data-link file itself, not the database it names.
  if (file.empty() || !Platform().files || !Platform().files->Exists(file)) {
    if (!MessagesSuppressed())
      Message(errorMessage, u"Database connection file \"" + file + u"\" can not be found.",
              u"Database Connection");
    return false;
  }
  // The data-link text is resolved again as a dctString by a temporary connection on a copy of the
  // record, and its choice is copied here. The temporary holds no session or data sets, so its
  // destruction closes nothing.
  if (d.ConnectionType == dctFile) {
    TConnectionData link = d;
    link.ConnectionType = dctString;
    link.ConnectionString = ReadDataLinkFile(file);
    TDbConnection inner(link);
    if (!inner.SetConnection(errorMessage)) return false;
    odbc_ = inner.odbc_;
    target_ = inner.target_;
    return true;
  }
#ifdef _WIN32
  // On Windows, .mdb and .accdb files go through the Access ODBC driver, with Dbq set to the
  // resolved path.
  if (IsAccessFile(file)) {
    odbc_ = true;
    target_ = u"Driver={Microsoft Access Driver (*.mdb, *.accdb)};Dbq=" + file + u";";
    return true;
  }
#else
  (void)IsAccessFile;
#endif
  // Anything else is an existing SQLite file, which Open opens without creating it.
  odbc_ = false;
  target_ = file;
  return true;
}

void TDbConnection::Open() {
  WaitCursor wait;
  // Negative Timeout values are passed as 0, which for ODBC means the driver's default login
  // time-out.
  int timeout = data_->Timeout > 0 ? data_->Timeout : 0;
  if (!odbc_) {
    session_ = OpenSqliteSession(target_, false, timeout);
    return;
  }
  // A prompt runs only for ODBC targets whose record sets LoginPrompt and only when some prompt
  // exists. The proposed user name is taken from UID, or else from User ID, of the target string.
  if (data_->LoginPrompt && (prompt_ || g_loginPrompt != nullptr)) {
    String user = ConnectionStringValue(target_, u"UID");
    if (user.empty()) user = ConnectionStringValue(target_, u"User ID");
    String password;
    // This connection's own prompt comes before the process's.
    const bool answered = prompt_ ? prompt_(data_->Name, user, password) : g_loginPrompt(data_->Name, user, password);
    if (!answered) throw DbError("Login cancelled");
    // The password lives only in this local string while the driver connects.
    session_ = OpenOdbcSession(WithOdbcLogin(target_, user, password), timeout);
    return;
  }
  session_ = OpenOdbcSession(target_, timeout);
}

bool TDbConnection::DoOpen(int errorMessage) {
  // Being already connected also answers false, just as a failure does.
  if (Connected()) return false;
  // With errorMessage 0 an empty string is not reported here, and the attempt goes on to
  // SetConnection.
  if (data_->ConnectionString.empty() && errorMessage > 0)
    return Message(errorMessage, u"Database connection property is missing \"" + data_->Name + u"\".",
                   u"Information");
  if (!SetConnection(errorMessage)) return false;
  // From 2 up, a DbError or any other exception from Open reaches the caller.
  if (errorMessage > 1) {
    Open();
    return true;
  }
  try {
    Open();
    return true;
  } catch (const std::exception&) {
    // The session is cleared so that Connected() stays false after a failed Open; at errorMessage
    // 1 a box follows, and at 0 nothing is shown.
    session_.reset();
    if (errorMessage == 1)
      Message(errorMessage, u"Failed to connect database \"" + data_->Name + u"\".", u"Information",
              MsgIcon::Error);
    return false;
  }
}

void TDbConnection::DoReopen(int errorMessage) {
  // Reopening also closes every attached data set; none of them is reopened here.
  DoClose();
  DoOpen(errorMessage);
}

void TDbConnection::DoClose() {
  // Closing a copy: a data set detaches itself while closing.
  std::vector<TDbDataSet*> sets = dataSets_;
  // Data sets close before the session is released, while it still exists.
  for (TDbDataSet* ds : sets) ds->Close();
  session_.reset();
}

void TDbConnection::Attach(TDbDataSet* dataSet) {
  // Attaching the same data set twice keeps one entry.
  if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
    dataSets_.push_back(dataSet);
}

void TDbConnection::Detach(TDbDataSet* dataSet) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

TDbConnection& ConnectionOf(TConnectionData& data) {
  // A record matches by address and a live handle, so a new record at a freed record's address
  // gets a new connection.
  for (auto& l : Live())
    if (l.data == &data && l.Alive()) return *l.connection;
  // Dead entries are dropped only when a new entry is made, and dropping them destroys their
  // connections.
  Purge();
  // The handle is made from the record's address and Anchor; once the record is released, Alive
  // answers false.
  ObjectRef ref = MakeHandle(hkConnectionRecord, &data, data.Anchor);
  Live().push_back({ref, &data, std::make_unique<TDbConnection>(data)});
  return *Live().back().connection;
}

TDbConnection* FindConnection(StringView name) {
  Purge();
  // Names match exactly, case included; when names are duplicated, the first record wins.
  for (auto& record : ZephraProject().Connections)
    if (record->Name == name) return &ConnectionOf(*record);
  return nullptr;
}

bool OpenStartupConnections(int errorMessage) {
  bool ok = true;
  for (auto& record : ZephraProject().Connections) {
    // Only records flagged Connected are opened. A failure does not stop the loop unless
    // errorMessage 2 or more lets an exception out.
    if (!record->Connected) continue;
    TDbConnection& c = ConnectionOf(*record);
    if (!c.Connected() && !c.DoOpen(errorMessage)) ok = false;
  }
  return ok;
}

void CloseAllConnections() {
  auto& live = Live();
  while (!live.empty()) live.pop_back();  // last to first
}

void InstallDataHooks() { ProjectHooksInstalled().closeConnections = &CloseAllConnections; }

}  // namespace kv
