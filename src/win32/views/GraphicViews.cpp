/*
 * Paints the windowless views (label, image, bevel, image button and splitter) onto the DC their
 * parent hands to Paint. Each view keeps a reference to its props record and reads it at paint
 * time. ApplyProperty therefore mostly invalidates, re-decodes pictures, or falls back to the full
 * apply. The image button tracks hover and press through its mouse overrides. The splitter records
 * a press point and, while the left button drags, resizes the sibling before it and asks the
 * parent to arrange its children.
 */
#include "win32/views/GraphicViews.h"

#include <algorithm>

#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// A one-pixel pen is created and deleted for each line, and the old pen is restored. LineTo leaves
// out its end point.
void Line(HDC dc, COLORREF color, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Because LineTo leaves out its end point, each side stops where the next begins. The bottom runs
// to left-1 so the bottom-left corner is drawn. For {0,0,10,10}, topLeft covers column 0 and row 0
// up to x 8, and bottomRight covers column 9 and row 9.
void Frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  Line(dc, topLeft, r.left, r.bottom - 1, r.left, r.top);
  Line(dc, topLeft, r.left, r.top, r.right - 1, r.top);
  Line(dc, bottomRight, r.right - 1, r.top, r.right - 1, r.bottom - 1);
  Line(dc, bottomRight, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
}

}  // namespace

// Label.

SimpleTextView::SimpleTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoSimpleTextProps& props)
    : WindowlessView(object, parent, form), props_(props) {}

void SimpleTextView::Paint(HDC dc) {
  RECT r = Bounds;
  // A transparent label keeps whatever the parent painted beneath it.
  if (!props_.Transparent) FillRect(dc, &r, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  std::wstring text = W(props_.Caption);
  if (text.empty()) return;
  HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled_ ? ui::FontColor(props_.Font) : GetSysColor(COLOR_GRAYTEXT));
  UINT flags = DT_EXPANDTABS;
  flags |= props_.Alignment == taRightJustify ? DT_RIGHT : props_.Alignment == taCenter ? DT_CENTER : DT_LEFT;
  // The text is measured on a copy with DT_CALCRECT, and the top moves down by the spare height,
  // half of it when centred. In a box 40 high with text 16 high, the top moves 12 for centre and
  // 24 for bottom. Taller text moves it up.
  if (props_.Layout != tlTop) {
    RECT calc = r;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, flags | DT_CALCRECT);
    int space = (r.bottom - r.top) - (calc.bottom - calc.top);
    r.top += props_.Layout == tlCenter ? space / 2 : space;
  }
  // Without DT_WORDBREAK, the caption breaks only at its own line endings.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SelectObject(dc, old);
}

// Image.

ImageView::ImageView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoImageProps& props)
    : WindowlessView(object, parent, form), props_(props) {}

void ImageView::ApplyProperties(const ObjectProps&) {
  // The picture is decoded again on every full apply. AutoSize with a picture resizes from the
  // current top-left.
  picture_ = ui::DecodePicture(props_.Picture);
  if (props_.AutoSize && picture_) Place(Bounds);
  Invalidate();
}

void ImageView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Picture") {
    ApplyProperties(props);
  } else if (name == u"AutoSize") {
    // On: the picture's size; off: the record's size again.
    Place(RecordBounds(object_));
    Invalidate();
  } else if (KeyIn(name, {u"Center", u"Stretch", u"Transparent"})) {
    Invalidate();
  } else {
    ApplyProperties(props);
  }
}

// Every placement passes here, so with AutoSize and a picture only the left and top of r are kept.
void ImageView::Place(const RECT& r) {
  RECT placed = r;
  if (props_.AutoSize && picture_) {
    placed.right = placed.left + picture_->Width();
    placed.bottom = placed.top + picture_->Height();
  }
  SetBounds(placed);
}

void ImageView::Paint(HDC dc) {
  if (!picture_) return;
  RECT r = Bounds;
  int pw = picture_->Width(), ph = picture_->Height();
  // Stretch wins over Center. A picture 60 wide in a box 100 wide is centred at left+20; a larger
  // picture gets a negative offset and overflows evenly.
  if (props_.Stretch) {
    picture_->Draw(dc, r);
  } else if (props_.Center) {
    int x = r.left + (r.right - r.left - pw) / 2, y = r.top + (r.bottom - r.top - ph) / 2;
    picture_->Draw(dc, RECT{x, y, x + pw, y + ph});
  } else {
    picture_->Draw(dc, RECT{r.left, r.top, r.left + pw, r.top + ph});
  }
}

// Bevel: lowered or raised, in one of its shapes.

BevelView::BevelView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoBevelProps& props)
    : WindowlessView(object, parent, form), props_(props) {}

void BevelView::Paint(HDC dc) {
  COLORREF hi = ui::ToColorRef(props_.HighlightColor, GetSysColor(COLOR_BTNHIGHLIGHT));
  COLORREF sh = ui::ToColorRef(props_.ShadowColor, GetSysColor(COLOR_BTNSHADOW));
  // Style 0 (lowered) draws shadow on the top-left and highlight on the bottom-right; other styles
  // draw the reverse.
  COLORREF a = props_.Style == 0 ? sh : hi, b = props_.Style == 0 ? hi : sh;  // lowered: shadow first
  RECT r = Bounds;
  switch (props_.Shape) {
    // Shape 0 is one frame. Shape 1 draws a frame one pixel smaller in a, then the same frame
    // moved by one pixel in b. Shapes 2 to 5 are double lines along the top, bottom, left and
    // right edges.
    case 0: Frame(dc, r, a, b); break;
    case 1: {
      RECT inner = r;
      inner.right--;
      inner.bottom--;
      Frame(dc, inner, a, a);
      OffsetRect(&inner, 1, 1);
      Frame(dc, inner, b, b);
      break;
    }
    case 2: Line(dc, a, r.left, r.top, r.right, r.top); Line(dc, b, r.left, r.top + 1, r.right, r.top + 1); break;
    case 3:
      Line(dc, a, r.left, r.bottom - 2, r.right, r.bottom - 2);
      Line(dc, b, r.left, r.bottom - 1, r.right, r.bottom - 1);
      break;
    case 4: Line(dc, a, r.left, r.top, r.left, r.bottom); Line(dc, b, r.left + 1, r.top, r.left + 1, r.bottom); break;
    case 5:
      Line(dc, a, r.right - 2, r.top, r.right - 2, r.bottom);
      Line(dc, b, r.right - 1, r.top, r.right - 1, r.bottom);
      break;
    default: break;  // spacer
  }
}

// Image button: face, picture and caption; the hover picture and font
// while the mouse is over it.

ImageButtonView::ImageButtonView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                 TVoImageButtonProps& props)
    : WindowlessView(object, parent, form), props_(props) {}

void ImageButtonView::ApplyProperties(const ObjectProps&) {
  image_ = ui::DecodePicture(props_.Image);
  imageOver_ = ui::DecodePicture(props_.ImageOver);
  SetHint(W(props_.Hint));
  // A zero cursor leaves the current one in place here. ApplyProperty instead falls back to the
  // object's cursor.
  if (props_.Cursor != 0) Cursor = ui::CursorOf(props_.Cursor);
  Invalidate();
}

void ImageButtonView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Image") {
    image_ = ui::DecodePicture(props_.Image);
  } else if (name == u"ImageOver") {
    imageOver_ = ui::DecodePicture(props_.ImageOver);
  } else if (name == u"Hint") {
    SetHint(W(props_.Hint));
  } else if (name == u"Cursor") {
    Cursor = ui::CursorOf(props_.Cursor != 0 ? props_.Cursor : object_.Cursor);
  } else if (!KeyIn(name, {u"Caption", u"Font", u"FontOver", u"ButtonStyle", u"Margin", u"ImageLayout", u"Space",
                           u"Slide"})) {
    // ApplyProperties invalidates itself, and the return skips a second invalidation.
    return ApplyProperties(props);
  }
  Invalidate();  // the face, caption and pictures are drawn
}

void ImageButtonView::Paint(HDC dc) {
  RECT r = Bounds;
  FillRect(dc, &r, ui::SolidBrush(GetSysColor(COLOR_BTNFACE)));
  DrawEdge(dc, &r, down_ ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The hover picture is used only when one was decoded. The hover font is used whenever the mouse
  // is over the button.
  const auto& picture = over_ && imageOver_ ? imageOver_ : image_;
  const TFont& font = over_ ? props_.FontOver : props_.Font;
  std::wstring text = W(props_.Caption);
  HGDIOBJ old = SelectObject(dc, ui::FontOf(font));
  SIZE ts{};
  if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ts);
  int pw = picture ? picture->Width() : 0, ph = picture ? picture->Height() : 0;
  // The gap counts only when both a picture and a caption are shown, and it is clamped to 0..1000.
  int space = picture && !text.empty() ? std::clamp(props_.Space, 0, 1000) : 0;
  // Layouts 2 and 3 stack the parts: picture above text for 2, text above picture for 3. Layout 1
  // puts the text before the picture, and any other value puts the picture first.
  bool vertical = props_.ImageLayout == 2 || props_.ImageLayout == 3;
  int cw = vertical ? std::max<int>(pw, ts.cx) : pw + space + ts.cx;
  int ch = vertical ? ph + space + ts.cy : std::max<int>(ph, ts.cy);
  // The content box is centred and moves by one pixel while pressed. A 16-wide picture, a 4 gap
  // and 40-wide text give cw 60, so x is left+20 in a button 100 wide.
  int x = r.left + (r.right - r.left - cw) / 2 + (down_ ? 1 : 0);
  int y = r.top + (r.bottom - r.top - ch) / 2 + (down_ ? 1 : 0);
  RECT pr{}, tr{};
  switch (props_.ImageLayout) {
    case 1: tr = {x, y + (ch - ts.cy) / 2, x + ts.cx, y + (ch + ts.cy) / 2};
            pr = {x + ts.cx + space, y + (ch - ph) / 2, x + ts.cx + space + pw, y + (ch + ph) / 2}; break;
    case 2: pr = {x + (cw - pw) / 2, y, x + (cw + pw) / 2, y + ph};
            tr = {x + (cw - ts.cx) / 2, y + ph + space, x + (cw + ts.cx) / 2, y + ch}; break;
    case 3: tr = {x + (cw - ts.cx) / 2, y, x + (cw + ts.cx) / 2, y + ts.cy};
            pr = {x + (cw - pw) / 2, y + ts.cy + space, x + (cw + pw) / 2, y + ch}; break;
    default: pr = {x, y + (ch - ph) / 2, x + pw, y + (ch + ph) / 2};
             tr = {x + pw + space, y + (ch - ts.cy) / 2, x + cw, y + (ch + ts.cy) / 2}; break;
  }
  if (picture) picture->Draw(dc, pr);
  if (!text.empty()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled_ ? ui::FontColor(font) : GetSysColor(COLOR_GRAYTEXT));
    // DT_NOCLIP lets the caption spill past tr rather than being cut.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_NOCLIP);
  }
  SelectObject(dc, old);
}

void ImageButtonView::MouseEnter() {
  over_ = true;
  Invalidate();
  WindowlessView::MouseEnter();
}

void ImageButtonView::MouseLeave() {
  over_ = false;
  // Leaving also clears the press, so the face shows raised again.
  down_ = false;
  Invalidate();
  WindowlessView::MouseLeave();
}

void ImageButtonView::MouseDown(int button, int x, int y) {
  // Only the left button presses the face, but every button repaints it.
  if (button == 0) down_ = true;
  Invalidate();
  WindowlessView::MouseDown(button, x, y);
}

void ImageButtonView::MouseUp(int button, int x, int y) {
  if (button == 0) down_ = false;
  Invalidate();
  WindowlessView::MouseUp(button, x, y);
}

// Splitter: drawn in its colour; dragging resizes the control aligned on
// the same side just before it.

SplitterView::SplitterView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoSplitterProps& props)
    : WindowlessView(object, parent, form), props_(props) {}

void SplitterView::Paint(HDC dc) {
  RECT r = Bounds;
  FillRect(dc, &r, ui::SolidBrush(ui::ToColorRef(props_.Color)));
  if (props_.Beveled) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
}

void SplitterView::ApplyProperty(const ObjectProps& props, StringView name) {
  // AutoSnap, MinSize and ResizeStyle are read only while dragging, so they need no work here.
  // Other keys trigger the full apply, which only invalidates.
  if (KeyIn(name, {u"Color", u"Beveled"})) Invalidate();
  // Snapping, the least size and the resize style act while dragging.
  else if (!KeyIn(name, {u"AutoSnap", u"MinSize", u"ResizeStyle"})) ApplyProperties(props);
}

// Returns the last sibling before this splitter in the parent's Objects that has the same Align.
// Null children are skipped, and the result is null when there is no parent or no such sibling.
TVoObject* SplitterView::Neighbour() const {
  if (!parent_) return nullptr;
  TVoObject* found = nullptr;
  for (const auto& child : parent_->Objects) {
    if (child.get() == &object_) break;
    if (child && child->Align == object_.Align) found = child.get();
  }
  return found;
}

void SplitterView::MouseDown(int button, int x, int y) {
  // With rsNone no drag starts. start_ keeps the press point, which each move measures from.
  if (button == 0 && props_.ResizeStyle != rsNone) {
    dragging_ = true;
    start_ = {x, y};
  }
  WindowlessView::MouseDown(button, x, y);
}

void SplitterView::MouseMove(bool leftOnly, int x, int y) {
  if (dragging_ && leftOnly) {
    TVoObject* n = Neighbour();
    ObjectView* v = n ? Of(*n) : nullptr;
    if (v) {
      RECT r = v->Placed();
      int dx = x - start_.x, dy = y - start_.y;
      // A negative MinSize counts as 0. For alLeft with right 100, left 0, minSize 30 and dx -90,
      // the new right edge is max(30, 10) = 30. The other sides mirror this, and other Align
      // values leave r unchanged.
      int minSize = std::max(props_.MinSize, 0);
      switch (object_.Align) {
        case alLeft: r.right = std::max<LONG>(r.left + minSize, r.right + dx); break;
        case alRight: r.left = std::min<LONG>(r.right - minSize, r.left + dx); break;
        case alTop: r.bottom = std::max<LONG>(r.top + minSize, r.bottom + dy); break;
        case alBottom: r.top = std::min<LONG>(r.bottom - minSize, r.top + dy); break;
        default: break;
      }
      v->Place(r);
      // After the sibling is resized, the parent arranges its children again so the rest follow.
      if (parent_)
        if (ObjectView* p = Of(*parent_)) p->ArrangeChildren();
    }
  }
  WindowlessView::MouseMove(leftOnly, x, y);
}

void SplitterView::MouseUp(int button, int x, int y) {
  // Only the left button's release ends a drag.
  if (button == 0) dragging_ = false;
  WindowlessView::MouseUp(button, x, y);
}

}  // namespace kv::views
