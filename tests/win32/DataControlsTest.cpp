// Data-aware controls in real windows over a SQLite file: the grid filled
// from its table with a field format and a calculated field, the bound edit,
// text and lookup combo following the grid, in-place editing posted when
// the row is left (read back through a fresh connection), bad input kept
// in the editor with one message, insert and delete through the navigator,
// master-detail and the data set's after-scroll event.
#include "Win32FormTestSupport.h"

#include <cstdio>

#include "components/DbControls.h"
#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "components/VisualContainers.h"
#include "data/DbBackend.h"
#include "data/DataObjects.h"
#include "data/DbConnection.h"
#include "win32/views/DbBlobViews.h"
#include "win32/views/DbGridView.h"
#include "win32/views/DbNavigatorView.h"
#include "win32/views/DbViews.h"

namespace kv::test {
namespace {

// Prepares and runs one statement and ignores any rows it yields; used only for schema and seed
// data, where a failure shows up later as missing tables or rows.
void Exec(IDbSession& s, const char* sql) {
  auto st = s.Prepare(FromUtf8(sql));
  st->Execute();
}

// Writes the window's pixels as seen on screen to a BMP file.
void SaveScreenshot(HWND window, const std::string& path) {
  // Copies what the screen shows inside the window's rectangle, so anything overlapping the window
  // is captured too.
  RECT r{};
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // The bitmap is taken back out of the memory DC before GetDIBits, because GetDIBits must not be
  // called on a bitmap that is still selected into a DC.
  SelectObject(mem, old);
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = w;
  bi.biHeight = h;
  bi.biPlanes = 1;
  bi.biBitCount = 24;
  // Each BMP row is padded to a multiple of 4 bytes: for w = 10 a row is 30 bytes, and (30 + 3) &
  // ~3 gives 32.
  std::vector<uint8_t> pixels(static_cast<size_t>(((w * 3 + 3) & ~3) * h));
  // A positive biHeight asks for bottom-up rows, which is the order a BMP file stores them in.
  GetDIBits(mem, bmp, 0, static_cast<UINT>(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  BITMAPFILEHEADER bf{};
  bf.bfType = 0x4D42;
  // A 24-bit image has no colour table, so the pixels start right after the two headers.
  bf.bfOffBits = sizeof bf + sizeof bi;
  bf.bfSize = static_cast<DWORD>(bf.bfOffBits + pixels.size());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&bf, sizeof bf, 1, f);
    std::fwrite(&bi, sizeof bi, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
  }
  // The bitmap is deleted only after it has been selected out of mem, and the screen DC is
  // released last.
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

class DataControlsTest : public Win32FormTest {
 protected:
  // Seeds three tables whose numbers the tests check: item 1 (Hammer, qty 4, price 1000.5) has two
  // movement rows, item 2 (Bread, qty 10, price 2.25) has one with change 10, and item 3 (Atlas)
  // belongs to category 3.
  void SetUp() override {
    Win32FormTest::SetUp();
    file = dir.FileW("stock.db");
    auto s = OpenSqliteSession(file, true, 5);
    Exec(*s, "CREATE TABLE category (cid INTEGER PRIMARY KEY, title VARCHAR(20))");
    Exec(*s, "INSERT INTO category VALUES (1, 'Tools'), (2, 'Food'), (3, 'Books')");
    Exec(*s, "CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(30), cat INTEGER, qty INTEGER, price DOUBLE)");
    Exec(*s, "INSERT INTO item VALUES (1, 'Hammer', 1, 4, 1000.5), (2, 'Bread', 2, 10, 2.25), (3, 'Atlas', 3, 1, 30)");
    Exec(*s, "CREATE TABLE movement (mid INTEGER PRIMARY KEY, item INTEGER, change INTEGER)");
    Exec(*s, "INSERT INTO movement VALUES (1, 1, 5), (2, 1, -1), (3, 2, 10), (4, 3, 1)");
    auto record = std::make_unique<TConnectionData>();
    record->Name = u"DB";
    record->ConnectionType = dctString;
    record->ConnectionString = file;
    // The data-set props below find the connection through the name "DB", so it has to be
    // registered and opened before any form is built.
    ZephraProject().Connections.push_back(std::move(record));
    ASSERT_TRUE(FindConnection(u"DB")->DoOpen(0));
  }
  void TearDown() override {
    // The base teardown runs first, closing the form's windows while the connection is still open;
    // clearing the list afterwards keeps the next SetUp from adding a second "DB".
    Win32FormTest::TearDown();
    CloseAllConnections();
    ZephraProject().Connections.clear();
  }
  std::string Stored(const char* sql) {
    // Reads the file through a new session, so a value is seen only once the form's connection has
    // really written it, not while it is merely held in the data set.
    auto s = OpenSqliteSession(file, false, 5);
    auto st = s->Prepare(FromUtf8(sql));
    st->Execute();
    std::vector<DbValue> row;
    if (!st->Fetch(row) || row.empty()) return "<none>";
    return row[0].IsNull() ? "<null>" : ToUtf8(DbValueToText(row[0], ftWideString));
  }
  // Returns the props so callers can add formats, calculated fields or master links after the
  // table is created.
  static TVoDBTableProps& Table(TFormModel& m, StringView name, StringView table, StringView order) {
    TVoObject& o = AddObject(m, *m.PanelObject, otDBTable, name);
    auto& p = *PropsAs<TVoDBTableProps>(o);
    p.DatabaseName = u"DB";
    p.TableName = String(table);
    p.IndexFieldNames = String(order);
    p.Active = true;
    return p;
  }
  void BuildForm() {
    AddForm(u"Main", [](TFormModel& m) {
      m.Width = 640;
      m.Height = 420;
      Table(m, u"Cats", u"category", u"cid");
      auto& items = Table(m, u"Items", u"item", u"id");
      // The format also covers the calculated field "value"; with it the grid test expects qty *
      // price, e.g. 4 * 1000.5 shown as "4,002.00".
      items.FieldFormats.push_back({u"price", u"#,##0.00"});
      items.FieldFormats.push_back({u"value", u"#,##0.00"});
      TTableCalField value;
      value.FieldName = u"value";
      value.FieldType = ftFloat;
      value.PlusFields.push_back({u"qty", u"price", u""});
      items.CalFields.push_back(value);
      // Attaches the action to the AfterScroll event group, which sets the "Moved" text to "moved"
      // on each move; the tests clear that caption before moving, so every move has to set it
      // again.
      for (auto& list : items.Events.ActionsGroup)
        if (list->StringParam == u"AfterScroll") list->Actions.push_back(Act(ctSetObjectText, u"moved", u"Moved"));
      // Ordered by item and then mid, and linked through id, so that Moves lists only the current
      // item's movement rows: two for Hammer, one for Bread.
      auto& moves = Table(m, u"Moves", u"movement", u"item;mid");
      moves.MasterSource = u"Items";
      moves.MasterFields = u"id";

      TVoObject& grid = AddObject(m, *m.PanelObject, otDBGrid, u"Grid");
      Place(grid, 8, 8, 460, 150);
      PropsAs<TVoDBGridProps>(grid)->DataSetName = u"Items";
      TVoObject& nav = AddObject(m, *m.PanelObject, otDBNavigator, u"Nav");
      Place(nav, 8, 164, 240, 25);
      PropsAs<TVoDBNavigatorProps>(nav)->DataSetName = u"Items";
      TVoObject& name = AddObject(m, *m.PanelObject, otDBEdit, u"NameEdit");
      Place(name, 8, 200, 150, 22);
      PropsAs<TVoDBEditProps>(name)->DataSetName = u"Items";
      PropsAs<TVoDBEditProps>(name)->DataField = u"name";
      TVoObject& qty = AddObject(m, *m.PanelObject, otDBEdit, u"QtyEdit");
      Place(qty, 480, 40, 60, 22);
      PropsAs<TVoDBEditProps>(qty)->DataSetName = u"Items";
      PropsAs<TVoDBEditProps>(qty)->DataField = u"qty";
      TVoObject& price = AddObject(m, *m.PanelObject, otDBText, u"PriceText");
      Place(price, 170, 200, 100, 20);
      PropsAs<TVoDBTextProps>(price)->DataSetName = u"Items";
      PropsAs<TVoDBTextProps>(price)->DataField = u"price";
      TVoObject& cat = AddObject(m, *m.PanelObject, otDBLookupComboBox, u"CatCombo");
      Place(cat, 280, 200, 120, 24);
      auto& cp = *PropsAs<TVoDBLookupComboBoxProps>(cat);
      cp.DataSetName = u"Items";
      cp.DataField = u"cat";
      cp.ListDataSetName = u"Cats";
      cp.KeyField = u"cid";
      cp.ListField = u"title";
      TVoObject& detail = AddObject(m, *m.PanelObject, otDBGrid, u"MoveGrid");
      Place(detail, 8, 232, 300, 120);
      PropsAs<TVoDBGridProps>(detail)->DataSetName = u"Moves";
      TVoObject& moved = AddObject(m, *m.PanelObject, otSimpleText, u"Moved");
      Place(moved, 480, 8, 100, 20);
    });
  }
  template <class V>
  V& View(TZephraForm& form, StringView name) {
    // A reference dynamic_cast throws std::bad_cast if the named view is of some other kind, so a
    // wrong type fails the test straight away.
    return dynamic_cast<V&>(ViewOf(form, name));
  }
  static void Key(HWND h, WPARAM vk) {
    // Both messages are sent directly to the window procedure, so each key has been handled by the
    // time Key returns.
    SendMessageW(h, WM_KEYDOWN, vk, 0);
    SendMessageW(h, WM_KEYUP, vk, 0);
  }
  TempDir dir;
  String file;
};

TEST_F(DataControlsTest, GridAndBoundControlsFollowAndEditTheRecord) {
  BuildForm();
  TZephraForm& form = OpenWindow();
  auto& grid = View<views::DbGridView>(form, u"Grid");
  auto& model = grid.Model();
  ASSERT_NE(model.DataSet(), nullptr);
  EXPECT_EQ(model.RowCount(), 3);
  // Column 4 is price and column 5 is the calculated value; row 1 gives 10 * 2.25 = 22.50.
  ASSERT_EQ(model.Columns().size(), 6u);  // five fields and the calculated one
  EXPECT_EQ(model.CellText(0, 4), u"1,000.50");
  EXPECT_EQ(model.CellText(0, 5), u"4,002.00");  // 4 * 1000.5
  EXPECT_EQ(model.CellText(1, 5), u"22.50");
  EXPECT_EQ(TextOf(HandleOf(form, u"NameEdit")), L"Hammer");
  EXPECT_EQ(View<views::DbTextView>(form, u"PriceText").Text(), u"1,000.50");
  auto& cat = View<views::DbLookupView>(form, u"CatCombo");
  // Index 0 is Tools because Cats is ordered by cid and Hammer's cat is 1.
  EXPECT_EQ(SendMessageW(cat.Handle(), CB_GETCURSEL, 0, 0), 0);  // Tools
  auto& moves = View<views::DbGridView>(form, u"MoveGrid");
  EXPECT_EQ(moves.Model().RowCount(), 2);
  // Messages are pumped so the controls have been painted before the screen is captured.
  Pump(100);
  SaveScreenshot(FrameOf(form), KV_BINARY_DIR "/data-controls-grid.bmp");

  // Moving in the grid moves the bound controls, the detail and runs the
  // after-scroll actions.
  PropsAs<TVoSimpleTextProps>(*form.GetVoObjectFromName(u"Moved"))->Caption = u"";
  HWND g = grid.Handle();
  ::SetFocus(g);
  // Down moves to Bread, so every bound control and the detail grid must show record 2.
  Key(g, VK_DOWN);
  EXPECT_EQ(TextOf(HandleOf(form, u"NameEdit")), L"Bread");
  EXPECT_EQ(View<views::DbTextView>(form, u"PriceText").Text(), u"2.25");
  EXPECT_EQ(SendMessageW(cat.Handle(), CB_GETCURSEL, 0, 0), 1);  // Food
  EXPECT_EQ(moves.Model().RowCount(), 1);
  EXPECT_EQ(moves.Model().CellText(0, 2), u"10");
  EXPECT_EQ(PropsAs<TVoSimpleTextProps>(*form.GetVoObjectFromName(u"Moved"))->Caption, u"moved");
  PropsAs<TVoSimpleTextProps>(*form.GetVoObjectFromName(u"Moved"))->Caption = u"";
  // A second move, to Atlas, has to set the caption again, which shows the event runs on every
  // scroll and not just the first.
  Key(g, VK_DOWN);
  EXPECT_EQ(PropsAs<TVoSimpleTextProps>(*form.GetVoObjectFromName(u"Moved"))->Caption, u"moved");
  // Back up to Bread, the row that the editing below changes.
  Key(g, VK_UP);

  // Typing into a cell opens the editor; leaving the row posts the record.
  model.SetCurrentCol(1);
  // Column 1 is name; the typed character opens the editor and replaces the cell's text with it.
  SendMessageW(g, WM_CHAR, L'Z', 0);
  ASSERT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditorText(), L"Z");
  grid.SetEditorText(L"Baguette");
  HWND editor = GetFocus();
  // Down in the editor leaves the row, which ends editing, posts Baguette and moves on to record
  // 3.
  Key(editor, VK_DOWN);
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(Stored("SELECT name FROM item WHERE id = 2"), "Baguette");
  EXPECT_EQ(model.DataSet()->RecNo(), 3);

  // Text the field refuses: one message, the editor keeps it, nothing posted.
  size_t boxes = ui_.shown().size();
  // On Atlas, whose qty is stored as 1.
  model.SetCurrentCol(3);  // qty
  ASSERT_TRUE(grid.OpenEditor());
  grid.SetEditorText(L"abc");
  // Up would leave the row, but the post is refused, so the record stays at 3 and the editor keeps
  // "abc".
  Key(GetFocus(), VK_UP);
  ASSERT_EQ(ui_.shown().size(), boxes + 1);
  EXPECT_EQ(ui_.shown().back().text, u"'abc' is not a valid integer value");
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(grid.EditorText(), L"abc");
  EXPECT_EQ(model.DataSet()->RecNo(), 3);
  EXPECT_EQ(Stored("SELECT qty FROM item WHERE id = 3"), "1");
  // Escape closes the editor and drops the change, which puts the data set back in browse state.
  Key(GetFocus(), VK_ESCAPE);
  EXPECT_FALSE(grid.Editing());
  EXPECT_EQ(model.DataSet()->State(), dsBrowse);

  // The lookup combo stores the chosen row's key.
  SendMessageW(cat.Handle(), CB_SETCURSEL, 0, 0);
  SendMessageW(GetParent(cat.Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cat.Handle()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(cat.Handle()));
  EXPECT_EQ(model.DataSet()->State(), dsEdit);
  auto& nav = View<views::DbNavigatorView>(form, u"Nav");
  nav.Press(nbPost);
  EXPECT_EQ(Stored("SELECT cat FROM item WHERE id = 3"), "1");
}

TEST_F(DataControlsTest, NavigatorInsertsAndDeletesWithConfirmation) {
  BuildForm();
  TZephraForm& form = OpenWindow();
  auto& nav = View<views::DbNavigatorView>(form, u"Nav");
  TDbDataSet* ds = View<views::DbGridView>(form, u"Grid").Model().DataSet();
  ASSERT_NE(ds, nullptr);
  // Post is disabled while browsing and becomes enabled once a record is being inserted.
  EXPECT_FALSE(nav.Model().Enabled(nbPost));
  nav.Press(nbInsert);
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_TRUE(nav.Model().Enabled(nbPost));
  // Typing into the bound edit fills the new record.
  HWND name = HandleOf(form, u"NameEdit");
  ::SetFocus(name);
  // The characters are sent one at a time, as typing would send them, so the bound edit writes
  // each one into the inserted record.
  for (wchar_t c : std::wstring(L"Saw")) SendMessageW(name, WM_CHAR, c, 0);
  EXPECT_EQ(TextOf(name), L"Saw");
  nav.Press(nbPost);
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item WHERE name = 'Saw'"), "1");

  // Delete asks; Cancel keeps the record, OK deletes it.
  ds->Locate(u"name", {DbValue::Text("Saw")}, false, false);
  // Answers are used in order: the first delete gets Cancel, the second OK.
  ui_.ui().answers = {MsgResult::Cancel, MsgResult::Ok};
  size_t boxes = ui_.shown().size();
  nav.Press(nbDelete);
  ASSERT_EQ(ui_.shown().size(), boxes + 1);
  EXPECT_EQ(ui_.shown().back().text, u"Delete record?");
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item WHERE name = 'Saw'"), "1");
  nav.Press(nbDelete);
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item WHERE name = 'Saw'"), "0");
  // After the delete only the three seeded items are left.
  EXPECT_EQ(Stored("SELECT COUNT(*) FROM item"), "3");

  // Text an integer field refuses: posting fails with one message, the
  // record stays in edit mode with the typed text, nothing is stored.
  ds->First();
  HWND qty = HandleOf(form, u"QtyEdit");
  ::SetFocus(qty);
  // The text is cleared first, so the field then holds only "abc".
  SendMessageW(qty, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  for (wchar_t c : std::wstring(L"abc")) SendMessageW(qty, WM_CHAR, c, 0);
  EXPECT_EQ(ds->State(), dsEdit);
  boxes = ui_.shown().size();
  nav.Press(nbPost);
  ASSERT_EQ(ui_.shown().size(), boxes + 1);
  EXPECT_EQ(ui_.shown().back().text, u"'abc' is not a valid integer value");
  EXPECT_EQ(ds->State(), dsEdit);
  EXPECT_EQ(TextOf(qty), L"abc");
  // Nothing is written while the post is refused.
  EXPECT_EQ(Stored("SELECT qty FROM item WHERE id = 1"), "4");
  nav.Press(nbCancel);
  EXPECT_EQ(ds->State(), dsBrowse);
  // Cancel puts the stored value back into the edit.
  EXPECT_EQ(TextOf(qty), L"4");

  // Escape in a bound edit cancels what was typed.
  ::SetFocus(name);
  SendMessageW(name, WM_CHAR, L'x', 0);
  EXPECT_EQ(ds->State(), dsEdit);
  // Escape ends the edit that the typed 'x' started, and the typed text is not kept in the edit.
  Key(name, VK_ESCAPE);
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_NE(TextOf(name), L"x");
}

// A 1 x 1 24-bit BMP, written out by hand.
std::string OnePixelBmp() {
  const uint8_t bytes[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header
                           40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,        // info header
                           0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0x00};         // one red pixel
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(DataControlsTest, PicturesCheckBoxesAndRadioGroupsEditTheirFields) {
  {
    // Opens a second session on the same file, after SetUp, to add a table that only this test
    // uses.
    auto s = OpenSqliteSession(file, false, 5);
    Exec(*s, "CREATE TABLE doc (id INTEGER PRIMARY KEY, pic BLOB, done VARCHAR(3), kind VARCHAR(1))");
    // The picture bytes are bound as parameter 1, so they are stored as a BLOB.
    auto st = s->Prepare(u"INSERT INTO doc VALUES (1, ?, 'yes', 'b')");
    st->Bind(1, DbValue::Blob(OnePixelBmp()));
    st->Execute();
  }
  AddForm(u"Main", [](TFormModel& m) {
    Table(m, u"Docs", u"doc", u"id");
    TVoObject& image = AddObject(m, *m.PanelObject, otDBImage, u"Picture");
    Place(image, 8, 8, 100, 100);
    PropsAs<TVoDBImageProps>(image)->DataSetName = u"Docs";
    PropsAs<TVoDBImageProps>(image)->DataField = u"pic";
    TVoObject& done = AddObject(m, *m.PanelObject, otDBCheckBox, u"Done");
    Place(done, 120, 8, 100, 20);
    auto& dp = *PropsAs<TVoDBCheckBoxProps>(done);
    dp.DataSetName = u"Docs";
    dp.DataField = u"done";
    dp.ValueChecked = u"yes";
    dp.ValueUnchecked = u"no";
    TVoObject& kind = AddObject(m, *m.PanelObject, otDBRadioGroup, u"Kind");
    Place(kind, 120, 40, 120, 90);
    auto& kp = *PropsAs<TVoDBRadioGroupProps>(kind);
    kp.DataSetName = u"Docs";
    kp.DataField = u"kind";
    kp.Items = u"Letter\r\nBill\r\nNote\r\n";
    kp.Values = u"a\r\nb\r\nc\r\n";
  });
  TZephraForm& form = OpenWindow();
  auto& picture = View<views::DbImageView>(form, u"Picture");
  EXPECT_TRUE(picture.HasPicture());
  HWND done = HandleOf(form, u"Done");
  EXPECT_EQ(SendMessageW(done, BM_GETCHECK, 0, 0), BST_CHECKED);

  // Files that are too large or no picture: one message each, the field kept.
  std::string big = dir.File("big.bmp");
  if (FILE* f = std::fopen(big.c_str(), "wb")) {
    // Seeking to one byte before 50 MiB and writing a single byte makes the file exactly 50 MiB
    // long without building the data in memory.
    std::fseek(f, 50L * 1024 * 1024 - 1, SEEK_SET);
    std::fputc(0, f);
    std::fclose(f);
  }
  // The name has a picture extension but the content is plain text, so the check has to look at
  // the bytes.
  WriteFileBytes(dir.File("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  size_t boxes = ui_.shown().size();
  EXPECT_FALSE(picture.LoadPictureFile(FromUtf8(big)));
  EXPECT_FALSE(picture.LoadPictureFile(dir.FileW("text.png")));
  ASSERT_EQ(ui_.shown().size(), boxes + 2);
  EXPECT_EQ(ui_.shown()[boxes].text, u"The file is too large for a field (50 MB); at most 32 MB can be stored.");
  EXPECT_NE(ui_.shown()[boxes + 1].text.find(u"is not a picture"), String::npos);
  // A failed load leaves the picture that was already in the field.
  EXPECT_TRUE(picture.HasPicture());

  // A click on the check box stores the unchecked value; the radio group
  // stores the value of the chosen button.
  SendMessageW(GetParent(done), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(done), BN_CLICKED), reinterpret_cast<LPARAM>(done));
  EXPECT_EQ(SendMessageW(done, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  HWND kind = HandleOf(form, u"Kind");
  SetFocus(kind);
  // The record's 'b' selects Bill; Down moves to Note, whose value is 'c'.
  SendMessageW(kind, WM_KEYDOWN, VK_DOWN, 0);  // Bill -> Note
  TDbDataSet* ds = DataSetOf(*form.GetVoObjectFromName(u"Docs"));
  ASSERT_NE(ds, nullptr);
  // The controls only put the record into edit; the post here is what writes both fields to the
  // file.
  ds->Post();
  EXPECT_EQ(Stored("SELECT done FROM doc WHERE id = 1"), "no");
  EXPECT_EQ(Stored("SELECT kind FROM doc WHERE id = 1"), "c");
}

}  // namespace
}  // namespace kv::test
