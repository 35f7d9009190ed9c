/*
 * Works out what a data-aware control would display from its data set's current record, without a
 * view. BoundControlState chooses a branch by the control's property type; each branch finds the
 * named data set through BoundDataSet, which searches from the root form, and the field through
 * BoundField. Exceptions from the data layer are caught, so a failed read leaves an empty text, a
 * selection of -1 or a grayed check. Property types it does not know return false and leave the
 * state untouched.
 */
#include "player/BoundText.h"

#include "actions/Arguments.h"
#include "components/DbControls.h"
#include "components/DbGrid.h"
#include "components/ObjectFactory.h"
#include "components/RichTextDocument.h"
#include "data/DataControlValues.h"
#include "data/DataObjects.h"
#include "data/GridModel.h"

namespace kv {
namespace {

// The open data set the control names, with a current record.
TDbDataSet* BoundDataSet(TVoObject& object, StringView dataSetName) {
  if (dataSetName.empty()) return nullptr;
  TVoObject* root = &object;
  while (root->Parent) root = root->Parent;
  TVoObject* source = FindFormObject(*root, dataSetName);
  // A control whose data-set name finds the control itself is not taken as its own data set.
  TDbDataSet* ds = source && source != &object ? DataSetOf(*source) : nullptr;
  try {
    // Active and IsEmpty may throw; that counts as no data set.
    return ds && ds->Active() && !ds->IsEmpty() ? ds : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

TDbField* BoundField(TVoObject& object, StringView dataSetName, StringView fieldName) {
  TDbDataSet* ds = BoundDataSet(object, dataSetName);
  // Null without an open, non-empty data set.
  return ds ? ds->FindField(fieldName) : nullptr;
}

String DisplayOf(const TDbField* field) {
  // A missing field or a throwing read both give an empty text.
  if (field == nullptr) return {};
  try {
    return field->DisplayText();
  } catch (const std::exception&) {
    return {};
  }
}

// The field's own text, which lists and radio groups compare with their items.
String ValueOf(const TDbField* field) {
  if (field == nullptr) return {};
  try {
    return field->AsString();
  } catch (const std::exception&) {
    return {};
  }
}

// Lists and combo boxes select the item equal to the field's text.
int ItemIndexOf(const TDbField* field, StringView items) {
  // Compares the field's text with each item line and returns the first exact match: items "Red"
  // and "Blue" with value "Blue" give 1; no match gives -1.
  if (field == nullptr) return -1;
  const String value = ValueOf(field);
  const std::vector<String> lines = SplitArgumentLines(items);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == value) return static_cast<int>(i);
  return -1;
}

template <class T>
void Lookup(TVoObject& object, const T& p, TBoundState& state) {
  // Reset first so that every early return reports no selection.
  state.itemIndex = -1;
  TDbField* field = BoundField(object, p.DataSetName, p.DataField);
  TDbDataSet* list = BoundDataSet(object, p.ListDataSetName);
  if (field == nullptr || list == nullptr) return;
  TLookupList rows;
  String error;
  if (!ReadLookupList(*list, p.KeyField, p.ListField, p.ListFieldIndex, rows, error)) return;
  try {
    // Rows are read from the list data set by key and list field; the row whose key equals the
    // field's value is selected, and the text changes only when one is found.
    const int index = rows.IndexOf(field->Value());
    state.itemIndex = index;
    if (index >= 0) state.text = rows.texts[static_cast<size_t>(index)];
  } catch (const std::exception&) {
  }
}

void Grid(TVoObject& object, const TVoDBGridProps& p, TBoundState& state) {
  state.itemIndex = -1;
  TDbDataSet* ds = BoundDataSet(object, p.DataSetName);
  if (ds == nullptr) return;
  TDbGridModel model(p);
  model.SetDataSet(ds);
  // The selection is the data set's current row; for that row the cells are joined with " | ", so
  // columns "1", "Ann" and "Oslo" give "1 | Ann | Oslo".
  const int64_t row = ds->CurrentIndex();
  state.itemIndex = static_cast<int>(row);
  if (row < 0) return;
  const int columns = static_cast<int>(model.Columns().size());
  for (int col = 0; col < columns; ++col) state.text += (col ? u" | " : u"") + model.CellText(row, col);
}

}  // namespace

bool BoundControlState(TVoObject& object, TBoundState& state) {
  ObjectProps* props = PropsOf(object);
  if (auto* p = dynamic_cast<TVoDBTextProps*>(props)) {
    state.text = DisplayOf(BoundField(object, p->DataSetName, p->DataField));
  } else if (auto* p = dynamic_cast<TVoDBEditProps*>(props)) {
    state.text = DisplayOf(BoundField(object, p->DataSetName, p->DataField));
  } else if (auto* p = dynamic_cast<TVoDBMemoProps*>(props)) {
    state.text = DisplayOf(BoundField(object, p->DataSetName, p->DataField));
  } else if (auto* p = dynamic_cast<TVoDBRichTextProps*>(props)) {
    if (TDbField* f = BoundField(object, p->DataSetName, p->DataField)) {
      try {
        // The field's stored bytes are taken as rich text and converted to plain text; a failure
        // leaves the text as it was.
        const std::string& bytes = f->Value().s;
        state.text = RichTextToPlain(std::vector<uint8_t>(bytes.begin(), bytes.end()), false);
      } catch (const std::exception&) {
      }
    }
  } else if (auto* p = dynamic_cast<TVoDBCheckBoxProps*>(props)) {
    state.text = p->Caption;
    // Stays 2, grayed, when there is no field or its state cannot be read.
    state.checked = 2;
    if (TDbField* f = BoundField(object, p->DataSetName, p->DataField)) {
      try {
        const TCheckState s = FieldCheckState(*f, p->ValueChecked, p->ValueUnchecked);
        state.checked = s == TCheckState::Checked ? 1 : s == TCheckState::Unchecked ? 0 : 2;
      } catch (const std::exception&) {
      }
    }
  } else if (auto* p = dynamic_cast<TVoDBListBoxProps*>(props)) {
    // The item lines are split and joined again so the text has one consistent line form.
    state.text = JoinArgumentLines(SplitArgumentLines(p->Items));
    state.itemIndex = ItemIndexOf(BoundField(object, p->DataSetName, p->DataField), p->Items);
  } else if (auto* p = dynamic_cast<TVoDBComboBoxProps*>(props)) {
    const TDbField* f = BoundField(object, p->DataSetName, p->DataField);
    state.text = DisplayOf(f);  // the edit shows the field's text, in the list or not
    state.itemIndex = ItemIndexOf(f, p->Items);
  } else if (auto* p = dynamic_cast<TVoDBRadioGroupProps*>(props)) {
    state.text = JoinArgumentLines(SplitArgumentLines(p->Items));
    const TDbField* f = BoundField(object, p->DataSetName, p->DataField);
    // The field's text is matched through RadioIndexOf against the items and their values; with no
    // field the selection is -1.
    state.itemIndex = f ? RadioIndexOf(ValueOf(f), p->Items, p->Values) : -1;
  } else if (auto* p = dynamic_cast<TVoDBLookupListBoxProps*>(props)) {
    Lookup(object, *p, state);
  } else if (auto* p = dynamic_cast<TVoDBLookupComboBoxProps*>(props)) {
    Lookup(object, *p, state);
  } else if (auto* p = dynamic_cast<TVoDBGridProps*>(props)) {
    Grid(object, *p, state);
  } else {
    // Not a data-aware control with a text: state is left untouched.
    return false;
  }
  return true;
}

}  // namespace kv
