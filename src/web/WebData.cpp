/*
 * Keeps one data set per query or table object of a page in page.DataSets, keyed by the object's
 * address and made on first use by WebDataSetOf, and drives those sets from page loading,
 * commands, conditions and query parameters. Opening and executing both go through Prepare.
 * Prepare closes the set and attaches the session's connection named by the object's DatabaseName.
 * For a query, it also binds the parameters from other page objects through WebParameterValue.
 * Most data-set operations run inside Guarded, so a std::exception leaves the set as it is and
 * only a return value reports it.
 */
#include "web/WebData.h"

#include "components/DbControls.h"
#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "components/ObjectFactory.h"
#include "components/PropertyFields.h"
#include "components/TypeTable.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "data/DataObjects.h"
#include "data/DataSet.h"
#include "data/DbConnection.h"
#include "data/FieldText.h"
#include "data/SqlParams.h"
#include "web/WebLines.h"
#include "web/WebSession.h"

namespace kv::web {
namespace {

const String& DatabaseNameOf(const TVoObject& object) {
  // A shared empty string, so the returned reference stays valid after return; callers test
  // empty() to mean that no connection is named.
  static const String none;
  if (auto* q = PropsAs<TVoDBQueryProps>(object)) return q->DatabaseName;
  if (auto* t = PropsAs<TVoDBTableProps>(object)) return t->DatabaseName;
  return none;
}

// Points into the object's own record, so the vector lives as long as the object; nullptr for
// object types that carry no field formats.
const std::vector<TFieldFormat>* FormatsOf(const TVoObject& object) {
  if (auto* q = PropsAs<TVoDBQueryProps>(object)) return &q->FieldFormats;
  if (auto* t = PropsAs<TVoDBTableProps>(object)) return &t->FieldFormats;
  return nullptr;
}

// Swallows any std::exception thrown by f. A caller that must know whether f finished sets a flag
// as the lambda's last statement, since nothing else reports the failure.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
    // Data-set failures on the web leave the data set as it is, silently.
  }
}

// Query DoSQL with the web parameter values: false when one cannot be had.
bool WebDoSQL(TWebForm& page, TVoObject& query, TDbDataSet& ds) {
  auto* props = PropsAs<TVoDBQueryProps>(query);
  if (!props) return false;
  std::vector<SqlParamText> params;
  // Each parameter gets a callback rather than a value; the lambda keeps a pointer into
  // props->Params and a reference to page, both valid because binding ends before this function
  // returns.
  for (const auto& p : props->Params) {
    const TSQLParam* param = &p;
    params.push_back({p.Name, [param, &page](String& value) {
                        return WebParameterValue(page, param->ObjectName, param->FieldName, value);
                      }});
  }
  IDbSession* session = ds.Connection && ds.Connection->Connected() ? &ds.Connection->Session() : nullptr;
  BoundSql bound;
  // A parameter whose value cannot be had fails the whole binding, and ds keeps its previous SQL
  // and Params, since they are assigned only after success.
  if (!BindSqlParameters(props->SQL, params, session, bound)) return false;
  ds.SQL = std::move(bound.sql);
  ds.Params = std::move(bound.values);
  return true;
}

// Close, attach the session's connection; true when it may be opened.
bool Prepare(TWebForm& page, TIWUserSession& session, TVoObject& object, TDbDataSet& ds, bool act) {
  // Closes unconditionally, so a call with act false is how a data set gets closed. The connection
  // is looked up by name on every call, so the set follows the session's current connection of
  // that name.
  ds.Close();
  const String& name = DatabaseNameOf(object);
  ds.Connection = name.empty() ? nullptr : session.FindDbConnection(name);
  // Connection is updated even when this returns false: for no name, an unknown name or an
  // unconnected connection.
  if (!act || name.empty() || !ds.Connection || !ds.Connection->Connected()) return false;
  // A query's SQL and values are bound before ConfigureDataSet; a parameter that cannot be had
  // stops here, before configuration.
  if (object.ObjectType == otDBQuery && !WebDoSQL(page, object, ds)) return false;
  ConfigureDataSet(object, ds);
  return true;
}

// The calculated fields of the record the data set arrived at, with the
// object's "OnCalcFields", now rather than while the page is rendered (the
// rows a grid shows get their values without running lists).
void CalculateCurrent(TDbDataSet& ds) {
  // Reads the value of the first calculated field among the extra fields and then stops; a set
  // with no calculated field does nothing, and a failing calculation is swallowed.
  Guarded([&] {
    for (const auto& f : ds.ExtraFields())
      if (f->Kind == TFieldKind::Calculated) {
        (void)f->Value();
        return;
      }
  });
}

}  // namespace

TDbDataSet* WebDataSetOf(TWebForm& page, TVoObject& object) {
  if (object.ObjectType != otDBQuery && object.ObjectType != otDBTable) return nullptr;
  // One set per object: later calls return the same pointer, which stays valid until
  // ReleaseWebDataSets clears the map.
  auto it = page.DataSets.find(&object);
  if (it != page.DataSets.end()) return it->second.get();
  auto ds = std::make_unique<TDbDataSet>(object.ObjectType == otDBQuery ? TDbDataSet::Kind::Query
                                                                          : TDbDataSet::Kind::Table);
  // The object's custom events, run in the page with its session.
  TWebForm* owner = &page;
  TVoObject* source = &object;
  // The callbacks hold raw pointers to the page and the object. Calculated fields are read before
  // the custom event, so the event's actions run on a record whose calculated fields were already
  // read.
  ds->AfterScroll = [owner, source](TDbDataSet& d) {
    CalculateCurrent(d);
    owner->DoCustomEvents(*source, u"AfterScroll");
  };
  ds->AfterInsert = [owner, source](TDbDataSet& d) {
    CalculateCurrent(d);
    owner->DoCustomEvents(*source, u"AfterInsert");
  };
  TDbDataSet* raw = ds.get();
  page.DataSets.emplace(&object, std::move(ds));
  return raw;
}

TDbDataSet* WebDataSetByName(TWebForm& page, StringView name) {
  // A blank DataSetName gives nullptr at once, without a name lookup.
  if (name.empty()) return nullptr;
  TVoObject* object = page.GetVoObjectFromName(name);
  return object ? WebDataSetOf(page, *object) : nullptr;
}

void ReleaseWebDataSets(std::map<const TVoObject*, std::unique_ptr<TDbDataSet>>& dataSets) {
  // Master links and callbacks are dropped from every set before any is closed, so the Close calls
  // below run no page actions, and no set still points at a master being closed.
  for (auto& [object, ds] : dataSets) {
    ds->MasterSource = nullptr;
    ds->AfterScroll = nullptr;
    ds->AfterInsert = nullptr;
    ds->OnCalcFields = nullptr;
  }
  for (auto& [object, ds] : dataSets) ds->Close();
  dataSets.clear();
}

bool WebDoActive(TWebForm& page, TIWUserSession& session, TVoObject& object, bool act) {
  TDbDataSet* ds = WebDataSetOf(page, object);
  if (!ds) return false;
  if (!Prepare(page, session, object, *ds, act)) return false;
  // opened stays false when Open throws, and then neither field formats nor calculated fields are
  // applied.
  bool opened = false;
  Guarded([&] {
    ds->Open();
    opened = true;
  });
  if (!opened) return false;
  if (const auto* formats = FormatsOf(object)) ApplyFieldFormats(*ds, *formats);
  CalculateCurrent(*ds);
  return true;
}

bool WebExecuteSQL(TWebForm& page, TIWUserSession& session, TVoObject& query) {
  TDbDataSet* ds = WebDataSetOf(page, query);
  // Tables are refused although they have data sets; Prepare runs with act true so a query binds
  // its parameters before ExecSQL.
  if (!ds || query.ObjectType != otDBQuery) return false;
  if (!Prepare(page, session, query, *ds, true)) return false;
  bool done = false;
  Guarded([&] {
    ds->ExecSQL();
    done = true;
  });
  return done;
}

void DoWebDBObjects(TWebForm& page, TIWUserSession& session) {
  // Three passes in this order: master links, then extra fields, then opening the sets stored as
  // active. Every detail is thus linked, and every set has its lookup and calculated fields,
  // before any set opens. Masters are resolved through WebDataSetByName, which makes their sets on
  // demand, so a master later in page order still links.
  if (!page.WebObjects) return;
  for (auto& o : page.WebObjects->Objects)
    if (auto* t = PropsAs<TVoDBTableProps>(*o))
      if (TDbDataSet* master = WebDataSetByName(page, t->MasterSource)) WebDataSetOf(page, *o)->MasterSource = master;
  // Lookup and calculated fields; the calculated values, then the
  // object's "OnCalcFields".
  for (auto& o : page.WebObjects->Objects) {
    TDbDataSet* ds = WebDataSetOf(page, *o);
    if (!ds) continue;
    TWebForm* owner = &page;
    TVoObject* source = o.get();
    // Lookup fields find their list data set by name through the page, which makes that set if it
    // does not exist yet.
    SetExtraFields(
        *o, *ds, [owner](StringView name) { return WebDataSetByName(*owner, name); },
        [owner, source] { owner->DoCustomEvents(*source, u"OnCalcFields"); });
  }
  for (auto& o : page.WebObjects->Objects) {
    bool active = false;
    // Objects other than queries and tables leave active false and are skipped.
    if (auto* q = PropsAs<TVoDBQueryProps>(*o)) active = q->Active;
    else if (auto* t = PropsAs<TVoDBTableProps>(*o)) active = t->Active;
    if (active) WebDoActive(page, session, *o, true);
  }
}

void DoWebDataCommand(TWebForm& page, TIWUserSession& session, const TVoAction& action) {
  TVoObject* object = page.GetVoObjectFromName(action.Param1);
  if (object == nullptr) return;
  // Paging moves the grid's data set, not the named object's own, by WebRowLimit records: a
  // RowLimit of 20 gives MoveBy(20) for next and MoveBy(-20) for prior. With FromStart set, or a
  // limit of 0 or less, only a message is added.
  if (action.Command == ctDBGridNextPage || action.Command == ctDBGridPriorPage) {
    auto* grid = PropsAs<TVoDBGridProps>(*object);
    if (!grid) return;
    TDbDataSet* ds = WebDataSetByName(page, grid->DataSetName);
    if (!ds || !ds->Active()) return;
    if (grid->WebFromStart) {
      page.Messages.push_back(u"For this action, the property \"FromStart\" of \"" + object->ObjectName +
                              u"\" should be False.");
    } else if (grid->WebRowLimit > 0) {
      const int64_t step = action.Command == ctDBGridNextPage ? grid->WebRowLimit : -grid->WebRowLimit;
      Guarded([&] { ds->MoveBy(step); });
    } else {
      page.Messages.push_back(u"For this action, the property \"RowLimit\" of \"" + object->ObjectName +
                              u"\" should be more than 0.");
    }
    return;
  }
  // From here on the named object must itself be a query or a table; for any other object the
  // command ends.
  TDbDataSet* ds = WebDataSetOf(page, *object);
  if (!ds) return;
  switch (action.Command) {
    case ctOpenDataSet: WebDoActive(page, session, *object, true); break;
    case ctCloseDataSet: WebDoActive(page, session, *object, false); break;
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
      WebExecuteSQL(page, session, *object);
      break;
    case ctSetDataSetFieldValue:
    case ctDataSetLocate: {
      // Param2 names the field and Param3 the page object whose value is used; a closed set, an
      // unknown field or an unknown source object does nothing.
      if (!ds->Active() || action.Param2.empty()) break;
      TDbField* field = ds->FindField(action.Param2);
      TVoObject* source = page.GetVoObjectFromName(action.Param3);
      if (!field || !source) break;
      DbValue value;
      bool isBoolean = false;
      if (!ValueObjectValue(*source, value, isBoolean)) break;
      // A boolean written to a string field becomes the text True or False, e.g. a nonzero value
      // gives True; for other field types the value goes as it is.
      if (isBoolean && IsStringFieldType(field->DataType)) value = DbValue::Text(value.i ? u"True" : u"False");
      if (action.Command == ctSetDataSetFieldValue)
        Guarded([&] { field->SetValue(value); });
      else
        Guarded([&] { ds->Locate(field->FieldName, {value}, false, action.OptionBool); });
      break;
    }
    default:
      break;
  }
}

bool WebDataCondition(TWebForm& page, TVoObject& object, int condition, bool& result) {
  // Only conditions 3 and 5 are answered; false tells the caller that this is not a data
  // condition. An open but empty set gives result false for 3 and true for 5.
  if (condition != 3 && condition != 5) return false;
  TDbDataSet* ds = WebDataSetOf(page, object);
  if (!ds) return false;
  bool ok = true;
  Guarded([&] {
    result = ds->Active() && (condition == 5 || !ds->IsEmpty());
    ok = true;
  });
  return ok;
}

bool WebParameterValue(TWebForm& page, StringView objectName, StringView fieldName, String& value) {
  TVoObject* object = page.GetVoObjectFromName(objectName);
  if (object == nullptr) return false;
  // props is cast by ObjectType without a further check, so each case depends on the record type
  // matching the object's type.
  ObjectProps* props = PropsOf(*object);
  switch (object->ObjectType) {
    case otMemo:
      value = TextFromLines(static_cast<TVoMemoProps*>(props)->Lines);
      return true;
    case otEdit:
      value = static_cast<TVoEditProps*>(props)->Text;
      return true;
    case otCheckBox: {
      auto* c = static_cast<TVoCheckBoxProps*>(props);
      // Checked gives CheckedValue and unchecked gives UncheckedValue, each falling back to the
      // text true or false when empty.
      value = c->Checked ? (c->CheckedValue.empty() ? u"true" : c->CheckedValue)
                         : (c->UncheckedValue.empty() ? u"false" : c->UncheckedValue);
      return true;
    }
    case otRadioButton: {
      auto* r = static_cast<TVoRadioButtonProps*>(props);
      value = r->Checked ? (r->CheckedValue.empty() ? u"true" : r->CheckedValue)
                         : (r->UncheckedValue.empty() ? u"false" : r->UncheckedValue);
      return true;
    }
    case otListBox:
    case otComboBox: {
      // The value of the selected line, or the line itself where no value is
      // given for it.
      const String* items = FieldAs<String>(*props, CapabilitiesOf(object->ObjectType)->itemsKey);
      const String* values = FieldAs<String>(*props, u"Values");
      const int32_t* index = FieldAs<int32_t>(*props, u"ItemIndex");
      value.clear();
      // No item list, no index, index -1 or no items give an empty value that still counts as
      // success. Otherwise the Values line is taken when Values has enough lines, else the Items
      // line: Items a,b,c with Values x,y and index 2 give c.
      if (!items || !index || *index < 0 || LineCount(*items) == 0) return true;
      value = values && *index < LineCount(*values) ? LineAt(*values, *index) : LineAt(*items, *index);
      return true;
    }
    case otDBQuery:
    case otDBTable: {
      TDbDataSet* ds = WebDataSetOf(page, *object);
      // A closed set or an unknown field fails here, so a query whose parameter names it fails to
      // bind and is not opened.
      if (!ds || !ds->Active()) return false;
      TDbField* field = ds->FindField(fieldName);
      if (!field) return false;
      bool ok = false;
      Guarded([&] {
        value = WebFieldText(page, *field);
        ok = true;
      });
      return ok;
    }
    default:
      return false;
  }
}

String WebFieldText(TWebForm& page, const TDbField& field) {
  // A linear scan of page.DataSets finds the object that owns the field's set, to use that
  // object's formats; a field of a set this page does not own falls back to AsString.
  for (auto& [object, ds] : page.DataSets)
    if (ds.get() == &field.DataSet())
      if (const auto* formats = FormatsOf(*object)) return FormattedFieldText(field, *formats, true);
  return field.AsString();
}

bool ParseIndexParam(StringView text, int& index) {
  // Nine digits at most keep the value within int, since 999999999 is below 2147483647. Signs,
  // spaces and empty text are refused, and index is left unchanged then.
  if (text.empty() || text.size() > 9) return false;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  index = value;
  return true;
}

}  // namespace kv::web
