/*
 * Keeps one TDbDataSet per query or table object in a process-wide registry and drives those data
 * sets for a running form. Each entry stores the object pointer and the handle recorded at
 * creation, and counts as alive only while that handle still resolves to the same object. DoActive
 * and DoExecuteSQL share Prepare, which closes the data set, finds the connection, checks it and
 * binds a query's parameters from form objects. DoActive then configures, opens and applies field
 * formats. DoDBObjects runs at form start: it closes every data object, rebuilds extra fields,
 * opens the active ones, wires masters to details and returns the binding plan. Data-set callbacks
 * reach the form through the single installed event runner.
 */
#include "data/DataObjects.h"

#include <algorithm>

#include "actions/Arguments.h"
#include "actions/DateTimeText.h"
#include "actions/Handles.h"
#include "actions/Literals.h"
#include "components/ObjectFactory.h"
#include "components/ReportProps.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "data/CalcFields.h"
#include "data/DbConnection.h"
#include "data/FieldText.h"
#include "data/SqlParams.h"
#include "model/Global.h"
#include "model/Naming.h"

namespace kv {
namespace {

// The object pointer alone can match a new object built at a freed address, so an entry is live
// only while ResolveControlHandle(ref) still yields object.
struct LiveDataSet {
  ObjectRef ref;
  TVoObject* object;
  std::unique_ptr<TDbDataSet> dataSet;
};
// A function-local static, built on first use, so the registry exists before any caller at
// start-up reaches it.
std::vector<LiveDataSet>& LiveSets() {
  static std::vector<LiveDataSet> sets;
  return sets;
}

// Stays null until SetDataObjectEventRunner is called; RunEvent does nothing while it is null.
DataObjectEventRunner g_eventRunner = nullptr;

void RunEvent(TVoObject* object, StringView name) {
  if (g_eventRunner && object) g_eventRunner(*object, name);
}

// Data sets whose object was destroyed.
void PurgeDead() {
  auto& sets = LiveSets();
  // Walks backward so that an erase shifts only entries that have already been checked.
  for (size_t i = sets.size(); i-- > 0;)
    if (ResolveControlHandle(sets[i].ref) != sets[i].object) sets.erase(sets.begin() + long(i));
}

// Reads string properties by name from any property record.
class StringProperty : public FieldVisitor {
 public:
  // Ignores every property kind except strings and lines. The record's current version is handed
  // to the visitor base so that the record visits the fields of that version.
  StringProperty(const char* name, int version) : name_(name) { version_ = version; }
  FieldPass Pass() const override { return FieldPass::Other; }
  void Byte(const char*, uint8_t&) override {}
  void Bool(const char*, bool&) override {}
  void Int16(const char*, int16_t&) override {}
  void UInt16(const char*, uint16_t&) override {}
  void Int32(const char*, int32_t&) override {}
  void Double(const char*, double&) override {}
  void Extended(const char*, TExtended80&) override {}
  void Color(const char*, int32_t&) override {}
  void Enum(const char*, uint8_t&, const EnumInfo&) override {}
  void Set(const char*, uint8_t&, const EnumInfo&) override {}
  void Set16(const char*, uint16_t&, const EnumInfo&) override {}
  void Str(const char* name, String& value) override {
    // Only the first field with the name is kept; a later field with the same name is ignored.
    if (!found_ && std::string_view(name) == name_) {
      value_ = value;
      found_ = true;
    }
  }
  void Lines(const char* name, String& value) override { Str(name, value); }
  void Font(const char*, TFont&) override {}
  void Picture(const char*, TPicture&) override {}
  void Blob(const char*, std::vector<uint8_t>&) override {}
  void BmpFile(const char*, std::vector<uint8_t>&) override {}
  void Actions(const char*, TVoActions&) override {}
  void Group(const char*, TVoActionsGroup&) override {}
  int VersionWord(int current) override { return current; }
  void BeginRecord(const char*) override {}
  void EndRecord() override {}
  // Reports zero elements for every list.
  size_t BeginList(const char*, size_t, int64_t) override { return 0; }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}

  bool found_ = false;
  String value_;

 private:
  std::string_view name_;
};

// Empty when the object has no property record or no string or lines property of that name.
String StringProp(const TVoObject& object, const char* name) {
  ObjectProps* props = PropsOf(object);
  if (!props) return {};
  StringProperty reader(name, props->CurrentVersion());
  props->Visit(reader);
  return reader.value_;
}

// Always returns false, so a caller can end with "return Say(...)" as its failure path. The box
// appears only when errorMessage > 0 and messages are not suppressed.
bool Say(int errorMessage, StringView text, StringView caption, MsgIcon icon = MsgIcon::Information) {
  if (errorMessage > 0 && !MessagesSuppressed()) ShowMessageBox(text, caption, icon);
  return false;
}

// A static empty string lets the function return a reference for objects that are neither queries
// nor tables.
const String& DatabaseNameOf(TVoObject& object) {
  static const String kEmpty;
  if (auto* q = PropsAs<TVoDBQueryProps>(object)) return q->DatabaseName;
  if (auto* t = PropsAs<TVoDBTableProps>(object)) return t->DatabaseName;
  return kEmpty;
}

const std::vector<TFieldFormat>* FormatsOf(TVoObject& object) {
  if (auto* q = PropsAs<TVoDBQueryProps>(object)) return &q->FieldFormats;
  if (auto* t = PropsAs<TVoDBTableProps>(object)) return &t->FieldFormats;
  return nullptr;
}

const std::vector<TTableCalField>* CalFieldsOf(TVoObject& object) {
  if (auto* q = PropsAs<TVoDBQueryProps>(object)) return &q->CalFields;
  if (auto* t = PropsAs<TVoDBTableProps>(object)) return &t->CalFields;
  return nullptr;
}

const std::vector<TTableField>* LookupFieldsOf(TVoObject& object) {
  if (auto* q = PropsAs<TVoDBQueryProps>(object)) return &q->Fields;
  if (auto* t = PropsAs<TVoDBTableProps>(object)) return &t->Fields;
  return nullptr;
}

// The list rule of list and combo boxes: the Values entry at the selected
// index when there is one, else the item's text; empty without a selection.
String ListValue(const String& items, const String& values, int32_t index) {
  std::vector<String> itemLines = SplitArgumentLines(items);
  if (index < 0 || itemLines.empty()) return {};
  std::vector<String> valueLines = SplitArgumentLines(values);
  if (index < static_cast<int32_t>(valueLines.size())) return valueLines[index];
  if (index < static_cast<int32_t>(itemLines.size())) return itemLines[index];
  return {};
}

}  // namespace

void SetDataObjectEventRunner(DataObjectEventRunner runner) { g_eventRunner = runner; }

// Created lazily and cached. The handle check on each hit rejects an entry whose address now
// belongs to a different object.
TDbDataSet* DataSetOf(TVoObject& object) {
  if (object.ObjectType != otDBQuery && object.ObjectType != otDBTable) return nullptr;
  if (!PropsOf(object)) return nullptr;
  for (auto& s : LiveSets())
    if (s.object == &object && ResolveControlHandle(s.ref) == &object) return s.dataSet.get();
  // Dead entries are swept only when a new data set is made, so a lookup hit costs just the scan.
  PurgeDead();
  auto ds = std::make_unique<TDbDataSet>(object.ObjectType == otDBQuery ? TDbDataSet::Kind::Query
                                                                          : TDbDataSet::Kind::Table);
  TVoObject* owner = &object;
  // The callbacks capture the object pointer; RunEvent ignores them while no runner is installed.
  ds->AfterScroll = [owner](TDbDataSet&) { RunEvent(owner, u"AfterScroll"); };
  ds->AfterInsert = [owner](TDbDataSet&) { RunEvent(owner, u"AfterInsert"); };
  TDbDataSet* raw = ds.get();
  LiveSets().push_back({ControlHandle(object), &object, std::move(ds)});
  return raw;
}

// Stops at the first entry owning the data set and answers nullptr when that entry's object is
// gone.
TVoObject* DataSetObjectOf(const TDbDataSet& dataSet) {
  for (auto& s : LiveSets())
    if (s.dataSet.get() == &dataSet) return ResolveControlHandle(s.ref) == s.object ? s.object : nullptr;
  return nullptr;
}

// Collects the root and all its descendants with an explicit stack. Erasing an entry destroys its
// data set, whose destructor closes it and tells listeners it is going away.
void ReleaseDataSets(TVoObject& root) {
  auto& sets = LiveSets();
  std::vector<TVoObject*> tree;
  std::vector<TVoObject*> stack{&root};
  while (!stack.empty()) {
    TVoObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (auto& c : o->Objects) stack.push_back(c.get());
  }
  // Details first would be nicer; closing in reverse creation order does it
  // for the usual master-before-detail order of objects.
  for (size_t i = sets.size(); i-- > 0;)
    if (std::find(tree.begin(), tree.end(), sets[i].object) != tree.end())
      sets.erase(sets.begin() + long(i));
  // Also drops entries of other forms whose objects were destroyed in the meantime.
  PurgeDead();
}

TVoObject* FindFormObject(TVoObject& pagePanel, StringView name) {
  // An empty name answers nullptr without searching the tree.
  if (name.empty()) return nullptr;
  return FindObjectByReference(ZephraProject().AppScriptType, pagePanel, name);
}

bool SqlParameterValue(const TSQLParam& param, TVoObject& pagePanel, int errorMessage,
                       String& value) {
  const String caption = u"SQLParameter Error";
  // fail shows the error when errorMessage > 0 and returns false.
  auto fail = [&](const String& text) { return Say(errorMessage, text, caption, MsgIcon::Error); };
  TVoObject* object = FindFormObject(pagePanel, param.ObjectName);
  if (!object || !PropsOf(*object))
    return fail(u"SQLParameter\"" + param.Name + u"\": Object can not be found. \"" + param.ObjectName + u"\".");
  switch (object->ObjectType) {
    case otMemo:
      value = PropsAs<TVoMemoProps>(*object)->Lines;
      return true;
    case otDBQuery:
    case otDBTable: {
      TDbDataSet* ds = DataSetOf(*object);
      // A data-set parameter reads a field of the current record as text, so the source must be
      // open and positioned where the caller wants it.
      if (!ds || !ds->Active())
        return fail(u"SQLParameter \"" + param.Name + u"\": The DataSet is not active. \"" + param.ObjectName + u"\".");
      if (param.FieldName.empty())
        return fail(u"SQLParameter \"" + param.Name + u"\": The Field Name is missing. \"" + param.ObjectName + u"\".");
      TDbField* field = ds->FindField(param.FieldName);
      if (!field)
        return fail(u"SQLParameter \"" + param.Name + u"\": The Field Name can not be found. \"" + param.FieldName + u"\".");
      value = field->AsString();
      return true;
    }
    case otEdit:
      value = PropsAs<TVoEditProps>(*object)->Text;
      return true;
    case otCheckBox: {
      auto* p = PropsAs<TVoCheckBoxProps>(*object);
      // An empty CheckedValue or UncheckedValue falls back to "true" or "false".
      value = p->Checked ? (p->CheckedValue.empty() ? u"true" : p->CheckedValue)
                         : (p->UncheckedValue.empty() ? u"false" : p->UncheckedValue);
      return true;
    }
    case otRadioButton: {
      auto* p = PropsAs<TVoRadioButtonProps>(*object);
      value = p->Checked ? (p->CheckedValue.empty() ? u"true" : p->CheckedValue)
                         : (p->UncheckedValue.empty() ? u"false" : p->UncheckedValue);
      return true;
    }
    case otListBox: {
      auto* p = PropsAs<TVoListBoxProps>(*object);
      value = ListValue(p->Items, p->Values, p->ItemIndex);
      return true;
    }
    case otComboBox: {
      auto* p = PropsAs<TVoComboBoxProps>(*object);
      value = ListValue(p->Items, p->Values, p->ItemIndex);
      return true;
    }
    case otMaskEdit:
      value = PropsAs<TVoMaskEditProps>(*object)->Text;
      return true;
    case otSpinEdit:
      value = IntegerToText(PropsAs<TVoSpinEditProps>(*object)->Value);
      return true;
    case otDateTimePicker: {
      auto* p = PropsAs<TVoDateTimePickerProps>(*object);
      const DateTimeFormat& settings = DateTimeFormatSettings();
      // ValueFormat wins; otherwise Kind 1 uses the long time format and any other Kind uses the
      // short date format.
      StringView format = !p->ValueFormat.empty() ? StringView(p->ValueFormat)
                          : p->Kind == 1          ? StringView(settings.LongTimeFormat)
                                                  : StringView(settings.ShortDateFormat);
      value = FormatDateTimeText(format, p->DateTime);
      return true;
    }
    default:
      return fail(u"SQLParameter \"" + param.Name + u"\": The object can not work as a SQLParameter. \"" +
                  param.ObjectName + u"\".");
  }
}

bool ValueObjectValue(TVoObject& object, DbValue& value, bool& isBoolean) {
  isBoolean = false;
  if (!PropsOf(object)) return false;
  switch (object.ObjectType) {
    case otMemo: value = DbValue::Text(PropsAs<TVoMemoProps>(object)->Lines); return true;
    case otEdit: value = DbValue::Text(PropsAs<TVoEditProps>(object)->Text); return true;
    case otMaskEdit: value = DbValue::Text(PropsAs<TVoMaskEditProps>(object)->Text); return true;
    case otCheckBox:
      value = DbValue::Int(PropsAs<TVoCheckBoxProps>(object)->Checked ? 1 : 0);
      isBoolean = true;
      return true;
    case otRadioButton:
      value = DbValue::Int(PropsAs<TVoRadioButtonProps>(object)->Checked ? 1 : 0);
      isBoolean = true;
      return true;
    case otListBox: {
      auto* p = PropsAs<TVoListBoxProps>(object);
      value = DbValue::Text(ListValue(p->Items, p->Values, p->ItemIndex));
      return true;
    }
    case otComboBox: {
      auto* p = PropsAs<TVoComboBoxProps>(object);
      value = DbValue::Text(ListValue(p->Items, p->Values, p->ItemIndex));
      return true;
    }
    case otSpinEdit: value = DbValue::Int(PropsAs<TVoSpinEditProps>(object)->Value); return true;
    case otDateTimePicker:
      value = DbValue::DateTime(PropsAs<TVoDateTimePickerProps>(object)->DateTime);
      return true;
    default:
      return false;
  }
}

bool DoSQL(TVoObject& query, TVoObject& pagePanel, int errorMessage) {
  auto* props = PropsAs<TVoDBQueryProps>(query);
  TDbDataSet* ds = DataSetOf(query);
  if (!props || !ds) return false;
  std::vector<SqlParamText> params;
  // Each lambda holds a pointer into props->Params and a reference to pagePanel. They only live in
  // the local params vector, so they never outlive this call.
  for (const auto& p : props->Params) {
    const TSQLParam* param = &p;
    params.push_back({p.Name, [param, &pagePanel, errorMessage](String& value) {
                        return SqlParameterValue(*param, pagePanel, errorMessage, value);
                      }});
  }
  // A disconnected or missing connection passes a null session to BindSqlParameters.
  IDbSession* session = ds->Connection && ds->Connection->Connected() ? &ds->Connection->Session() : nullptr;
  BoundSql bound;
  // On a failed bind, SQL and Params of the data set keep their previous contents.
  if (!BindSqlParameters(props->SQL, params, session, bound)) return false;
  ds->SQL = std::move(bound.sql);
  ds->Params = std::move(bound.values);
  return true;
}

namespace {

// Steps shared by DoActive and DoExecuteSQL: close, find the connection,
// check it, and substitute a query's parameters. False: stop.
bool Prepare(TVoObject& object, TVoObject& pagePanel, bool act, int errorMessage, TDbDataSet& ds) {
  // Closes and resolves Connection even when act is false. A deactivated data set therefore still
  // knows its connection.
  ds.Close();
  const String& name = DatabaseNameOf(object);
  ds.Connection = FindConnection(name);
  if (!act) return false;
  if (name.empty()) return Say(errorMessage, u"Database property is missing.", u"Information");
  if (!ds.Connection)
    return Say(errorMessage, u"Database connection can not be found \"" + name + u"\".", u"Information");
  if (!ds.Connection->Connected()) {
    // Only the designer offers to connect, and only when messages may be shown. At run time, or
    // when silent, a disconnected database just stops the open.
    if (!Process().DesignerMode || errorMessage <= 0 || MessagesSuppressed()) return false;
    MsgResult answer = ShowMessageBox(u"The database connection \"" + name + u"\" is not connected. Open it?",
                                      u"Information", MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgResult::Yes) return false;
    ds.Connection->DoOpen(errorMessage);
    if (!ds.Connection->Connected()) return false;
  }
  // Only queries bind parameters here; tables get their settings in ConfigureDataSet.
  if (object.ObjectType == otDBQuery && !DoSQL(object, pagePanel, errorMessage)) return false;
  return true;
}


}  // namespace

void ConfigureDataSet(TVoObject& object, TDbDataSet& ds) {
  // Called after Prepare has closed the data set, so SetFilter only stores the filter instead of
  // reopening. LockType 1 makes the data set read-only.
  if (auto* t = PropsAs<TVoDBTableProps>(object)) {
    ds.TableName = t->TableName;
    ds.IndexFieldNames = t->IndexFieldNames;
    ds.MasterFields = t->MasterFields;
    ds.SetFilter(t->Filter, t->Filtered);
    ds.ReadOnly = t->LockType == 1;
  } else if (auto* q = PropsAs<TVoDBQueryProps>(object)) {
    ds.ReadOnly = q->LockType == 1;
  }
}

bool DoActive(TVoObject& object, TVoObject& pagePanel, bool act, int errorMessage) {
  TDbDataSet* ds = DataSetOf(object);
  if (!ds) return false;
  if (!Prepare(object, pagePanel, act, errorMessage, *ds)) return false;
  ConfigureDataSet(object, *ds);
  // errorMessage 2 or more lets DbError reach the caller. Level 1 shows a box and level 0 fails
  // silently; both return false.
  if (errorMessage > 1) {
    ds->Open();
  } else {
    try {
      ds->Open();
    } catch (const std::exception&) {
      if (errorMessage == 1) {
        String text = object.ObjectType == otDBQuery
                          ? u"Failed to open DBQuery \"" + object.ObjectName + u"\". SQL: " +
                                PropsAs<TVoDBQueryProps>(object)->SQL
                          : u"Failed to open DBTable \"" + object.ObjectName + u"\".";
        Say(errorMessage, text, u"Information", MsgIcon::Error);
      }
      return false;
    }
  }
  // Formats go on after every open, because Open rebuilds the data field objects.
  if (const auto* formats = FormatsOf(object)) ApplyFieldFormats(*ds, *formats);
  return true;
}

bool DoExecuteSQL(TVoObject& query, TVoObject& pagePanel, int errorMessage) {
  TDbDataSet* ds = DataSetOf(query);
  auto* props = PropsAs<TVoDBQueryProps>(query);
  if (!ds || !props) return false;
  // Prepare leaves the data set closed; ExecSQL runs the bound statement without opening it.
  if (!Prepare(query, pagePanel, true, errorMessage, *ds)) return false;
  if (errorMessage > 1) {
    ds->ExecSQL();
    return true;
  }
  try {
    ds->ExecSQL();
    return true;
  } catch (const std::exception&) {
    if (errorMessage == 1)
      Say(errorMessage, u"Failed to ExecuteSQL \"" + query.ObjectName + u"\". SQL: " + props->SQL,
          u"Information", MsgIcon::Error);
    return false;
  }
}

void SetDataSetLookupFields(TVoObject& object, TVoObject& pagePanel, int errorMessage) {
  TDbDataSet* ds = DataSetOf(object);
  if (!ds) return;
  TVoObject* owner = &object;
  // Lookup data sets are found by object name among the form's objects. The data set's calculation
  // is followed by the object's OnCalcFields event.
  SetExtraFields(
      object, *ds,
      [&pagePanel](StringView name) -> TDbDataSet* {
        TVoObject* source = FindFormObject(pagePanel, name);
        return source ? DataSetOf(*source) : nullptr;
      },
      [owner] { RunEvent(owner, u"OnCalcFields"); });
  (void)errorMessage;
}

void SetExtraFields(TVoObject& object, TDbDataSet& dataSet,
                    const std::function<TDbDataSet*(StringView name)>& dataSetNamed,
                    std::function<void()> calcEvent) {
  TDbDataSet* ds = &dataSet;
  const auto* lookups = LookupFieldsOf(object);
  const auto* calcs = CalFieldsOf(object);
  // Both lists exist only for queries and tables; for other objects the data set is left as it is.
  if (!lookups || !calcs) return;
  // ClearExtraFields closes the data set, so the caller must reopen it afterwards.
  ds->ClearExtraFields();
  ds->OnCalcFields = nullptr;
  // With no definitions, the data set keeps no extra fields and no calculation handler.
  if (lookups->empty() && calcs->empty()) return;
  // The data fields come from every open; what is added here are the
  // lookup and calculated fields.
  for (const auto& def : *lookups) {
    auto f = std::make_unique<TDbField>();
    f->FieldName = def.FieldName;
    f->DataType = def.FieldType;
    f->Size = def.FieldSize;
    f->DisplayWidth = def.FieldSize;
    f->Kind = TFieldKind::Lookup;
    // An empty LookupDataSet leaves the pointer null, and CalculateFields then leaves that field's
    // value null.
    if (!def.LookupDataSet.empty()) f->LookupDataSet = dataSetNamed(def.LookupDataSet);
    f->KeyFields = def.KeyFields;
    f->LookupKeyFields = def.LookupKeyFields;
    f->LookupResultField = def.LookupResultField;
    // AddExtraField numbers slots in call order: lookup fields first, then calculated ones.
    ds->AddExtraField(std::move(f));
  }
  for (const auto& def : *calcs) {
    auto f = std::make_unique<TDbField>();
    f->FieldName = def.FieldName;
    f->DataType = def.FieldType;
    f->Size = def.FieldSize;
    f->DisplayWidth = def.FieldSize;
    f->Kind = TFieldKind::Calculated;
    ds->AddExtraField(std::move(f));
  }
  // The lambda keeps a pointer into the object's property record, so it is valid only while that
  // record lives.
  ds->OnCalcFields = [calcs, calcEvent = std::move(calcEvent)](TDbDataSet& set) {
    SetCalculatedFields(set, *calcs);
    if (calcEvent) calcEvent();
  };
}

std::vector<TDataBinding> DoDBObjects(TVoObject& pagePanel, bool playerOrPreview) {
  std::vector<TVoObject*> dataObjects;
  // Only direct children of the page panel are treated as data objects.
  for (auto& child : pagePanel.Objects)
    if (child->ObjectType == otDBQuery || child->ObjectType == otDBTable) dataObjects.push_back(child.get());
  // Closes every data object first, so none is open while the extra fields of others are rebuilt.
  for (TVoObject* o : dataObjects) DoActive(*o, pagePanel, false, 0);
  for (TVoObject* o : dataObjects) {
    // DataSetOf creates a lookup target's data set on first use, so a lookup can point at a data
    // object that is processed later in this loop.
    SetDataSetLookupFields(*o, pagePanel, 1);
    bool active = o->ObjectType == otDBQuery ? PropsAs<TVoDBQueryProps>(*o)->Active
                                              : PropsAs<TVoDBTableProps>(*o)->Active;
    DoActive(*o, pagePanel, active, 1);
  }
  for (TVoObject* o : dataObjects) {
    auto* t = PropsAs<TVoDBTableProps>(*o);
    if (!t) continue;
    TDbDataSet* ds = DataSetOf(*o);
    TVoObject* master = FindFormObject(pagePanel, t->MasterSource);
    TDbDataSet* masterSet = master ? DataSetOf(*master) : nullptr;
    // A table naming itself as master gets none.
    if (masterSet == ds) masterSet = nullptr;
    ds->MasterSource = masterSet;
    // Reopening makes SelectText add the master condition and makes Open register the master
    // listener. A master that is closed or empty yields "1 = 0", an empty detail.
    if (ds->Active()) {
      // The detail follows its master from now on.
      ds->Close();
      try {
        ds->Open();
        if (const auto* formats = FormatsOf(*o)) ApplyFieldFormats(*ds, *formats);
      } catch (const std::exception&) {
        Say(1, u"Failed to open DBTable \"" + o->ObjectName + u"\".", u"Information", MsgIcon::Error);
      }
    }
  }

  std::vector<TDataBinding> plan;
  // Resolves a string property that names a data object; nullptr when it is missing or is not a
  // query or table.
  auto named = [&](TVoObject& o, const char* property) -> TDbDataSet* {
    TVoObject* target = FindFormObject(pagePanel, StringProp(o, property));
    return target ? DataSetOf(*target) : nullptr;
  };
  std::vector<TVoObject*> stack;
  // Children are pushed in reverse so that popping visits them in tree order, depth first.
  for (auto it = pagePanel.Objects.rbegin(); it != pagePanel.Objects.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    TVoObject& o = *stack.back();
    stack.pop_back();
    for (auto it = o.Objects.rbegin(); it != o.Objects.rend(); ++it) stack.push_back(it->get());
    switch (o.ObjectType) {
      case otDBNavigator: case otDBGrid: case otDBText: case otDBEdit: case otDBMemo:
      case otDBCheckBox: case otDBListBox: case otDBComboBox: case otDBRadioGroup:
      case otDBRichText: case otDBImage:
        plan.push_back({TBindingKind::DataSource, &o, named(o, "DataSetName")});
        break;
      case otDBLookupListBox: case otDBLookupComboBox:
        plan.push_back({TBindingKind::DataSource, &o, named(o, "DataSetName")});
        plan.push_back({TBindingKind::ListSource, &o, named(o, "ListDataSetName")});
        break;
      case otDBChart:
        plan.push_back({TBindingKind::ChartLoadData, &o});
        break;
      case otReport: {
        bool hasDetail = false;
        for (auto& band : o.Objects)
          if (auto* b = PropsAs<TVoRepBandProps>(*band)) hasDetail = hasDetail || b->BandType == 2;
        plan.push_back({TBindingKind::ReportDataSet, &o, hasDetail ? named(o, "DataSetName") : nullptr});
        if (playerOrPreview) plan.push_back({TBindingKind::ReportTitleBand, &o});
        break;
      }
      case otRepSubDetailBand: {
        TVoObject* report = o.Parent;
        // The master defaults to the report. Another sub-detail band whose name matches
        // MasterBandName replaces it, and the last match wins.
        TVoObject* master = report;
        String masterName = StringProp(o, "MasterBandName");
        if (report)
          for (auto& band : report->Objects)
            if (band->ObjectType == otRepSubDetailBand && band.get() != &o && SameName(ZephraProject().AppScriptType, band->ObjectName, masterName))
              master = band.get();
        plan.push_back({TBindingKind::SubDetail, &o, named(o, "DataSetName"), master});
        break;
      }
      case otRepDBText: case otRepDBRichText: case otRepDBImage:
        plan.push_back({TBindingKind::ElementDataSet, &o, named(o, "DataSetName")});
        break;
      case otRepExpr: {
        TVoObject* target = FindFormObject(pagePanel, StringProp(o, "DataSetName"));
        // Example: target "Orders" with DataFieldName "Total" gives "SUM(Orders.Total)".
        if (target && (target->ObjectType == otDBQuery || target->ObjectType == otDBTable))
          plan.push_back({TBindingKind::ExprSum, &o, DataSetOf(*target), target,
                          u"SUM(" + target->ObjectName + u"." + StringProp(o, "DataFieldName") + u")"});
        break;
      }
      case otRepImage: case otRepContainer:
        if (playerOrPreview) plan.push_back({TBindingKind::PrintableImage, &o});
        break;
      case otTreeView: case otListView: {
        TVoObject* list = FindFormObject(pagePanel, StringProp(o, "ImageListName"));
        // Bound only when the named object really is an image list.
        if (list && list->ObjectType == otImageList)
          plan.push_back({TBindingKind::ImageList, &o, nullptr, list});
        break;
      }
      default:
        break;
    }
  }
  return plan;
}

}  // namespace kv
