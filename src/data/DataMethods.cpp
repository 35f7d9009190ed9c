/*
 * Serves the script methods of query and table objects. InstallDataMethods attaches DataSetMethod
 * to every method of those two families. DataSetMethod resolves the object handle and picks its
 * data set, either from the calling form when it implements IFormDataSets or from the process-wide
 * objects. Run then dispatches on the method name, moving values between script variables and
 * fields by type. A DbError raised anywhere in Run becomes an action error.
 */
#include "data/DataMethods.h"

#include "actions/ActionError.h"
#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "components/ObjectFactory.h"
#include "data/DataObjects.h"
#include "data/DbConnection.h"
#include "data/FormDataSets.h"
#include "methods/MethodDispatch.h"
#include "platform/Platform.h"

namespace kv {
namespace {

TVoObject& RootOf(TVoObject& object) {
  TVoObject* o = &object;
  while (o->Parent) o = o->Parent;
  return *o;
}

TDbField* FieldArg(TDbDataSet& ds, const MethodCall& call, int index) {
  String name;
  // A missing or non-string name argument gives no field, and the calling method then does
  // nothing.
  if (!GetStringArgument(call.Arg(index), name)) return nullptr;
  return ds.FindField(name);
}

void SetByVariable(TDbField& field, TVariable* value) {
  if (!value) return;
  // The variable's own type picks the setter; other types, and a string or Boolean that cannot be
  // read, leave the field unchanged.
  switch (value->VarType) {
    case vtString: case vtRaw: {
      String s;
      if (GetStringArgument(value, s)) field.SetAsString(s);
      break;
    }
    case vtInteger: case vtColor: field.SetAsInteger(value->IntValue); break;
    case vtFloat: field.SetAsFloat(value->FloatValue); break;
    // Date-times are carried in FloatValue.
    case vtDateTime: field.SetAsDateTime(value->FloatValue); break;
    case vtBoolean: {
      bool b;
      if (GetBooleanArgument(value, b)) field.SetAsBoolean(b);
      break;
    }
    default: break;
  }
}

void GetIntoVariable(const TDbField& field, TVariable* result) {
  if (!result) return;
  switch (result->VarType) {
    case vtString: SetStringResult(result, field.AsString()); break;
    // Integer field values are narrowed to 32 bits for the script variable.
    case vtInteger: SetIntegerResult(result, static_cast<int32_t>(field.AsInteger())); break;
    case vtColor: SetColorResult(result, static_cast<int32_t>(field.AsInteger())); break;
    case vtFloat: SetFloatResult(result, field.AsFloat()); break;
    case vtDateTime: SetDateTimeResult(result, field.AsDateTime()); break;
    case vtBoolean: SetBooleanResult(result, field.AsBoolean()); break;
    default: break;
  }
}

void BlobFile(TDbDataSet& ds, const MethodCall& call, bool load) {
  TDbField* field = FieldArg(ds, call, 1);
  String file;
  // A missing field, a non-blob field, a missing file name or no file service ends the call
  // without an error.
  if (!field || !field->IsBlob() || !GetStringArgument(call.Arg(2), file) || !Platform().files) return;
  if (load) {
    auto in = Platform().files->Open(file, FileOpen::Read);
    if (!in) RaiseActionError(u"Cannot open file \"" + file + u"\".");
    int64_t size = in->Size();
    // Negative sizes and sizes above 1 << 30 bytes are checked before the buffer is allocated.
    if (size < 0 || size > (int64_t(1) << 30)) RaiseActionError(u"File \"" + file + u"\" is too large.");
    std::string bytes(static_cast<size_t>(size), '\0');
    in->ReadExact(bytes.data(), bytes.size());
    // String-typed fields take the bytes as text; other blob fields take them as a binary blob.
    field->SetValue(IsStringFieldType(field->DataType) ? DbValue::Text(std::move(bytes))
                                                       : DbValue::Blob(std::move(bytes)));
  } else {
    auto out = Platform().files->Open(file, FileOpen::Create);
    if (!out) RaiseActionError(u"Cannot create file \"" + file + u"\".");
    const DbValue& v = field->Value();
    // Saving writes the raw bytes of the value's string; an empty value writes nothing into the
    // created file.
    if (!v.s.empty()) out->Write(v.s.data(), v.s.size());
  }
}

void Run(MethodCall& call, TVoObject& object, TDbDataSet& ds, IFormDataSets* owner) {
  const StringView m = call.method;
  // messages is 0 for web calls and 1 otherwise; it is passed on to DoActive and DoExecuteSQL.
  const int messages = call.isWeb ? 0 : 1;
  if (m == u"SetValue") {
    if (TDbField* f = FieldArg(ds, call, 1)) SetByVariable(*f, call.Arg(2));
  } else if (m == u"GetValue") {
    if (TDbField* f = FieldArg(ds, call, 1)) GetIntoVariable(*f, call.Arg(2));
  } else if (m == u"SetFieldValue") {
    TDbField* f = FieldArg(ds, call, 1);
    if (!f) return;
    String s;
    int32_t i;
    double d;
    bool b;
    // Arguments 2 to 6 are tried in order, and only the first that reads as its type is stored; a
    // string in argument 2 wins over a number in argument 3.
    if (GetStringArgument(call.Arg(2), s)) f->SetAsString(s);
    else if (GetIntegerArgument(call.Arg(3), i)) f->SetAsInteger(i);
    else if (GetFloatArgument(call.Arg(4), d)) f->SetAsFloat(d);
    else if (GetDateTimeArgument(call.Arg(5), d)) f->SetAsDateTime(d);
    else if (GetBooleanArgument(call.Arg(6), b)) f->SetAsBoolean(b);
  } else if (m == u"GetFieldValue") {
    TDbField* f = FieldArg(ds, call, 1);
    if (!f) return;
    // Each of the five result variables receives the field read as a different type, in this
    // order.
    SetStringResult(call.Arg(2), f->AsString());
    SetIntegerResult(call.Arg(3), static_cast<int32_t>(f->AsInteger()));
    SetFloatResult(call.Arg(4), f->AsFloat());
    SetDateTimeResult(call.Arg(5), f->AsDateTime());
    SetBooleanResult(call.Arg(6), f->AsBoolean());
  } else if (m == u"GetActive") {
    SetBooleanResult(call.Arg(1), ds.Active());
  } else if (m == u"GetRecordCount") {
    // A closed data set reports 0 without asking for its record count; an open one's count is
    // narrowed to 32 bits.
    SetIntegerResult(call.Arg(1), ds.Active() ? static_cast<int32_t>(ds.RecordCount()) : 0);
  } else if (m == u"GetState") {
    SetIntegerResult(call.Arg(1), static_cast<int32_t>(ds.State()));
  } else if (m == u"LoadBlobFromFile" || m == u"SaveBlobToFile") {
    // Blob file access is not offered to web calls.
    if (!call.isWeb) BlobFile(ds, call, m == u"LoadBlobFromFile");
  } else if (m == u"Open" || m == u"Close") {
    // A form with its own data sets opens and closes them itself; otherwise DoActive gets the top
    // object as the page panel.
    if (owner)
      owner->OwnDoActive(object, m == u"Open");
    else
      DoActive(object, RootOf(object), m == u"Open", messages);
  } else if (m == u"First") { ds.First();
  } else if (m == u"Last") { ds.Last();
  } else if (m == u"Prior") { ds.Prior();
  } else if (m == u"Next") { ds.Next();
  } else if (m == u"Edit") { ds.Edit();
  } else if (m == u"Append") { ds.Append();
  } else if (m == u"Insert") { ds.Insert();
  } else if (m == u"Delete") { ds.Delete();
  } else if (m == u"Post") { ds.Post();
  } else if (m == u"Cancel") { ds.Cancel();
  } else if (m == u"Refresh") { ds.Refresh();
  } else if (m == u"Locate") {
    String key, value;
    if (!GetStringArgument(call.Arg(1), key) || !GetStringArgument(call.Arg(2), value)) return;
    // Without these arguments, the search is case-sensitive and partial, and the value is always
    // searched as text.
    bool caseInsensitive = false, partial = true;
    GetBooleanArgument(call.Arg(3), caseInsensitive);
    GetBooleanArgument(call.Arg(4), partial);
    ds.Locate(key, {DbValue::Text(value)}, caseInsensitive, partial);
  } else if (m == u"SetSQL") {
    String sql;
    auto* props = PropsAs<TVoDBQueryProps>(object);
    // SetSQL only stores the text in the query's properties; it neither runs nor reopens the
    // query.
    if (props && GetStringArgument(call.Arg(1), sql)) props->SQL = sql;
  } else if (m == u"ExecuteSQL") {
    if (object.ObjectType != otDBQuery) return;
    if (owner)
      owner->OwnExecuteSQL(object);
    else
      DoExecuteSQL(object, RootOf(object), messages);
  } else if (m == u"SetFilter") {
    String filter;
    if (!GetStringArgument(call.Arg(1), filter)) return;
    if (auto* props = PropsAs<TVoDBTableProps>(object)) {
      props->Filter = filter;
      // The table's stored properties and the live data set both get the filter, and an empty
      // filter turns filtering off.
      props->Filtered = !filter.empty();
    }
    ds.SetFilter(filter, !filter.empty());
  }
}

}  // namespace

void DataSetMethod(MethodCall& call) {
  TVariable* self = call.Arg(0);
  // Argument 0 carries the object handle; a missing variable or an unresolvable handle ends the
  // call.
  TVoObject* object = self ? ResolveControlHandle(self->PointerValue) : nullptr;
  if (!object) return;
  // A window with data sets of its own (a web page) answers for its objects;
  // a web call never reaches the process-wide data sets.
  IFormDataSets* owner = call.context ? dynamic_cast<IFormDataSets*>(call.context->form) : nullptr;
  if (call.isWeb && !owner) return;
  TDbDataSet* ds = owner ? owner->OwnDataSetOf(*object) : DataSetOf(*object);
  if (!ds) return;
  try {
    Run(call, *object, *ds, owner);
  } catch (const DbError& e) {
    RaiseActionError(e.Message());
  }
}

void InstallDataMethods() {
  // The same handler is registered for every method of both families, skipping a family with no
  // definition; grid page methods are installed afterwards.
  for (int family : {static_cast<int>(otDBQuery), static_cast<int>(otDBTable)}) {
    const MethodFamilyDef* def = GetMethodFamily(family);
    if (!def) continue;
    for (const auto& method : def->methods) AttachMethodHandler(family, method.name, &DataSetMethod);
  }
  InstallGridPageMethods();
}

}  // namespace kv
