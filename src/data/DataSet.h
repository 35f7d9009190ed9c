// Data sets: a query (SQL text with "?" placeholders and the values bound to
// them) or a table (a table name with an optional filter, index order and
// master data set), with fields, a current record, navigation and editing.
// This is the interface data-aware controls, grids, charts, reports and web
// controls read.
//
// Cursor: rows are fetched from the database as navigation reaches them and
// kept in a window of at most kWindowRows rows around the current one; a
// forward walk therefore holds a bounded number of rows whatever the size
// of the result. Moving back before the window re-runs the statement and
// skips to the row. RecordCount asks the database for the count until the
// last row was fetched.
//
// Editing: Edit/Insert/Append fill an edit buffer; Post writes it in one
// transaction (UPDATE or INSERT on the base table, with every value bound)
// and only then updates the record; a failed Post leaves the database and
// the record as they were and the data set in its edit state. Rows are
// identified by the table's primary key, or by all their non-BLOB values
// when it has none; a row that no longer matches fails with a message.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "data/DbBackend.h"

namespace kv {

class TDbConnection;
class TDbDataSet;

enum TDataSetState : uint8_t {
  dsInactive = 0, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
  dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};

enum class TFieldKind : uint8_t { Data, Lookup, Calculated };

class TDbField {
 public:
  String FieldName;
  uint8_t DataType = ftWideString;
  int32_t Size = 0;
  TFieldKind Kind = TFieldKind::Data;
  int32_t DisplayWidth = 0;
  bool ReadOnly = false;
  // Lookup fields: the record of LookupDataSet whose LookupKeyFields equal
  // this data set's KeyFields gives LookupResultField (names joined by ";").
  TDbDataSet* LookupDataSet = nullptr;
  String KeyFields, LookupKeyFields, LookupResultField;
  // The edit format of a numeric field, and the handler of its text.
  String EditFormat;
  std::function<void(const TDbField& field, String& text, bool displayText)> OnGetText;

  TDbDataSet& DataSet() const { return *dataSet_; }
  bool IsNull() const;
  const DbValue& Value() const;
  String AsString() const;  // the field's own text
  int64_t AsInteger() const { return DbValueToInt(Value()); }
  double AsFloat() const { return DbValueToFloat(Value()); }
  bool AsBoolean() const { return DbValueToBool(Value()); }
  double AsDateTime() const { return DbValueToDateTime(Value()); }
  // The text a control shows: the get-text handler when there is one.
  String DisplayText() const;
  String Text() const;  // the text for editing (handler with displayText false)
  bool IsNumeric() const { return IsNumericFieldType(DataType); }
  bool IsBlob() const { return IsBlobFieldType(DataType); }

  // Assigning needs the edit or insert state (calculated fields: also while
  // the data set calculates).
  void SetValue(const DbValue& value);
  void SetAsString(StringView text) { SetValue(DbValueFromText(text, DataType)); }
  void SetAsInteger(int64_t v) { SetValue(DbValue::Int(v)); }
  void SetAsFloat(double v) { SetValue(DbValue::Float(v)); }
  void SetAsBoolean(bool v) { SetValue(DbValue::Int(v ? 1 : 0)); }
  void SetAsDateTime(double v) { SetValue(DbValue::DateTime(v)); }

 private:
  friend class TDbDataSet;
  TDbDataSet* dataSet_ = nullptr;
  int slot_ = 0;  // column of the row (data fields) or of the calculated buffer
  String baseTable_, baseColumn_;
};

enum class TDataEvent : uint8_t { Scrolled, Changed, StateChanged, Destroying };

class TDbDataSet {
 public:
  enum class Kind : uint8_t { Query, Table };
  static constexpr size_t kWindowRows = 4096;

  explicit TDbDataSet(Kind kind) : kind_(kind) {}
  ~TDbDataSet();
  TDbDataSet(const TDbDataSet&) = delete;
  TDbDataSet& operator=(const TDbDataSet&) = delete;

  Kind GetKind() const { return kind_; }
  // Settings; changed while closed (a change of Filter or Filtered on an
  // open table re-opens it).
  TDbConnection* Connection = nullptr;
  String SQL;                   // query: with "?" placeholders
  std::vector<DbValue> Params;  // query: bound to the placeholders in order
  String TableName;
  String IndexFieldNames;       // ";"-separated: the order of a table
  TDbDataSet* MasterSource = nullptr;
  String MasterFields;          // ";"-separated fields of the master
  bool ReadOnly = false;
  void SetFilter(StringView filter, bool filtered);
  const String& Filter() const { return filter_; }
  bool Filtered() const { return filtered_; }

  // Lookup and calculated fields added to the fields of every open.
  void AddExtraField(std::unique_ptr<TDbField> field);
  void ClearExtraFields();
  const std::vector<std::unique_ptr<TDbField>>& ExtraFields() const { return extra_; }

  // Events.
  std::function<void(TDbDataSet&)> OnCalcFields;  // set calculated fields
  std::function<void(TDbDataSet&)> AfterScroll;
  std::function<void(TDbDataSet&)> AfterInsert;
  int AddListener(std::function<void(TDbDataSet&, TDataEvent)> listener);
  void RemoveListener(int id);

  // Opening runs the query or reads the table (throws DbError); Close never throws.
  void Open();
  void Close();
  bool Active() const { return state_ != dsInactive; }
  TDataSetState State() const { return state_; }
  // Runs the query as a command; answers the rows it changed.
  int64_t ExecSQL();

  void First();
  void Last();
  void Next();
  void Prior();
  int64_t MoveBy(int64_t distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty();
  int64_t RecNo() const { return pos_ + 1; }  // 0 when empty
  int64_t RecordCount();

  // A field was assigned since Edit or Insert.
  bool Modified() const { return modified_; }
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void Refresh();

  // Moves to the first record whose key fields (";"-separated) equal the
  // values; partialKey: a text field's value starts with the searched one.
  // The search runs in the data set, never through SQL text.
  bool Locate(StringView keyFields, const std::vector<DbValue>& values, bool caseInsensitive,
              bool partialKey);
  // The value of resultField in the first record whose key fields equal the
  // values, without moving; null when none.
  DbValue Lookup(StringView keyFields, const std::vector<DbValue>& values, StringView resultField);

  // Records by index without moving to them (grids and lists read the rows
  // they show). Row indexes count the record being inserted, at the place
  // it will take: CurrentIndex is the current record's row (-1: none),
  // RowCount the records plus that one. The current row in edit or insert
  // state reads the edit buffer; a row past the last reads null.
  int64_t CurrentIndex() const;
  int64_t RowCount();
  bool HasRow(int64_t index);
  DbValue FieldValueAt(int64_t index, const TDbField& field);
  String FieldTextAt(int64_t index, const TDbField& field, bool displayText);
  // Moves to the record at a row index (posting an edit first, like every move).
  void MoveToIndex(int64_t index);
  // Counts changes of the records (opens, posts, deletes, refreshes).
  uint64_t Version() const { return version_; }

  const std::vector<TDbField*>& Fields() const { return fields_; }
  TDbField* FindField(StringView name) const;  // without letter case
  TDbField& FieldByName(StringView name) const;  // throws "Field 'x' not found"

  // The statement Open runs and its bound values (tests and reports).
  String SelectText(std::vector<DbValue>* params = nullptr) const;

 private:
  friend class TDbField;
  using Row = std::vector<DbValue>;
  const Row& CurrentRow();
  const Row* RowAt(int64_t index);
  void Execute();
  void SkipTo(int64_t index);
  void FetchInto(int64_t upTo);
  void SetPos(int64_t pos);
  void Scrolled();
  void Notify(TDataEvent event);
  void CheckActive() const;
  void CheckBrowse();
  void RequireEditable() const;
  String BaseTable() const;
  std::vector<int> KeySlots();
  void AppendWhere(String& sql, std::vector<DbValue>& params, const Row& old, const std::vector<int>& keys) const;
  void CalculateFields();
  void MasterChanged();
  template <class F>
  auto StandOn(int64_t index, F read) -> decltype(read());

  Kind kind_;
  TDataSetState state_ = dsInactive;
  String filter_;
  bool filtered_ = false;
  std::unique_ptr<IDbStatement> stmt_;
  std::vector<std::unique_ptr<TDbField>> owned_;  // data fields of the open data set
  std::vector<std::unique_ptr<TDbField>> extra_;
  std::vector<TDbField*> fields_;
  int dataColumns_ = 0;
  std::deque<Row> rows_;
  int64_t base_ = 0;       // absolute index of rows_[0]
  int64_t fetched_ = 0;    // rows read from the statement since it ran
  bool exhausted_ = false;
  int64_t pos_ = -1;
  bool bof_ = true, eof_ = true;
  Row edit_;               // the edit buffer (dsEdit, dsInsert)
  Row old_;                // the record as read, for the WHERE of an update
  Row calc_;               // lookup and calculated values of the current record
  bool calcValid_ = false;
  int64_t insertAt_ = 0;
  int64_t deleted_ = 0;    // rows deleted since the statement ran (for re-fetching)
  std::vector<int> keySlots_;
  bool keysKnown_ = false;
  int masterListener_ = 0;
  TDbDataSet* listenedMaster_ = nullptr;
  std::vector<std::pair<int, std::function<void(TDbDataSet&, TDataEvent)>>> listeners_;
  int nextListener_ = 1;
  // Lookup cache: valid while version_ is unchanged.
  uint64_t version_ = 0;
  uint64_t lookupVersion_ = ~uint64_t(0);
  String lookupKey_;
  std::vector<std::pair<String, DbValue>> lookupRows_;
  bool inCalc_ = false;
  bool modified_ = false;
};

// The WHERE text of a filter expression ("Name = 'x' AND Age > 3", "City
// LIKE 'Ber*'", "Notes IS NULL"): field names checked against fields,
// every literal bound. Throws DbError for anything else.
String FilterToSql(StringView filter, const std::vector<String>& fields, IDbSession& session,
                   std::vector<DbValue>& params);

}  // namespace kv
