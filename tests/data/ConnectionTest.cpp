// Connections: their messages, relative database paths, and a database that
// is damaged, missing, locked by another process, very large, or a server
// that goes away.
#include <cstdio>
#include <fstream>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "DataTestSupport.h"
#include "actions/ActionError.h"
#include "components/DbDataSets.h"
#include "data/DataObjects.h"
#include "data/DataCommands.h"
#include "data/DbSchema.h"
#include "model/Global.h"

namespace kv::test {
namespace {

// Each test adds one connection named "DB" to the project and works with it. The process state
// saved in SetUp is put back in TearDown, after all connections are closed and the project's list
// is emptied, so no connection or mode setting reaches the next test.
class Connections : public ::testing::Test {
 protected:
  void SetUp() override { saved = Process(); }
  void TearDown() override {
    CloseAllConnections();
    ZephraProject().Connections.clear();
    Process() = saved;
  }
  // Every call uses the name "DB", and the connection is looked up by that name after being
  // appended. Tests that add a second one therefore clear the project's connections first, so
  // FindConnection finds the new record.
  TDbConnection& Add(TDBConnectionType type, StringView text, int timeout = 15) {
    auto record = std::make_unique<TConnectionData>();
    record->Name = u"DB";
    record->ConnectionType = type;
    record->ConnectionString = String(text);
    record->Timeout = timeout;
    ZephraProject().Connections.push_back(std::move(record));
    return *FindConnection(u"DB");
  }
  ProcessState saved;
  TempDir dir;
};

TEST_F(Connections, MessagesOfConnectionsThatCannotOpen) {
  // Player mode, with AppDir as the folder relative paths resolve against.
  Process().DesignerMode = false;
  Process().AppDir = FromUtf8(dir.path());
  String missing = dir.FileW("none.db");
  // A text file under a database name: the file exists, but opening it as a database fails.
  std::ofstream(dir.File("damaged.db")) << "this is not a database file, only text........................................................................";
  struct Case { TDBConnectionType type; String text; String message; String caption; };
  // A missing file gets its own message with the caption "Database Connection". An empty
  // connection string names the missing property. A damaged file and an unknown ODBC driver both
  // end in the generic "Failed to connect" message.
  const Case cases[] = {
      {dctAccess, missing, u"Database connection file \"" + missing + u"\" can not be found.", u"Database Connection"},
      {dctAccess, u"", u"Database connection property is missing \"DB\".", u"Information"},
      {dctAccess, dir.FileW("damaged.db"), u"Failed to connect database \"DB\".", u"Information"},
      {dctString, u"Driver={No Such Driver};Server=x;", u"Failed to connect database \"DB\".", u"Information"},
  };
  for (const auto& c : cases) {
    // A new recorder for each case, so shown() holds only the messages of this case.
    ScopedRecordingUi ui;
    TDbConnection& connection = Add(c.type, c.text);
    // With ErrorMessage 1, a failed open returns false and shows exactly one message.
    EXPECT_FALSE(connection.DoOpen(1));
    EXPECT_FALSE(connection.Connected());
    ASSERT_EQ(ui.shown().size(), 1u) << ToUtf8(c.text);
    EXPECT_EQ(ui.shown()[0].text, c.message);
    EXPECT_EQ(ui.shown()[0].caption, c.caption);
    // Cleared so that the next Add's lookup by name finds the next case's record.
    ZephraProject().Connections.clear();
  }
  // With ErrorMessage 2 the database's own error reaches the caller.
  TDbConnection& damaged = Add(dctAccess, dir.FileW("damaged.db"));
  EXPECT_THROW(damaged.DoOpen(2), DbError);
}

TEST_F(Connections, RelativePathsResolveAgainstTheExecutableFolderInThePlayer) {
  Process().DesignerMode = false;
  Process().AppDir = FromUtf8(dir.path());
  ASSERT_TRUE(CreateEmptyDatabase(dir.FileW("data.db")));
  // Both ".\\" and a leading "\\" resolve against AppDir in the player.
  for (const char16_t* path : {u".\\data.db", u"\\data.db"}) {
    ScopedRecordingUi ui;
    TDbConnection& c = Add(dctAccess, path);
    EXPECT_TRUE(c.DoOpen(1)) << ToUtf8(path);
    EXPECT_TRUE(ui.shown().empty());
    // A second open of a connected connection returns false without showing anything.
    EXPECT_FALSE(c.DoOpen(1));  // already connected: false, no message
    ZephraProject().Connections.clear();
  }
  // A data-link file naming the database by a relative path.
  std::ofstream(dir.File("db.udl")) << "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                                       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\\data.db;\r\n";
  // The data-link file written above is itself found by a relative path, and the database it names
  // by a relative Data Source is resolved as well.
  EXPECT_TRUE(Add(dctFile, u".\\db.udl").DoOpen(1));
  ZephraProject().Connections.clear();

  // The designer with a project never saved cannot resolve them.
  Process().DesignerMode = true;
  // In designer mode, relative paths need a saved project file. With the file name empty, the open
  // fails with the message below.
  Process().ProjectFileName.clear();
  ScopedRecordingUi ui;
  EXPECT_FALSE(Add(dctAccess, u".\\data.db").DoOpen(1));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, u"The project has never be saved. Relative directory \".\\data.db\" can not work.");
  EXPECT_EQ(ui.shown()[0].caption, u"Database Connection");
}

TEST_F(Connections, CommandsAndConditionOfTheProjectLevel) {
  ASSERT_TRUE(CreateEmptyDatabase(dir.FileW("data.db")));
  Add(dctString, dir.FileW("data.db"));
  // The open and close commands name their connection in Param1.
  TVoAction open;
  open.Command = ctOpenDatabase;
  open.Param1 = u"DB";
  // Starting from true proves that CheckDatabaseActive writes false for the closed connection.
  bool active = true;
  ASSERT_TRUE(CheckDatabaseActive(u"DB", active));
  EXPECT_FALSE(active);
  EXPECT_TRUE(DoDatabaseCommand(open));
  ASSERT_TRUE(CheckDatabaseActive(u"DB", active));
  EXPECT_TRUE(active);
  TVoAction close;
  close.Command = ctCloseDatabase;
  close.Param1 = u"DB";
  EXPECT_TRUE(DoDatabaseCommand(close));
  ASSERT_TRUE(CheckDatabaseActive(u"DB", active));
  EXPECT_FALSE(active);
  // An unknown name, here one differing only in case, makes CheckDatabaseActive return false.
  EXPECT_FALSE(CheckDatabaseActive(u"db", active));  // names are exact
  open.Param1 = u"Other";
  // An open command for an unknown connection still returns true and shows no message.
  EXPECT_TRUE(DoDatabaseCommand(open));  // nothing, no message
}

TEST_F(Connections, AClosedConnectionIsOfferedInTheDesignerAndSilentInThePlayer) {
  ASSERT_TRUE(CreateEmptyDatabase(dir.FileW("data.db")));
  Add(dctString, dir.FileW("data.db"));
  // ErrorMessage 2 makes a failed open throw rather than return. The table is created, then the
  // connection is closed, so the data set below meets a closed connection.
  ASSERT_TRUE(FindConnection(u"DB")->DoOpen(2));
  ExecuteCommand(*FindConnection(u"DB"), u"CREATE TABLE t (id INTEGER)");
  FindConnection(u"DB")->DoClose();
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& table = AddObject(form, otDBTable, u"Table1");
  PropsAs<TVoDBTableProps>(table)->DatabaseName = u"DB";
  PropsAs<TVoDBTableProps>(table)->TableName = u"t";

  Process().DesignerMode = false;
  {
    ScopedRecordingUi ui;
    // In the player, activating a data set whose connection is closed fails and shows no message.
    EXPECT_FALSE(DoActive(table, *form.PanelObject, true, 1));
    EXPECT_TRUE(ui.shown().empty());
  }
  Process().DesignerMode = true;
  // In the designer the user is asked Yes/No. No fails the activation; Yes opens the connection
  // and activates. Each recorder is given the one answer it will need.
  for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    ScopedRecordingUi ui;
    ui.ui().answers = {answer};
    EXPECT_EQ(DoActive(table, *form.PanelObject, true, 1), answer == MsgResult::Yes);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, u"The database connection \"DB\" is not connected. Open it?");
    EXPECT_EQ(ui.shown()[0].buttons, MsgButtons::YesNo);
  }
  // The connection opened by the Yes answer stays open.
  EXPECT_TRUE(FindConnection(u"DB")->Connected());
  // Missing settings of the data set.
  PropsAs<TVoDBTableProps>(table)->DatabaseName = u"Other";
  // Both failures are recorded in order in one recorder: first an unknown connection name, then an
  // empty one.
  ScopedRecordingUi ui;
  EXPECT_FALSE(DoActive(table, *form.PanelObject, true, 1));
  PropsAs<TVoDBTableProps>(table)->DatabaseName = u"";
  EXPECT_FALSE(DoActive(table, *form.PanelObject, true, 1));
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[0].text, u"Database connection can not be found \"Other\".");
  EXPECT_EQ(ui.shown()[1].text, u"Database property is missing.");
  ReleaseDataSets(*form.PanelObject);
}

#ifndef _WIN32
// POSIX only: a forked child process holds SQLite's exclusive lock while this process posts.
TEST_F(Connections, ALockHeldByAnotherProcessFailsThePostAndKeepsTheEdit) {
  String file = dir.FileW("locked.db");
  {
    TDbConnection& setup = Add(dctString, file);
    ASSERT_TRUE(CreateEmptyDatabase(file));
    ASSERT_TRUE(setup.DoOpen(2));
    ExecuteCommand(setup, u"CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    ExecuteCommand(setup, u"INSERT INTO t VALUES (1, 'old')");
    ZephraProject().Connections.clear();
  }
  // This connection gets a timeout of 1 instead of the default 15. It is the one whose Post must
  // fail while the child holds the lock.
  TDbConnection& c = Add(dctString, file, 1);
  ASSERT_TRUE(c.DoOpen(2));
  TDbDataSet t(TDbDataSet::Kind::Table);
  t.Connection = &c;
  t.TableName = u"t";
  t.Open();
  t.Edit();
  t.FieldByName(u"v").SetAsString(u"new");

  // ready tells the parent that the child holds the lock, and release tells the child to let go.
  // Each side closes the pipe ends it does not use.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens its own session and takes the lock with BEGIN EXCLUSIVE, signals, then blocks
  // until released. _exit leaves without running the parent's exit handlers, and any exception
  // gives exit code 1.
  if (child == 0) {
    // Another process takes the write lock and holds it until told.
    close(ready[0]);
    close(release[1]);
    try {
      auto session = OpenSqliteSession(file, false, 5);
      session->Prepare(u"BEGIN EXCLUSIVE")->Execute();
      char byte = 1;
      (void)!write(ready[1], &byte, 1);
      (void)!read(release[0], &byte, 1);
      session->Prepare(u"ROLLBACK")->Execute();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char byte = 0;
  // The parent closed its write end of ready. If the child dies before signalling, read returns 0
  // instead of hanging, and the assertion fails.
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other process could not take the lock";
  // Post must throw a DbError whose message contains "locked". If it returns normally, the test
  // fails.
  try {
    t.Post();
    ADD_FAILURE() << "Post succeeded under another process's lock";
  } catch (const DbError& e) {
    EXPECT_NE(ToUtf8(e.Message()).find("locked"), std::string::npos) << ToUtf8(e.Message());
  }
  // The failed post leaves the record in edit mode with the new value still in its buffer.
  EXPECT_EQ(t.State(), dsEdit);
  EXPECT_EQ(t.FieldByName(u"v").AsString(), u"new");
  (void)!write(release[1], &byte, 1);
  // Releasing the child and waiting for it to exit means its ROLLBACK has run before the retry.
  int status = 0;
  waitpid(child, &status, 0);
  t.Post();  // the lock is gone: the same edit now goes through
  // A separate query reads the stored value back, rather than the edited data set's buffer.
  TDbDataSet check(TDbDataSet::Kind::Query);
  check.Connection = &c;
  check.SQL = u"SELECT v FROM t";
  check.Open();
  EXPECT_EQ(check.Fields()[0]->AsString(), u"new");
}
#endif

// One million rows made by a recursive CTE, with ids 1 to 1000000 and v = 'row ' || id.
TEST_F(Connections, AMillionRowQueryOpensAtOnceAndCountsAndReachesItsEnd) {
  String file = dir.FileW("big.db");
  ASSERT_TRUE(CreateEmptyDatabase(file));
  TDbConnection& c = Add(dctString, file);
  ASSERT_TRUE(c.DoOpen(2));
  ExecuteCommand(c, u"CREATE TABLE big (id INTEGER PRIMARY KEY, v TEXT)");
  ExecuteCommand(c, u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                    u"INSERT INTO big SELECT i, 'row ' || i FROM n");
  TDbDataSet q(TDbDataSet::Kind::Query);
  q.Connection = &c;
  q.SQL = u"SELECT * FROM big";
  q.Open();
  EXPECT_EQ(q.FieldByName(u"id").AsInteger(), 1);
  // The count is the full million, straight after Open and before any record past the first is
  // reached.
  EXPECT_EQ(q.RecordCount(), 1000000);
  q.Last();
  EXPECT_EQ(q.FieldByName(u"v").AsString(), u"row 1000000");
  // From record 1000000, moving by -999999 lands on record 1.
  q.MoveBy(-999999);  // back before the window: the statement runs again
  EXPECT_EQ(q.FieldByName(u"id").AsInteger(), 1);
  // RecNo counts from 1, so the row with v "row 500000" is record 500000, and Prior then reaches
  // id 499999.
  ASSERT_TRUE(q.Locate(u"v", {DbValue::Text("row 500000")}, false, false));
  EXPECT_EQ(q.RecNo(), 500000);
  q.Prior();
  EXPECT_EQ(q.FieldByName(u"id").AsInteger(), 499999);
}

#ifndef _WIN32
// POSIX only. The test starts and stops its own PostgreSQL server. Without one it is skipped,
// unless PostgresRequired() says the server must exist, in which case it fails.
TEST_F(Connections, AServerThatGoesAwayGivesMessagesAndTheApplicationGoesOn) {
  // A server of its own, on the first free port (other checkouts' test
  // servers may hold the usual ones): the other tests keep theirs.
  std::string odbc;
  if (!RunPgScript("start gone", &odbc) || odbc.rfind("Driver=", 0) != 0) {
    if (PostgresRequired()) FAIL() << odbc;
    GTEST_SKIP() << "no PostgreSQL test server: " << odbc;
  }
  // Stop's destructor stops the server on every way out of the test, including a returning ASSERT.
  struct Stop { ~Stop() { RunPgScript("stop gone"); } } stop;
  const size_t portAt = odbc.find("Port=");
  ASSERT_NE(portAt, std::string::npos) << odbc;
  // Takes the text between "Port=" (five characters) and the next ';'. For example, "Port=6000;"
  // gives "6000". This is used later to start the server again where the connection string points.
  const std::string port = odbc.substr(portAt + 5, odbc.find(';', portAt) - portAt - 5);
  // Rows come from the server in chunks as they are read.
  TDbConnection& c = Add(dctString, FromUtf8(odbc + "UseDeclareFetch=1;Fetch=100;"), 3);
  // The connection string has the chunked-fetch attributes appended and a timeout of 3.
  ASSERT_TRUE(c.DoOpen(2));
  std::string table = "gone_" + UniqueSuffix();
  // 50000 rows, so the open table has not read its whole result when the server goes away; Last
  // below needs rows still on the server. The unique suffix keeps runs sharing a server apart.
  ExecuteCommand(c, FromUtf8("CREATE TABLE " + table + " AS SELECT g AS id, 'v' || g AS v FROM generate_series(1, 50000) g"));
  ExecuteCommand(c, FromUtf8("ALTER TABLE " + table + " ADD PRIMARY KEY (id)"));
  TDbDataSet t(TDbDataSet::Kind::Table);
  t.Connection = &c;
  t.TableName = FromUtf8(table);
  t.IndexFieldNames = u"id";
  t.Open();
  t.Edit();
  t.FieldByName(u"v").SetAsString(u"changed");

  // The server is stopped while the record is in edit mode with a changed value.
  ASSERT_TRUE(RunPgScript("stop gone"));
  EXPECT_THROW(t.Post(), DbError);
  EXPECT_EQ(t.State(), dsEdit);  // the edit is kept, nothing half-written
  t.Cancel();
  EXPECT_THROW(t.Last(), DbError);  // the rest of the result is on the gone server
  t.Close();
  c.DoClose();
  ScopedRecordingUi ui;
  // After a close, reopening against the stopped server fails with the generic message and the
  // application continues.
  EXPECT_FALSE(c.DoOpen(1));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, u"Failed to connect database \"DB\".");

  // Back again: the row was never changed.
  ASSERT_TRUE(RunPgScript("start gone " + port));  // where the connection looks for it
  // The server is started again on the same port, so the stored connection string reaches it
  // unchanged.
  ASSERT_TRUE(c.DoOpen(2));
  TDbDataSet check(TDbDataSet::Kind::Query);
  check.Connection = &c;
  check.SQL = FromUtf8("SELECT v FROM " + table + " WHERE id = 1");
  check.Open();
  // The failed post left row 1 as created, with v "v1".
  EXPECT_EQ(check.Fields()[0]->AsString(), u"v1");
  check.Close();
  ExecuteCommand(c, FromUtf8("DROP TABLE " + table));
}
#endif

// WithOdbcLogin drops the existing user and password attributes (Uid/Pwd, User ID/Password) and
// appends UID and PWD. A value holding ';' or '}', or an empty one, is wrapped in braces with each
// '}' doubled, so "p}x;" becomes {p}}x;}. Plain values such as "kv" stay bare, and a missing final
// ';' is added.
TEST(OdbcLogin, EntriesAreQuotedSoTheyCannotAddAttributes) {
  struct Case {
    const char16_t* in;
    const char16_t* user;
    const char16_t* password;
    const char16_t* out;
  } cases[] = {
      {u"Driver={PostgreSQL Unicode};Server=h;Uid=old;Pwd=;", u"kv", u"pw",
       u"Driver={PostgreSQL Unicode};Server=h;UID=kv;PWD=pw;"},
      {u"DSN=x;User ID=a;Password=b", u"u;DSN=evil", u"p}x;",
       u"DSN=x;UID={u;DSN=evil};PWD={p}}x;};"},
      // A braced value holding ";" and "Pwd=" stays one attribute.
      {u"Driver={A;Pwd=z};Server=s", u"", u"", u"Driver={A;Pwd=z};Server=s;UID={};PWD={};"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithOdbcLogin(c.in, c.user, c.password), c.out) << ToUtf8(c.in);
}

#ifndef _WIN32
// The login prompt of a connection: asked once per open with the stored
// user as its proposal; its answer logs in; cancelling fails the open.
struct PromptScript {
  // Static members let the plain function pointer given to SetConnectionLoginPrompt report back to
  // the test.
  static inline String proposed;
  static inline int asked = 0;
  static inline bool answer = true;
  static bool Ask(StringView name, String& user, String& password) {
    ++asked;
    // Stores the user the connection proposed before the answer overwrites it.
    proposed = user;
    // Returning false stands for a cancelled prompt and leaves user and password untouched.
    if (!answer) return false;
    user = u"kvtest";
    password = u"any";
    return true;
  }
};

TEST_F(Connections, ALoginPromptAsksForTheUserBeforeConnecting) {
  std::string odbc = PostgresConnectionString();
  if (odbc.empty()) {
    if (PostgresRequired()) FAIL() << "no PostgreSQL test server";
    GTEST_SKIP() << "no PostgreSQL test server";
  }
  // The stored user does not exist on the server: only the prompt's answer logs in.
  std::string stored = odbc;
  // Replaces the ten characters "Uid=kvtest" so the stored user does not exist on the server.
  size_t at = stored.find("Uid=kvtest");
  ASSERT_NE(at, std::string::npos);
  stored.replace(at, 10, "Uid=nobody_here");
  TDbConnection& c = Add(dctString, FromUtf8(stored), 5);
  // LoginPrompt is still off, so the stored user is tried and the open fails.
  ASSERT_FALSE(c.DoOpen(0));  // no prompt asked for: the stored user fails
  c.Data().LoginPrompt = true;
  SetConnectionLoginPrompt(&PromptScript::Ask);
  // Restore resets the prompt hook to nullptr when the test ends, on any path.
  struct Restore { ~Restore() { SetConnectionLoginPrompt(nullptr); } } restore;

  PromptScript::asked = 0;
  PromptScript::answer = true;
  // The open succeeds only because the prompt answered kvtest. It was asked exactly once and was
  // offered the stored user nobody_here.
  ASSERT_TRUE(c.DoOpen(2));
  EXPECT_EQ(PromptScript::asked, 1);
  EXPECT_EQ(PromptScript::proposed, u"nobody_here");
  // The password given by the prompt does not appear in the connection's Target().
  EXPECT_EQ(c.Target().find(u"any"), String::npos);  // the password is not kept
  c.DoClose();

  PromptScript::answer = false;
  ScopedRecordingUi ui;
  // A cancelled prompt fails the open with the generic connection message.
  EXPECT_FALSE(c.DoOpen(1));
  EXPECT_FALSE(c.Connected());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, u"Failed to connect database \"DB\".");
}
#endif

}  // namespace
}  // namespace kv::test
