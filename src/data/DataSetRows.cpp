// Reading records by row index without moving to them: what grids and
// lookup lists paint. The data set stands on the row for the read (no
// events, the current record's calculated values kept aside) and goes back.
#include "data/DataSet.h"

namespace kv {

int64_t TDbDataSet::CurrentIndex() const {
  if (state_ == dsInsert) return insertAt_;
  return pos_;
}

int64_t TDbDataSet::RowCount() {
  if (!Active()) return 0;
  return RecordCount() + (state_ == dsInsert ? 1 : 0);
}

bool TDbDataSet::HasRow(int64_t index) {
  if (!Active() || index < 0) return false;
  if (state_ == dsInsert) {
    if (index == insertAt_) return true;
    if (index > insertAt_) --index;
  }
  return RowAt(index) != nullptr;
}

template <class F>
auto TDbDataSet::StandOn(int64_t index, F read) -> decltype(read()) {
  using Result = decltype(read());
  if (!Active() || index < 0) return Result{};
  if (index == CurrentIndex()) return read();
  if (state_ == dsInsert && index > insertAt_) --index;
  if (!RowAt(index)) return Result{};
  struct Restore {
    TDbDataSet& d;
    int64_t pos;
    TDataSetState state;
    Row calc;
    bool valid;
    ~Restore() {
      d.pos_ = pos;
      d.state_ = state;
      d.calc_ = std::move(calc);
      d.calcValid_ = valid;
    }
  } restore{*this, pos_, state_, std::move(calc_), calcValid_};
  // In browse state the fields read the row at pos_.
  state_ = dsBrowse;
  pos_ = index;
  calc_.clear();
  calcValid_ = false;
  return read();
}

DbValue TDbDataSet::FieldValueAt(int64_t index, const TDbField& field) {
  return StandOn(index, [&] { return field.Value(); });
}

String TDbDataSet::FieldTextAt(int64_t index, const TDbField& field, bool displayText) {
  return StandOn(index, [&] { return displayText ? field.DisplayText() : field.Text(); });
}

void TDbDataSet::MoveToIndex(int64_t index) {
  CheckActive();
  if (index < 0 || index == CurrentIndex()) return;
  if (state_ == dsInsert) {
    // Posting the new record re-reads the rows; then move from there.
    Post();
  } else if (state_ == dsEdit) {
    Post();
  }
  if (pos_ < 0) return;
  MoveBy(index - pos_);
}

}  // namespace kv
