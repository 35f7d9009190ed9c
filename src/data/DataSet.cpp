/*
 * Implements TDbDataSet over one prepared statement, holding a sliding window of at most
 * kWindowRows fetched rows. Rows before the window's start require re-running the statement
 * (SkipTo). Each Open rebuilds the data fields from the result columns. Extra lookup and
 * calculated fields persist across opens; their values live in calc_ and are recomputed lazily
 * when calcValid_ is false. Edits work on a copy (edit_) beside the original (old_); Post and
 * Delete write one row in their own transaction, keyed by primary key or base columns, then
 * re-read. version_ rises on every change, invalidating the Lookup cache. Listeners carry
 * master-detail refreshes.
 */
#include "data/DataSet.h"

#include <algorithm>

#include "data/DbConnection.h"

namespace kv {
namespace {

// A shared null value lets accessors return a reference when there is no value.
const DbValue kNullValue;

// Splits on ";" or ",", trims and drops empty names. Example: " ID; Name,,Code" gives ID, Name,
// Code; empty text gives none.
std::vector<String> SplitNames(StringView text) {
  std::vector<String> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u";,", start);
    if (end == StringView::npos) end = text.size();
    String name = Trim(text.substr(start, end - start));
    if (!name.empty()) out.push_back(name);
    start = end + 1;
  }
  return out;
}

[[noreturn]] void NotInEditMode() { throw DbError("Dataset not in edit or insert mode"); }

bool ValuesEqual(const DbValue& a, const DbValue& b, uint8_t type, bool caseInsensitive,
                 bool partial) {
  // A null equals only another null.
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  if (IsStringFieldType(type) || a.kind == DbKind::Text || b.kind == DbKind::Text) {
    // For a non-string field an exact comparison coerces both sides first. Example: on an integer
    // field, text "10" equals Int 10; a value that cannot be coerced compares unequal.
    if (!IsStringFieldType(type) && !partial && !caseInsensitive) {
      try {
        DbValue x = CoerceToFieldType(a, type), y = CoerceToFieldType(b, type);
        if (x.kind != DbKind::Text) return x == y;
      } catch (const DbError&) {
        return false;
      }
    }
    String x = DbValueToText(a, type), y = DbValueToText(b, type);
    if (caseInsensitive) {
      x = LowerCase(x);
      y = LowerCase(y);
    }
    // With partial, a must start with b. Example: "Smithson" matches "smi" when caseInsensitive is
    // also set.
    return partial ? StartsWith(x, y) : x == y;
  }
  try {
    return CoerceToFieldType(a, type) == CoerceToFieldType(b, type);
  } catch (const DbError&) {
    return false;
  }
}

// A table name for SQL text: each dotted part quoted ("schema"."table").
String QuotedTableName(IDbSession& session, StringView table) {
  String out;
  size_t start = 0;
  while (true) {
    size_t dot = table.find(u'.', start);
    if (!out.empty()) out += u'.';
    out += session.QuoteIdentifier(table.substr(start, dot == StringView::npos ? StringView::npos : dot - start));
    if (dot == StringView::npos) break;
    start = dot + 1;
  }
  return out;
}

// A statement prepared with its values bound, not yet run.
std::unique_ptr<IDbStatement> PrepareBound(IDbSession& session, StringView sql,
                                           const std::vector<DbValue>& params) {
  auto st = session.Prepare(sql);
  // Parameters are bound 1-based in vector order, matching the order of "?" marks in the text.
  for (size_t i = 0; i < params.size(); ++i) st->Bind(static_cast<int>(i + 1), params[i]);
  return st;
}

// Runs one row change in a transaction of its own: written whole or not at
// all. An UPDATE or DELETE must reach exactly one row. afterRun runs before
// the commit.
void WriteRow(IDbSession& session, StringView sql, const std::vector<DbValue>& params,
              bool oneRow, const std::function<void()>& afterRun = {}) {
  WaitCursor wait;
  session.Begin();
  try {
    auto st = PrepareBound(session, sql, params);
    st->Execute();
    if (oneRow && st->RowsAffected() != 1)
      throw DbError("Row cannot be located for updating. Some values may have been changed since it was last read.");
    if (afterRun) afterRun();
    session.Commit();
  } catch (...) {
    session.Rollback();
    throw;
  }
}

String KeyText(const std::vector<DbValue>& values) {
  String key;
  for (const auto& v : values) {
    // A null is written as a control character, so it differs from an empty string. Each value
    // ends with a separator, so [A, BC] and [AB, C] give different keys.
    key += v.IsNull() ? u"\x1" : DbValueToText(v, ftUnknown);
    key += u'\x2';
  }
  return key;
}

}  // namespace

// ---- fields ---------------------------------------------------------------

const DbValue& TDbField::Value() const {
  // A closed data set reads null.
  TDbDataSet& ds = *dataSet_;
  if (!ds.Active()) return kNullValue;
  if (Kind != TFieldKind::Data) {
    // inCalc_ blocks recursion when OnCalcFields reads extra fields; during the calculation it
    // reads the values set so far.
    if (!ds.calcValid_ && !ds.inCalc_) ds.CalculateFields();
    return slot_ < static_cast<int>(ds.calc_.size()) ? ds.calc_[slot_] : kNullValue;
  }
  const auto& row = ds.CurrentRow();
  // In edit or insert this is the edit buffer, so reads show unposted changes.
  return slot_ < static_cast<int>(row.size()) ? row[slot_] : kNullValue;
}

bool TDbField::IsNull() const { return Value().IsNull(); }

String TDbField::AsString() const { return DbValueToText(Value(), DataType); }

String TDbField::DisplayText() const {
  String text = AsString();
  // OnGetText gets true for display text and false for editing text.
  if (OnGetText) OnGetText(*this, text, true);
  return text;
}

String TDbField::Text() const {
  String text = AsString();
  if (OnGetText) OnGetText(*this, text, false);
  return text;
}

void TDbField::SetValue(const DbValue& value) {
  TDbDataSet& ds = *dataSet_;
  // Inside OnCalcFields, a calculated field writes into calc_ whatever the data set's state.
  if (Kind == TFieldKind::Calculated && ds.inCalc_) {
    if (slot_ < static_cast<int>(ds.calc_.size())) ds.calc_[slot_] = CoerceToFieldType(value, DataType);
    return;
  }
  if (ds.state_ != dsEdit && ds.state_ != dsInsert) NotInEditMode();
  if (Kind != TFieldKind::Data || ReadOnly)
    throw DbError(u"Field '" + FieldName + u"' cannot be modified");
  // Coercion may throw DbError, leaving the buffer unchanged. Clearing calcValid_ makes lookups
  // follow a changed key field.
  ds.edit_[slot_] = CoerceToFieldType(value, DataType);
  ds.calcValid_ = false;
  ds.modified_ = true;
}

// ---- opening and closing -------------------------------------------------------

TDbDataSet::~TDbDataSet() {
  Close();
  // Copies the list so that a listener may remove itself. Details clear their MasterSource on
  // Destroying.
  auto listeners = listeners_;
  for (auto& l : listeners) l.second(*this, TDataEvent::Destroying);
}

void TDbDataSet::SetFilter(StringView filter, bool filtered) {
  bool changed = filter_ != filter || filtered_ != filtered;
  filter_ = String(filter);
  filtered_ = filtered;
  // Only an active table reopens on a change; a query keeps the stored filter for its next
  // Execute.
  if (changed && Active() && kind_ == Kind::Table) {
    Close();
    Open();
  }
}

void TDbDataSet::AddExtraField(std::unique_ptr<TDbField> field) {
  field->dataSet_ = this;
  // The slot indexes both extra_ and calc_.
  field->slot_ = static_cast<int>(extra_.size());
  extra_.push_back(std::move(field));
}

void TDbDataSet::ClearExtraFields() {
  // Closes first, because fields_ holds raw pointers to the extra fields being destroyed.
  Close();
  extra_.clear();
}

int TDbDataSet::AddListener(std::function<void(TDbDataSet&, TDataEvent)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Ids only increase, so a removed id is never handed out again.
  return nextListener_++;
}

void TDbDataSet::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

void TDbDataSet::Notify(TDataEvent event) {
  auto listeners = listeners_;  // a listener may remove itself
  for (auto& l : listeners) l.second(*this, event);
}

// A query uses SQL and Params as given. A table builds SELECT * with an optional master condition,
// filter and ORDER BY. Example: MasterFields "ID" and IndexFieldNames "OrderID;Line" give WHERE
// OrderID = ? (the master's current ID) ORDER BY OrderID, Line.
String TDbDataSet::SelectText(std::vector<DbValue>* params) const {
  if (!Connection) throw DbError("Missing Connection or ConnectionString");
  IDbSession& session = Connection->Session();
  std::vector<DbValue> bound;
  String sql;
  std::vector<String> where;
  if (kind_ == Kind::Query) {
    sql = SQL;
    bound = Params;
  } else {
    if (TableName.empty()) throw DbError("No table name");
    String table = QuotedTableName(session, TableName);
    sql = u"SELECT * FROM " + table;
    if (MasterSource && !MasterFields.empty()) {
      std::vector<String> masterNames = SplitNames(MasterFields);
      std::vector<String> detailNames = SplitNames(IndexFieldNames);
      // When the index names are fewer than the master names, the master names also name the
      // detail columns.
      if (detailNames.size() < masterNames.size()) detailNames = masterNames;
      bool masterReady = MasterSource->Active() && !MasterSource->IsEmpty();
      // A closed or empty master, or a null master value, adds "1 = 0", so the detail is empty.
      if (!masterReady) {
        where.push_back(u"1 = 0");
      } else {
        for (size_t i = 0; i < masterNames.size(); ++i) {
          const DbValue& v = MasterSource->FieldByName(masterNames[i]).Value();
          if (v.IsNull()) {
            where.push_back(u"1 = 0");
          } else {
            where.push_back(session.QuoteIdentifier(detailNames[i]) + u" = ?");
            bound.push_back(v);
          }
        }
      }
    }
  }
  if (filtered_ && !Trim(filter_).empty()) {
    // A query is wrapped as a sub-query so that the WHERE applies to its result.
    if (kind_ == Kind::Query) sql = u"SELECT * FROM (" + sql + u") kv_filter";
    where.push_back(u"(" + FilterToSql(filter_, {}, session, bound) + u")");
  }
  for (size_t i = 0; i < where.size(); ++i) sql += (i ? u" AND " : u" WHERE ") + where[i];
  if (kind_ == Kind::Table && !IndexFieldNames.empty()) {
    std::vector<String> order = SplitNames(IndexFieldNames);
    for (size_t i = 0; i < order.size(); ++i)
      sql += (i ? u", " : u" ORDER BY ") + session.QuoteIdentifier(order[i]);
  }
  if (params) *params = std::move(bound);
  return sql;
}

void TDbDataSet::Execute() {
  std::vector<DbValue> params;
  String sql = SelectText(&params);
  // Dropping the old statement first releases its cursor before the new one is prepared.
  stmt_.reset();
  stmt_ = PrepareBound(Connection->Session(), sql, params);
  stmt_->Execute();
  rows_.clear();
  base_ = 0;
  fetched_ = 0;
  exhausted_ = false;
  deleted_ = 0;
}

void TDbDataSet::Open() {
  // Already active: nothing happens, not even a re-query.
  if (Active()) return;
  if (!Connection || !Connection->Connected()) throw DbError("Missing Connection or ConnectionString");
  WaitCursor wait;
  state_ = dsOpening;
  try {
    Execute();
    // A statement with no result columns fails the open; ExecSQL is the path for such statements.
    int columns = stmt_->ColumnCount();
    if (columns == 0) throw DbError("CommandText does not return a result set");
    // Fetch the first rows before describing: computed columns take the
    // type of their first value. A result that fits in the window is read
    // whole and released at once, so an open data set holds no lock on
    // the database; a larger one keeps its cursor.
    FetchInto(0);
    owned_.clear();
    fields_.clear();
    for (int c = 0; c < columns; ++c) {
      DbColumn col = stmt_->Column(c);
      auto f = std::make_unique<TDbField>();
      f->FieldName = col.name;
      f->DataType = col.fieldType;
      f->Size = col.size;
      f->DisplayWidth = col.size > 0 ? col.size : 10;
      f->dataSet_ = this;
      f->slot_ = c;
      f->baseTable_ = col.baseTable;
      f->baseColumn_ = col.baseColumn.empty() ? col.name : col.baseColumn;
      if (kind_ == Kind::Table && f->baseTable_.empty()) f->baseTable_ = TableName;
      fields_.push_back(f.get());
      owned_.push_back(std::move(f));
    }
    dataColumns_ = columns;
    for (auto& e : extra_) fields_.push_back(e.get());
    // Extra fields follow the data fields in fields_, so a data field's slot equals its column
    // index. This fetch fills the rest of the window.
    FetchInto(static_cast<int64_t>(kWindowRows) - 1);
  } catch (...) {
    stmt_.reset();
    rows_.clear();
    owned_.clear();
    fields_.clear();
    state_ = dsInactive;
    throw;
  }
  state_ = dsBrowse;
  keysKnown_ = false;
  ++version_;
  Connection->Attach(this);
  // The listener is added only for a new master; Close removes it.
  if (MasterSource && MasterSource != listenedMaster_) {
    listenedMaster_ = MasterSource;
    masterListener_ = MasterSource->AddListener([this](TDbDataSet& master, TDataEvent e) {
      if (e == TDataEvent::Destroying) {
        listenedMaster_ = nullptr;
        if (MasterSource == &master) MasterSource = nullptr;
        return;
      }
      // StateChanged is ignored, so a master entering edit or insert does not re-query its
      // details.
      if (e != TDataEvent::StateChanged) MasterChanged();
    });
  }
  // Stands on the first row, or at -1 when there are none.
  SetPos(rows_.empty() ? -1 : 0);
  bof_ = true;
  eof_ = rows_.empty();
  Notify(TDataEvent::Changed);
  Scrolled();
}

void TDbDataSet::Close() {
  // Closing a closed data set does nothing, not even a notification.
  if (state_ == dsInactive) return;
  if (listenedMaster_) {
    listenedMaster_->RemoveListener(masterListener_);
    listenedMaster_ = nullptr;
  }
  stmt_.reset();
  rows_.clear();
  edit_.clear();
  old_.clear();
  calc_.clear();
  fields_.clear();
  // Data fields are destroyed, but extra_ survives so the extra fields return at the next Open.
  owned_.clear();
  pos_ = -1;
  bof_ = eof_ = true;
  state_ = dsInactive;
  ++version_;
  if (Connection) Connection->Detach(this);
  Notify(TDataEvent::Changed);
}

// Runs on a statement of its own: the window, position and state stay as they are. Returns the
// affected-row count.
int64_t TDbDataSet::ExecSQL() {
  if (!Connection || !Connection->Connected()) throw DbError("Missing Connection or ConnectionString");
  WaitCursor wait;
  auto st = PrepareBound(Connection->Session(), SQL, Params);
  st->Execute();
  return st->RowsAffected();
}

void TDbDataSet::MasterChanged() {
  if (!Active()) return;
  // A pending edit or insert in the detail is discarded, not posted.
  if (state_ == dsEdit || state_ == dsInsert) Cancel();
  Execute();
  FetchInto(static_cast<int64_t>(kWindowRows) - 1);
  SetPos(rows_.empty() ? -1 : 0);
  bof_ = true;
  eof_ = rows_.empty();
  ++version_;
  Notify(TDataEvent::Changed);
  Scrolled();
}

// ---- the row window ---------------------------------------------------------

void TDbDataSet::FetchInto(int64_t upTo) {
  // upTo is an absolute row index; the window holds indexes base_ to base_ + rows_.size() - 1.
  while (!exhausted_ && base_ + static_cast<int64_t>(rows_.size()) <= upTo) {
    Row row;
    if (rows_.size() >= kWindowRows) {
      // Reuse the oldest row's storage while the window slides forward.
      row = std::move(rows_.front());
      rows_.pop_front();
      ++base_;
    }
    if (!stmt_->Fetch(row)) {
      exhausted_ = true;
      // The end of the result releases the cursor; rows already in the window stay readable.
      stmt_->Release();
      break;
    }
    rows_.push_back(std::move(row));
    ++fetched_;
  }
}

void TDbDataSet::SkipTo(int64_t index) {
  // Re-run the statement and read up to the row, keeping the rows before it
  // that fit in half a window (for the moves back that usually follow).
  Execute();
  // Example: index 1000 keeps from 1000 - kWindowRows / 2. Earlier rows are read into scratch and
  // discarded.
  int64_t keepFrom = std::max<int64_t>(0, index - static_cast<int64_t>(kWindowRows / 2));
  Row scratch;
  while (fetched_ < keepFrom) {
    if (!stmt_->Fetch(scratch)) {
      exhausted_ = true;
      break;
    }
    ++fetched_;
  }
  base_ = fetched_;
  FetchInto(index);
}

const TDbDataSet::Row* TDbDataSet::RowAt(int64_t index) {
  // nullptr past the end of the result or when no statement is open.
  if (index < 0 || !stmt_) return nullptr;
  if (index < base_) SkipTo(index);
  FetchInto(index);
  int64_t at = index - base_;
  if (at < 0 || at >= static_cast<int64_t>(rows_.size())) return nullptr;
  return &rows_[static_cast<size_t>(at)];
}

const TDbDataSet::Row& TDbDataSet::CurrentRow() {
  // With no current row, callers read from this empty row, and every slot reads as null.
  static const Row kEmpty;
  if (state_ == dsEdit || state_ == dsInsert) return edit_;
  const Row* row = RowAt(pos_);
  return row ? *row : kEmpty;
}

bool TDbDataSet::IsEmpty() {
  if (!Active()) return true;
  // A pending insert counts as a row. RowAt(0) may re-run the statement when the window has moved
  // past row 0.
  if (state_ == dsInsert) return false;
  return RowAt(0) == nullptr;
}

// ---- navigation -----------------------------------------------------------

void TDbDataSet::CheckActive() const {
  if (!Active()) throw DbError("Cannot perform this operation on a closed dataset");
}

void TDbDataSet::CheckBrowse() {
  CheckActive();
  // Any navigation posts pending changes; if Post throws, the move does not happen.
  if (state_ == dsEdit || state_ == dsInsert) Post();
}

void TDbDataSet::SetPos(int64_t pos) {
  pos_ = pos;
  calcValid_ = false;
}

void TDbDataSet::Scrolled() {
  Notify(TDataEvent::Scrolled);
  if (AfterScroll) AfterScroll(*this);
}

void TDbDataSet::First() {
  CheckBrowse();
  SetPos(RowAt(0) ? 0 : -1);
  bof_ = true;
  eof_ = pos_ < 0;
  Scrolled();
}

void TDbDataSet::Last() {
  CheckBrowse();
  // Reads to the end of the result; the window then ends at the last row.
  if (!exhausted_) FetchInto(INT64_MAX - 1);
  int64_t last = base_ + static_cast<int64_t>(rows_.size()) - 1;
  SetPos(last >= 0 ? last : -1);
  eof_ = true;
  bof_ = pos_ < 0;
  Scrolled();
}

void TDbDataSet::Next() {
  CheckBrowse();
  // At the last row the first Next sets eof_ without moving; a further Next returns before
  // Scrolled.
  if (eof_) return;
  if (RowAt(pos_ + 1)) {
    SetPos(pos_ + 1);
    bof_ = false;
  } else {
    eof_ = true;
  }
  Scrolled();
}

void TDbDataSet::Prior() {
  CheckBrowse();
  if (bof_) return;
  if (pos_ > 0) {
    SetPos(pos_ - 1);
    eof_ = false;
  } else {
    bof_ = true;
  }
  Scrolled();
}

int64_t TDbDataSet::MoveBy(int64_t distance) {
  CheckBrowse();
  int64_t start = pos_;
  // No current row: returns 0 without notifying.
  if (pos_ < 0) return 0;
  int64_t target = pos_ + distance;
  if (distance > 0) {
    if (RowAt(target)) {
      SetPos(target);
      bof_ = false;
      eof_ = false;
    } else {
      int64_t last = base_ + static_cast<int64_t>(rows_.size()) - 1;
      SetPos(std::max(last, pos_));
      eof_ = true;
      bof_ = false;
    }
  } else if (distance < 0) {
    if (target < 0) {
      SetPos(0);
      bof_ = true;
    } else {
      SetPos(target);
      bof_ = false;
    }
    eof_ = false;
  }
  Scrolled();
  // Returns the distance actually moved. Example: pos 3 and distance -10 land on row 0, return -3
  // and set bof_.
  return pos_ - start;
}

int64_t TDbDataSet::RecordCount() {
  if (!Active()) throw DbError("Cannot perform this operation on a closed dataset");
  // Once all rows are read, the count is exact from the window without a query.
  if (exhausted_) return base_ + static_cast<int64_t>(rows_.size());
  std::vector<DbValue> params;
  String sql = u"SELECT COUNT(*) FROM (" + SelectText(&params) + u") kv_count";
  try {
    auto st = PrepareBound(Connection->Session(), sql, params);
    st->Execute();
    Row row;
    if (st->Fetch(row) && !row.empty()) return DbValueToInt(row[0]);
  } catch (const DbError&) {
    // A statement that cannot be counted as a sub-query: read it to the end.
  }
  FetchInto(INT64_MAX - 1);
  return base_ + static_cast<int64_t>(rows_.size());
}

bool TDbDataSet::Locate(StringView keyFields, const std::vector<DbValue>& values,
                        bool caseInsensitive, bool partialKey) {
  // Scans from row 0, not from the current row, and may re-run the statement. Unknown field names
  // throw from FieldByName.
  CheckBrowse();
  std::vector<String> names = SplitNames(keyFields);
  // No names, or a names/values count mismatch, gives false.
  if (names.empty() || names.size() != values.size()) return false;
  std::vector<TDbField*> keys;
  for (const auto& n : names) keys.push_back(&FieldByName(n));
  WaitCursor wait;
  for (int64_t k = 0;; ++k) {
    const Row* row = RowAt(k);
    if (!row) return false;
    bool match = true;
    for (size_t i = 0; i < keys.size() && match; ++i) {
      TDbField* f = keys[i];
      const DbValue* v;
      if (f->Kind == TFieldKind::Data) {
        v = &(*row)[f->slot_];
      } else {
        // An extra field is computed by standing on row k for a moment; the position is restored
        // afterwards.
        int64_t keep = pos_;
        SetPos(k);
        DbValue computed = f->Value();
        SetPos(keep);
        match = ValuesEqual(computed, values[i], f->DataType, caseInsensitive, partialKey);
        continue;
      }
      match = ValuesEqual(*v, values[i], f->DataType, caseInsensitive, partialKey);
    }
    if (match) {
      SetPos(k);
      bof_ = eof_ = false;
      Scrolled();
      return true;
    }
  }
}

DbValue TDbDataSet::Lookup(StringView keyFields, const std::vector<DbValue>& values,
                           StringView resultField) {
  // A closed data set gives null.
  if (!Active()) return {};
  String cacheKey = String(keyFields) + u'\x3' + String(resultField);
  // The cache is keyed by key fields, result field and version_, so any change or reopen rebuilds
  // it.
  if (lookupVersion_ != version_ || lookupKey_ != cacheKey) {
    // One pass over the records, through a statement of its own so that the
    // current record and the window stay as they are.
    lookupRows_.clear();
    std::vector<int> slots;
    for (const auto& n : SplitNames(keyFields)) slots.push_back(FieldByName(n).slot_);
    TDbField& result = FieldByName(resultField);
    // Only a data field can be a lookup result; otherwise the answer is null.
    if (result.Kind != TFieldKind::Data) return {};
    std::vector<DbValue> params;
    auto st = PrepareBound(Connection->Session(), SelectText(&params), params);
    st->Execute();
    Row row;
    while (st->Fetch(row)) {
      std::vector<DbValue> key;
      for (int s : slots) key.push_back(row[s]);
      lookupRows_.emplace_back(KeyText(key), row[result.slot_]);
    }
    lookupVersion_ = version_;
    lookupKey_ = cacheKey;
  }
  String wanted = KeyText(values);
  // The first record whose key text matches wins.
  for (const auto& r : lookupRows_)
    if (r.first == wanted) return r.second;
  return {};
}

// ---- calculated and lookup fields ----------------------------------------------

void TDbDataSet::CalculateFields() {
  calc_.assign(extra_.size(), DbValue());
  // Marked valid before computing, so reads of extra fields during the calculation do not start it
  // again.
  calcValid_ = true;
  // With no current row, and no pending insert, every extra value stays null.
  if (pos_ < 0 && state_ != dsInsert) return;
  for (auto& f : extra_) {
    if (f->Kind != TFieldKind::Lookup || !f->LookupDataSet) continue;
    std::vector<DbValue> key;
    bool complete = true;
    for (const auto& n : SplitNames(f->KeyFields)) {
      TDbField* k = FindField(n);
      // Every key field must be a data field of this data set; otherwise the lookup is skipped and
      // stays null.
      if (!k || k->Kind != TFieldKind::Data) {
        complete = false;
        break;
      }
      key.push_back(k->Value());
    }
    if (!complete) continue;
    try {
      calc_[f->slot_] = f->LookupDataSet->Lookup(f->LookupKeyFields, key, f->LookupResultField);
    } catch (const DbError&) {
      calc_[f->slot_] = DbValue();
    }
  }
  if (OnCalcFields) {
    inCalc_ = true;
    TDataSetState keep = state_;
    state_ = dsCalcFields;
    // OnCalcFields runs in state dsCalcFields, and the old state is restored even if it throws.
    try {
      OnCalcFields(*this);
    } catch (...) {
      state_ = keep;
      inCalc_ = false;
      throw;
    }
    state_ = keep;
    inCalc_ = false;
  }
}

// ---- editing -----------------------------------------------------------------

void TDbDataSet::RequireEditable() const {
  if (ReadOnly) throw DbError("Cannot modify a read-only dataset");
}

// A query can be written only when every column that reports a base table reports the same one (by
// SameText). Mixed tables give empty, and Post and Delete then throw.
String TDbDataSet::BaseTable() const {
  if (kind_ == Kind::Table) return TableName;
  String table;
  for (int c = 0; c < dataColumns_; ++c) {
    const String& t = owned_[c]->baseTable_;
    if (t.empty()) continue;
    if (table.empty()) table = t;
    else if (!SameText(table, t)) return {};
  }
  return table;
}

std::vector<int> TDbDataSet::KeySlots() {
  // Cached until the next Open clears keysKnown_.
  if (keysKnown_) return keySlots_;
  keySlots_.clear();
  String table = BaseTable();
  if (!table.empty()) {
    std::vector<String> primary;
    try {
      for (const auto& f : Connection->Session().Fields(table))
        if (f.primaryKey) primary.push_back(f.name);
    } catch (const DbError&) {
    }
    for (const auto& p : primary) {
      for (int c = 0; c < dataColumns_; ++c)
        if (SameText(owned_[c]->baseColumn_, p)) {
          keySlots_.push_back(c);
          break;
        }
    }
    // If the schema lists no primary key, or some key column is missing from the result, every
    // non-blob column with a base table becomes a key. Example: primary key ID, but the select
    // lists only Name and Price, so both become keys.
    if (primary.empty() || keySlots_.size() != primary.size()) {
      keySlots_.clear();
      for (int c = 0; c < dataColumns_; ++c)
        if (!owned_[c]->IsBlob() && !owned_[c]->baseTable_.empty()) keySlots_.push_back(c);
    }
  }
  keysKnown_ = true;
  return keySlots_;
}

void TDbDataSet::AppendWhere(String& sql, std::vector<DbValue>& params, const Row& old,
                             const std::vector<int>& keys) const {
  IDbSession& session = Connection->Session();
  for (size_t i = 0; i < keys.size(); ++i) {
    const TDbField& f = *owned_[keys[i]];
    sql += (i ? u" AND " : u" WHERE ") + session.QuoteIdentifier(f.baseColumn_);
    // A null old value uses IS NULL, since "= ?" never matches a null.
    if (old[keys[i]].IsNull()) {
      sql += u" IS NULL";
    } else {
      sql += u" = ?";
      params.push_back(old[keys[i]]);
    }
  }
}

void TDbDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  RequireEditable();
  // With no current row, Edit starts an insert.
  if (pos_ < 0) {
    Insert();
    return;
  }
  edit_ = CurrentRow();
  // old_ keeps the row as read; Post compares it with edit_ and builds the WHERE from it.
  old_ = edit_;
  modified_ = false;
  state_ = dsEdit;
  Notify(TDataEvent::StateChanged);
}

void TDbDataSet::Insert() {
  CheckBrowse();
  RequireEditable();
  // insertAt_ positions the cursor after Post when the new row cannot be found by its keys.
  edit_.assign(dataColumns_, DbValue());
  old_.clear();
  insertAt_ = std::max<int64_t>(pos_, 0);
  modified_ = false;
  state_ = dsInsert;
  calcValid_ = false;
  Notify(TDataEvent::StateChanged);
  if (AfterInsert) AfterInsert(*this);
}

void TDbDataSet::Append() {
  CheckBrowse();
  Last();
  Insert();
  // On an empty set Last leaves pos_ at -1, so insertAt_ becomes 0.
  insertAt_ = pos_ + 1;
}

void TDbDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  state_ = dsBrowse;
  edit_.clear();
  old_.clear();
  calcValid_ = false;
  modified_ = false;
  Notify(TDataEvent::StateChanged);
  Scrolled();
}

void TDbDataSet::Post() {
  if (state_ != dsEdit && state_ != dsInsert) {
    // Outside edit or insert, Post only checks that the data set is open.
    CheckActive();
    return;
  }
  String table = BaseTable();
  if (table.empty()) throw DbError("Insufficient key column information for updating or refreshing");
  IDbSession& session = Connection->Session();
  String tableSql = QuotedTableName(session, table);
  String sql;
  std::vector<DbValue> params;
  bool inserting = state_ == dsInsert;
  int autoSlot = -1;
  if (inserting) {
    String names, marks;
    for (int c = 0; c < dataColumns_; ++c) {
      const TDbField& f = *owned_[c];
      // When several columns are ftAutoInc, the last one gets the generated id.
      if (f.DataType == ftAutoInc) autoSlot = c;
      // Only non-null values are inserted, leaving database defaults for the rest; an all-null row
      // uses DEFAULT VALUES.
      if (edit_[c].IsNull() || f.baseTable_.empty()) continue;
      names += (names.empty() ? u"" : u", ") + session.QuoteIdentifier(f.baseColumn_);
      marks += marks.empty() ? u"?" : u", ?";
      params.push_back(edit_[c]);
    }
    sql = names.empty() ? u"INSERT INTO " + tableSql + u" DEFAULT VALUES"
                        : u"INSERT INTO " + tableSql + u" (" + names + u") VALUES (" + marks + u")";
  } else {
    String sets;
    for (int c = 0; c < dataColumns_; ++c) {
      // Only changed columns are written; with none changed, Post acts as Cancel.
      if (edit_[c] == old_[c] || owned_[c]->baseTable_.empty()) continue;
      sets += (sets.empty() ? u"" : u", ") + session.QuoteIdentifier(owned_[c]->baseColumn_) + u" = ?";
      params.push_back(edit_[c]);
    }
    if (sets.empty()) {
      Cancel();
      return;
    }
    std::vector<int> keys = KeySlots();
    if (keys.empty()) throw DbError("Insufficient key column information for updating or refreshing");
    sql = u"UPDATE " + tableSql + u" SET " + sets;
    AppendWhere(sql, params, old_, keys);
  }
  // The id is read inside the transaction, before the commit.
  WriteRow(session, sql, params, !inserting, [&] {
    int64_t id;
    if (inserting && autoSlot >= 0 && edit_[autoSlot].IsNull() && session.LastInsertId(id))
      edit_[autoSlot] = DbValue::Int(id);
  });
  Row written = std::move(edit_);
  modified_ = false;
  edit_.clear();
  old_.clear();
  state_ = dsBrowse;
  ++version_;
  if (inserting) {
    // The new row: re-read the result and stand on it.
    Execute();
    std::vector<int> keys = KeySlots();
    int64_t found = -1;
    for (int64_t k = 0; found < 0; ++k) {
      const Row* row = RowAt(k);
      if (!row) break;
      bool same = true;
      for (int s : keys.empty() ? std::vector<int>{} : keys)
        if (!(written[s].IsNull() ? (*row)[s].IsNull() : ValuesEqual((*row)[s], written[s], owned_[s]->DataType, false, false)))
          same = false;
      if (same && !keys.empty()) found = k;
    }
    if (found < 0) {
      FetchInto(insertAt_);
      int64_t last = base_ + static_cast<int64_t>(rows_.size()) - 1;
      found = std::min(insertAt_, last);
    }
    SetPos(found);
    bof_ = eof_ = false;
  } else {
    // An update replaces the window row without re-querying, so the row keeps its place even if a
    // sort column changed.
    int64_t at = pos_ - base_;
    if (at >= 0 && at < static_cast<int64_t>(rows_.size())) rows_[static_cast<size_t>(at)] = std::move(written);
    calcValid_ = false;
  }
  Notify(TDataEvent::Changed);
  Scrolled();
}

void TDbDataSet::Delete() {
  CheckActive();
  // A pending insert is simply discarded; a pending edit is discarded and the original row
  // deleted.
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (state_ == dsEdit) Cancel();
  RequireEditable();
  if (pos_ < 0) throw DbError("Cannot perform this operation on an empty dataset");
  String table = BaseTable();
  std::vector<int> keys = KeySlots();
  if (table.empty() || keys.empty())
    throw DbError("Insufficient key column information for updating or refreshing");
  IDbSession& session = Connection->Session();
  String tableSql = QuotedTableName(session, table);
  Row old = CurrentRow();
  String sql = u"DELETE FROM " + tableSql;
  std::vector<DbValue> params;
  AppendWhere(sql, params, old, keys);
  WriteRow(session, sql, params, true);
  ++version_;
  int64_t keep = pos_;
  Execute();
  // Stays on the same index. Example: deleting row 4 of 5 leaves 4 rows, so the cursor moves to
  // row 3.
  if (RowAt(keep)) {
    SetPos(keep);
  } else {
    FetchInto(keep);
    int64_t last = base_ + static_cast<int64_t>(rows_.size()) - 1;
    SetPos(last);
  }
  bof_ = pos_ <= 0;
  eof_ = pos_ < 0;
  Notify(TDataEvent::Changed);
  Scrolled();
}

void TDbDataSet::Refresh() {
  // Posts pending changes, re-reads, and keeps the index, or the last row if the index is now past
  // the end.
  CheckBrowse();
  int64_t keep = pos_;
  Execute();
  if (keep >= 0 && RowAt(keep)) {
    SetPos(keep);
  } else {
    FetchInto(std::max<int64_t>(keep, 0));
    SetPos(base_ + static_cast<int64_t>(rows_.size()) - 1);
  }
  bof_ = pos_ <= 0;
  eof_ = pos_ < 0;
  ++version_;
  Notify(TDataEvent::Changed);
  Scrolled();
}

TDbField* TDbDataSet::FindField(StringView name) const {
  for (TDbField* f : fields_)
    if (SameText(f->FieldName, name)) return f;
  // Data fields exist only while open; a closed data set finds only its extra fields.
  if (!Active())
    for (const auto& f : extra_)
      if (SameText(f->FieldName, name)) return f.get();
  return nullptr;
}

TDbField& TDbDataSet::FieldByName(StringView name) const {
  TDbField* f = FindField(name);
  if (!f) throw DbError(u"Field '" + String(name) + u"' not found");
  return *f;
}

}  // namespace kv
