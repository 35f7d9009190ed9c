// Schema and database management on an open connection: tables, fields and
// indexes; DDL (CREATE TABLE, DROP TABLE, any command); a new empty
// database (a SQLite file).
#pragma once
#include <vector>

#include "data/DbBackend.h"

namespace kv {

class TDbConnection;

std::vector<String> ListTables(TDbConnection& connection);
std::vector<DbFieldInfo> ListFields(TDbConnection& connection, StringView table);
std::vector<String> ListIndexes(TDbConnection& connection, StringView table);
// Runs one statement that returns no rows; answers the rows it changed.
// Throws DbError.
int64_t ExecuteCommand(TDbConnection& connection, StringView sql);
// Creates an empty SQLite database file; false (with the reason in error)
// when the file exists or cannot be written.
bool CreateEmptyDatabase(StringView path, String* error = nullptr);

// The Jet type names of a CREATE TABLE or ALTER TABLE ... ADD statement as
// SQLite declarations (DbTypes.cpp documents the mapping); other statements
// are answered unchanged.
String TranslateJetDdl(StringView sql);

}  // namespace kv
