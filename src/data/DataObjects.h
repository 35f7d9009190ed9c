// The query and table objects of a running form: their data sets, opening
// them with their SQL parameters, field formats, lookup and calculated
// fields, executing SQL, and the binding of a form's database objects when
// it starts. The runtime form (desktop or web page) calls these with its
// page panel, the root of its object tree; objects are found by the
// project's naming rule.
//
// ErrorMessage: 0 silent; 1 message boxes on failure (not in a web player);
// 2 or more: DbError reaches the caller.
#pragma once
#include <functional>
#include <vector>

#include "components/DbDataSets.h"
#include "data/DataSet.h"

namespace kv {

// The data set of a query or table object, made on first use (nullptr for
// other objects). It lives until ReleaseDataSets for its form or until the
// object is destroyed.
TDbDataSet* DataSetOf(TVoObject& object);
// The query or table object whose data set this is, or nullptr.
TVoObject* DataSetObjectOf(const TDbDataSet& dataSet);
// Closes and releases the data sets of a form's objects (the form closes).
void ReleaseDataSets(TVoObject& root);

// An object of the form by the project's naming rule, or nullptr.
TVoObject* FindFormObject(TVoObject& pagePanel, StringView name);

bool DoActive(TVoObject& object, TVoObject& pagePanel, bool act, int errorMessage);
// The table, index, master fields, filter and read-only state of a query or
// table object, set on its data set (before it opens).
void ConfigureDataSet(TVoObject& object, TDbDataSet& ds);
bool DoSQL(TVoObject& query, TVoObject& pagePanel, int errorMessage);
bool DoExecuteSQL(TVoObject& query, TVoObject& pagePanel, int errorMessage);
void SetDataSetLookupFields(TVoObject& object, TVoObject& pagePanel, int errorMessage);
// The same on a given data set: lookup fields take their data set from
// dataSetNamed; calcEvent runs after the calculated values are set (the
// object's "OnCalcFields").
void SetExtraFields(TVoObject& object, TDbDataSet& dataSet,
                    const std::function<TDbDataSet*(StringView name)>& dataSetNamed,
                    std::function<void()> calcEvent);

// The text a parameter takes from its object (the value table of query
// parameters); false, after the message when errorMessage > 0, when the
// object is missing or cannot supply a value.
bool SqlParameterValue(const TSQLParam& param, TVoObject& pagePanel, int errorMessage,
                       String& value);

// The value of a value object of the data commands (memo, edit, mask edit,
// check box, radio button, list box, combo box, spin edit, date-time
// picker); false for any other object. isBoolean marks a check state.
bool ValueObjectValue(TVoObject& object, DbValue& value, bool& isBoolean);

// Custom events of data-set objects ("AfterScroll", "AfterInsert",
// "OnCalcFields"): the runtime form installs the runner.
using DataObjectEventRunner = void (*)(TVoObject& object, StringView eventName);
void SetDataObjectEventRunner(DataObjectEventRunner runner);

// What DoDBObjects binds, as data for the views: data-aware controls,
// lookup lists, charts, reports and their bands and elements, image lists.
enum class TBindingKind : uint8_t {
  DataSource,       // control -> data set (dataSet may be nullptr: none)
  ListSource,       // lookup list or combo box -> its list data set
  ChartLoadData,    // chart: load its series
  ReportDataSet,    // report with a detail band -> data set (or none)
  ReportTitleBand,  // player or preview: a title band one pixel high is added
  SubDetail,        // sub-detail band -> data set; master: band or report
  ElementDataSet,   // report DB text, rich text, image -> data set
  ExprSum,          // report expression: "SUM(<name>.<field>)"
  PrintableImage,   // report image or container: its printable image
  ImageList         // tree or list view -> image-list object
};

struct TDataBinding {
  TBindingKind kind;
  TVoObject* object = nullptr;   // the object being bound
  TDbDataSet* dataSet = nullptr;
  TVoObject* target = nullptr;   // master band or report, image-list object
  String expression{};           // ExprSum
};

// Form start: closes every query and table, builds their lookup and
// calculated fields and opens those stored as active, sets the master of
// every table, and answers the bindings of the tree, depth first.
std::vector<TDataBinding> DoDBObjects(TVoObject& pagePanel, bool playerOrPreview = true);

}  // namespace kv
