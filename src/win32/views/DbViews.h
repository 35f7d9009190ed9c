// Views of the data-aware controls that show one field of the current
// record: text, edit, memo, check box, list box, combo box, radio group and
// the lookup list and combo boxes. Each follows its data set through a
// field link (data/DataLink.h): typing puts the data set into edit mode,
// leaving the control writes the text into the field, Escape cancels, and
// a text the field refuses is reported with the control keeping it.
#pragma once
#include <functional>

#include "components/DbControls.h"
#include "data/DataControlValues.h"
#include "data/DataLink.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

// Shows a failure of a data-aware control to the user.
void ReportDataError(const String& error);
// Window style switches shared by the data-aware views.
void SetTabStopStyle(HWND h, bool on);
void SetClientEdgeStyle(HWND h, bool on);
// WM_PAINT (through paint) and WM_ERASEBKGND of an owner-drawn view; true
// when message was one of them.
bool OwnerDrawMessage(HWND h, UINT message, LRESULT& result, const std::function<void(HDC)>& paint);

// A windowed control showing one field.
class DbFieldView : public WindowedView, public IDataControl {
 public:
  DbFieldView(TVoObject& object, TVoObject* parent, TFormModel* form);
  void BindDataSet(TDbDataSet* dataSet) override { link_.SetDataSet(dataSet); }
  void SetFocus() override {
    if (Handle()) ::SetFocus(Handle());
  }

 protected:
  // The record moved or changed: show the field again.
  virtual void ShowRecord() = 0;
  // The user starts changing the control: edit mode, false when refused.
  bool BeginChange();
  // Writes what was typed; on failure the message comes after the focus
  // change and the control takes the focus back.
  void CommitOnExit();
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SetReadOnlyLook(bool readOnly);
  TFieldDataLink link_;
  bool typing_ = false;  // our own Edit call: no redisplay
};

class DbTextView : public WindowlessView, public IDataControl {
 public:
  DbTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBTextProps& props);
  void BindDataSet(TDbDataSet* dataSet) override { link_.SetDataSet(dataSet); }
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void Paint(HDC dc) override;
  String Text() const { return link_.DisplayText(); }

 private:
  TVoDBTextProps& props_;
  TFieldDataLink link_;
};

// DB edit and DB memo: an edit control.
class DbEditView : public DbFieldView {
 public:
  DbEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBEditProps& props);
  DbEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBMemoProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowRecord() override;
  TVoDBEditProps* edit_ = nullptr;
  TVoDBMemoProps* memo_ = nullptr;
  bool focused_ = false;
};

class DbCheckBoxView : public DbFieldView {
 public:
  DbCheckBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBCheckBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowRecord() override;
  TVoDBCheckBoxProps& props_;
};

// DB list box and DB combo box: the stored items; the field takes the
// chosen item's text.
class DbListView : public DbFieldView {
 public:
  DbListView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBListBoxProps& props);
  DbListView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBComboBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Place(const RECT& r) override;

 private:
  void ShowRecord() override;
  void FillItems();
  // The combo box's kind of list (drop-down, simple, drop-down list).
  DWORD ComboStyle() const;
  TVoDBListBoxProps* list_ = nullptr;
  TVoDBComboBoxProps* combo_ = nullptr;
  bool editable_ = false;
};

// An owner-drawn group of radio buttons.
class DbRadioGroupView : public DbFieldView {
 public:
  DbRadioGroupView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBRadioGroupProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowRecord() override;
  void Paint(HDC dc);
  RECT ItemRect(int index) const;
  void Choose(int index);
  TVoDBRadioGroupProps& props_;
  std::vector<std::wstring> items_;
  int index_ = -1;
};

// DB lookup list box and combo box: the list data set's display field;
// the field takes the key of the chosen row.
class DbLookupView : public DbFieldView {
 public:
  DbLookupView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBLookupListBoxProps& props);
  DbLookupView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBLookupComboBoxProps& props);
  void BindListDataSet(TDbDataSet* listDataSet) override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Place(const RECT& r) override;
  const TLookupList& List() const { return list_; }

 private:
  void ShowRecord() override;
  void ReadList();
  TVoDBLookupListBoxProps* listBox_ = nullptr;
  TVoDBLookupComboBoxProps* combo_ = nullptr;
  TDataSetLink listLink_;
  TLookupList list_;
  uint64_t listVersion_ = ~uint64_t(0);
};

}  // namespace kv::views
