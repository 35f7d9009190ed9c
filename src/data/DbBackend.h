// The two database back ends behind one small interface: SQLite (compiled
// in, the embedded default) and ODBC (odbc32 on Windows, unixODBC on
// Linux). Everything above (connections, data sets, schema) talks only to
// IDbSession and IDbStatement. Every failure throws DbError with the
// driver's text.
#pragma once
#include <memory>
#include <vector>

#include "data/DbValue.h"

namespace kv {

struct DbColumn {
  String name;
  uint8_t fieldType = ftWideString;
  int32_t size = 0;       // characters for strings; 0 when not known
  String baseTable;       // the table the column comes from ("" when computed)
  String baseColumn;
};

// A prepared statement. Parameters are "?" placeholders, bound 1-based.
class IDbStatement {
 public:
  virtual ~IDbStatement() = default;
  virtual int ParameterCount() = 0;
  virtual void Bind(int index, const DbValue& value) = 0;
  // Runs the statement; a query then stands before its first row. A second
  // call re-runs it with the current bindings.
  virtual void Execute() = 0;
  // The next row into row (resized to the column count); false at the end.
  virtual bool Fetch(std::vector<DbValue>& row) = 0;
  // Done reading: releases the result (and the locks a reader holds) until
  // the next Execute.
  virtual void Release() = 0;
  virtual int ColumnCount() = 0;
  virtual DbColumn Column(int index) = 0;  // 0-based, valid after Execute
  virtual int64_t RowsAffected() = 0;
};

struct DbFieldInfo {
  String name;
  uint8_t fieldType = ftWideString;
  int32_t size = 0;
  String declaredType;
  bool primaryKey = false;
};

// One open database session.
class IDbSession {
 public:
  virtual ~IDbSession() = default;
  virtual std::unique_ptr<IDbStatement> Prepare(StringView sql) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Schema: user tables in name order, the fields of a table in column
  // order, its index names.
  virtual std::vector<String> Tables() = 0;
  virtual std::vector<DbFieldInfo> Fields(StringView table) = 0;
  virtual std::vector<String> Indexes(StringView table) = 0;
  // An identifier quoted for SQL text.
  virtual String QuoteIdentifier(StringView name) { return u"\"" + EscapeIdentifier(name) + u"\""; }
  // Whether the server is still reachable (a cheap round trip for servers).
  virtual bool Alive() { return true; }
  // The key the last INSERT gave an auto-increment column; false when the
  // back end cannot tell.
  virtual bool LastInsertId(int64_t& id) { return false; }
  // SQL that joins text parts (the first part may be "?").
  virtual String Concat(const std::vector<String>& parts) {
    String r = u"(";
    for (size_t i = 0; i < parts.size(); ++i) r += (i ? u" || " : u"") + parts[i];
    return r + u")";
  }
  // The back end's name ("SQLite", or the ODBC driver's DBMS name).
  virtual String Dbms() = 0;

 protected:
  static String EscapeIdentifier(StringView name) {
    String r;
    for (char16_t c : name) {
      if (c == u'"') r += u'"';
      r += c;
    }
    return r;
  }
};

// Opens a SQLite file (created when create is set; otherwise it must exist).
// timeoutSeconds is how long a statement waits for another process's lock.
std::unique_ptr<IDbSession> OpenSqliteSession(StringView path, bool create, int timeoutSeconds);
// Opens an ODBC connection string ("Driver=...;" or "DSN=...;");
// timeoutSeconds is the login time-out (0: the driver's default).
std::unique_ptr<IDbSession> OpenOdbcSession(StringView connectionString, int timeoutSeconds);
// Whether this build has the ODBC back end.
bool OdbcAvailable();

// Field type of a declared SQL type name (Jet names, SQLite and common server
// names). The mapping is documented with the code in DbTypes.cpp.
uint8_t FieldTypeOfDeclaredType(StringView declared, int32_t* size = nullptr);

}  // namespace kv
