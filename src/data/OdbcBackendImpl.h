// The ODBC back end, shared by unixODBC (Linux, OdbcPosix.cpp) and odbc32
// (Windows, win32/Win32Odbc.cpp, which includes the system headers first).
// Include only after <sql.h> and <sqlext.h>. Text crosses the API as
// UTF-16 (SQLWCHAR is two bytes on both systems).
#pragma once
#include <cstring>
#include <vector>

#include "data/DbBackend.h"

namespace kv::odbc {

// Every reinterpret_cast between String's char16_t buffers and SQLWCHAR below depends on the two
// having the same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "SQLWCHAR must be UTF-16");

// Gives a writable pointer into the string's own buffer, so the string must stay alive and
// unchanged until the ODBC call that uses it has returned.
inline SQLWCHAR* W(String& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

// Joins up to five diagnostic records with CRLF, stopping at the first record the driver cannot
// return. The message buffer is given one unit less than its size, so a long message is cut but
// stays zero-terminated. When no record is found, the text is a fixed "ODBC error".
inline String Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  String out;
  for (SQLSMALLINT rec = 1; rec <= 5; ++rec) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR text[1024] = {};
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetDiagRecW(type, handle, rec, state, &native, text, 1023, &len);
    if (!SQL_SUCCEEDED(rc)) break;
    if (!out.empty()) out += u"\r\n";
    out += String(reinterpret_cast<const char16_t*>(text));
  }
  return out.empty() ? String(u"ODBC error") : out;
}

inline void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle) {
  // SQL_SUCCEEDED also accepts success with info, and SQL_NO_DATA passes here too, so callers that
  // must tell "no data" apart compare rc themselves.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) throw DbError(Diagnostics(type, handle));
}

// An auto-increment flag wins over the SQL type. Types not listed, the character types among them,
// go by size: a column of size 50 becomes ftWideString, while size 0 (unknown) or 8000 and above
// becomes ftWideMemo.
inline uint8_t FieldTypeOfSqlType(SQLSMALLINT type, SQLULEN size, bool autoInc) {
  if (autoInc) return ftAutoInc;
  switch (type) {
    case SQL_SMALLINT: return ftSmallint;
    case SQL_TINYINT: return ftByte;
    case SQL_INTEGER: return ftInteger;
    case SQL_BIGINT: return ftLargeint;
    case SQL_REAL: return ftSingle;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL: return ftFloat;
    case SQL_BIT: return ftBoolean;
    case SQL_TYPE_DATE: case SQL_DATE: return ftDate;
    case SQL_TYPE_TIME: case SQL_TIME: return ftTime;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return ftDateTime;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return ftBlob;
    case SQL_GUID: return ftGuid;
    case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR: return ftWideMemo;
    default: return size > 0 && size < 8000 ? ftWideString : ftWideMemo;
  }
}

// Holds one parameter's value and indicator. SQLBindParameter keeps the addresses of these members
// until execution, and params_ is sized only in the constructor, so the addresses stay fixed and
// rebinding just overwrites them.
struct ParamBuffer {
  SQLLEN ind = 0;
  int64_t i = 0;
  double f = 0;
  SQL_TIMESTAMP_STRUCT ts{};
  String w;
  std::string b;
};

class OdbcStatement : public IDbStatement {
 public:
  // Diagnostics are read from the statement before it is freed, because they live on that handle.
  // If the parameter count cannot be read, the statement has no parameters and every Bind throws
  // "out of range".
  OdbcStatement(SQLHDBC dbc, StringView sql) {
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
    String text(sql);
    SQLRETURN rc = SQLPrepareW(stmt_, W(text), static_cast<SQLINTEGER>(text.size()));
    if (!SQL_SUCCEEDED(rc)) {
      String error = Diagnostics(SQL_HANDLE_STMT, stmt_);
      SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
      throw DbError(error);
    }
    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(SQLNumParams(stmt_, &n))) n = 0;
    params_.resize(n > 0 ? n : 0);
  }
  ~OdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

  int ParameterCount() override { return static_cast<int>(params_.size()); }

  // Parameter indexes are 1-based, as in ODBC; Column below is 0-based.
  void Bind(int index, const DbValue& v) override {
    if (index < 1 || index > static_cast<int>(params_.size())) throw DbError("Parameter index out of range");
    ParamBuffer& p = params_[index - 1];
    SQLRETURN rc = 0;
    switch (v.kind) {
      case DbKind::Null:
        p.ind = SQL_NULL_DATA;
        // A null is bound as wide varchar with the null indicator and no data buffer.
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0, &p.ind);
        break;
      case DbKind::Int:
        p.i = v.i; p.ind = 0;
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.i, 0, &p.ind);
        break;
      case DbKind::Float:
        p.f = v.f; p.ind = 0;
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.f, 0, &p.ind);
        break;
      case DbKind::DateTime: {
        int y, mo, d, h, mi, s, ms;
        if (!DecodeDateTime(v.f, y, mo, d, h, mi, s, ms)) throw DbError("Date-time value out of range");
        // The fraction field is in nanoseconds, so 250 ms becomes 250000000. Column size 23 with 3
        // digits matches the text form yyyy-mm-dd hh:mm:ss.fff.
        p.ts = SQL_TIMESTAMP_STRUCT{SQLSMALLINT(y), SQLUSMALLINT(mo), SQLUSMALLINT(d), SQLUSMALLINT(h),
                                    SQLUSMALLINT(mi), SQLUSMALLINT(s), SQLUINTEGER(ms) * 1000000u};
        p.ind = 0;
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &p.ts, 0, &p.ind);
        break;
      }
      case DbKind::Text:
        p.w = FromUtf8(v.s);
        // The indicator is a length in bytes while the column size counts characters. Empty text
        // still passes a column size of 1, with an indicator of 0 bytes.
        p.ind = static_cast<SQLLEN>(p.w.size() * sizeof(SQLWCHAR));
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                              p.w.empty() ? 1 : p.w.size(), 0, W(p.w), p.ind, &p.ind);
        break;
      case DbKind::Blob:
        // The bytes are copied into the buffer so the bound pointer stays valid after the caller's
        // value is gone.
        p.b = v.s;
        p.ind = static_cast<SQLLEN>(p.b.size());
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                              p.b.empty() ? 1 : p.b.size(), 0, p.b.data(), p.ind, &p.ind);
        break;
    }
    Check(rc, SQL_HANDLE_STMT, stmt_);
  }

  void Execute() override {
    // Closes any cursor left by an earlier run; SQL_CLOSE keeps the prepared text and the
    // bindings. Result columns are described again on every run. Only a statement with no result
    // columns reports a count of changed rows; a query reports 0.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLRETURN rc = SQLExecute(stmt_);
    Check(rc, SQL_HANDLE_STMT, stmt_);
    SQLSMALLINT cols = 0;
    SQLNumResultCols(stmt_, &cols);
    columns_.clear();
    types_.clear();
    for (SQLSMALLINT c = 1; c <= cols; ++c) {
      columns_.push_back(Describe(c));
      types_.push_back(columns_.back().fieldType);
    }
    changes_ = 0;
    if (cols == 0) {
      SQLLEN n = 0;
      if (SQL_SUCCEEDED(SQLRowCount(stmt_, &n))) changes_ = n;
    }
  }

  bool Fetch(std::vector<DbValue>& row) override {
    // A statement without result columns never fetches. Columns are read in ascending order, as
    // SQLGetData generally requires.
    if (columns_.empty()) return false;
    SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return false;
    Check(rc, SQL_HANDLE_STMT, stmt_);
    row.resize(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c) Read(static_cast<SQLUSMALLINT>(c + 1), types_[c], row[c]);
    return true;
  }

  void Release() override { SQLFreeStmt(stmt_, SQL_CLOSE); }
  int ColumnCount() override { return static_cast<int>(columns_.size()); }
  DbColumn Column(int index) override { return columns_.at(index); }
  int64_t RowsAffected() override { return changes_; }

 private:
  // A failed auto-increment query leaves autoInc at SQL_FALSE. Base-name buffers get their byte
  // size minus one unit, which keeps a terminator. When the driver gives a base table but no base
  // column, the result name stands in for the column.
  DbColumn Describe(SQLSMALLINT c) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeColW(stmt_, c, name, 255, &nameLen, &type, &size, &digits, &nullable),
          SQL_HANDLE_STMT, stmt_);
    SQLLEN autoInc = SQL_FALSE;
    SQLColAttributeW(stmt_, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoInc);
    DbColumn col;
    col.name = String(reinterpret_cast<const char16_t*>(name));
    col.fieldType = FieldTypeOfSqlType(type, size, autoInc == SQL_TRUE);
    col.size = col.fieldType == ftWideString ? static_cast<int32_t>(size) : 0;
    SQLWCHAR base[256] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLColAttributeW(stmt_, c, SQL_DESC_BASE_TABLE_NAME, base, sizeof base - 2, &len, nullptr)))
      col.baseTable = String(reinterpret_cast<const char16_t*>(base));
    std::memset(base, 0, sizeof base);
    if (SQL_SUCCEEDED(SQLColAttributeW(stmt_, c, SQL_DESC_BASE_COLUMN_NAME, base, sizeof base - 2, &len, nullptr)))
      col.baseColumn = String(reinterpret_cast<const char16_t*>(base));
    if (col.baseColumn.empty() && !col.baseTable.empty()) col.baseColumn = col.name;
    return col;
  }

  // The C type is chosen by field type: integers and booleans as 64-bit integers, float, single
  // and currency as doubles, date-times through a timestamp, the binary types in chunks, and
  // everything else as wide text converted to UTF-8.
  void Read(SQLUSMALLINT c, uint8_t type, DbValue& v) {
    SQLLEN ind = 0;
    if (IsIntegerFieldType(type) || type == ftBoolean) {
      int64_t i = 0;
      Check(SQLGetData(stmt_, c, SQL_C_SBIGINT, &i, 0, &ind), SQL_HANDLE_STMT, stmt_);
      if (ind == SQL_NULL_DATA) { v = DbValue::Null(); return; }
      v.kind = DbKind::Int; v.i = i;
    } else if (type == ftFloat || type == ftSingle || type == ftCurrency) {
      double f = 0;
      Check(SQLGetData(stmt_, c, SQL_C_DOUBLE, &f, 0, &ind), SQL_HANDLE_STMT, stmt_);
      if (ind == SQL_NULL_DATA) { v = DbValue::Null(); return; }
      v.kind = DbKind::Float; v.f = f;
    } else if (IsDateTimeFieldType(type)) {
      SQL_TIMESTAMP_STRUCT ts{};
      Check(SQLGetData(stmt_, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind), SQL_HANDLE_STMT, stmt_);
      if (ind == SQL_NULL_DATA) { v = DbValue::Null(); return; }
      v.kind = DbKind::DateTime;
      // A zero year is replaced by the date 1899-12-30, so only the time parts carry over. The
      // nanosecond fraction is divided down to milliseconds.
      v.f = EncodeDateTime(ts.year ? ts.year : 1899, ts.year ? ts.month : 12, ts.year ? ts.day : 30,
                           ts.hour, ts.minute, ts.second, static_cast<int>(ts.fraction / 1000000u));
    } else if (type == ftBlob || type == ftBytes || type == ftVarBytes || type == ftGraphic) {
      v.kind = DbKind::Blob;
      v.s.clear();
      char buf[8192];
      for (;;) {
        SQLRETURN rc = SQLGetData(stmt_, c, SQL_C_BINARY, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt_);
        if (ind == SQL_NULL_DATA) { v = DbValue::Null(); return; }
        // Success with info means the piece was cut and more remains, so a full buffer was
        // written. Example for 20000 bytes: the indicator goes 20000, then 11808, then 3616 with
        // SQL_SUCCESS, giving pieces of 8192, 8192 and 3616.
        size_t got = (ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(sizeof buf)) ? sizeof buf : size_t(ind);
        v.s.append(buf, got);
        if (rc == SQL_SUCCESS) break;
      }
    } else {
      String text;
      SQLWCHAR buf[2048];
      for (;;) {
        SQLRETURN rc = SQLGetData(stmt_, c, SQL_C_WCHAR, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt_);
        if (ind == SQL_NULL_DATA) { v = DbValue::Null(); return; }
        // The indicator is in bytes. A cut piece fills 2047 units plus a terminator. Example for
        // 5000 characters (10000 bytes): indicators 10000, 5906 and 1812 give 2047, 2047 and 906
        // units.
        size_t units = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                           ? sizeof buf / sizeof(SQLWCHAR) - 1
                           : size_t(ind) / sizeof(SQLWCHAR);
        text.append(reinterpret_cast<const char16_t*>(buf), units);
        if (rc == SQL_SUCCESS) break;
      }
      v.kind = DbKind::Text;
      v.s = ToUtf8(text);
    }
  }

  // Owned by this object and freed in the destructor; types_ runs parallel to columns_ and caches
  // each column's field type for Read.
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::vector<ParamBuffer> params_;
  std::vector<DbColumn> columns_;
  std::vector<uint8_t> types_;
  int64_t changes_ = 0;
};

class OdbcSession : public IDbSession {
 public:
  // The ODBC 3 version is set on the environment before the connection is allocated. Timeouts are
  // set only when positive. The connection never prompts, and the completed connection string
  // written to out is not used. On failure both handles are freed, connection first, and the
  // driver's diagnostics are thrown.
  OdbcSession(StringView connectionString, int timeoutSeconds) {
    Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    if (!SQL_SUCCEEDED(rc)) {
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      throw DbError("ODBC: cannot allocate a connection");
    }
    if (timeoutSeconds > 0) {
      SQLSetConnectAttrW(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                         reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)), 0);
      SQLSetConnectAttrW(dbc_, SQL_ATTR_CONNECTION_TIMEOUT,
                         reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeoutSeconds)), 0);
    }
    String text(connectionString);
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
    rc = SQLDriverConnectW(dbc_, nullptr, W(text), static_cast<SQLSMALLINT>(text.size()), out, 1023,
                           &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      String error = Diagnostics(SQL_HANDLE_DBC, dbc_);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      throw DbError(error);
    }
    connected_ = true;
  }
  ~OdbcSession() override {
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  // Each statement gets its own handle on this connection.
  std::unique_ptr<IDbStatement> Prepare(StringView sql) override {
    return std::make_unique<OdbcStatement>(dbc_, sql);
  }
  void Begin() override {
    // Begin only turns autocommit off; End turns it back on after ending the transaction.
    Check(SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, dbc_);
  }
  void Commit() override { End(SQL_COMMIT); }
  void Rollback() override {
    // Rollback errors are swallowed, so it never throws.
    try { End(SQL_ROLLBACK); } catch (const DbError&) {}
  }

  std::vector<String> Tables() override {
    std::vector<String> out;
    Catalog([&](SQLHSTMT st) {
      String type = u"TABLE,VIEW";
      return SQLTablesW(st, nullptr, 0, nullptr, 0, nullptr, 0, W(type), SQLSMALLINT(type.size()));
    }, [&](std::vector<DbValue>& row) { if (row.size() > 2) out.push_back(FromUtf8(row[2].s)); });
    std::sort(out.begin(), out.end());
    return out;
  }

  std::vector<DbFieldInfo> Fields(StringView table) override {
    std::vector<String> keys;
    String name(table);
    // Primary keys come first: COLUMN_NAME is the fourth column of SQLPrimaryKeys.
    Catalog([&](SQLHSTMT st) { return SQLPrimaryKeysW(st, nullptr, 0, nullptr, 0, W(name), SQLSMALLINT(name.size())); },
            [&](std::vector<DbValue>& row) { if (row.size() > 3) keys.push_back(FromUtf8(row[3].s)); });
    std::vector<DbFieldInfo> out;
    Catalog([&](SQLHSTMT st) { return SQLColumnsW(st, nullptr, 0, nullptr, 0, W(name), SQLSMALLINT(name.size()), nullptr, 0); },
            [&](std::vector<DbValue>& row) {
              // From the SQLColumns result this uses COLUMN_NAME (index 3), DATA_TYPE (4),
              // TYPE_NAME (5) and COLUMN_SIZE (6). Auto-increment is judged from the declared type
              // name, and the size counts only when Catalog parsed it as a number.
              if (row.size() < 7) return;
              DbFieldInfo f;
              f.name = FromUtf8(row[3].s);
              f.declaredType = FromUtf8(row[5].s);
              SQLULEN size = row[6].kind == DbKind::Int ? SQLULEN(row[6].i) : 0;
              bool autoInc = FieldTypeOfDeclaredType(f.declaredType) == ftAutoInc;
              f.fieldType = FieldTypeOfSqlType(SQLSMALLINT(DbValueToInt(row[4])), size, autoInc);
              f.size = f.fieldType == ftWideString ? int32_t(size) : 0;
              // Key names must match the column name exactly, case included.
              f.primaryKey = std::find(keys.begin(), keys.end(), f.name) != keys.end();
              out.push_back(std::move(f));
            });
    return out;
  }

  std::vector<String> Indexes(StringView table) override {
    std::vector<String> out;
    String name(table);
    Catalog([&](SQLHSTMT st) {
      return SQLStatisticsW(st, nullptr, 0, nullptr, 0, W(name), SQLSMALLINT(name.size()), SQL_INDEX_ALL, SQL_QUICK);
    }, [&](std::vector<DbValue>& row) {
      // INDEX_NAME is the sixth column; rows whose name is null are skipped, and a name that
      // appears on several rows is kept once.
      if (row.size() > 5 && row[5].kind == DbKind::Text) {
        String n = FromUtf8(row[5].s);
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
      }
    });
    std::sort(out.begin(), out.end());
    return out;
  }

  bool Alive() override {
    // Only a successful query that reports the connection dead gives false; a failed or
    // unsupported query counts as alive.
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttrW(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE)
      return false;
    return true;
  }

  // The ODBC escape for concatenation, nested two parts at a time.
  String Concat(const std::vector<String>& parts) override {
    // Parts a, b and c give {fn CONCAT(a, {fn CONCAT(b, c)})}; a single part is returned as it is,
    // and no parts give an empty literal.
    if (parts.empty()) return u"''";
    String r = parts.back();
    for (size_t i = parts.size() - 1; i-- > 0;) r = u"{fn CONCAT(" + parts[i] + u", " + r + u")}";
    return r;
  }

  String Dbms() override {
    // The buffer starts zeroed and the return code is ignored, so a failed query gives an empty
    // name.
    SQLWCHAR name[128] = {};
    SQLSMALLINT len = 0;
    SQLGetInfoW(dbc_, SQL_DBMS_NAME, name, sizeof name - 2, &len);
    return String(reinterpret_cast<const char16_t*>(name));
  }

 private:
  // Runs one catalog function on a temporary statement that the guard frees on every exit, throws
  // included. Each column is read as wide text of at most 511 units; a failed or null read gives
  // Null. The row vector is reused from row to row.
  template <class Call, class Row>
  void Catalog(Call call, Row onRow) {
    SQLHSTMT st = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st), SQL_HANDLE_DBC, dbc_);
    struct Free { SQLHSTMT h; ~Free() { SQLFreeHandle(SQL_HANDLE_STMT, h); } } guard{st};
    Check(call(st), SQL_HANDLE_STMT, st);
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    std::vector<DbValue> row(cols);
    while (true) {
      SQLRETURN rc = SQLFetch(st);
      if (rc == SQL_NO_DATA) break;
      Check(rc, SQL_HANDLE_STMT, st);
      for (SQLSMALLINT c = 1; c <= cols; ++c) {
        SQLWCHAR buf[512];
        SQLLEN ind = 0;
        SQLRETURN r = SQLGetData(st, c, SQL_C_WCHAR, buf, sizeof buf, &ind);
        if (!SQL_SUCCEEDED(r) || ind == SQL_NULL_DATA) { row[c - 1] = DbValue::Null(); continue; }
        size_t units = ind >= SQLLEN(sizeof buf) || ind == SQL_NO_TOTAL ? 511 : size_t(ind) / 2;
        String text(reinterpret_cast<const char16_t*>(buf), units);
        int64_t number;
        // Text of 1 to 18 characters made only of digits and '-' (but not a lone '-') becomes an
        // Int that still keeps its text in s; 18 digits stay within int64. Anything else is stored
        // as Text.
        if (!text.empty() && text.size() < 19 && std::all_of(text.begin(), text.end(), [](char16_t ch) { return (ch >= u'0' && ch <= u'9') || ch == u'-'; }) &&
            text != u"-") {
          number = std::stoll(ToUtf8(text));
          row[c - 1] = DbValue::Int(number);
          row[c - 1].s = ToUtf8(text);
        } else {
          row[c - 1] = DbValue::Text(text);
        }
      }
      onRow(row);
    }
  }

  void End(SQLSMALLINT how) {
    // Autocommit is restored before the result is checked, so a failed commit also leaves the
    // connection in autocommit.
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
    SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    Check(rc, SQL_HANDLE_DBC, dbc_);
  }

  // Both handles are owned by the session and freed in the destructor, connection before
  // environment.
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

}  // namespace kv::odbc
