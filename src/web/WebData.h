// The data side of a web page: the data sets of its query and table objects
// (each page owns its own, on the session's own connections), the data
// commands, the web parameter values of queries and the texts of fields.
#pragma once
#include "web/WebForm.h"

namespace kv {
class TDbField;
}

namespace kv::web {

class TIWUserSession;

// The data set of a query or table object of the page (made on first use);
// nullptr for other objects.
TDbDataSet* WebDataSetOf(TWebForm& page, TVoObject& object);
// The data set an object's DataSetName names, or nullptr.
TDbDataSet* WebDataSetByName(TWebForm& page, StringView name);
// Closes and releases data sets of a page.
void ReleaseWebDataSets(std::map<const TVoObject*, std::unique_ptr<TDbDataSet>>& dataSets);
// DoActive of a web data set: the session's connection of that name, opened
// only when it is connected; never a question or a message.
bool WebDoActive(TWebForm& page, TIWUserSession& session, TVoObject& object, bool act);
// DoExecuteSQL of a web query: nothing without a connected connection or
// when a parameter cannot be had; a failure is ignored (false).
bool WebExecuteSQL(TWebForm& page, TIWUserSession& session, TVoObject& query);
// After loading: opens the data sets stored as active.
void DoWebDBObjects(TWebForm& page, TIWUserSession& session);
// The data-set commands, field value and locate, grid paging.
void DoWebDataCommand(TWebForm& page, TIWUserSession& session, const TVoAction& action);
// Built-in conditions 3 (open with records) and 5 (open).
bool WebDataCondition(TWebForm& page, TVoObject& object, int condition, bool& result);
// The web parameter value of the object named objectName; false: failure.
bool WebParameterValue(TWebForm& page, StringView objectName, StringView fieldName, String& value);
// A field's display text under its object's formats.
String WebFieldText(TWebForm& page, const TDbField& field);

// A non-negative decimal index of at most nine digits.
bool ParseIndexParam(StringView text, int& index);

}  // namespace kv::web
