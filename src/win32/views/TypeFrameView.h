// The view of an object type that has no Windows view of its own yet
// (charts, reports and their parts, media and document players, the web
// browser, the fade objects, data sets, variable lists): a thin frame with
// the type's name, so the object shows where it is instead of nothing. The
// record is kept as it is.
#pragma once
#include "win32/views/ObjectView.h"

namespace kv::views {

// Draws the frame and the type's name over r.
void PaintTypeFrame(HDC dc, const RECT& r, uint8_t objectType);

// A frame its parent paints.
class TypeFrameView : public WindowlessView {
 public:
  using WindowlessView::WindowlessView;
  // Nothing of the record shows: every key is accepted and changes nothing.
  void ApplyProperties(const ObjectProps&) override {}
  void ApplyProperty(const ObjectProps&, StringView) override {}
  void Paint(HDC dc) override;
};

std::unique_ptr<IObjectView> MakeTypeFrameView(TVoObject& object, TVoObject* parent, TFormModel* form);

}  // namespace kv::views
