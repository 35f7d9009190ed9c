// Data-aware controls without a screen: the field link (edit mode, pending
// text, bad input), the grid model (columns, layout, hit testing, keys,
// in-place editing, insert and delete), the navigator model, the value
// rules of check boxes, radio groups and lookup lists, and the binding of
// a form's views at form start.
#include "DataTestSupport.h"

#include <cstdio>

#include "components/DbControls.h"
#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "data/CalcFields.h"
#include "data/DataControlValues.h"
#include "data/DataLink.h"
#include "data/FieldText.h"
#include "data/GridModel.h"
#include "data/NavigatorModel.h"
#include "player/FormDataControls.h"

namespace kv::test {
namespace {

// SQLite with 30 items and 3 categories. Each test opens its own data sets through Table and
// checks stored values through a second session.
class DataAware : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
    RunSql(db.Session(),
           "CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(30), qty INTEGER, price DOUBLE, "
           "bought DATE, cat INTEGER)");
    RunSql(db.Session(), "CREATE TABLE cat (cid INTEGER PRIMARY KEY, title VARCHAR(20))");
    RunSql(db.Session(), "INSERT INTO cat VALUES (1, 'Tools'), (2, 'Food'), (3, 'Books')");
    // Row i gets name "item<i>", qty 2i, price i*1000 + 0.5 and cat 1 + i % 3. Its day is 1 + i %
    // 9, which keeps to one digit, so the single-digit date literal stays valid. For example, row
    // 3 has qty 6, price 3000.5 and cat 1.
    for (int i = 1; i <= 30; ++i)
      RunSql(db.Session(), "INSERT INTO item VALUES (" + std::to_string(i) + ", 'item" + std::to_string(i) + "', " +
                               std::to_string(i * 2) + ", " + std::to_string(i * 1000) + ".5, '2026-01-0" +
                               std::to_string(1 + i % 9) + "', " + std::to_string(1 + i % 3) + ")");
  }
  // The data set is opened before it is returned. The caller owns it, and destroying it closes it.
  std::unique_ptr<TDbDataSet> Table(const char* name, const char* order) {
    auto ds = std::make_unique<TDbDataSet>(TDbDataSet::Kind::Table);
    ds->Connection = &db.Connection();
    ds->TableName = FromUtf8(name);
    ds->IndexFieldNames = FromUtf8(order);
    ds->Open();
    return ds;
  }
  // The value as a fresh connection to the file reads it.
  std::string Stored(const std::string& sql) {
    auto session = OpenSqliteSession(db.dir.FileW("test.db"), false, 5);
    auto st = session->Prepare(FromUtf8(sql));
    st->Execute();
    std::vector<DbValue> row;
    if (!st->Fetch(row) || row.empty()) return "<none>";
    return row[0].IsNull() ? "<null>" : ToUtf8(DbValueToText(row[0], ftWideString));
  }
  DbFixture db;
};

TEST_F(DataAware, FieldLinkFollowsMovesAndEditsThroughTheDataSet) {
  auto ds = Table("item", "id");
  TFieldDataLink link;
  int changes = 0;
  // Counts the link's change notifications so the test can check that a move of the data set
  // reaches the link.
  link.OnDataChange = [&] { ++changes; };
  link.FieldName = u"name";
  link.SetDataSet(ds.get());
  EXPECT_EQ(link.DisplayText(), u"item1");
  // Reset after SetDataSet, so only notifications from Next are counted.
  changes = 0;
  ds->Next();
  EXPECT_GE(changes, 1);
  EXPECT_EQ(link.DisplayText(), u"item2");

  // Typing: edit mode; the text is written when the record is left.
  String error;
  ASSERT_TRUE(link.Edit(error)) << ToUtf8(error);
  EXPECT_EQ(ds->State(), dsEdit);
  // The pending text is held by the link alone: the database still has item2 until Post writes it.
  link.SetPendingText(u"renamed");
  EXPECT_EQ(Stored("SELECT name FROM item WHERE id = 2"), "item2");
  ASSERT_TRUE(link.Post(error)) << ToUtf8(error);
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Stored("SELECT name FROM item WHERE id = 2"), "renamed");

  // Escape: the data set cancels and the control shows the stored text.
  ASSERT_TRUE(link.Edit(error));
  link.SetPendingText(u"dropped");
  // Reset cancels the data set's edit and drops the pending text, so the link shows the stored
  // value again.
  link.Reset();
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_FALSE(link.Modified());
  EXPECT_EQ(link.DisplayText(), u"renamed");

  // The data set going away leaves the link empty, not dangling.
  ds.reset();
  // Destroying the data set clears the link's pointer, so the link reports no data set and empty
  // text.
  EXPECT_EQ(link.DataSet(), nullptr);
  EXPECT_EQ(link.DisplayText(), u"");
}

TEST_F(DataAware, TextTheFieldRefusesKeepsTheRecordInEditMode) {
  auto ds = Table("item", "id");
  struct Case {
    const char16_t* field;
    const char16_t* text;
    // The date cases only require the typed text to appear in the error, so the wording around it
    // is not fixed.
    const char* message;
  } cases[] = {
      {u"qty", u"abc", "'abc' is not a valid integer value"},
      {u"price", u"12x", "'12x' is not a valid floating point value"},
      {u"bought", u"31/02/2026", "31/02/2026"},
      {u"bought", u"2026-02-31", "2026-02-31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(String(c.field)) + " <- " + ToUtf8(String(c.text)));
    TFieldDataLink link;
    link.FieldName = c.field;
    link.SetDataSet(ds.get());
    String before = link.DisplayText();
    String error;
    ASSERT_TRUE(link.Edit(error));
    link.SetPendingText(c.text);
    EXPECT_FALSE(link.Post(error));
    // The error is matched as a substring of the message.
    EXPECT_NE(ToUtf8(error).find(c.message), std::string::npos) << ToUtf8(error);
    // Still editing, the typed text still pending, the field unchanged, nothing stored.
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_TRUE(link.Modified());
    EXPECT_EQ(link.DisplayText(), before);
    // Record 1's qty is still 2 (2 × 1) in the file, because nothing was posted.
    EXPECT_EQ(Stored("SELECT qty FROM item WHERE id = 1"), "2");
    // Every case shares one data set, so each edit is cancelled before the next case starts.
    link.Reset();
  }
  // A formatted number typed back (grouping separators) is accepted.
  TFieldDataLink price;
  price.FieldName = u"price";
  price.SetDataSet(ds.get());
  String error;
  // SetText starts the edit by itself. The grouping comma is accepted, and Post stores 1234.25.
  ASSERT_TRUE(price.SetText(u"1,234.25", error)) << ToUtf8(error);
  ASSERT_TRUE(price.Post(error)) << ToUtf8(error);
  EXPECT_EQ(Stored("SELECT price FROM item WHERE id = 1"), "1234.25");
}

TEST_F(DataAware, ReadOnlyFieldsAndDataSetsRefuseEdits) {
  auto ds = Table("item", "id");
  TFieldDataLink link;
  link.FieldName = u"name";
  link.SetDataSet(ds.get());
  String error;
  // A read-only link refuses Edit with the field's name in the message.
  link.ReadOnly = true;
  EXPECT_FALSE(link.Edit(error));
  EXPECT_EQ(error, u"Field 'name' cannot be modified");
  link.ReadOnly = false;
  // A read-only data set refuses SetText and stays in browse mode.
  ds->ReadOnly = true;
  EXPECT_FALSE(link.SetText(u"x", error));
  EXPECT_EQ(ds->State(), dsBrowse);
  ds->ReadOnly = false;
  // A read-only field makes CanModify false even though the link and the data set allow edits.
  ds->FieldByName(u"name").ReadOnly = true;
  EXPECT_FALSE(link.CanModify());
  EXPECT_FALSE(link.SetText(u"x", error));
  // An unknown field name fails Edit with "not found".
  link.FieldName = u"missing";
  EXPECT_FALSE(link.Edit(error));
  EXPECT_EQ(error, u"Field 'missing' not found");
}

TVoDBGridProps GridProps(std::vector<TDBGridColumn> columns = {}) {
  TVoDBGridProps p;
  p.Columns = std::move(columns);
  return p;
}

// rowHeight 18 plus lineWidth 1 makes each row 19 pixels, and the title row is 20 high. The tests
// compute their coordinates as 20 + 19 × n from these values.
TGridMetrics Metrics() {
  TGridMetrics m;
  m.rowHeight = 18;
  m.titleHeight = 20;
  m.indicatorWidth = 12;
  m.charWidth = 7;
  m.lineWidth = 1;
  return m;
}

TEST_F(DataAware, GridColumnsLayoutAndHitTesting) {
  auto ds = Table("item", "id");
  // No stored columns: every field, widths from the fields.
  TDbGridModel all(GridProps());
  // With no stored columns there is one column per field, six here, titled by field name.
  all.SetMetrics(Metrics());
  all.SetDataSet(ds.get());
  ASSERT_EQ(all.Columns().size(), 6u);
  EXPECT_EQ(all.Columns()[1].title, u"name");
  // Column 2 is qty, a number, so it is right-aligned.
  EXPECT_EQ(all.Columns()[2].settings.Alignment, taRightJustify);  // numbers to the right

  // Stored columns: exactly these, with their widths and captions; a
  // missing field paints an empty column.
  TDBGridColumn a, b, c;
  a.FieldName = u"name";
  a.Width = 100;
  a.TitleCaption = u"Name";
  b.FieldName = u"price";
  b.Width = 80;
  c.FieldName = u"nothere";
  TDbGridModel grid(GridProps({a, b, c}));
  grid.SetMetrics(Metrics());
  // 20 + 5 × 19 + 10 = 125 pixels high: the titles, five full rows and 10 pixels of a sixth. Only
  // full rows count toward VisibleRows.
  grid.SetClientSize(300, 20 + 5 * 19 + 10);  // titles, five rows and a part
  grid.SetDataSet(ds.get());
  ASSERT_EQ(grid.Columns().size(), 3u);
  EXPECT_EQ(grid.Columns()[0].title, u"Name");
  EXPECT_EQ(grid.Columns()[1].title, u"price");
  // The column for the missing field "nothere" has no field and shows empty cells.
  EXPECT_EQ(grid.Columns()[2].field, nullptr);
  EXPECT_EQ(grid.CellText(0, 2), u"");
  EXPECT_EQ(grid.VisibleRows(), 5);
  // Indicator 12 + its line 1: column 0 from x 13, column 1 from 13 + 101.
  EXPECT_EQ(grid.ColumnX(0), 13);
  EXPECT_EQ(grid.ColumnX(1), 114);
  // Each probe gives a point and the expected hit. A row of -1 means the title area, and a col of
  // -1 means the indicator or nothing.
  struct Probe {
    int x, y;
    TGridHitKind kind;
    int64_t row;
    // {113, 5} is the last pixel of column 0 (13 + 100) and counts as the title edge. {120, 61} is
    // (61 − 20) / 19 = 2, giving row 2 in column 1. x 400 lies past the 300-pixel client width.
    int col;
  } probes[] = {
      {20, 5, TGridHitKind::Title, -1, 0},
      {113, 5, TGridHitKind::TitleEdge, -1, 0},  // the right edge of column 0
      {5, 25, TGridHitKind::Indicator, 0, -1},
      {20, 20, TGridHitKind::Cell, 0, 0},
      {120, 20 + 19 * 2 + 3, TGridHitKind::Cell, 2, 1},
      {400, 25, TGridHitKind::None, -1, -1},     // outside the client area
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    TGridHit hit = grid.HitTest(p.x, p.y);
    EXPECT_EQ(hit.kind, p.kind);
    EXPECT_EQ(hit.row, p.row);
    EXPECT_EQ(hit.col, p.col);
  }
  // Widths are clamped to at least 2, so a request of 1 gives 2.
  grid.SetColumnWidth(0, 1);
  EXPECT_EQ(grid.Columns()[0].width, 2);
  grid.SetColumnWidth(0, 150);
  // After widening column 0 to 150, column 1 starts at 13 + 150 + 1.
  EXPECT_EQ(grid.ColumnX(1), 13 + 151);
}

TEST_F(DataAware, GridKeysMoveTheRecordAndKeepItOnScreen) {
  auto ds = Table("item", "id");
  TDbGridModel grid(GridProps());
  grid.SetMetrics(Metrics());
  // 20 + 5 × 19 = 115 pixels high, so exactly five rows are visible.
  grid.SetClientSize(400, 20 + 5 * 19);
  grid.SetDataSet(ds.get());
  String error;
  auto key = [&](TGridKey k, bool ctrl = false) { ASSERT_TRUE(grid.Key(k, false, ctrl, nullptr, error)) << ToUtf8(error); };
  // PageDown moves by the five visible rows, from record 1 to record 6. The top row becomes 1 so
  // that row 5 (record 6) is the last row on screen.
  key(TGridKey::PageDown);
  EXPECT_EQ(ds->RecNo(), 6);
  EXPECT_EQ(grid.TopRow(), 1);  // row 5 is the last one on screen
  // Down to record 7 scrolls the view by one row, to top row 2, where the name cell reads item3.
  key(TGridKey::Down);
  EXPECT_EQ(ds->RecNo(), 7);
  EXPECT_EQ(grid.TopRow(), 2);
  EXPECT_EQ(grid.CellText(grid.TopRow(), 1), u"item3");
  // Ctrl+End goes to record 30. The top row becomes 25, so rows 25 to 29 fill the screen.
  key(TGridKey::End, true);
  EXPECT_EQ(ds->RecNo(), 30);
  EXPECT_EQ(grid.TopRow(), 25);
  key(TGridKey::PageUp);
  EXPECT_EQ(ds->RecNo(), 25);
  key(TGridKey::Home, true);
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(grid.TopRow(), 0);
  // Tab walks the columns, then to the next record.
  for (int i = 0; i < 5; ++i) key(TGridKey::Tab);
  // Five Tabs walk from column 0 to the last column, 5. The sixth wraps to column 0 on the next
  // record.
  EXPECT_EQ(grid.CurrentCol(), 5);
  key(TGridKey::Tab);
  EXPECT_EQ(grid.CurrentCol(), 0);
  EXPECT_EQ(ds->RecNo(), 2);
  // A click moves to the clicked record (row 3 on screen).
  ASSERT_TRUE(grid.Click(30, 20 + 19 * 3 + 2, false, error));
  // y = 20 + 57 + 2 is in screen row 3. With the top row at 0 that is record 4.
  EXPECT_EQ(ds->RecNo(), 4);
  // The data set moved by someone else: the grid follows.
  ds->Last();
  // CurrentRow counts from 0, so record 30 is row 29. The view scrolls back to top row 25.
  EXPECT_EQ(grid.CurrentRow(), 29);
  EXPECT_EQ(grid.TopRow(), 25);
}

TEST_F(DataAware, GridEditsInsertsAndDeletes) {
  auto ds = Table("item", "id");
  TDbGridModel grid(GridProps());
  grid.SetMetrics(Metrics());
  grid.SetClientSize(400, 200);
  grid.SetDataSet(ds.get());
  String error, text;
  // Column 2 is qty, which is 2 for record 1.
  grid.SetCurrentCol(2);  // qty
  ASSERT_TRUE(grid.BeginCellEdit(text, error));
  EXPECT_EQ(text, u"2");
  // Bad text: refused, nothing changed, still browsing.
  EXPECT_FALSE(grid.EndCellEdit(u"abc", error));
  // Refused text leaves the data set in browse mode with no edit started.
  EXPECT_EQ(error, u"'abc' is not a valid integer value");
  EXPECT_EQ(ds->State(), dsBrowse);
  // The same text: no edit state at all.
  ASSERT_TRUE(grid.EndCellEdit(u"2", error));
  // Text equal to the stored value starts no edit.
  EXPECT_EQ(ds->State(), dsBrowse);
  ASSERT_TRUE(grid.EndCellEdit(u"77", error));
  EXPECT_EQ(ds->State(), dsEdit);
  // The cell shows the edit buffer before anything is posted. The Down move below posts it.
  EXPECT_EQ(grid.CellText(0, 2), u"77");  // the edit buffer shows
  ASSERT_TRUE(grid.Key(TGridKey::Down, false, false, nullptr, error)) << ToUtf8(error);
  EXPECT_EQ(Stored("SELECT qty FROM item WHERE id = 1"), "77");

  // Down on the last row appends; leaving it untouched drops it.
  ASSERT_TRUE(grid.Key(TGridKey::End, false, true, nullptr, error));
  // Ctrl+End, then Down past the last row, appends an empty row in insert mode, giving 31 rows.
  ASSERT_TRUE(grid.Key(TGridKey::Down, false, false, nullptr, error));
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_EQ(grid.RowCount(), 31);
  EXPECT_EQ(grid.CurrentRow(), 30);
  EXPECT_EQ(grid.CellText(30, 1), u"");
  EXPECT_EQ(grid.CellText(29, 1), u"item30");
  ASSERT_TRUE(grid.Key(TGridKey::Up, false, false, nullptr, error));
  // Leaving the untouched new row cancels the insert, and the grid is back to 30 rows on record
  // 30.
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(grid.RowCount(), 30);
  EXPECT_EQ(ds->RecNo(), 30);
  // Typed into, the new row is posted when left.
  ASSERT_TRUE(grid.Key(TGridKey::Down, false, false, nullptr, error));
  // Cells typed into on the appended row are posted when Up leaves it.
  grid.SetCurrentCol(0);
  ASSERT_TRUE(grid.EndCellEdit(u"31", error)) << ToUtf8(error);
  grid.SetCurrentCol(1);
  ASSERT_TRUE(grid.EndCellEdit(u"new one", error)) << ToUtf8(error);
  ASSERT_TRUE(grid.Key(TGridKey::Up, false, false, nullptr, error)) << ToUtf8(error);
  EXPECT_EQ(Stored("SELECT name FROM item WHERE id = 31"), "new one");
  // Id 31 sorts after id 30, so moving up from the new row lands on record 30.
  EXPECT_EQ(ds->RecNo(), 30);

  // Ctrl+Delete asks first; "no" keeps the record.
  int asked = 0;
  // Ctrl+Delete passes the question "Delete record?" to the callback. Returning false keeps the
  // record.
  auto no = [&](StringView q) { ++asked; EXPECT_EQ(String(q), u"Delete record?"); return false; };
  auto yes = [&](StringView) { ++asked; return true; };
  ASSERT_TRUE(grid.Key(TGridKey::Delete, false, true, no, error));
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item"), "31");
  ASSERT_TRUE(grid.Key(TGridKey::Delete, false, true, yes, error));
  EXPECT_EQ(asked, 2);
  // The confirmed delete removes the current record, id 30, leaving 30 rows.
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item WHERE id = 30"), "0");
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item"), "30");

  // A read-only grid edits nothing.
  TVoDBGridProps ro = GridProps();
  ro.ReadOnly = true;
  TDbGridModel readOnly(ro);
  readOnly.SetDataSet(ds.get());
  // A grid with ReadOnly set refuses both CanEdit and BeginCellEdit.
  EXPECT_FALSE(readOnly.CanEdit(1));
  EXPECT_FALSE(readOnly.BeginCellEdit(text, error));
}

TEST_F(DataAware, GridShowsFormatsAndCalculatedFields) {
  auto ds = std::make_unique<TDbDataSet>(TDbDataSet::Kind::Table);
  ds->Connection = &db.Connection();
  ds->TableName = u"item";
  ds->IndexFieldNames = u"id";
  // The calculated field is added before Open, so it becomes a field of the opened data set.
  auto total = std::make_unique<TDbField>();
  total->FieldName = u"total";
  total->DataType = ftFloat;
  total->Kind = TFieldKind::Calculated;
  ds->AddExtraField(std::move(total));
  std::vector<TTableCalField> calcs(1);
  calcs[0].FieldName = u"total";
  calcs[0].FieldType = ftFloat;
  // One PlusFields entry multiplies qty by price into total.
  calcs[0].PlusFields.push_back({u"qty", u"price", u""});  // qty * price
  // OnCalcFields recomputes total for each record the data set reads.
  ds->OnCalcFields = [&](TDbDataSet& set) { SetCalculatedFields(set, calcs); };
  ds->Open();
  std::vector<TFieldFormat> formats{{u"price", u"#,##0.00"}, {u"total", u"#,##0.00"}};
  // The formats are applied after Open, once the fields they name exist.
  ApplyFieldFormats(*ds, formats);
  TDbGridModel grid(GridProps());
  grid.SetDataSet(ds.get());
  // The six table fields plus the calculated total make seven columns.
  ASSERT_EQ(grid.Columns().size(), 7u);
  EXPECT_EQ(grid.Columns()[6].title, u"total");
  // Row 2 (id 3): price 3000.5, qty 6, total 18003.
  EXPECT_EQ(grid.CellText(2, 3), u"3,000.50");
  // Row 2 is id 3: price 3000.5, qty 6, so total 18003. Row 0 is 2 × 1000.5 = 2001.
  EXPECT_EQ(grid.CellText(2, 6), u"18,003.00");
  EXPECT_EQ(grid.CellText(0, 6), u"2,001.00");
  // Reading other rows leaves the current record and its values alone.
  EXPECT_EQ(ds->RecNo(), 1);
  // The grid reads other rows without moving the current record or changing its calculated value.
  EXPECT_EQ(ds->FieldByName(u"total").AsFloat(), 2001.0);
  // The grid edits a formatted number in its edit format.
  String text, error;
  grid.SetCurrentCol(3);
  ASSERT_TRUE(grid.BeginCellEdit(text, error));
  // Column 3 is price. The edit text keeps the display format's grouping and two decimals.
  EXPECT_EQ(text, u"1,000.50");
  // A calculated column cannot be edited.
  EXPECT_FALSE(grid.CanEdit(6));  // calculated
}

TEST_F(DataAware, NavigatorButtonsFollowTheState) {
  auto ds = Table("item", "id");
  // The refresh button is left out of the mask. The hint text holds one line per button: an empty
  // line keeps the standard hint, and a line missing altogether also falls back to it.
  TDbNavigatorModel nav(kAllNavigateButtons & ~(1u << nbRefresh), u"\r\nBack\r\n", true);
  // With no data set, even Next is disabled.
  EXPECT_FALSE(nav.Enabled(nbNext));  // no data set
  nav.SetDataSet(ds.get());
  EXPECT_EQ(nav.VisibleCount(), 9);
  EXPECT_FALSE(nav.Visible(nbRefresh));
  EXPECT_EQ(nav.Hint(nbFirst), u"First record");  // empty line: the standard hint
  EXPECT_EQ(nav.Hint(nbPrior), u"Back");
  EXPECT_EQ(nav.Hint(nbRefresh), u"Refresh data");
  auto states = [&] {
    std::string s;
    // One character per button, in the order F P N L I D E P C R, as in the expected strings
    // below.
    for (int b = 0; b < kNavigateButtons; ++b) s += nav.Enabled(b) ? '1' : '0';
    return s;
  };
  //                 F P N L I D E P C R
  EXPECT_EQ(states(), "0011111001");  // first record, browsing
  String error;
  // Leaving the first record enables First and Prior.
  ASSERT_TRUE(nav.Click(nbNext, nullptr, error));
  EXPECT_EQ(states(), "1111111001");
  // Editing turns off Edit and Refresh and turns on Post and Cancel.
  ASSERT_TRUE(nav.Click(nbEdit, nullptr, error));
  EXPECT_EQ(states(), "1111110110");
  ASSERT_TRUE(nav.Click(nbCancel, nullptr, error));
  ASSERT_TRUE(nav.Click(nbInsert, nullptr, error));
  EXPECT_EQ(ds->State(), dsInsert);
  // Id 99 lets Stored find the posted row.
  ds->FieldByName(u"id").SetAsInteger(99);
  ASSERT_TRUE(nav.Click(nbPost, nullptr, error)) << ToUtf8(error);
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item WHERE id = 99"), "1");
  bool asked = false;
  // A delete the callback declines keeps row 99.
  ASSERT_TRUE(nav.Click(nbDelete, [&](StringView) { asked = true; return false; }, error));
  EXPECT_TRUE(asked);
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item WHERE id = 99"), "1");
  ASSERT_TRUE(nav.Click(nbLast, nullptr, error));
  // On the last record, Next and Last are off. Refresh is still enabled even though it is hidden.
  EXPECT_EQ(states(), "1100111001");
  ds->ReadOnly = true;
  // A read-only data set turns off Insert, Delete and Edit.
  EXPECT_EQ(states(), "1100000001");
}

TEST_F(DataAware, CheckRadioAndLookupValues) {
  auto items = Table("item", "id");
  TDbField& name = items->FieldByName(u"name");
  // Record 1's name is item1. The checked list is split at ';' and compared without regard to
  // case. A value in neither list gives Grayed.
  EXPECT_EQ(FieldCheckState(name, u"item1;yes", u"no"), TCheckState::Checked);
  EXPECT_EQ(FieldCheckState(name, u"ITEM1", u"no"), TCheckState::Checked);
  EXPECT_EQ(FieldCheckState(name, u"yes", u"item1"), TCheckState::Unchecked);
  EXPECT_EQ(FieldCheckState(name, u"yes", u"no"), TCheckState::Grayed);
  // Unchecked writes the first entry of the unchecked list, "N".
  EXPECT_EQ(CheckedFieldValue(name, false, u"Y", u"N;No"), DbValue::Text("N"));

  // The field value is matched against Values when they are given, and against Items when they are
  // empty.
  EXPECT_EQ(RadioIndexOf(u"b", u"Alpha\r\nBeta\r\n", u"a\r\nb\r\n"), 1);
  EXPECT_EQ(RadioIndexOf(u"Beta", u"Alpha\r\nBeta\r\n", u""), 1);
  EXPECT_EQ(RadioIndexOf(u"x", u"Alpha\r\nBeta\r\n", u"a\r\nb\r\n"), -1);
  // Index 1 has no entry in Values, so the item text "Beta" is returned.
  EXPECT_EQ(RadioValueAt(1, u"Alpha\r\nBeta\r\n", u"a\r\n"), u"Beta");  // no value: the item

  auto cats = Table("cat", "cid");
  TLookupList list;
  String error;
  ASSERT_TRUE(ReadLookupList(*cats, u"cid", u"title", 0, list, error)) << ToUtf8(error);
  ASSERT_EQ(list.texts, (std::vector<String>{u"Tools", u"Food", u"Books"}));
  // keys and texts follow the list data set's order, so key 3 is index 2. Null matches no key.
  EXPECT_EQ(list.IndexOf(DbValue::Int(3)), 2);
  EXPECT_EQ(list.IndexOf(DbValue::Null()), -1);
  EXPECT_EQ(cats->RecNo(), 1);  // reading the list does not move it
  TLookupList bad;
  // An unknown list field fails with the same "not found" message as the field link.
  EXPECT_FALSE(ReadLookupList(*cats, u"cid", u"nope", 0, bad, error));
  EXPECT_EQ(error, u"Field 'nope' not found");

  // The lookup stores the key of the chosen row.
  TFieldDataLink link;
  link.FieldName = u"cat";
  link.SetDataSet(items.get());
  // Item 1 has cat 1 + 1 % 3 = 2, which is Food at index 1.
  EXPECT_EQ(list.IndexOf(link.Field()->Value()), 1);  // item 1: cat 2 (Food)
  // Choosing index 2 writes its key, 3, into the field, and Post stores it.
  ASSERT_TRUE(link.SetValue(list.keys[2], error));
  ASSERT_TRUE(link.Post(error));
  EXPECT_EQ(Stored("SELECT cat FROM item WHERE id = 1"), "3");
}

TEST(DataControlValues, BlobsAndPictures) {
  String error;
  // Exactly kMaxBlobBytes is accepted. 50 MB is refused with a message giving both sizes in MB.
  EXPECT_TRUE(CheckBlobSize(kMaxBlobBytes, error));
  EXPECT_FALSE(CheckBlobSize(50LL * 1024 * 1024, error));
  EXPECT_EQ(error, u"The file is too large for a field (50 MB); at most 32 MB can be stored.");
  struct Case {
    std::string bytes;
    TPictureKind kind;
  } cases[] = {
      {std::string("BM") + std::string(40, '\0'), TPictureKind::Bmp},
      {"BM", TPictureKind::None},  // too short for a header
      {"\x89PNG\r\n\x1a\nrest", TPictureKind::Png},
      {"\xFF\xD8\xFF\xE0", TPictureKind::Jpeg},
      {"GIF89a...", TPictureKind::Gif},
      {std::string("\0\0\1\0", 4) + std::string(20, '\0'), TPictureKind::Ico},
      {"this is plain text", TPictureKind::None},
      {"", TPictureKind::None},
  };
  // Pictures are recognised by their leading bytes. "BM" alone is too short for a header, so it is
  // not taken as a bitmap.
  for (const auto& c : cases) EXPECT_EQ(SniffPicture(c.bytes), c.kind) << c.bytes.size();
}

TEST(DataControlValues, FilesForBlobFields) {
  TempDir dir;
  String error;
  std::string bytes;
  // 50 MB: refused before anything is read.
  std::string big = dir.File("big.bin");
  // A 50 MB sparse file, made by seeking to the last byte and writing one zero.
  if (FILE* f = std::fopen(big.c_str(), "wb")) {
    std::fseek(f, 50L * 1024 * 1024 - 1, SEEK_SET);
    std::fputc(0, f);
    std::fclose(f);
  }
  // The file is refused by its size, and bytes is left empty.
  EXPECT_FALSE(ReadBlobFile(FromUtf8(big), bytes, error));
  EXPECT_EQ(error, u"The file is too large for a field (50 MB); at most 32 MB can be stored.");
  EXPECT_TRUE(bytes.empty());
  // Text is no picture.
  WriteFileBytes(dir.File("note.png"), {'h', 'e', 'l', 'l', 'o'});
  // A ".png" name holding text is refused: the content is checked, not the extension.
  EXPECT_FALSE(ReadPictureFile(dir.FileW("note.png"), bytes, error));
  EXPECT_EQ(error, u"\"" + dir.FileW("note.png") + u"\" is not a picture (BMP, PNG, JPEG, GIF, ICO or TIFF).");
  // A PNG signature is taken as it is.
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  WriteFileBytes(dir.File("p.png"), png);
  ASSERT_TRUE(ReadPictureFile(dir.FileW("p.png"), bytes, error)) << ToUtf8(error);
  // A PNG signature is accepted, and the bytes come back unchanged.
  EXPECT_EQ(bytes, std::string(png.begin(), png.end()));
  EXPECT_FALSE(ReadBlobFile(dir.FileW("missing.rtf"), bytes, error));
}

TEST(DataConnections, CreateTrueMakesAMissingSqliteFile) {
  TempDir dir;
  // false runs first, so the file does not exist yet. Without Create=True the open fails; with it
  // the missing SQLite file is made and opened.
  for (bool create : {false, true}) {
    TConnectionData record;
    record.Name = u"New";
    record.ConnectionType = dctString;
    record.ConnectionString = u"Data Source=" + dir.FileW("new.db") + (create ? u";Create=True" : u"");
    TDbConnection connection(record);
    ScopedRecordingUi ui;
    EXPECT_EQ(connection.DoOpen(0), create);
    EXPECT_EQ(connection.Connected(), create);
  }
}

// A view for the tests: records what the form bound it to.
class FakeDataView : public IObjectView, public IDataControl {
 public:
  // binds counts calls so the test can check that the form binds each view exactly once.
  void BindDataSet(TDbDataSet* ds) override { dataSet = ds; ++binds; }
  void BindListDataSet(TDbDataSet* ds) override { list = ds; }
  TDbDataSet* dataSet = nullptr;
  TDbDataSet* list = nullptr;
  int binds = 0;
};

TEST_F(DataAware, FormStartBindsTheViewsOfDataControls) {
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& items = AddObject(form, otDBTable, u"Items");
  PropsAs<TVoDBTableProps>(items)->DatabaseName = u"DB";
  PropsAs<TVoDBTableProps>(items)->TableName = u"item";
  // Both tables are Active, so starting the form opens their data sets.
  PropsAs<TVoDBTableProps>(items)->Active = true;
  TVoObject& cats = AddObject(form, otDBTable, u"Cats");
  PropsAs<TVoDBTableProps>(cats)->DatabaseName = u"DB";
  PropsAs<TVoDBTableProps>(cats)->TableName = u"cat";
  PropsAs<TVoDBTableProps>(cats)->Active = true;
  TVoObject& edit = AddObject(form, otDBEdit, u"Edit1");
  PropsAs<TVoDBEditProps>(edit)->DataSetName = u"Items";
  TVoObject& lookup = AddObject(form, otDBLookupComboBox, u"Lookup1");
  PropsAs<TVoDBLookupComboBoxProps>(lookup)->DataSetName = u"Items";
  PropsAs<TVoDBLookupComboBoxProps>(lookup)->ListDataSetName = u"Cats";
  auto* editView = new FakeDataView;
  auto* lookupView = new FakeDataView;
  // The controls' own views are replaced by the fakes. The raw pointers are kept to read back what
  // was bound.
  dynamic_cast<TVoControl*>(edit.ObjectControl.get())->View.reset(editView);
  dynamic_cast<TVoControl*>(lookup.ObjectControl.get())->View.reset(lookupView);

  // The data sets of the form's DB objects are opened first. Each data control's view is then
  // bound to its data set and, for lookups, to its list data set. Edit1 is bound even though it
  // has no DataField.
  BindDataControls(DoDBObjects(*form.PanelObject));
  EXPECT_EQ(editView->dataSet, DataSetOf(items));
  EXPECT_EQ(editView->binds, 1);
  EXPECT_EQ(lookupView->dataSet, DataSetOf(items));
  // The lookup's list side is bound to the Cats data set.
  EXPECT_EQ(lookupView->list, DataSetOf(cats));
  ReleaseDataSets(*form.PanelObject);
}

}  // namespace
}  // namespace kv::test
