/*
 * Paints a placeholder for objects that have no control of their own: a shadow-coloured frame
 * around the rectangle, with the object type's name inside in the default font, cut with an
 * ellipsis when it does not fit. TypeFrameView paints this over its own bounds, and
 * MakeTypeFrameView creates the view.
 */
#include "win32/views/TypeFrameView.h"

#include "components/ObjectTypes.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"

namespace kv::views {

void PaintTypeFrame(HDC dc, const RECT& r, uint8_t objectType) {
  // An empty or inverted rectangle draws nothing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  FrameRect(dc, &r, ui::SolidBrush(GetSysColor(COLOR_BTNSHADOW)));
  std::wstring name = W(ObjectTypeName(objectType));
  RECT text = r;
  InflateRect(&text, -3, -2);
  // A rectangle too small for text after the 3 by 2 pixel inset gets only its frame.
  if (text.right <= text.left || text.bottom <= text.top) return;
  HGDIOBJ old = SelectObject(dc, ui::FontOf(TFont{}));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The previous font is selected back, so the caller's device context comes back unchanged.
  SelectObject(dc, old);
}

void TypeFrameView::Paint(HDC dc) { PaintTypeFrame(dc, Bounds, object_.ObjectType); }

std::unique_ptr<IObjectView> MakeTypeFrameView(TVoObject& object, TVoObject* parent, TFormModel* form) {
  return std::make_unique<TypeFrameView>(object, parent, form);
}

}  // namespace kv::views
