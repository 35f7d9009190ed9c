/*
 * Carries out the data-related action commands and If conditions. Each entry point first checks
 * whether the command or condition number belongs to it and answers false otherwise, so the caller
 * can try other handlers. Window commands find the named form object, take its data set and run
 * the operation through Guarded, which turns a DbError into an action error. Field assignment and
 * locate read a value object's value first, and turn a Boolean into the text True or False when
 * the field is a string field.
 */
#include "data/DataCommands.h"

#include "actions/ActionError.h"
#include "data/DataObjects.h"
#include "data/DbConnection.h"

namespace kv {
namespace {

// Runs a data-set operation; what the data set raises stops the chain.
template <class F>
void Guarded(F&& operation) {
  // Only DbError is converted; any other exception passes through unchanged.
  try {
    operation();
  } catch (const DbError& e) {
    RaiseActionError(e.Message());
  }
}

void SetFieldFromValueObject(TDbDataSet& ds, TDbField& field, TVoObject& source) {
  DbValue value;
  bool isBoolean = false;
  // A value object without a readable value leaves the field unchanged and raises nothing.
  if (!ValueObjectValue(source, value, isBoolean)) return;
  Guarded([&] {
    if (isBoolean && IsStringFieldType(field.DataType))
      field.SetValue(DbValue::Text(value.i ? u"True" : u"False"));
    else
      field.SetValue(value);
  });
}

void LocateByValueObject(TDbDataSet& ds, TDbField& field, TVoObject& source, bool partial) {
  DbValue value;
  bool isBoolean = false;
  if (!ValueObjectValue(source, value, isBoolean)) return;
  if (isBoolean && IsStringFieldType(field.DataType)) value = DbValue::Text(value.i ? u"True" : u"False");
  Guarded([&] { ds.Locate(field.FieldName, {value}, false, partial); });
}

}  // namespace

bool DoDatabaseCommand(const TVoAction& action) {
  if (action.Command != ctOpenDatabase && action.Command != ctCloseDatabase) return false;
  TDbConnection* connection = FindConnection(action.Param1);
  // An unknown connection name still counts as handled, so the command is consumed without effect.
  if (!connection) return true;
  if (action.Command == ctOpenDatabase) connection->DoOpen(1);
  else connection->DoClose();
  return true;
}

bool CheckDatabaseActive(StringView name, bool& result) {
  TDbConnection* connection = FindConnection(name);
  if (!connection) return false;
  result = connection->Connected();
  return true;
}

bool CheckDataSetCondition(int condition, StringView param1, TVoObject& pagePanel, bool& result) {
  // Other condition numbers answer false so the caller can evaluate them elsewhere. For 3, a
  // record exists only when the data set is open and not empty.
  if (condition != 3 && condition != 5) return false;
  TVoObject* object = FindFormObject(pagePanel, param1);
  TDbDataSet* ds = object ? DataSetOf(*object) : nullptr;
  if (!ds) return false;
  result = condition == 5 ? ds->Active() : ds->Active() && !ds->IsEmpty();
  return true;
}

bool DoDataSetCommand(const TVoAction& action, ActionContext& context, TVoObject& pagePanel) {
  switch (action.Command) {
    case ctOpenDataSet: case ctCloseDataSet: case ctDataSetFirst: case ctDataSetLast:
    case ctDataSetPrior: case ctDataSetNext: case ctDataSetEdit: case ctDataSetAppend:
    case ctDataSetInsert: case ctDataSetDelete: case ctDataSetPost: case ctDataSetCancel:
    case ctDataSetRefresh: case ctExecuteSQL: case ctSetDataSetFieldValue: case ctDataSetLocate:
      break;
    default:
      return false;
  }
  TVoObject* object = FindFormObject(pagePanel, action.Param1);
  TDbDataSet* ds = object ? DataSetOf(*object) : nullptr;
  // A named object with no data set still returns true: the command is recognised but ignored.
  if (!ds) return true;
  switch (action.Command) {
    // Opening and closing go through DoActive with the page panel instead of calling the data set
    // directly.
    case ctOpenDataSet: DoActive(*object, pagePanel, true, 1); break;
    case ctCloseDataSet: DoActive(*object, pagePanel, false, 1); break;
    case ctDataSetFirst: Guarded([&] { ds->First(); }); break;
    case ctDataSetLast: Guarded([&] { ds->Last(); }); break;
    case ctDataSetPrior: Guarded([&] { ds->Prior(); }); break;
    case ctDataSetNext: Guarded([&] { ds->Next(); }); break;
    case ctDataSetEdit: Guarded([&] { ds->Edit(); }); break;
    case ctDataSetAppend: Guarded([&] { ds->Append(); }); break;
    case ctDataSetInsert: Guarded([&] { ds->Insert(); }); break;
    case ctDataSetDelete: Guarded([&] { ds->Delete(); }); break;
    case ctDataSetPost: Guarded([&] { ds->Post(); }); break;
    case ctDataSetCancel: Guarded([&] { ds->Cancel(); }); break;
    case ctDataSetRefresh: Guarded([&] { ds->Refresh(); }); break;
    case ctExecuteSQL:
      // Only a query object runs SQL; a table named here is ignored.
      if (object->ObjectType == otDBQuery) DoExecuteSQL(*object, pagePanel, 1);
      break;
    case ctSetDataSetFieldValue:
    case ctDataSetLocate: {
      // Both commands need an open data set and a field name in Param2, with Param3 naming the
      // value object. A missing field or source ends the command without an error.
      if (!ds->Active() || action.Param2.empty()) break;
      TDbField* field = ds->FindField(action.Param2);
      TVoObject* source = FindFormObject(pagePanel, action.Param3);
      if (!field || !source) break;
      if (action.Command == ctSetDataSetFieldValue) SetFieldFromValueObject(*ds, *field, *source);
      else LocateByValueObject(*ds, *field, *source, action.OptionBool);
      break;
    }
    default:
      break;
  }
  (void)context;
  return true;
}

}  // namespace kv
