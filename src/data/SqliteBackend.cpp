// The SQLite back end: the amalgamation compiled into both programs.
#include <sqlite3.h>

#include <cstring>

#include "data/DbBackend.h"
#include "data/DbSchema.h"

namespace kv {
namespace {

// Uses the connection's last message when there is a connection, else the generic text for rc.
// Always throws.
[[noreturn]] void Fail(sqlite3* db, int rc) {
  const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw DbError(std::string(text ? text : "SQLite error"));
}

// Wraps one prepared statement. Execute performs the first step and keeps any row it yields as
// pending, and Fetch hands that row out before stepping again. done_ marks the cursor as finished.
// The statement is finalized on destruction, but db_ is never closed here.
class SqliteStatement : public IDbStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  int ParameterCount() override { return sqlite3_bind_parameter_count(stmt_); }

  // index is 1-based. Binding after Execute first resets the statement, because SQLite refuses
  // binds on a stepped statement that was not reset.
  void Bind(int index, const DbValue& v) override {
    if (executed_) {
      sqlite3_reset(stmt_);
      executed_ = false;
    }
    int rc = SQLITE_OK;
    switch (v.kind) {
      case DbKind::Null: rc = sqlite3_bind_null(stmt_, index); break;
      case DbKind::Int: rc = sqlite3_bind_int64(stmt_, index, v.i); break;
      case DbKind::Float: rc = sqlite3_bind_double(stmt_, index, v.f); break;
      case DbKind::DateTime: {
        std::string iso = DateTimeToIso(v.f);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because iso dies at the
        // end of this case.
        rc = sqlite3_bind_text(stmt_, index, iso.data(), int(iso.size()), SQLITE_TRANSIENT);
        break;
      }
      case DbKind::Text:
        rc = sqlite3_bind_text(stmt_, index, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT);
        break;
      case DbKind::Blob:
        rc = sqlite3_bind_blob(stmt_, index, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) Fail(db_, rc);
  }

  void Execute() override {
    // The reset lets a statement that was already run or fetched from run again.
    sqlite3_reset(stmt_);
    executed_ = true;
    pending_ = false;
    done_ = false;
    // The first step runs the statement (and reports its errors here);
    // its row, when there is one, is handed out by the first Fetch.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
      pending_ = true;
    } else if (rc == SQLITE_DONE) {
      done_ = true;
      // changes_ is updated only when the statement finishes in its first step. A query that
      // returns rows keeps the earlier count.
      changes_ = sqlite3_changes64(db_);
    } else {
      Fail(db_, rc);
    }
  }

  bool Fetch(std::vector<DbValue>& row) override {
    // Once finished, Fetch keeps returning false without stepping until the next Execute.
    if (done_) return false;
    if (!pending_) {
      int rc = sqlite3_step(stmt_);
      if (rc == SQLITE_DONE) {
        done_ = true;
        return false;
      }
      if (rc != SQLITE_ROW) Fail(db_, rc);
    }
    pending_ = false;
    int n = sqlite3_column_count(stmt_);
    // The row is resized only when the column count differs, so one vector can be reused across
    // rows.
    if (int(row.size()) != n) row.resize(n);
    for (int c = 0; c < n; ++c) {
      DbValue& v = row[c];
      switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER: v.kind = DbKind::Int; v.i = sqlite3_column_int64(stmt_, c); break;
        case SQLITE_FLOAT: v.kind = DbKind::Float; v.f = sqlite3_column_double(stmt_, c); break;
        case SQLITE_TEXT: {
          const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
          v.kind = DbKind::Text;
          // The length comes from column_bytes, read after column_text, so embedded zero bytes are
          // kept.
          v.s.assign(p ? p : "", size_t(sqlite3_column_bytes(stmt_, c)));
          break;
        }
        case SQLITE_BLOB: {
          const char* p = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
          v.kind = DbKind::Blob;
          // A zero-length blob can come back as a null pointer; "" stands in so assign gets a
          // valid address.
          v.s.assign(p ? p : "", size_t(sqlite3_column_bytes(stmt_, c)));
          break;
        }
        default: v.kind = DbKind::Null; v.s.clear(); break;
      }
    }
    return true;
  }

  // Ends the cursor early; later Fetch calls return false until Execute.
  void Release() override {
    sqlite3_reset(stmt_);
    pending_ = false;
    done_ = true;
  }

  int ColumnCount() override { return sqlite3_column_count(stmt_); }

  DbColumn Column(int index) override {
    DbColumn c;
    const char* name = sqlite3_column_name(stmt_, index);
    c.name = FromUtf8(name ? name : "");
    const char* decl = sqlite3_column_decltype(stmt_, index);
    int32_t size = 0;
    if (decl && *decl) {
      // FieldTypeOfDeclaredType also fills size from the declared type.
      c.fieldType = FieldTypeOfDeclaredType(FromUtf8(decl), &size);
    } else {
      // A computed column: the type of the value in the current row.
      switch (pending_ || !done_ ? sqlite3_column_type(stmt_, index) : SQLITE_NULL) {
        case SQLITE_INTEGER: c.fieldType = ftLargeint; break;
        case SQLITE_FLOAT: c.fieldType = ftFloat; break;
        case SQLITE_BLOB: c.fieldType = ftBlob; break;
        default: c.fieldType = ftWideString; size = 255; break;
      }
    }
    c.size = size;
    const char* table = sqlite3_column_table_name(stmt_, index);
    const char* origin = sqlite3_column_origin_name(stmt_, index);
    // For an expression column both names are null, so baseTable and baseColumn stay empty.
    if (table) c.baseTable = FromUtf8(table);
    if (origin) c.baseColumn = FromUtf8(origin);
    return c;
  }

  int64_t RowsAffected() override { return changes_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool executed_ = false;
  bool pending_ = false;
  // Starting as done makes Fetch before any Execute return false.
  bool done_ = true;
  int64_t changes_ = 0;
};

// Owns the connection and closes it on destruction; each prepared statement shares the handle.
class SqliteSession : public IDbSession {
 public:
  explicit SqliteSession(sqlite3* db) : db_(db) {}
  ~SqliteSession() override { sqlite3_close_v2(db_); }

  std::unique_ptr<IDbStatement> Prepare(StringView sql) override {
    // The SQL goes through TranslateJetDdl before it is converted to UTF-8.
    std::string text = ToUtf8(TranslateJetDdl(sql));
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) Fail(db_, rc);
    // Text made only of whitespace or comments prepares with SQLITE_OK but no statement.
    if (!stmt) throw DbError("The SQL text holds no statement");
    // One statement per call: trailing statements ("; DROP TABLE ...") are refused.
    while (tail && *tail && (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';')) ++tail;
    if (tail && *tail && !(tail[0] == '-' && tail[1] == '-')) {
      sqlite3_finalize(stmt);
      throw DbError("Only one SQL statement can be run at a time");
    }
    return std::make_unique<SqliteStatement>(db_, stmt);
  }

  // IMMEDIATE takes the write lock at once, so a competing writer fails here, after the busy
  // timeout, not at a later write.
  void Begin() override { Exec("BEGIN IMMEDIATE"); }
  void Commit() override { Exec("COMMIT"); }
  void Rollback() override {
    // Rolls back only when a transaction is open, and ignores the result, so it never throws.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  std::vector<String> Tables() override {
    std::vector<String> out;
    // Leaves out SQLite's internal sqlite_ objects.
    auto st = Prepare(u"SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' ORDER BY name");
    st->Execute();
    std::vector<DbValue> row;
    while (st->Fetch(row)) out.push_back(FromUtf8(row[0].s));
    return out;
  }

  std::vector<DbFieldInfo> Fields(StringView table) override {
    std::vector<DbFieldInfo> out;
    bool autoInc = false;
    {
      auto st = Prepare(u"SELECT sql FROM sqlite_master WHERE name = ?");
      st->Bind(1, DbValue::Text(table));
      st->Execute();
      std::vector<DbValue> row;
      if (st->Fetch(row) && row[0].kind == DbKind::Text) {
        std::string sql = row[0].s;
        // Uppercasing lets AUTOINCREMENT match in any letter case. The flag applies to the whole
        // table.
        for (char& c : sql) c = char(std::toupper(static_cast<unsigned char>(c)));
        autoInc = sql.find("AUTOINCREMENT") != std::string::npos;
      }
    }
    auto st = Prepare(u"SELECT name, type, pk FROM pragma_table_info(?)");
    st->Bind(1, DbValue::Text(table));
    st->Execute();
    std::vector<DbValue> row;
    while (st->Fetch(row)) {
      DbFieldInfo f;
      f.name = FromUtf8(row[0].s);
      f.declaredType = FromUtf8(row[1].s);
      f.fieldType = FieldTypeOfDeclaredType(f.declaredType, &f.size);
      // pk is the column's position in the key, and 0 for columns outside it.
      f.primaryKey = row[2].kind == DbKind::Int && row[2].i > 0;
      // Only an integer primary key of such a table becomes ftAutoInc.
      if (f.primaryKey && autoInc && f.fieldType == ftInteger) f.fieldType = ftAutoInc;
      out.push_back(std::move(f));
    }
    return out;
  }

  std::vector<String> Indexes(StringView table) override {
    std::vector<String> out;
    auto st = Prepare(u"SELECT name FROM pragma_index_list(?) ORDER BY name");
    st->Bind(1, DbValue::Text(table));
    st->Execute();
    std::vector<DbValue> row;
    while (st->Fetch(row)) out.push_back(FromUtf8(row[0].s));
    return out;
  }

  String Dbms() override { return u"SQLite"; }
  bool LastInsertId(int64_t& id) override {
    // Gives the rowid of the latest insert on this connection, or 0 if there is none; this back
    // end always reports success.
    id = sqlite3_last_insert_rowid(db_);
    return true;
  }

 private:
  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string text = err ? err : "SQLite error";
      sqlite3_free(err);
      throw DbError(text);
    }
  }
  sqlite3* db_;
};

}  // namespace

std::unique_ptr<IDbSession> OpenSqliteSession(StringView path, bool create, int timeoutSeconds) {
  sqlite3* db = nullptr;
  // Without create, a missing file fails to open instead of being made.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  std::string file = ToUtf8(path);
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // On failure SQLite may still hand back a handle, which carries the message and must be
    // closed.
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw DbError(text);
  }
  // Seconds become milliseconds, so 5 becomes 5000. A value of 0 or less disables waiting, so a
  // locked database fails at once.
  sqlite3_busy_timeout(db, timeoutSeconds > 0 ? timeoutSeconds * 1000 : 0);
  sqlite3_extended_result_codes(db, 1);
  // A damaged or foreign file fails here, at open, not at the first query.
  char* err = nullptr;
  // Reading sqlite_master forces the file to be read now.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string text = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    sqlite3_close_v2(db);
    throw DbError(text);
  }
  return std::make_unique<SqliteSession>(db);
}

}  // namespace kv
