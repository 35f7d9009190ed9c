// Links between data sets and the controls that show them. A data-set link
// follows one data set (record moves, changes, state changes, the data set
// going away) and tells its control; a field link also edits one field of
// the current record: typing puts the data set into edit mode, the control's
// text is written into the field when the record is left or posted, and a
// text the field's type refuses leaves the data set in edit mode with
// nothing assigned.
//
// Every call that can fail answers false with the message for the user;
// nothing throws out of a link.
#pragma once
#include <functional>

#include "data/DataSet.h"

namespace kv {

class TDataSetLink {
 public:
  TDataSetLink() = default;
  virtual ~TDataSetLink();
  TDataSetLink(const TDataSetLink&) = delete;
  TDataSetLink& operator=(const TDataSetLink&) = delete;

  void SetDataSet(TDbDataSet* dataSet);
  TDbDataSet* DataSet() const { return dataSet_; }
  bool Active() const { return dataSet_ && dataSet_->Active(); }
  bool Editing() const;  // edit or insert state

  // The control shows the record again (moved, changed, opened, closed).
  std::function<void()> OnDataChange;
  // The data set's state changed (browse, edit, insert).
  std::function<void()> OnStateChange;

  // Runs op on the data set; a DbError or other failure becomes error.
  bool Run(const std::function<void(TDbDataSet&)>& op, String& error);
  // Writes the pending text of every field link of the data set, then posts.
  bool Post(String& error);
  void Cancel();

 protected:
  virtual void DataEvent(TDataEvent event);

 private:
  TDbDataSet* dataSet_ = nullptr;
  int listener_ = 0;
};

class TFieldDataLink : public TDataSetLink {
 public:
  TFieldDataLink();
  ~TFieldDataLink() override;

  String FieldName;
  bool ReadOnly = false;  // the control's own setting
  TDbField* Field() const;
  // Active, the data set and the field writable, the control not read-only.
  bool CanModify() const;

  // What the control shows: the field's display text (empty without a field).
  String DisplayText() const;
  // The text to edit: a numeric field with an edit format shows it formatted.
  String EditText() const;

  // The user began to change the control: edit mode (refused: false).
  bool Edit(String& error);
  // The control's text changed; it is written by UpdateRecord.
  void SetPendingText(StringView text);
  bool Modified() const { return modified_; }
  // A control that keeps its own changes (a document) writes them here.
  std::function<bool(String& error)> OnUpdateData;
  // Writes the pending text into the field now; on failure the data set
  // stays in edit mode, the field keeps its value and the text stays pending.
  bool UpdateRecord(String& error);
  // Writes a value into the field now (check boxes, lists, pictures).
  bool SetValue(const DbValue& value, String& error);
  bool SetText(StringView text, String& error);
  // Escape: the data set cancels and the control shows the record again.
  void Reset();

  // Writes the pending texts of every field link of the data set.
  static bool UpdateRecordOf(TDbDataSet& dataSet, String& error);

 protected:
  void DataEvent(TDataEvent event) override;

 private:
  bool modified_ = false;
  String pending_;
};

// The value typed text gives a field of the type: grouping separators of a
// formatted number are dropped. Throws DbError with the type's message.
DbValue FieldValueFromText(StringView text, const TDbField& field);

// The text a control edits: a numeric field with an edit format shows it
// formatted, any other field its text.
String FieldEditText(const TDbField& field);

// A view that shows data: the form gives it the data set its object names
// (nullptr: none) and, for lookup controls, the list data set.
class IDataControl {
 public:
  virtual ~IDataControl() = default;
  virtual void BindDataSet(TDbDataSet* dataSet) = 0;
  virtual void BindListDataSet(TDbDataSet* listDataSet) {}
};

// The message of a failure caught at a control's boundary.
String FailureText(const std::exception& e);

}  // namespace kv
