// The data commands of action lists and the built-in If conditions that read
// data sets and connections.
//
// Window commands (the runtime form's DoAction calls DoDataSetCommand):
//   16 open data set, 17 close data set, 18-28 First, Last, Prior, Next,
//   Edit, Append, Insert, Delete, Post, Cancel, Refresh, 33 execute SQL,
//   46 set a field from a value object, 48 locate by a value object.
// Project commands (the player's action host calls DoDatabaseCommand and
// CheckDatabaseActive): 14 open and 15 close a database connection.
// A failure the data set raises (posting a row the database refuses, a
// field that cannot take the value...) becomes an action error that stops
// the chain; failures of opening are shown by the opening itself.
#pragma once
#include "actions/ActionContext.h"

namespace kv {

// True when the command was one of the window's data commands (done or, for
// an object that is no query or table, ignored).
bool DoDataSetCommand(const TVoAction& action, ActionContext& context, TVoObject& pagePanel);
// Commands 14 and 15; true when the command was one of them.
bool DoDatabaseCommand(const TVoAction& action);
// If conditions: 3 DataSetRecordExists, 5 DataSetActive (a query or table of
// the window); false when not evaluable.
bool CheckDataSetCondition(int condition, StringView param1, TVoObject& pagePanel, bool& result);
// If condition 6: the connection named name is connected; false (not
// evaluable) when there is no such connection.
bool CheckDatabaseActive(StringView name, bool& result);

}  // namespace kv
