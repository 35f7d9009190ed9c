// Helpers of the data-layer tests: the two real back ends (a SQLite file in
// a temporary folder and the PostgreSQL test server through psqlODBC), a
// project connection to them, and a form holding objects.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/FormModel.h"
#include "components/ObjectFactory.h"
#include "data/DataObjects.h"
#include "data/DbConnection.h"
#include "support/TestSupport.h"

namespace kv::test {

// The ODBC connection string of the PostgreSQL test server: KV_PG_ODBC when
// set, else the server that scripts/pg-test-server.sh starts (left running
// for the next test programs; scripts/test.sh stops it). Empty when no
// server can run here.
std::string PostgresConnectionString();
// True when scripts/test.sh asks that PostgreSQL tests run (KV_PG_REQUIRED).
bool PostgresRequired();
// Runs scripts/pg-test-server.sh with the arguments; its output.
bool RunPgScript(const std::string& arguments, std::string* output = nullptr);

enum class Backend { Sqlite, Postgres };
inline const char* BackendName(Backend b) { return b == Backend::Sqlite ? "SQLite" : "PostgreSQL"; }

// A unique suffix for table names (test programs may run side by side).
std::string UniqueSuffix();

// Runs statements on a fresh session of the back end.
void RunSql(IDbSession& session, const std::string& sql);

// Owns the project connection "DB" to the back end, open, and removes it.
class DbFixture {
 public:
  // False (with reason set) when the back end is not available here.
  bool Open(Backend backend, std::string& reason);
  ~DbFixture();
  TDbConnection& Connection() { return *connection_; }
  bool IsOpen() const { return connection_ && connection_->Connected(); }
  IDbSession& Session() { return connection_->Session(); }
  Backend backend = Backend::Sqlite;
  TempDir dir;

 private:
  TDbConnection* connection_ = nullptr;
};

// Adds an object of the type to the form's page panel (a control with its
// property record, as a loaded form has).
TVoObject& AddObject(TFormModel& form, TObjectType type, StringView name);

}  // namespace kv::test
