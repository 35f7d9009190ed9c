/*
 * Turns what the browser sent for data-aware controls into field assignments on the page's data
 * sets, and answers navigator buttons. A control is bound to a field of an open data set of the
 * page through its DataSetName and DataField record fields, and the field is bound only while
 * there is a record. ApplyWebDataInput compares each sent value with the field's current text, key
 * or check state, and assigns only when they differ. Assigning goes through Assign, which checks
 * WebCanModify and puts a browsing set into edit mode. Each navigator call builds a fresh
 * TDbNavigatorModel on the navigator's data set.
 */
#include "web/WebEditing.h"

#include <optional>

#include "components/DbControls.h"
#include "components/ObjectFactory.h"
#include "components/PropertyFields.h"
#include "components/TypeTable.h"
#include "data/DataLink.h"
#include "data/NavigatorModel.h"
#include "web/WebData.h"
#include "web/WebLines.h"

namespace kv::web {
namespace {

// Pointers into the control's own record; dataSet and field are either both set or both null.
struct BindingNames {
  const String* dataSet = nullptr;
  const String* field = nullptr;
  bool readOnly = false;
};

// The names a data-aware control is bound by: every such record stores them
// in fields of these names.
BindingNames NamesOf(TVoObject& object) {
  BindingNames n;
  ObjectProps* p = PropsOf(object);
  if (!p) return n;
  n.dataSet = FieldAs<String>(*p, u"DataSetName");
  n.field = FieldAs<String>(*p, u"DataField");
  // Both names are required: a record with only one of them counts as unbound, so callers may
  // dereference field whenever dataSet is set.
  if (!n.dataSet || !n.field) return {};
  if (const bool* readOnly = FieldAs<bool>(*p, u"ReadOnly")) n.readOnly = *readOnly;
  return n;
}

bool HasRecord(TDbDataSet& ds) {
  // A record being inserted or edited counts even while the set is still empty, e.g. the first
  // Append into an empty table; a failing IsEmpty counts as no record.
  if (ds.State() == dsInsert || ds.State() == dsEdit) return true;
  try {
    return !ds.IsEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

// Assigns a value to the bound field: edit mode first, the value already
// converted (a conversion failure never reaches the record).
bool Assign(const WebDataBinding& b, const DbValue& value, String& error) {
  // With no bound field the closed-set message is given; AssignText also reaches this path for a
  // control with no field.
  if (!WebCanModify(b)) {
    error = b.field ? u"Field '" + b.field->FieldName + u"' cannot be modified"
                    : String(u"Cannot perform this operation on a closed dataset");
    return false;
  }
  try {
    // Only a browsing set is put into edit mode; in insert or edit state the value goes into the
    // current record without a state change.
    if (b.dataSet->State() == dsBrowse) b.dataSet->Edit();
    b.field->SetValue(value);
    return true;
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
}

bool AssignText(const WebDataBinding& b, StringView text, String& error) {
  if (!b.field) return Assign(b, DbValue{}, error);
  DbValue value;
  try {
    // The text is converted before Assign, so a value the field type refuses never puts the set
    // into edit mode.
    value = FieldValueFromText(text, *b.field);
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
  return Assign(b, value, error);
}

// Line breaks as LF: a text area sends LF, stored texts may hold CR LF.
String PlainBreaks(StringView text) {
  String out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) out += text[i];
  return out;
}

String CrLfBreaks(StringView text) {
  String out;
  // Normalizing first keeps existing CR LF pairs from doubling: a CR LF b LF gives a CR LF b CR
  // LF.
  for (char16_t c : PlainBreaks(text)) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

bool ParseSelected(const std::string& v, int& index) {
  // At most nine digits, so std::stoi cannot overflow; signs, spaces and empty text are refused.
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::stoi(v);
  return true;
}

String CurrentText(const TDbField& f) {
  try {
    // A field whose text cannot be read gives an empty text, so any non-empty typed value then
    // counts as a change.
    return FieldEditText(f);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

bool IsWebDataEditor(TObjectType type) {
  switch (type) {
    case otDBEdit: case otDBMemo: case otDBCheckBox: case otDBListBox: case otDBComboBox:
    case otDBRadioGroup: case otDBLookupListBox: case otDBLookupComboBox:
      return true;
    default:
      return false;
  }
}

WebDataBinding WebBindingOf(TWebForm& page, TVoObject& object) {
  WebDataBinding b;
  BindingNames n = NamesOf(object);
  if (!n.dataSet) return b;
  b.readOnly = n.readOnly;
  TDbDataSet* ds = WebDataSetByName(page, *n.dataSet);
  if (!ds || !ds->Active()) return b;
  b.dataSet = ds;
  // An empty DataField or no current record leaves field null, which ApplyWebDataInput treats as
  // nothing to change; an unknown field name also leaves it null.
  if (!n.field->empty() && HasRecord(*ds)) b.field = ds->FindField(*n.field);
  return b;
}

bool WebCanModify(const WebDataBinding& b) {
  // Only TFieldKind::Data fields may change; fields of any other kind are refused like read-only
  // ones.
  return b.dataSet && b.field && !b.readOnly && !b.dataSet->ReadOnly && !b.field->ReadOnly &&
         b.field->Kind == TFieldKind::Data;
}

TLookupList WebLookupRows(TWebForm& page, TVoObject& object) {
  TLookupList rows;
  const String *listName = nullptr, *key = nullptr, *list = nullptr;
  int32_t listIndex = 0;
  if (auto* p = PropsAs<TVoDBLookupListBoxProps>(object))
    listName = &p->ListDataSetName, key = &p->KeyField, list = &p->ListField, listIndex = p->ListFieldIndex;
  else if (auto* c = PropsAs<TVoDBLookupComboBoxProps>(object))
    listName = &c->ListDataSetName, key = &c->KeyField, list = &c->ListField, listIndex = c->ListFieldIndex;
  if (!listName) return rows;
  TDbDataSet* ds = WebDataSetByName(page, *listName);
  if (!ds || !ds->Active()) return rows;
  String error;
  // A failed read discards partial rows and the error text, so the lookup control gets no rows at
  // all.
  if (!ReadLookupList(*ds, *key, *list, listIndex, rows, error)) rows = TLookupList{};
  return rows;
}

bool ApplyWebDataInput(TWebForm& page, TVoObject& object, const std::string* text, const std::string* checked,
                       const std::string* selected, bool& changed, String& error) {
  changed = false;
  const WebDataBinding b = WebBindingOf(page, object);
  if (!b.field) return true;  // nothing shown, nothing to change
  ObjectProps* props = PropsOf(object);
  switch (object.ObjectType) {
    case otDBEdit: {
      if (!text) return true;
      String typed = FromUtf8(*text);
      const int32_t max = static_cast<TVoDBEditProps*>(props)->MaxLength;
      // Text longer than MaxLength is cut before comparing, e.g. MaxLength 5 turns abcdefg into
      // abcde; a MaxLength of 0 or less sets no limit.
      if (max > 0 && static_cast<int32_t>(typed.size()) > max) typed.resize(static_cast<size_t>(max));
      if (typed == CurrentText(*b.field)) return true;
      // Equal text leaves the field and the set's state alone, so resubmitting an unchanged form
      // does not enter edit mode.
      return changed = AssignText(b, typed, error);
    }
    case otDBMemo: {
      if (!text) return true;
      const String typed = FromUtf8(*text);
      // Compared with line breaks normalized, since the text area sends LF and stored text may
      // hold CR LF; the new value is stored with CR LF.
      if (PlainBreaks(typed) == PlainBreaks(CurrentText(*b.field))) return true;
      return changed = AssignText(b, CrLfBreaks(typed), error);
    }
    case otDBCheckBox: {
      if (!checked) return true;
      auto& p = *static_cast<TVoDBCheckBoxProps*>(props);
      // Only the string 1 means checked; any other sent value means unchecked.
      const bool on = *checked == "1";
      const TCheckState state = FieldCheckState(*b.field, p.ValueChecked, p.ValueUnchecked);
      if (on == (state == TCheckState::Checked)) return true;
      DbValue value;
      try {
        value = CheckedFieldValue(*b.field, on, p.ValueChecked, p.ValueUnchecked);
      } catch (const std::exception& e) {
        error = FailureText(e);
        return false;
      }
      return changed = Assign(b, value, error);
    }
    case otDBListBox:
    case otDBComboBox:
    case otDBRadioGroup: {
      int index = -1;
      if (!selected || !ParseSelected(*selected, index)) return true;  // no selection: no change
      const String* itemsField = FieldAs<String>(*props, CapabilitiesOf(object.ObjectType)->itemsKey);
      const String* valuesField = FieldAs<String>(*props, u"Values");
      const String items = itemsField ? *itemsField : String();
      const String values = valuesField ? *valuesField : String();
      // An index past the item list is ignored without a message.
      if (index >= LineCount(items)) return true;
      const String current = CurrentText(*b.field);
      String value;
      // Radio groups compare and store by position through RadioIndexOf and RadioValueAt with the
      // Values lines; list and combo boxes store the item text itself.
      if (object.ObjectType == otDBRadioGroup) {
        if (RadioIndexOf(current, items, values) == index) return true;
        value = RadioValueAt(index, items, values);
      } else {
        value = LineAt(items, index);
        if (value == current) return true;
      }
      return changed = AssignText(b, value, error);
    }
    case otDBLookupListBox:
    case otDBLookupComboBox: {
      int index = -1;
      if (!selected || !ParseSelected(*selected, index)) return true;
      const TLookupList rows = WebLookupRows(page, object);
      // The assigned value is the chosen row's key, not its list text; an index past the rows, or
      // the row that is already current, changes nothing.
      if (index >= static_cast<int>(rows.keys.size())) return true;
      if (rows.IndexOf(b.field->Value()) == index) return true;
      return changed = Assign(b, rows.keys[static_cast<size_t>(index)], error);
    }
    default:
      return true;
  }
}

namespace {

// A navigator of the page on its data set (nullptr when the object is none
// or names no data set of the page). No question in a browser: a delete
// is not confirmed.
TDbDataSet* NavigatorModelOf(TWebForm& page, TVoObject& navigator, std::optional<TDbNavigatorModel>& model) {
  auto* nav = PropsAs<TVoDBNavigatorProps>(navigator);
  TDbDataSet* ds = nav ? WebDataSetByName(page, nav->DataSetName) : nullptr;
  if (!ds) return nullptr;
  // Built anew on every call, so the model works on the data set as it stands at that moment.
  model.emplace(nav->VisibleButtons, nav->Hints, false);
  model->SetDataSet(ds);
  return ds;
}

}  // namespace

bool WebNavigatorEnabled(TWebForm& page, TVoObject& navigator, int button) {
  std::optional<TDbNavigatorModel> model;
  TDbDataSet* ds = NavigatorModelOf(page, navigator, model);
  if (!ds) return false;
  try {
    // What is typed reaches the data set only with the next event, so post
    // and cancel stay offered while the record can be changed at all.
    if ((button == nbPost || button == nbCancel) && ds->Active() && !ds->ReadOnly) return model->Visible(button);
    return model->Visible(button) && model->Enabled(button);
  } catch (const std::exception&) {
    return false;
  }
}

bool WebNavigatorClick(TWebForm& page, TVoObject& navigator, int button, String& error) {
  std::optional<TDbNavigatorModel> model;
  // A navigator with no data set of the page, or a hidden button, does nothing and reports
  // success, so the page adds no message.
  if (!NavigatorModelOf(page, navigator, model)) return true;
  try {
    if (!model->Visible(button)) return true;
    return model->Click(button, nullptr, error);
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
}

}  // namespace kv::web
