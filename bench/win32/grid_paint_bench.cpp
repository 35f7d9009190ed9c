// The painted data grid over a SQLite table of 1,000 and of 100,000 rows:
// the time from loading a form with the table and a grid to the grid's
// first paint, and of one page down with its repaint (average of 50),
// beside the data layer alone opening the table and reading one screen.
#include <windows.h>

#include <cstdio>
#include <string>

#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "components/FormModel.h"
#include "data/DbBackend.h"
#include "data/DataSet.h"
#include "data/DbConnection.h"
#include "model/Global.h"
#include "player/CoreServices.h"
#include "player/ZephraForm.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Runtime.h"
#include "win32/ui/MessageLoop.h"
#include "win32/views/ObjectView.h"

namespace {

using namespace kv;

// Milliseconds from the performance counter; only the difference between two calls is a time.
double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The table object is named "Rows" and uses the connection "Bench"; the grid finds its data set by
// that name, and wmain registers the connection under that name and looks the grid up as "Grid".
TFormData MakeForm() {
  TFormModel model;
  model.Mode = ObjectMode::Designer;
  model.InitForm(u"Grid", false);
  model.FormFade = false;
  model.Width = 700;
  model.Height = 620;
  TVoObject& panel = *model.PanelObject;
  auto add = [&](TObjectType type, StringView name) -> TVoObject& {
    panel.Objects.push_back(NewVoObject());
    TVoObject& o = *panel.Objects.back();
    o.ObjectType = type;
    o.ObjectName = String(name);
    o.Parent = &panel;
    CreateObjectControl(o, &panel, &model, nullptr, ObjectMode::Designer);
    return o;
  };
  TVoObject& table = add(otDBTable, u"Rows");
  auto* t = PropsAs<TVoDBTableProps>(table);
  t->DatabaseName = u"Bench";
  t->TableName = u"t";
  t->IndexFieldNames = u"id";
  t->Active = true;
  t->FieldFormats.push_back({u"price", u"#,##0.00"});
  TVoObject& grid = add(otDBGrid, u"Grid");
  grid.Left = 4;
  grid.Top = 4;
  grid.Width = 680;
  grid.Height = 580;
  PropsAs<TVoDBGridProps>(grid)->DataSetName = u"Rows";
  TFormData form;
  form.FormName = u"Grid";
  model.SaveToFormData(form);
  return form;
}

}  // namespace

int wmain() {
  InstallWin32Platform(false);
  InstallCoreServices();
  Process().DesignerMode = false;
  InstallWin32Runtime();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  TFormData form = MakeForm();
  std::printf("%9s %-20s %14s %18s\n", "rows", "", "first paint", "page down (avg)");
  for (int rows : {1000, 100000}) {
    String file = FromW(temp) + u"kv-grid-paint-" + IntToStr(rows) + u".db";
    // Removes a file left by an earlier run, so that CREATE TABLE finds no table t.
    DeleteFileW(W(file).c_str());
    {
      // The session lives only inside this block and is gone before the project connection opens
      // the file.
      auto s = OpenSqliteSession(file, true, 5);
      std::string sql =
          "CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(40), qty INTEGER, price DOUBLE, day DATE)";
      s->Prepare(FromUtf8(sql))->Execute();
      // The recursive query counts i from 1 to rows; for rows = 1000, ids run 1 to 1000, qty is i
      // % 97 and price is i * 0.25, so row 4 has qty 4 and price 1.0.
      sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
            ") INSERT INTO t SELECT i, 'article number ' || i, i % 97, i * 0.25, '2026-01-01' FROM n";
      s->Prepare(FromUtf8(sql))->Execute();
    }
    // Cleared so that FindConnection finds only this pass's "Bench", not the record of the
    // previous pass, whose file is deleted.
    ZephraProject().Connections.clear();
    auto record = std::make_unique<TConnectionData>();
    record->Name = u"Bench";
    record->ConnectionType = dctString;
    record->ConnectionString = file;
    ZephraProject().Connections.push_back(std::move(record));
    FindConnection(u"Bench")->DoOpen(2);

    // The data layer alone: open and read one screen (30 rows, every field).
    double start = Now();
    {
      TDbDataSet ds(TDbDataSet::Kind::Table);
      ds.Connection = FindConnection(u"Bench");
      ds.TableName = u"t";
      ds.Open();
      size_t n = 0;
      // Stops at 30 rows or at Eof; n is used only for the "no rows" message.
      for (int r = 0; r < 30 && !ds.Eof(); ++r, ds.Next())
        for (TDbField* f : ds.Fields()) n += f->DisplayText().size();
      if (n == 0) std::printf("no rows\n");
    }
    double layer = Now() - start;

    start = Now();
    TZephraForm& f = CreateZephraForm();
    f.LoadFromFormData(form, false);
    f.Show();
    // The grid's handle is taken inside the first-paint timing, before the paint.
    HWND grid = views::ObjectView::Of(*f.GetVoObjectFromName(u"Grid"))->Handle();
    UpdateWindow(reinterpret_cast<HWND>(f.Window().NativeHandle()));
    double first = Now() - start;
    start = Now();
    constexpr int kPages = 50;
    // Each of the 50 Page Down keys goes straight to the grid's window and is followed by
    // UpdateWindow, so every repaint is inside the time; page is the average.
    for (int p = 0; p < kPages; ++p) {
      SendMessageW(grid, WM_KEYDOWN, VK_NEXT, 0);
      UpdateWindow(grid);
    }
    double page = (Now() - start) / kPages;
    std::printf("%9d %-20s %11.2f ms %15.2f ms\n", rows, "grid (painted)", first, page);
    std::printf("%9d %-20s %11.2f ms\n", rows, "data layer alone", layer);
    // The form goes first, then the connections are closed; only then can DeleteFileW remove the
    // file, which Windows refuses while it is open.
    DestroyAllZephraForms();
    ui::PumpWaitingMessages();
    CloseAllConnections();
    DeleteFileW(W(file).c_str());
  }
  return 0;
}
