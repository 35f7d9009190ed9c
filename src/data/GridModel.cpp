/*
 * Holds the state of a data-bound grid apart from its drawing: columns, the top row and left
 * column shown, the current column, selected rows and the client size and metrics. It turns clicks
 * and keys into data-set moves and edits through link_. Data and state changes both reach
 * DataChanged, which rebuilds columns when the field list changes, keeps the current row on screen
 * and calls OnInvalidate. Columns come from the stored column settings when there are any,
 * otherwise one per field. Moves first write back pending field editor text with UpdateRecordOf
 * and drop an inserted record nobody typed into. RowCount caches the count per data-set version
 * and state.
 */
#include "data/GridModel.h"

#include <algorithm>

#include "data/FieldText.h"

namespace kv {
namespace {

// Width in characters: DisplayWidth capped at 40, then a fixed width by type, then Size capped at
// 40, and 20 for anything else.
int DefaultChars(const TDbField& f) {
  if (f.DisplayWidth > 0) return std::min(f.DisplayWidth, 40);
  if (f.IsBlob()) return 8;
  if (IsDateTimeFieldType(f.DataType)) return 18;
  if (f.IsNumeric()) return 10;
  if (f.DataType == ftBoolean) return 5;
  if (f.Size > 0) return std::min<int>(f.Size, 40);
  return 20;
}

String BlobCellText(const TDbField& f, bool null) {
  const char16_t* name = f.DataType == ftGraphic ? u"GRAPHIC"
                         : (f.DataType == ftMemo || f.DataType == ftWideMemo || f.DataType == ftFmtMemo) ? u"MEMO"
                                                                                                          : u"BLOB";
  String text = u"(" + String(name) + u")";
  // Adding 32 turns ASCII capitals into lower case, so a null memo shows "(memo)" and a filled one
  // "(MEMO)".
  if (null)
    for (char16_t& c : text) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  return text;
}

}  // namespace

TDbGridModel::TDbGridModel(const TVoDBGridProps& props)
    : stored_(props.Columns), options_(props.Options), readOnly_(props.ReadOnly) {
  // Both notifications lead to the same refresh.
  link_.OnDataChange = [this] { DataChanged(); };
  link_.OnStateChange = [this] { DataChanged(); };
}

void TDbGridModel::SetDataSet(TDbDataSet* dataSet) {
  link_.SetDataSet(dataSet);
  DataChanged();
}

void TDbGridModel::DataChanged() {
  TDbDataSet* ds = DataSet();
  std::vector<const TDbField*> fields;
  if (ds && ds->Active()) fields.assign(ds->Fields().begin(), ds->Fields().end());
  // Columns are also rebuilt when exactly one of the two lists is empty, for example when stored
  // columns exist and the data set has closed, so that their field pointers are cleared.
  if (fields != fieldsSeen_ || columns_.empty() != fields.empty()) {
    fieldsSeen_ = fields;
    RebuildColumns();
  }
  if (!ds || !ds->Active()) {
    top_ = 0;
    selected_.clear();
  } else if (ds->Version() != countVersion_) {
    selected_.clear();
  }
  KeepCurrentVisible();
  if (OnInvalidate) OnInvalidate();
}

void TDbGridModel::RebuildColumns() {
  columns_.clear();
  TDbDataSet* ds = DataSet();
  bool active = ds && ds->Active();
  if (!stored_.empty()) {
    for (const auto& c : stored_) {
      TGridColumnInfo info;
      info.settings = c;
      // The field is looked up only while the data set is active and may be null when the name is
      // not found. A null field gives empty cells and no editing.
      info.field = active ? ds->FindField(c.FieldName) : nullptr;
      info.width = std::max(2, c.Width);
      info.title = c.TitleCaption.empty() ? c.FieldName : c.TitleCaption;
      columns_.push_back(std::move(info));
    }
  } else if (active) {
    for (TDbField* f : ds->Fields()) {
      TGridColumnInfo info;
      info.settings.FieldName = f->FieldName;
      info.settings.Alignment = f->IsNumeric() ? taRightJustify : taLeftJustify;
      info.field = f;
      int chars = std::max(DefaultChars(*f), static_cast<int>(f->FieldName.size()));
      // For example, an integer field "Qty" with charWidth 7 gets max(10, 3) × 7 + 4 = 74 pixels.
      info.width = chars * metrics_.charWidth + 4;
      info.title = f->FieldName;
      columns_.push_back(std::move(info));
    }
  }
  // With no columns, both col_ and leftCol_ become 0.
  col_ = std::clamp(col_, 0, std::max(0, static_cast<int>(columns_.size()) - 1));
  leftCol_ = std::clamp(leftCol_, 0, std::max(0, static_cast<int>(columns_.size()) - 1));
}

void TDbGridModel::SetMetrics(const TGridMetrics& m) {
  metrics_ = m;
  // Row height and character width are kept at 1 or more.
  metrics_.rowHeight = std::max(1, m.rowHeight);
  metrics_.charWidth = std::max(1, m.charWidth);
  // Automatic column widths depend on charWidth, so the columns are rebuilt.
  RebuildColumns();
  KeepCurrentVisible();
}

void TDbGridModel::SetClientSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  KeepCurrentVisible();
}

int TDbGridModel::ColPitch(int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return 0;
  return columns_[col].width + (Has(dgColLines) ? metrics_.lineWidth : 0);
}

int TDbGridModel::VisibleRows() const {
  // At least one row, even when the client area is no taller than the title. A height of 200 with
  // a 20-pixel title and 18-pixel rows gives 10.
  return std::max(1, (height_ - TitleHeight()) / RowPitch());
}

void TDbGridModel::SetLeftCol(int col) {
  leftCol_ = std::clamp(col, 0, std::max(0, static_cast<int>(columns_.size()) - 1));
}

int TDbGridModel::ColumnX(int col) const {
  // Returns -1 for columns scrolled off to the left and for indexes past the last column.
  if (col < leftCol_ || col >= static_cast<int>(columns_.size())) return -1;
  int x = IndicatorWidth() + (Has(dgIndicator) && Has(dgColLines) ? metrics_.lineWidth : 0);
  for (int c = leftCol_; c < col; ++c) x += ColPitch(c);
  return x;
}

void TDbGridModel::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return;
  columns_[col].width = std::clamp(width, 2, 10000);
  // The width is written back only for columns built from stored settings, so it stays with those
  // settings.
  if (col < static_cast<int>(stored_.size())) stored_[col].Width = columns_[col].width;
}

int64_t TDbGridModel::RowCount() {
  TDbDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return 0;
  if (countVersion_ != ds->Version() || countState_ != ds->State()) {
    try {
      count_ = ds->RowCount();
    } catch (const std::exception&) {
      // When the count fails, the rows up to the current one are taken as the count.
      count_ = std::max<int64_t>(ds->CurrentIndex() + 1, 0);
    }
    countVersion_ = ds->Version();
    countState_ = ds->State();
  }
  return count_;
}

int64_t TDbGridModel::CurrentRow() const {
  TDbDataSet* ds = DataSet();
  return ds && ds->Active() ? ds->CurrentIndex() : -1;
}

void TDbGridModel::SetCurrentCol(int col) {
  if (columns_.empty()) return;
  col_ = std::clamp(col, 0, static_cast<int>(columns_.size()) - 1);
  if (col_ < leftCol_) leftCol_ = col_;
  // Scroll right until the current column's right edge is on screen.
  while (leftCol_ < col_) {
    int x = ColumnX(col_);
    if (x >= 0 && x + columns_[col_].width <= width_) break;
    ++leftCol_;
  }
}

int TDbGridModel::RowY(int64_t row) const {
  // One partly visible row past VisibleRows still gets a position.
  if (row < top_ || row >= top_ + VisibleRows() + 1) return -1;
  return TitleHeight() + static_cast<int>(row - top_) * RowPitch();
}

void TDbGridModel::KeepCurrentVisible() {
  int64_t cur = CurrentRow();
  if (cur < 0) {
    top_ = 0;
    return;
  }
  int rows = VisibleRows();
  // For example, with 10 visible rows, current row 25 and top_ 0, top_ becomes 16.
  if (cur < top_) top_ = cur;
  if (cur >= top_ + rows) top_ = cur - rows + 1;
  // Keep the view within the rows near the cursor: never more than one
  // screen above it.
  top_ = std::max<int64_t>(0, std::max(top_, cur - rows + 1));
}

String TDbGridModel::CellText(int64_t row, int col) {
  TDbDataSet* ds = DataSet();
  if (!ds || col < 0 || col >= static_cast<int>(columns_.size())) return {};
  TDbField* f = columns_[col].field;
  if (!f) return {};
  try {
    // Blob cells show a type placeholder instead of their content, and any failure shows an empty
    // cell.
    if (f->IsBlob()) return BlobCellText(*f, ds->FieldValueAt(row, *f).IsNull());
    return ds->FieldTextAt(row, *f, true);
  } catch (const std::exception&) {
    return {};
  }
}

TGridHit TDbGridModel::HitTest(int x, int y) const {
  TGridHit hit;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return hit;
  int col = -1;
  int left = ColumnX(leftCol_);
  if (x >= IndicatorWidth() && left >= 0) {
    int cx = left;
    for (int c = leftCol_; c < static_cast<int>(columns_.size()); ++c) {
      int right = cx + columns_[c].width;
      // The edge zone of 3 pixels either side of a column's right border is tested before the
      // column itself, so a click near the border resizes instead of selecting.
      if (y < TitleHeight() && Has(dgColumnResize) && x >= right - 3 && x <= right + 3) {
        hit.kind = TGridHitKind::TitleEdge;
        hit.col = c;
        return hit;
      }
      if (x < cx + ColPitch(c)) {
        col = c;
        break;
      }
      cx += ColPitch(c);
    }
  }
  if (y < TitleHeight()) {
    hit.kind = col >= 0 ? TGridHitKind::Title : TGridHitKind::None;
    hit.col = col;
    return hit;
  }
  // Rows the data set does not have count as Empty, including the space below the last record.
  int64_t row = top_ + (y - TitleHeight()) / RowPitch();
  TDbDataSet* ds = DataSet();
  if (!ds || !ds->HasRow(row)) {
    hit.kind = TGridHitKind::Empty;
    return hit;
  }
  hit.row = row;
  if (x < IndicatorWidth()) {
    hit.kind = TGridHitKind::Indicator;
  } else if (col >= 0) {
    hit.kind = TGridHitKind::Cell;
    hit.col = col;
  } else {
    hit.kind = TGridHitKind::Empty;
  }
  return hit;
}

bool TDbGridModel::DropUntouchedInsert() {
  TDbDataSet* ds = DataSet();
  // Only an inserted record that has not been modified is dropped.
  if (!ds || ds->State() != dsInsert || ds->Modified()) return false;
  link_.Cancel();
  return true;
}

bool TDbGridModel::MoveToRow(int64_t row, String& error) {
  TDbDataSet* ds = DataSet();
  if (!ds || !ds->Active()) return true;
  // Dropping an untouched insert above the target shifts later rows up by one. An insert at row 3
  // and a click on row 5 therefore aim at row 4.
  if (ds->State() == dsInsert && !ds->Modified() && row > ds->CurrentIndex()) --row;
  DropUntouchedInsert();
  if (row < 0) row = 0;
  // Pending editor text is written back first; if that fails, the cursor stays where it is.
  if (!TFieldDataLink::UpdateRecordOf(*ds, error)) return false;
  if (!link_.Run([&](TDbDataSet& d) { d.MoveToIndex(row); }, error)) return false;
  KeepCurrentVisible();
  return true;
}

bool TDbGridModel::MoveBy(int64_t delta, String& error) {
  TDbDataSet* ds = DataSet();
  if (!ds || !ds->Active() || delta == 0) return true;
  // Dropping the insert counts as one step backward, so a delta of -1 then moves no further.
  if (DropUntouchedInsert() && delta < 0) ++delta;
  if (delta == 0) return true;
  if (!TFieldDataLink::UpdateRecordOf(*ds, error)) return false;
  if (!link_.Run([&](TDbDataSet& d) { d.MoveBy(delta); }, error)) return false;
  KeepCurrentVisible();
  return true;
}

bool TDbGridModel::Append(String& error) {
  // Doing nothing still counts as success when editing is off or the grid or data set is
  // read-only.
  if (!Has(dgEditing) || readOnly_) return true;
  TDbDataSet* ds = DataSet();
  if (ds->ReadOnly) return true;
  // The current record is posted before a new one is appended.
  if (!link_.Post(error)) return false;
  return link_.Run([](TDbDataSet& d) { d.Append(); }, error);
}

bool TDbGridModel::Key(TGridKey key, bool shift, bool ctrl, const std::function<bool(StringView)>& confirm,
                       String& error, bool* handled) {
  // handled is cleared for keys the grid leaves to its caller: everything without an active data
  // set, Tab without dgTabs, Delete without Ctrl, and Escape when nothing is being edited. For the
  // Edit key it reports whether the current cell can be edited. The return value is false only
  // when a data operation failed, with error set.
  if (handled) *handled = true;
  TDbDataSet* ds = DataSet();
  if (!ds || !ds->Active()) {
    if (handled) *handled = false;
    return true;
  }
  const int ncols = static_cast<int>(columns_.size());
  bool ok = true;
  switch (key) {
    case TGridKey::Up:
      // Leaving a new record nobody typed into drops it.
      if (ds->State() == dsInsert && !ds->Modified()) link_.Cancel();
      else ok = MoveBy(-1, error);
      break;
    case TGridKey::Down: {
      // Down on the last record, or in an empty data set, appends a new record; in insert state it
      // moves instead.
      bool atLast = ds->State() != dsInsert && !ds->HasRow(ds->CurrentIndex() + 1);
      if (atLast || ds->IsEmpty()) ok = Append(error);
      else ok = MoveBy(1, error);
      break;
    }
    case TGridKey::PageUp: ok = MoveBy(-VisibleRows(), error); break;
    case TGridKey::PageDown: ok = MoveBy(VisibleRows(), error); break;
    case TGridKey::Home:
      if (ctrl) {
        ok = TFieldDataLink::UpdateRecordOf(*ds, error) && link_.Run([](TDbDataSet& d) { d.First(); }, error);
        KeepCurrentVisible();
      } else {
        SetCurrentCol(0);
      }
      break;
    case TGridKey::End:
      if (ctrl) {
        ok = TFieldDataLink::UpdateRecordOf(*ds, error) && link_.Run([](TDbDataSet& d) { d.Last(); }, error);
        KeepCurrentVisible();
      } else {
        SetCurrentCol(ncols - 1);
      }
      break;
    case TGridKey::Left:
      // With row selection, the left and right keys scroll the columns instead of moving the
      // current one.
      if (Has(dgRowSelect)) SetLeftCol(leftCol_ - 1);
      else SetCurrentCol(col_ - 1);
      break;
    case TGridKey::Right:
      if (Has(dgRowSelect)) SetLeftCol(leftCol_ + 1);
      else SetCurrentCol(col_ + 1);
      break;
    case TGridKey::Tab:
      if (!Has(dgTabs)) {
        if (handled) *handled = false;
        break;
      }
      if (!shift) {
        if (col_ + 1 < ncols) {
          SetCurrentCol(col_ + 1);
        } else {
          // Past the last column: the next record's first column.
          bool atLast = ds->State() != dsInsert && !ds->HasRow(ds->CurrentIndex() + 1);
          ok = atLast ? Append(error) : MoveBy(1, error);
          if (ok) SetCurrentCol(0);
        }
      } else if (col_ > 0) {
        SetCurrentCol(col_ - 1);
      } else if (ds->CurrentIndex() > 0) {
        ok = MoveBy(-1, error);
        if (ok) SetCurrentCol(ncols - 1);
      }
      break;
    case TGridKey::Insert:
      if (!Has(dgEditing) || readOnly_ || ds->ReadOnly) break;
      ok = link_.Post(error) && link_.Run([](TDbDataSet& d) { d.Insert(); }, error);
      break;
    case TGridKey::Delete:
      if (!ctrl) {
        if (handled) *handled = false;
        break;
      }
      ok = DeleteCurrent(confirm, error);
      break;
    case TGridKey::Escape:
      if (link_.Editing()) link_.Cancel();
      else if (handled) *handled = false;
      break;
    case TGridKey::Edit:
      if (handled) *handled = CanEdit(col_);
      break;
  }
  KeepCurrentVisible();
  return ok;
}

bool TDbGridModel::Click(int x, int y, bool ctrl, String& error) {
  TGridHit hit = HitTest(x, y);
  if (hit.kind != TGridHitKind::Cell && hit.kind != TGridHitKind::Indicator) return true;
  if (hit.col >= 0) SetCurrentCol(hit.col);
  if (ctrl && Has(dgMultiSelect)) {
    // Ctrl-click toggles the row's membership in the selection; a plain click clears the
    // selection.
    if (!selected_.erase(hit.row)) selected_.insert(hit.row);
  } else if (Has(dgMultiSelect)) {
    selected_.clear();
  }
  // A click on the current row moves nothing, so pending edits are not posted.
  if (hit.row == CurrentRow()) return true;
  return MoveToRow(hit.row, error);
}

bool TDbGridModel::CanEdit(int col) const {
  TDbDataSet* ds = DataSet();
  if (!Has(dgEditing) || Has(dgRowSelect) || readOnly_ || !ds || !ds->Active() || ds->ReadOnly) return false;
  if (col < 0 || col >= static_cast<int>(columns_.size())) return false;
  const TGridColumnInfo& c = columns_[col];
  // Blob fields and fields whose Kind is not Data cannot be edited.
  return c.field && !c.settings.ReadOnly && !c.field->ReadOnly && c.field->Kind == TFieldKind::Data &&
         !c.field->IsBlob();
}

bool TDbGridModel::BeginCellEdit(String& text, String& error) {
  if (!CanEdit(col_)) {
    error = u"The cell cannot be modified";
    return false;
  }
  TDbField* f = columns_[col_].field;
  try {
    // Numeric fields with an edit format start from the formatted number, and null fields start
    // from their plain text.
    if (f->IsNumeric() && !f->EditFormat.empty() && !f->IsNull()) text = FormatFloat(f->EditFormat, f->AsFloat());
    else text = f->Text();
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
  return true;
}

bool TDbGridModel::EndCellEdit(StringView text, String& error) {
  if (!CanEdit(col_)) return true;
  TDbField* f = columns_[col_].field;
  DbValue value;
  try {
    value = FieldValueFromText(text, *f);
  } catch (const std::exception& e) {
    error = FailureText(e);
    return false;
  }
  // Unchanged text on a browsed record leaves it in browse state.
  if (link_.Editing() == false) {
    DbValue current;
    try {
      current = CoerceToFieldType(f->Value(), f->DataType);
    } catch (const std::exception&) {
    }
    if (CoerceToFieldType(value, f->DataType) == current) return true;
  }
  // Edit and SetValue run inside link_.Run, so their failures come back as error text.
  bool ok = link_.Run(
      [&](TDbDataSet& d) {
        d.Edit();
        f->SetValue(value);
      },
      error);
  return ok;
}

bool TDbGridModel::DeleteCurrent(const std::function<bool(StringView)>& confirm, String& error) {
  TDbDataSet* ds = DataSet();
  if (!ds || !ds->Active() || readOnly_ || ds->ReadOnly || !Has(dgEditing)) return true;
  // An inserted record is cancelled without asking for confirmation.
  if (ds->State() == dsInsert) {
    link_.Cancel();
    return true;
  }
  if (ds->IsEmpty()) return true;
  // Without a confirm callback the record is deleted without asking.
  if (Has(dgConfirmDelete) && confirm && !confirm(u"Delete record?")) return true;
  bool ok = link_.Run([](TDbDataSet& d) { d.Delete(); }, error);
  KeepCurrentVisible();
  return ok;
}

}  // namespace kv
