// The model of a data grid, without painting: its columns (the stored ones,
// or every field of the data set when none are stored), the options, the
// layout in pixels (titles, indicator, column widths, row height), the rows
// on screen, hit testing, keyboard and mouse navigation through the data
// set, in-place editing, inserting on the empty last row and deleting.
//
// The grid keeps the current record on screen: scrolling moves the current
// record and the top row follows, so the rows painted are always near the
// data set's cursor and only those are read.
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "components/DbGrid.h"
#include "data/DataLink.h"

namespace kv {

enum TDbGridOption : uint16_t {
  dgEditing = 1 << 0, dgAlwaysShowEditor = 1 << 1, dgTitles = 1 << 2, dgIndicator = 1 << 3,
  dgColumnResize = 1 << 4, dgColLines = 1 << 5, dgRowLines = 1 << 6, dgTabs = 1 << 7,
  dgRowSelect = 1 << 8, dgAlwaysShowSelection = 1 << 9, dgConfirmDelete = 1 << 10,
  dgCancelOnExit = 1 << 11, dgMultiSelect = 1 << 12, dgTitleClick = 1 << 13, dgTitleHotTrack = 1 << 14
};

enum class TGridKey : uint8_t {
  Up, Down, PageUp, PageDown, Home, End, Left, Right, Tab, Insert, Delete, Escape, Edit
};

struct TGridColumnInfo {
  TDBGridColumn settings;   // stored column, or the defaults for a field
  TDbField* field = nullptr;  // nullptr: the field is missing (the column paints empty)
  int width = 64;
  String title;
};

struct TGridMetrics {
  int rowHeight = 18;
  int titleHeight = 19;
  int indicatorWidth = 12;
  int charWidth = 7;   // average character width of the grid's font
  int lineWidth = 1;
};

enum class TGridHitKind : uint8_t { None, Title, TitleEdge, Indicator, Cell, Empty };
struct TGridHit {
  TGridHitKind kind = TGridHitKind::None;
  int64_t row = -1;  // data row (Cell, Indicator)
  int col = -1;      // column (Cell, Title, TitleEdge: the column left of the edge)
};

class TDbGridModel {
 public:
  explicit TDbGridModel(const TVoDBGridProps& props);

  TDataSetLink& Link() { return link_; }
  TDbDataSet* DataSet() const { return link_.DataSet(); }
  void SetDataSet(TDbDataSet* dataSet);
  // Called with the data set's events (after the link): rebuilds columns
  // when the fields changed and keeps the current row on screen.
  std::function<void()> OnInvalidate;

  bool Has(uint16_t option) const { return (options_ & option) != 0; }
  bool ReadOnly() const { return readOnly_; }

  // ---- layout ----
  void SetMetrics(const TGridMetrics& m);
  const TGridMetrics& Metrics() const { return metrics_; }
  void SetClientSize(int width, int height);
  int ClientWidth() const { return width_; }
  int ClientHeight() const { return height_; }
  int TitleHeight() const { return Has(dgTitles) ? metrics_.titleHeight : 0; }
  int IndicatorWidth() const { return Has(dgIndicator) ? metrics_.indicatorWidth : 0; }
  int RowPitch() const { return metrics_.rowHeight + (Has(dgRowLines) ? metrics_.lineWidth : 0); }
  int ColPitch(int col) const;
  // Rows that fit entirely (at least 1).
  int VisibleRows() const;

  // ---- columns ----
  const std::vector<TGridColumnInfo>& Columns() const { return columns_; }
  void RebuildColumns();
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int col);
  // Left edge of a column on screen (after the indicator, from LeftCol on);
  // -1 when scrolled out to the left.
  int ColumnX(int col) const;
  void SetColumnWidth(int col, int width);  // at least 2 pixels

  // ---- rows ----
  int64_t RowCount();       // records, with one being inserted
  int64_t TopRow() const { return top_; }
  int64_t CurrentRow() const;  // -1: none
  int CurrentCol() const { return col_; }
  void SetCurrentCol(int col);
  // The row's y on screen, or -1 when it is not on screen.
  int RowY(int64_t row) const;
  // The top row follows the current one (it is kept on screen).
  void KeepCurrentVisible();
  String CellText(int64_t row, int col);

  TGridHit HitTest(int x, int y) const;

  // ---- navigation and editing (false: error holds the message) ----
  bool MoveToRow(int64_t row, String& error);
  bool MoveBy(int64_t delta, String& error);
  // A key; confirm asks the user (delete confirmation). handled: the grid used it.
  bool Key(TGridKey key, bool shift, bool ctrl, const std::function<bool(StringView)>& confirm,
           String& error, bool* handled = nullptr);
  // A click on a cell: the record and column become current; ctrl with
  // multi-select toggles the row's selection.
  bool Click(int x, int y, bool ctrl, String& error);
  bool Scroll(int64_t rows, String& error) { return MoveBy(rows, error); }

  bool CanEdit(int col) const;
  // Starts editing the current cell: text is what the editor shows.
  bool BeginCellEdit(String& text, String& error);
  // Writes the editor's text into the field (edit mode; nothing posted).
  bool EndCellEdit(StringView text, String& error);
  bool Post(String& error) { return link_.Post(error); }
  void Cancel() { link_.Cancel(); }
  bool DeleteCurrent(const std::function<bool(StringView)>& confirm, String& error);

  const std::set<int64_t>& Selected() const { return selected_; }

 private:
  void DataChanged();
  bool Append(String& error);
  bool DropUntouchedInsert();

  TDataSetLink link_;
  std::vector<TDBGridColumn> stored_;
  uint16_t options_;
  bool readOnly_;
  TGridMetrics metrics_;
  int width_ = 0, height_ = 0;
  std::vector<TGridColumnInfo> columns_;
  std::vector<const TDbField*> fieldsSeen_;
  int leftCol_ = 0;
  int col_ = 0;
  int64_t top_ = 0;
  uint64_t countVersion_ = ~uint64_t(0);
  int countState_ = -1;
  int64_t count_ = 0;
  std::set<int64_t> selected_;
};

}  // namespace kv
