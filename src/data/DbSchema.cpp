/*
 * Forwards schema queries and commands to a connection's open session, which throws DbError when
 * not connected, and creates empty SQLite files. ExecuteCommand prepares one statement, runs it
 * once and answers its affected-row count.
 */
#include "data/DbSchema.h"

#include "data/DbConnection.h"
#include "platform/Platform.h"

namespace kv {

std::vector<String> ListTables(TDbConnection& connection) { return connection.Session().Tables(); }

std::vector<DbFieldInfo> ListFields(TDbConnection& connection, StringView table) {
  return connection.Session().Fields(table);
}

std::vector<String> ListIndexes(TDbConnection& connection, StringView table) {
  return connection.Session().Indexes(table);
}

int64_t ExecuteCommand(TDbConnection& connection, StringView sql) {
  WaitCursor wait;
  auto st = connection.Session().Prepare(sql);
  st->Execute();
  return st->RowsAffected();
}

bool CreateEmptyDatabase(StringView path, String* error) {
  String file = DatabasePath(path);
  if (Platform().files && Platform().files->Exists(file)) {
    if (error) *error = u"The file \"" + file + u"\" exists.";
    return false;
  }
  try {
    // The file is created, with no lock wait. Only DbError is caught below; other exceptions leave
    // the function.
    auto session = OpenSqliteSession(file, true, 0);
    // Writing the header makes the file a database even while it holds no table.
    session->Prepare(u"PRAGMA user_version = 0")->Execute();
    // kv_init exists only between these two statements, and files that already exist never reach
    // this point.
    auto st = session->Prepare(u"CREATE TABLE kv_init(x)");
    st->Execute();
    session->Prepare(u"DROP TABLE kv_init")->Execute();
    return true;
  } catch (const DbError& e) {
    if (error) *error = e.Message();
    return false;
  }
}

}  // namespace kv
