/*
 * Links data sets to the controls that show them. TDataSetLink registers a listener on its data
 * set and forwards each data event to the control's OnDataChange and OnStateChange callbacks.
 * TFieldDataLink adds editing of one field, holding typed text as pending until UpdateRecord
 * writes it. Every field link sits in a process-wide registry, so posting a data set can first
 * flush the pending text of all links attached to it. Failures are caught here and turned into
 * message strings through FailureText.
 */
#include "data/DataLink.h"

#include <algorithm>
#include <vector>

#include "actions/Literals.h"
#include "data/FieldText.h"

namespace kv {
namespace {

// Registry of live field links, filled by the constructor and emptied by the destructor; as a
// function-local static it exists before the first link is built.
std::vector<TFieldDataLink*>& FieldLinks() {
  static std::vector<TFieldDataLink*> links;
  return links;
}

}  // namespace

String FailureText(const std::exception& e) {
  // A DbError keeps its own message; any other exception's what() text is converted from UTF-8.
  if (auto* db = dynamic_cast<const DbError*>(&e)) return db->Message();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return u"Out of memory";
  return FromUtf8(e.what());
}

DbValue FieldValueFromText(StringView text, const TDbField& field) {
  if (!field.IsNumeric()) return DbValueFromText(text, field.DataType);
  // The grouping character is whichever of ',' and '.' is not the decimal separator. With a
  // decimal comma, "1.234,5" becomes "1234,5"; spaces are dropped too.
  char16_t grouping = DecimalSeparator() == u',' ? u'.' : u',';
  String plain;
  for (char16_t c : text)
    if (c != grouping && c != u' ') plain += c;
  return DbValueFromText(plain, field.DataType);
}

// ---- data-set link ----

TDataSetLink::~TDataSetLink() {
  // The control that owns the link is going: no more calls into it.
  if (dataSet_) dataSet_->RemoveListener(listener_);
}

void TDataSetLink::SetDataSet(TDbDataSet* dataSet) {
  // Rebinding the same data set does nothing, not even the change notifications.
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveListener(listener_);
  dataSet_ = dataSet;
  listener_ = 0;
  if (dataSet_)
    listener_ = dataSet_->AddListener([this](TDbDataSet&, TDataEvent event) { DataEvent(event); });
  // Both callbacks fire after each rebinding, so the control redraws for the new data set or for
  // none.
  if (OnDataChange) OnDataChange();
  if (OnStateChange) OnStateChange();
}

bool TDataSetLink::Editing() const {
  return dataSet_ && (dataSet_->State() == dsEdit || dataSet_->State() == dsInsert);
}

void TDataSetLink::DataEvent(TDataEvent event) {
  switch (event) {
    case TDataEvent::Destroying:
      // The data set is going away: the pointer is dropped without RemoveListener, then the
      // control is told to show the empty state.
      dataSet_ = nullptr;
      listener_ = 0;
      if (OnDataChange) OnDataChange();
      if (OnStateChange) OnStateChange();
      break;
    case TDataEvent::StateChanged:
      // A state change notifies state before data; Changed notifies data then state, and Scrolled
      // notifies data only.
      if (OnStateChange) OnStateChange();
      if (OnDataChange) OnDataChange();
      break;
    case TDataEvent::Scrolled:
    case TDataEvent::Changed:
      if (OnDataChange) OnDataChange();
      if (event == TDataEvent::Changed && OnStateChange) OnStateChange();
      break;
  }
}

bool TDataSetLink::Run(const std::function<void(TDbDataSet&)>& op, String& error) {
  // A missing data set is an error here, whereas Post and Cancel treat it as nothing to do.
  if (!dataSet_) {
    error = u"Cannot perform this operation on a closed dataset";
    return false;
  }
  try {
    op(*dataSet_);
    return true;
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
}

bool TDataSetLink::Post(String& error) {
  if (!dataSet_) return true;
  // The pending text of every field link on this data set is written first; a refused text stops
  // here and nothing is posted.
  if (!TFieldDataLink::UpdateRecordOf(*dataSet_, error)) return false;
  return Run([](TDbDataSet& ds) { ds.Post(); }, error);
}

void TDataSetLink::Cancel() {
  if (!dataSet_) return;
  // A failing Cancel is swallowed, and the caller gets no message.
  try {
    dataSet_->Cancel();
  } catch (const std::exception&) {
  }
}

// ---- field link ----

TFieldDataLink::TFieldDataLink() { FieldLinks().push_back(this); }

TFieldDataLink::~TFieldDataLink() {
  auto& links = FieldLinks();
  // Removes every occurrence of this pointer, so UpdateRecordOf cannot reach a destroyed link.
  links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

TDbField* TFieldDataLink::Field() const {
  if (!Active() || FieldName.empty()) return nullptr;
  return DataSet()->FindField(FieldName);
}

bool TFieldDataLink::CanModify() const {
  TDbField* f = Field();
  // Only fields of the Data kind are writable through a control; a Calculated field, for one, is
  // refused.
  return f && !ReadOnly && !DataSet()->ReadOnly && !f->ReadOnly && f->Kind == TFieldKind::Data;
}

String TFieldDataLink::DisplayText() const {
  TDbField* f = Field();
  if (!f) return {};
  try {
    return f->DisplayText();
  } catch (const std::exception&) {
    return {};
  }
}

String TFieldDataLink::EditText() const {
  TDbField* f = Field();
  if (!f) return {};
  try {
    return FieldEditText(*f);
  } catch (const std::exception&) {
    return {};
  }
}

String FieldEditText(const TDbField& field) {
  // The edit format applies only to a non-null numeric field; a null field shows its plain Text.
  if (field.IsNumeric() && !field.EditFormat.empty() && !field.IsNull())
    return FormatFloat(field.EditFormat, field.AsFloat());
  return field.Text();
}

bool TFieldDataLink::Edit(String& error) {
  // Already in edit or insert state: no checks run, even if this particular field cannot be
  // modified.
  if (Editing()) return true;
  TDbField* f = Field();
  if (!f) {
    // The message distinguishes a closed data set from a field name the open data set does not
    // have.
    error = Active() ? u"Field '" + FieldName + u"' not found" : u"Cannot perform this operation on a closed dataset";
    return false;
  }
  if (!CanModify()) {
    error = u"Field '" + f->FieldName + u"' cannot be modified";
    return false;
  }
  return Run([](TDbDataSet& ds) { ds.Edit(); }, error);
}

void TFieldDataLink::SetPendingText(StringView text) {
  pending_ = String(text);
  modified_ = true;
}

bool TFieldDataLink::UpdateRecord(String& error) {
  // A document-style control writes its own changes first, and only while the data set is editing;
  // a refusal stops before the pending text is written.
  if (OnUpdateData && Editing() && !OnUpdateData(error)) return false;
  if (!modified_) return true;
  // modified_ is cleared only after a successful write.
  if (!SetText(pending_, error)) return false;
  modified_ = false;
  return true;
}

bool TFieldDataLink::SetText(StringView text, String& error) {
  TDbField* f = Field();
  // Without a field there is nothing to write, which counts as success.
  if (!f) return true;
  try {
    return SetValue(FieldValueFromText(text, *f), error);
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
}

bool TFieldDataLink::SetValue(const DbValue& value, String& error) {
  // Edit returns false when Field() is null, so f is set past this point.
  if (!Edit(error)) return false;
  TDbField* f = Field();
  try {
    f->SetValue(value);
    return true;
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
}

void TFieldDataLink::Reset() {
  modified_ = false;
  pending_.clear();
  // The inherited Cancel swallows failures, so Reset always refreshes the control.
  Cancel();
  if (OnDataChange) OnDataChange();
}

void TFieldDataLink::DataEvent(TDataEvent event) {
  // A move, a post or a cancel ends what was typed for the old record.
  if (event != TDataEvent::StateChanged || !Editing()) modified_ = false;
  TDataSetLink::DataEvent(event);
}

bool TFieldDataLink::UpdateRecordOf(TDbDataSet& dataSet, String& error) {
  // Iterates over a copy, so links that callbacks add to or remove from the registry do not
  // disturb the loop; the first failure stops it and later links stay unwritten.
  std::vector<TFieldDataLink*> links = FieldLinks();
  for (TFieldDataLink* l : links)
    if (l->DataSet() == &dataSet && !l->UpdateRecord(error)) return false;
  return true;
}

}  // namespace kv
