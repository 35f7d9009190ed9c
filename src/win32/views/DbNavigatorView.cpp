/*
 * Draws a row of navigation buttons that share the client width, each with a glyph built from
 * lines and polygons. A button's operation runs through the navigator model when the mouse is
 * pressed and released over that same button. The model decides which buttons are visible and
 * enabled and supplies their hints. The view repaints on every data or state change of the data
 * set, so the enabled look follows the record. ApplyProperties makes a new model and binds it
 * again, which attaches BindDataSet's handlers to the new model's link.
 */
#include "win32/views/DbNavigatorView.h"

#include <algorithm>

#include "model/Global.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/DbViews.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// The glyph of a button, drawn in its rectangle with the pen colour.
void DrawGlyph(HDC dc, int button, const RECT& r, COLORREF color) {
  // Glyphs sit within about five pixels of the rectangle's centre. The pen is created here and
  // deleted at the end, after the old pen and brush are selected back.
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  HBRUSH brush = ui::SolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  auto triangle = [&](int tipX, int baseX) {
    POINT p[3] = {{tipX, cy}, {baseX, cy - 4}, {baseX, cy + 4}};
    Polygon(dc, p, 3);
  };
  auto bar = [&](int x) {
    RECT b{x, cy - 4, x + 2, cy + 5};
    FillRect(dc, &b, brush);
  };
  switch (button) {
    // First draws a bar and then a left-pointing triangle; Last mirrors it on the right.
    case nbFirst: bar(cx - 5); triangle(cx - 2, cx + 3); break;
    case nbPrior: triangle(cx - 3, cx + 2); break;
    case nbNext: triangle(cx + 3, cx - 2); break;
    case nbLast: triangle(cx + 2, cx - 3); bar(cx + 3); break;
    case nbInsert:
      MoveToEx(dc, cx - 5, cy, nullptr); LineTo(dc, cx + 5, cy);
      MoveToEx(dc, cx, cy - 5, nullptr); LineTo(dc, cx, cy + 5);
      break;
    case nbDelete: MoveToEx(dc, cx - 5, cy, nullptr); LineTo(dc, cx + 5, cy); break;
    case nbEdit: {
      POINT p[3] = {{cx - 5, cy + 5}, {cx - 4, cy + 2}, {cx - 2, cy + 4}};
      Polygon(dc, p, 3);
      MoveToEx(dc, cx - 3, cy + 3, nullptr); LineTo(dc, cx + 4, cy - 4);
      break;
    }
    case nbPost: MoveToEx(dc, cx - 5, cy, nullptr); LineTo(dc, cx - 1, cy + 4); LineTo(dc, cx + 5, cy - 4); break;
    case nbCancel:
      MoveToEx(dc, cx - 4, cy - 4, nullptr); LineTo(dc, cx + 4, cy + 4);
      MoveToEx(dc, cx + 4, cy - 4, nullptr); LineTo(dc, cx - 4, cy + 4);
      break;
    case nbRefresh:
      // Refresh draws an arc with a filled arrowhead at its upper right.
      Arc(dc, cx - 5, cy - 5, cx + 5, cy + 5, cx + 5, cy - 2, cx + 2, cy - 5);
      {
        POINT p[3] = {{cx + 6, cy - 5}, {cx + 6, cy + 1}, {cx + 1, cy - 2}};
        Polygon(dc, p, 3);
      }
      break;
    default: break;
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

}  // namespace

DbNavigatorView::DbNavigatorView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBNavigatorProps& props)
    : WindowedView(object, parent, form), props_(props) {
  auto control = std::make_shared<ui::Control>();
  if (control->Create(0, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, ParentWindow())) Adopt(std::move(control));
  model_ = std::make_unique<TDbNavigatorModel>(props_.VisibleButtons, props_.Hints, props_.ConfirmDelete);
}

void DbNavigatorView::BindDataSet(TDbDataSet* dataSet) {
  dataSet_ = dataSet;
  // Data changes and state changes both repaint, so the buttons' enabled look follows the data
  // set.
  model_->Link().OnDataChange = [this] {
    if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
  };
  model_->Link().OnStateChange = model_->Link().OnDataChange;
  model_->SetDataSet(dataSet);
}

void DbNavigatorView::ApplyProperties(const ObjectProps&) {
  model_ = std::make_unique<TDbNavigatorModel>(props_.VisibleButtons, props_.Hints, props_.ConfirmDelete);
  // Binding again installs the repaint handlers on the new model's link.
  BindDataSet(dataSet_);
  SetTabStopStyle(Handle(), props_.TabStop);
  UpdateHints();
}

void DbNavigatorView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"TabStop") {
    SetTabStopStyle(Handle(), props_.TabStop);
  } else if (name != u"DataSetName") {  // bound when the form starts
    // VisibleButtons, Hints and ConfirmDelete: the buttons' model takes
    // them when it is made, so a new one over the same data set (the
    // window stays).
    ApplyProperties(props);
    Redraw(Handle());
  }
}

void DbNavigatorView::Place(const RECT& r) {
  WindowedView::Place(r);
  UpdateHints();
}

// The client width is split among the visible buttons, and the leftover pixels go one each to the
// first slots. For example, width 100 with 3 buttons gives 33 plus 1 extra: 0-34, 34-67 and
// 67-100.
RECT DbNavigatorView::ButtonRect(int button) const {
  RECT client{};
  if (Handle()) GetClientRect(Handle(), &client);
  int n = model_->VisibleCount();
  // A hidden button, or a navigator with none visible, gets an empty rectangle.
  if (n == 0 || !model_->Visible(button)) return RECT{};
  int slot = 0;
  // The slot is the number of visible buttons before this one.
  for (int b = 0; b < button; ++b) slot += model_->Visible(b);
  int width = client.right / n;
  int extra = client.right - width * n;  // the first buttons take a pixel more
  int left = slot * width + std::min(slot, extra);
  int right = left + width + (slot < extra ? 1 : 0);
  return RECT{left, 0, right, client.bottom};
}

int DbNavigatorView::ButtonAt(POINT pt) const {
  // Hidden buttons have empty rectangles, so they never match; -1 means no button.
  for (int b = 0; b < kNavigateButtons; ++b) {
    RECT r = ButtonRect(b);
    if (PtInRect(&r, pt)) return b;
  }
  return -1;
}

void DbNavigatorView::UpdateHints() {
  HWND h = Handle();
  if (!h) return;
  // Each button's hint uses id b+1 over its current rectangle; hidden buttons get empty text.
  for (int b = 0; b < kNavigateButtons; ++b)
    ui::SetRectHint(h, static_cast<UINT_PTR>(b + 1), ButtonRect(b),
                    model_->Visible(b) ? W(model_->Hint(b)) : std::wstring());
}

void DbNavigatorView::Paint(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (int b = 0; b < kNavigateButtons; ++b) {
    if (!model_->Visible(b)) continue;
    RECT r = ButtonRect(b);
    // A disabled window greys every button, whatever the model says.
    bool enabled = model_->Enabled(b) && IsWindowEnabled(Handle());
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (b == pressed_ && enabled ? DFCS_PUSHED : 0));
    DrawGlyph(dc, b, r, enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  }
}

void DbNavigatorView::Press(int button) {
  if (!model_->Enabled(button)) return;
  String error;
  auto confirm = [](StringView question) {
    return ShowMessageBox(question, u"Confirm", MsgIcon::Question, MsgButtons::OkCancel) == MsgResult::Ok;
  };
  // Disabled buttons were already filtered out above; errors from the operation are shown to the
  // user.
  if (!model_->Click(button, confirm, error)) ReportDataError(error);
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

bool DbNavigatorView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (OwnerDrawMessage(Handle(), message, result, [this](HDC dc) { Paint(dc); })) return true;
  switch (message) {
    case WM_SIZE:
      UpdateHints();
      return false;
    case WM_LBUTTONDOWN: {
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // A press outside every button leaves pressed_ at -1 and captures nothing.
      pressed_ = ButtonAt(pt);
      if (pressed_ >= 0) {
        SetCapture(Handle());
        InvalidateRect(Handle(), nullptr, FALSE);
      }
      return false;
    }
    case WM_LBUTTONUP: {
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int was = pressed_;
      pressed_ = -1;
      if (GetCapture() == Handle()) ReleaseCapture();
      InvalidateRect(Handle(), nullptr, FALSE);
      // The operation runs only when the release falls on the button that was pressed, so dragging
      // off it cancels.
      if (was >= 0 && ButtonAt(pt) == was) Press(was);
      return false;
    }
    default:
      (void)wParam;
      return false;
  }
}

}  // namespace kv::views
