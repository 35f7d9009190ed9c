/*
 * Paints a data grid from its model into an off-screen bitmap, and turns keys, scroll bars, the
 * wheel and mouse clicks into moves of the model's current row and column. It edits the current
 * cell in an EDIT child placed over that cell. The model calls back into Changed whenever it
 * invalidates. Changed closes an editor left on a cell that is no longer current, resets the
 * scroll bars, repaints and moves the editor. The editor's keys come through EditorInput, which
 * commits through CommitEditor before any move, so a failed write keeps the editor open on its
 * cell. ApplyProperties swaps in a new model built from the stored properties.
 */
#include "win32/views/DbGridView.h"

#include <algorithm>

#include "model/Global.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/MessageLoop.h"
#include "win32/views/DbViews.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// Passed to the model's Key as the question callback; it returns true only when the user presses
// OK.
bool ConfirmDelete(StringView question) {
  return ShowMessageBox(question, u"Confirm", MsgIcon::Question, MsgButtons::OkCancel) == MsgResult::Ok;
}

// Maps the stored alignment to DrawText flags; any value other than right-justify or center draws
// left-aligned.
UINT AlignFlags(uint8_t alignment) {
  return alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace

// Keys of the in-place editor: Escape, Enter and the moves go to the grid.
class DbGridView::EditorInput : public ui::InputHandler {
 public:
  explicit EditorInput(DbGridView& grid) : grid_(grid) {}
  // Returns true when the key is taken here, with result set; false lets the edit control handle
  // it.
  bool Message(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    switch (message) {
      case WM_GETDLGCODE:
        // Claims every key so that dialog navigation does not take Tab, Enter or Escape away from
        // the editor before this handler sees them.
        result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTTAB;
        return true;
      case WM_KEYDOWN:
        switch (wParam) {
          case VK_ESCAPE: {
            // The first Escape only drops the editor; the typed value is not written.
            grid_.CloseEditor();
            // A second Escape cancels the record.
            return Done(result);
          }
          case VK_RETURN:
            // A failed commit has already shown its error and kept the editor, which stays open on
            // its cell.
            if (grid_.CommitEditor()) grid_.CloseEditor();
            return Done(result);
          case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_TAB:
            // The move runs only after the cell's text is written. The editor is closed first, so
            // the grid's Key moves from the grid and Changed finds no editor on the old cell.
            if (grid_.CommitEditor()) {
              grid_.CloseEditor();
              grid_.Key(wParam);
            }
            return Done(result);
          default:
            return false;
        }
      case WM_CHAR:
        // These characters follow their WM_KEYDOWN; swallowing them keeps the edit control from
        // acting on them a second time.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return Done(result);
        return false;
      default:
        return false;
    }
  }

 private:
  static bool Done(LRESULT& result) {
    result = 0;
    return true;
  }
  DbGridView& grid_;
};

// Creates the child window with both scroll bars and a client edge; if Create fails, no window is
// adopted and Handle stays empty. The model's invalidation is then routed to Changed.
DbGridView::DbGridView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBGridProps& props)
    : WindowedView(object, parent, form), props_(props) {
  auto control = std::make_shared<ui::Control>();
  if (control->Create(WS_EX_CLIENTEDGE, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                      0, 0, 0, 0, ParentWindow()))
    Adopt(std::move(control));
  if (Handle()) SetPropW(Handle(), ui::kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
  model_ = std::make_unique<TDbGridModel>(props_);
  // The model is owned by this view, so the captured this outlives every call of the callback.
  model_->OnInvalidate = [this] { Changed(); };
}

// Input is cleared before Destroy, so the messages sent while the EDIT is destroyed no longer
// reach EditorInput, whose grid is going away.
DbGridView::~DbGridView() {
  if (editor_) {
    editor_->Input = nullptr;
    editor_->Destroy();
  }
}

void DbGridView::BindDataSet(TDbDataSet* dataSet) {
  dataSet_ = dataSet;
  // The editor is closed before the model switches data set, because its cell belongs to the old
  // one.
  CloseEditor();
  model_->SetDataSet(dataSet);
}

void DbGridView::ApplyProperties(const ObjectProps&) {
  // Closed first because the editor's cell refers to the model that is about to be replaced.
  CloseEditor();
  model_ = std::make_unique<TDbGridModel>(props_);
  model_->OnInvalidate = [this] { Changed(); };
  // Measure runs before SetDataSet, so the new model has its metrics and client size when the data
  // set arrives.
  Measure();
  model_->SetDataSet(dataSet_);
  SetTabStopStyle(Handle(), props_.TabStop);
  SetClientEdgeStyle(Handle(), props_.BorderStyle == bsSingle);
  Changed();
}

void DbGridView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (KeyIn(name, {u"Color", u"FixedColor"})) {
    Redraw(h);
  } else if (KeyIn(name, {u"Font", u"TitleFont"})) {
    // Rows and titles take the new heights; the place in the data stays.
    Measure();
    Changed();
    Redraw(h);
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, props_.TabStop);
  } else if (name == u"BorderStyle") {
    SetClientEdgeStyle(h, props_.BorderStyle == bsSingle);
    Measure();  // the client area changed
    Changed();
  } else if (name != u"DataSetName" && name.substr(0, 3) != u"Web") {  // bound at form start; the web grid's
    // Options, ReadOnly and Columns: the grid's model takes them when it
    // is made, so a new model over the same data set (the window stays).
    ApplyProperties(props);
  }
}

void DbGridView::SetFocus() {
  if (Handle()) ::SetFocus(Handle());
}

// Row and title heights come from the two fonts' text metrics. For example, a body font 16 pixels
// high gives rows of 19, and a title font 16 high gives a title bar of 20.
void DbGridView::Measure() {
  HDC dc = GetDC(Handle());
  // Without a DC nothing changes, and the model keeps its previous metrics and size.
  if (!dc) return;
  TEXTMETRICW body{}, title{};
  HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
  GetTextMetricsW(dc, &body);
  SelectObject(dc, ui::FontOf(props_.TitleFont));
  GetTextMetricsW(dc, &title);
  // The original font is put back before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  TGridMetrics m;
  m.rowHeight = body.tmHeight + 3;
  m.titleHeight = title.tmHeight + 4;
  // Kept at least 1, so the model never receives a zero character width.
  m.charWidth = std::max<int>(1, body.tmAveCharWidth);
  m.indicatorWidth = 12;
  m.lineWidth = 1;
  model_->SetMetrics(m);
  RECT client{};
  if (Handle()) GetClientRect(Handle(), &client);
  model_->SetClientSize(client.right, client.bottom);
}

void DbGridView::Changed() {
  if (!Handle()) return;
  // An editor whose row or column is no longer the model's current cell is closed without writing
  // its text. When the cell is unchanged, PlaceEditor only moves the editor.
  if (editor_ && (model_->CurrentRow() != editorRow_ || model_->CurrentCol() != editorCol_)) CloseEditor();
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
  PlaceEditor();
}

void DbGridView::UpdateScrollBars() {
  HWND h = Handle();
  if (!h) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_DISABLENOSCROLL keeps the vertical bar shown, but disabled, when all rows fit.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  int64_t rows = model_->RowCount();
  int visible = model_->VisibleRows();
  si.nMin = 0;
  // The vertical range counts rows, clamped to fit an int. For example, 1000 rows with 20 visible
  // give 0..999, a page of 20 and the thumb at the current row rather than the top row. An empty
  // data set gives 0..0 with a page of 0.
  si.nMax = static_cast<int>(std::min<int64_t>(std::max<int64_t>(rows - 1, 0), INT32_MAX - 1));
  si.nPage = static_cast<UINT>(std::min<int64_t>(visible, rows));
  si.nPos = static_cast<int>(std::clamp<int64_t>(model_->CurrentRow(), 0, si.nMax));
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  SCROLLINFO hi{};
  hi.cbSize = sizeof hi;
  hi.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  hi.nMin = 0;
  // The horizontal bar has one unit per column, a page of 1, and its position is the left visible
  // column.
  hi.nMax = std::max(0, static_cast<int>(model_->Columns().size()) - 1);
  hi.nPage = 1;
  hi.nPos = model_->LeftCol();
  int total = model_->IndicatorWidth();
  for (int c = 0; c < static_cast<int>(model_->Columns().size()); ++c) total += model_->ColPitch(c);
  // When the indicator and every column fit in the client width and nothing is scrolled, the range
  // collapses to 0 and the bar goes away. Once LeftCol is above 0 the range stays, so the user can
  // scroll back.
  if (total <= model_->ClientWidth() && model_->LeftCol() == 0) hi.nMax = 0;
  SetScrollInfo(h, SB_HORZ, &hi, TRUE);
}

// Draws the whole client area into dc, which Message supplies as an off-screen bitmap. The order
// is background, titles, indicator, cells and lines, so each later layer sits over the fill.
void DbGridView::Paint(HDC dc, const RECT& client) {
  TDbGridModel& m = *model_;
  const auto& cols = m.Columns();
  COLORREF back = ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW));
  COLORREF fixed = ui::ToColorRef(props_.FixedColor, GetSysColor(COLOR_BTNFACE));
  COLORREF line = GetSysColor(COLOR_BTNSHADOW);
  FillRect(dc, &client, ui::SolidBrush(back));
  SetBkMode(dc, TRANSPARENT);
  const int titleH = m.TitleHeight();
  const int indW = m.IndicatorWidth();
  const int pitch = m.RowPitch();
  const int rowH = m.Metrics().rowHeight;
  // Focus on either the grid or its editor counts as focused, so opening the editor does not hide
  // the selection.
  bool focused = GetFocus() == Handle() || (editor_ && GetFocus() == editor_->Handle());
  bool showSelection = focused || m.Has(dgAlwaysShowSelection);
  TDbDataSet* ds = m.DataSet();
  bool active = ds && ds->Active();

  // Titles.
  if (titleH > 0) {
    RECT bar{0, 0, client.right, titleH};
    FillRect(dc, &bar, ui::SolidBrush(fixed));
    HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.TitleFont));
    // Columns are drawn from the left visible one until ColumnX turns negative or passes the
    // client's right edge.
    for (int c = m.LeftCol(); c < static_cast<int>(cols.size()); ++c) {
      int x = m.ColumnX(c);
      if (x < 0 || x >= client.right) break;
      RECT cell{x, 0, x + cols[c].width, titleH};
      // Per-column colours and fonts apply only when columns are stored; otherwise every title
      // uses the grid's title font and fixed colour.
      bool stored = !props_.Columns.empty();
      // The title cell is filled only when its colour differs from the grid's, since the bar is
      // already painted in the fixed colour.
      if (stored && cols[c].settings.TitleColor != props_.FixedColor)
        FillRect(dc, &cell, ui::SolidBrush(ui::ToColorRef(cols[c].settings.TitleColor, fixed)));
      const TFont& font = stored ? cols[c].settings.TitleFont : props_.TitleFont;
      if (stored) SelectObject(dc, ui::FontOf(font));
      SetTextColor(dc, ui::FontColor(font));
      RECT text{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
      std::wstring title = W(cols[c].title);
      DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignFlags(cols[c].settings.TitleAlignment));
      DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
    }
    SelectObject(dc, old);
    if (indW > 0) {
      RECT corner{0, 0, indW, titleH};
      DrawEdge(dc, &corner, BDR_RAISEDINNER, BF_RECT);
    }
  }

  // Rows on screen.
  if (active) {
    int64_t cur = m.CurrentRow();
    HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
    // Using <= draws one row more than VisibleRows, so a partly shown last row is painted. The
    // loop also stops at the client bottom or the last row of the data set.
    for (int i = 0; i <= m.VisibleRows(); ++i) {
      int64_t row = m.TopRow() + i;
      int y = titleH + i * pitch;
      if (y >= client.bottom || !ds->HasRow(row)) break;
      bool isCurrent = row == cur;
      bool selectedRow = m.Selected().count(row) != 0;
      if (indW > 0) {
        RECT ind{0, y, indW, y + rowH};
        FillRect(dc, &ind, ui::SolidBrush(fixed));
        DrawEdge(dc, &ind, BDR_RAISEDINNER, BF_RECT);
        if (isCurrent) {
          SetTextColor(dc, RGB(0, 0, 0));
          int cy = y + rowH / 2;
          if (ds->State() == dsInsert) {
            TextOutW(dc, 2, y + 1, L"*", 1);
          } else if (ds->State() == dsEdit) {
            TextOutW(dc, 3, y + 1, L"I", 1);
          } else {
            HBRUSH b = ui::SolidBrush(RGB(0, 0, 0));
            HGDIOBJ ob = SelectObject(dc, b);
            HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
            POINT p[3] = {{3, cy - 4}, {3, cy + 5}, {8, cy}};
            Polygon(dc, p, 3);
            SelectObject(dc, op);
            SelectObject(dc, ob);
          }
        }
      }
      for (int c = m.LeftCol(); c < static_cast<int>(cols.size()); ++c) {
        int x = m.ColumnX(c);
        if (x < 0 || x >= client.right) break;
        RECT cell{x, y, x + cols[c].width, y + rowH};
        // The cell under an open editor is not highlighted. Rows in the model's selected set are
        // highlighted whether or not the grid has focus.
        bool highlight = showSelection && isCurrent && (m.Has(dgRowSelect) || c == m.CurrentCol()) &&
                         !(editor_ && c == editorCol_);
        highlight = highlight || selectedRow;
        const bool stored = !props_.Columns.empty();
        const TFont& font = stored ? cols[c].settings.Font : props_.Font;
        if (highlight) {
          FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
          SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
          if (stored && cols[c].settings.Color != props_.Color)
            FillRect(dc, &cell, ui::SolidBrush(ui::ToColorRef(cols[c].settings.Color, back)));
          SetTextColor(dc, ui::FontColor(font));
        }
        if (stored) SelectObject(dc, ui::FontOf(font));
        std::wstring text = W(m.CellText(row, c));
        RECT tr{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignFlags(cols[c].settings.Alignment));
        // The focus rectangle marks the current cell only with cell selection and only when no
        // editor is open.
        if (isCurrent && focused && !m.Has(dgRowSelect) && c == m.CurrentCol() && !editor_) DrawFocusRect(dc, &cell);
      }
      if (m.Has(dgRowLines)) {
        RECT l{indW, y + rowH, client.right, y + rowH + 1};
        FillRect(dc, &l, ui::SolidBrush(line));
      }
    }
    SelectObject(dc, old);
  }
  // Column lines run from the titles down to the bottom of the last row with data. For example, 3
  // rows of pitch 20 under a 22-pixel title stop at 82. With no active data set they stop at the
  // titles.
  if (m.Has(dgColLines)) {
    int bottom = titleH;
    if (active) {
      int64_t shown = 0;
      while (shown <= m.VisibleRows() && ds->HasRow(m.TopRow() + shown)) ++shown;
      bottom = std::min<int>(client.bottom, titleH + static_cast<int>(shown) * pitch);
    }
    for (int c = m.LeftCol(); c < static_cast<int>(m.Columns().size()); ++c) {
      int x = m.ColumnX(c);
      if (x < 0 || x >= client.right) break;
      RECT l{x + m.Columns()[c].width, titleH, x + m.Columns()[c].width + 1, bottom};
      FillRect(dc, &l, ui::SolidBrush(line));
    }
  }
}

void DbGridView::Report(const String& error) { ReportDataError(error); }

// Allows at most one editor: a second call returns true and keeps the existing one. BeginCellEdit
// decides whether the current cell can be edited and supplies its text; on refusal, or if the EDIT
// cannot be made, no editor exists and false is returned. The cell is recorded in editorRow_ and
// editorCol_ so Changed can tell when the current cell moves away.
bool DbGridView::OpenEditor(const std::wstring* initial) {
  if (editor_) return true;
  String text, error;
  if (!model_->BeginCellEdit(text, error)) return false;
  auto edit = std::make_shared<ui::Control>();
  if (!edit->CreateControl(L"EDIT", 0, L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, Handle())) return false;
  editorInput_ = std::make_unique<EditorInput>(*this);
  edit->Input = editorInput_.get();
  edit->ClickOnRelease = false;
  SetPropW(edit->Handle(), ui::kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
  editor_ = edit;
  editorRow_ = model_->CurrentRow();
  editorCol_ = model_->CurrentCol();
  SendMessageW(edit->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(ui::FontOf(props_.Font)), FALSE);
  // A typed character replaces the cell's text and leaves the caret after it; without initial, the
  // whole text is selected.
  std::wstring shown = initial ? *initial : W(text);
  SetWindowTextW(edit->Handle(), shown.c_str());
  PlaceEditor();
  ShowWindow(edit->Handle(), SW_SHOW);
  ::SetFocus(edit->Handle());
  if (initial) SendMessageW(edit->Handle(), EM_SETSEL, shown.size(), static_cast<LPARAM>(shown.size()));
  else SendMessageW(edit->Handle(), EM_SETSEL, 0, -1);
  InvalidateRect(Handle(), nullptr, FALSE);
  return true;
}

void DbGridView::PlaceEditor() {
  if (!editor_ || !editor_->Handle()) return;
  int y = model_->RowY(editorRow_);
  int x = model_->ColumnX(editorCol_);
  // A negative position means the cell is off screen, the same test Paint uses. The editor is
  // hidden, not closed, and SWP_SHOWWINDOW shows it again once the cell is back.
  if (x < 0 || y < 0) {
    ShowWindow(editor_->Handle(), SW_HIDE);
    return;
  }
  int w = model_->Columns()[static_cast<size_t>(editorCol_)].width;
  // Inset by one pixel on each side so the cell's lines stay visible around the editor.
  SetWindowPos(editor_->Handle(), HWND_TOP, x + 1, y + 1, std::max(1, w - 2), model_->Metrics().rowHeight - 2,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

std::wstring DbGridView::EditorText() const { return editor_ ? WindowText(editor_->Handle()) : std::wstring(); }

void DbGridView::SetEditorText(const std::wstring& text) {
  if (editor_) SetWindowTextW(editor_->Handle(), text.c_str());
}

bool DbGridView::CommitEditor() {
  // Returns true when there is no editor, so callers can commit unconditionally before a move.
  if (!editor_) return true;
  String error;
  if (model_->EndCellEdit(FromW(EditorText().c_str()), error)) return true;
  // On failure the model's error is shown, focus goes back to the editor, and the editor stays
  // open.
  Report(error);
  if (editor_) ::SetFocus(editor_->Handle());
  return false;
}

// Drops the editor without writing its text. editor_ is emptied before Destroy, so any Changed or
// Paint run by messages during the destroy sees no editor. Focus returns to the grid only when the
// editor held it.
void DbGridView::CloseEditor() {
  if (!editor_) return;
  auto edit = std::move(editor_);
  bool hadFocus = GetFocus() == edit->Handle();
  edit->Input = nullptr;
  edit->Destroy();
  editorRow_ = -1;
  editorCol_ = -1;
  if (hadFocus && Handle()) ::SetFocus(Handle());
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

// Maps a virtual key to the model's key using the live Shift and Ctrl states; F2 and Return open
// the editor instead. Model errors are reported, Changed runs even on failure, and with
// dgAlwaysShowEditor an editor reopens on the new current cell. The model's handled flag decides
// whether WM_KEYDOWN is consumed.
bool DbGridView::Key(WPARAM vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  TGridKey key;
  switch (vk) {
    case VK_UP: key = TGridKey::Up; break;
    case VK_DOWN: key = TGridKey::Down; break;
    case VK_PRIOR: key = TGridKey::PageUp; break;
    case VK_NEXT: key = TGridKey::PageDown; break;
    case VK_HOME: key = TGridKey::Home; break;
    case VK_END: key = TGridKey::End; break;
    case VK_LEFT: key = TGridKey::Left; break;
    case VK_RIGHT: key = TGridKey::Right; break;
    case VK_TAB: key = TGridKey::Tab; break;
    case VK_INSERT: key = TGridKey::Insert; break;
    case VK_DELETE: key = TGridKey::Delete; break;
    case VK_ESCAPE: key = TGridKey::Escape; break;
    case VK_F2:
    case VK_RETURN:
      return OpenEditor();
    default: return false;
  }
  String error;
  bool handled = false;
  // The model asks its delete question through ConfirmDelete.
  if (!model_->Key(key, shift, ctrl, ConfirmDelete, error, &handled)) Report(error);
  Changed();
  if (model_->Has(dgAlwaysShowEditor) && !editor_) OpenEditor();
  return handled;
}

bool DbGridView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Paints into a memory bitmap of the client size, at least 1x1 for a zero-size window, and
  // copies it in one BitBlt. The bitmap and memory DC are freed after each paint.
  auto buffered = [this](HDC dc) {
    RECT client{};
    GetClientRect(Handle(), &client);
    // Off screen first: no flicker while scrolling.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    Paint(mem, client);
    BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
  };
  // OwnerDrawMessage also swallows WM_ERASEBKGND, which the full fill in Paint makes unneeded.
  if (OwnerDrawMessage(Handle(), message, result, buffered)) return true;
  switch (message) {
    case WM_SIZE:
      // lParam carries the new client width and height; Changed then recomputes the scroll bars
      // for the new number of visible rows.
      model_->SetClientSize(LOWORD(lParam), HIWORD(lParam));
      Changed();
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes alter the highlight and the focus rectangle, so everything is repainted.
      InvalidateRect(Handle(), nullptr, FALSE);
      return false;
    case WM_GETDLGCODE:
      // Tab is wanted only with dgTabs; otherwise it moves focus on the form. While the record is
      // being edited all keys are wanted, so Escape and Enter reach Key.
      result = DLGC_WANTARROWS | DLGC_WANTCHARS | (model_->Has(dgTabs) ? DLGC_WANTTAB : 0) |
               (model_->Link().Editing() ? DLGC_WANTALLKEYS : 0);
      return true;
    case WM_KEYDOWN:
      if (Key(wParam)) {
        result = 0;
        return true;
      }
      return false;
    case WM_CHAR:
      // Printable characters (code 32 and above) start the editor with that character as its text
      // when the current column can be edited; control characters go to default handling.
      if (wParam >= 32 && model_->CanEdit(model_->CurrentCol())) {
        std::wstring first(1, static_cast<wchar_t>(wParam));
        OpenEditor(&first);
        result = 0;
        return true;
      }
      return false;
    case WM_VSCROLL: {
      String error;
      int visible = model_->VisibleRows();
      bool ok = true;
      // A failed commit leaves the position where it is, and the message is still taken.
      if (!CommitEditor()) return true;
      CloseEditor();
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ok = model_->MoveBy(-1, error); break;
        case SB_LINEDOWN: ok = model_->MoveBy(1, error); break;
        case SB_PAGEUP: ok = model_->MoveBy(-visible, error); break;
        case SB_PAGEDOWN: ok = model_->MoveBy(visible, error); break;
        case SB_TOP: ok = model_->MoveToRow(0, error); break;
        // SB_BOTTOM acts as Ctrl+End on the model, with no delete question.
        case SB_BOTTOM: ok = model_->Key(TGridKey::End, false, true, nullptr, error); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{};
          si.cbSize = sizeof si;
          // The track position is read with GetScrollInfo because the 16-bit position in wParam
          // cannot hold rows above 65535.
          si.fMask = SIF_TRACKPOS;
          GetScrollInfo(Handle(), SB_VERT, &si);
          ok = model_->MoveToRow(si.nTrackPos, error);
          break;
        }
        default: break;
      }
      if (!ok) Report(error);
      Changed();
      result = 0;
      return true;
    }
    case WM_HSCROLL: {
      int col = model_->LeftCol();
      switch (LOWORD(wParam)) {
        case SB_LINELEFT: case SB_PAGELEFT: --col; break;
        case SB_LINERIGHT: case SB_PAGERIGHT: ++col; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: col = HIWORD(wParam); break;
        default: break;
      }
      model_->SetLeftCol(col);
      Changed();
      result = 0;
      return true;
    }
    case WM_MOUSEWHEEL: {
      String error;
      // Each notch of 120 moves three rows, and forward moves up: a delta of 240 gives MoveBy(-6).
      // A delta below 120 rounds to zero notches and is dropped.
      int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      if (notches != 0 && CommitEditor()) {
        CloseEditor();
        if (!model_->MoveBy(-notches * 3, error)) Report(error);
        Changed();
      }
      result = 0;
      return true;
    }
    case WM_LBUTTONDOWN: {
      int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
      ::SetFocus(Handle());
      TGridHit hit = model_->HitTest(x, y);
      // A press on a title edge starts a column resize with the mouse captured; it neither commits
      // nor closes the editor.
      if (hit.kind == TGridHitKind::TitleEdge) {
        resizing_ = hit.col;
        resizeStart_ = x;
        resizeWidth_ = model_->Columns()[static_cast<size_t>(hit.col)].width;
        SetCapture(Handle());
        return false;
      }
      // Otherwise the editor's text is written before the click can move the current cell; if that
      // fails, the click is ignored.
      if (!CommitEditor()) return false;
      CloseEditor();
      String error;
      if (!model_->Click(x, y, (wParam & MK_CONTROL) != 0, error)) Report(error);
      Changed();
      return false;
    }
    case WM_MOUSEMOVE:
      if (resizing_ >= 0) {
        // The new width is the start width plus the distance moved. For example, pressing at x 200
        // on a column 80 wide and moving to 230 gives 110.
        model_->SetColumnWidth(resizing_, resizeWidth_ + static_cast<short>(LOWORD(lParam)) - resizeStart_);
        Changed();
      } else if (model_->HitTest(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))).kind ==
                 TGridHitKind::TitleEdge) {
        ::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
      }
      return false;
    case WM_LBUTTONUP:
      if (resizing_ >= 0) {
        resizing_ = -1;
        ReleaseCapture();
      }
      return false;
    case WM_LBUTTONDBLCLK: {
      TGridHit hit = model_->HitTest(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      // The preceding button press has already made the hit cell current, so the editor opens
      // there.
      if (hit.kind == TGridHitKind::Cell) OpenEditor();
      return false;
    }
    default:
      return false;
  }
}

}  // namespace kv::views
