/*
 * Builds and owns the platform image list of an image-list object, rebuilding it on every property
 * change. Each stored bitmap is decoded, drawn at the top left of a cell filled with the
 * transparent colour, and added with that colour masked out. Other views reach the list through
 * Of, and a pixel budget caps how many images are kept.
 */
#include "win32/views/ImageListView.h"

#include <algorithm>

#include "actions/Handles.h"
#include "components/ViewItems.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/Picture.h"

namespace kv::views {

int32_t ImagesWithinBudget(int64_t count, int32_t width, int32_t height) {
  // Computed in 64 bits so large sizes cannot overflow, and kept at least 1 so the division below
  // never divides by zero.
  const int64_t each = std::max<int64_t>(1, int64_t{width} * height);
  // For example, with a budget of 64<<20 = 67,108,864 pixels, images of 256x256 (65,536 pixels
  // each) allow 1024, so a list of 2000 keeps 1024, while 50 images of 16x16 keep all 50.
  return static_cast<int32_t>(std::clamp<int64_t>(kMaxImageListPixels / each, 0, std::min<int64_t>(count, INT32_MAX)));
}

ImageListView::ImageListView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoImageListProps& props)
    : ObjectView(object, parent, form), props_(props) {}

ImageListView::~ImageListView() {
  if (list_) ImageList_Destroy(list_);
}

HIMAGELIST ImageListView::Of(const ObjectRef& imageListObject) {
  TVoObject* object = ResolveControlHandle(imageListObject);
  auto* view = object ? dynamic_cast<ImageListView*>(ObjectView::Of(*object)) : nullptr;
  return view ? view->List() : nullptr;
}

void ImageListView::ApplyProperties(const ObjectProps&) { Build(); }

void ImageListView::ApplyProperty(const ObjectProps& props, StringView name) {
  // The tray fields change nothing the views show.
  if (name.substr(0, 5) == u"Tray_" || name == u"ShowBalloonHint") return;
  ApplyProperties(props);
}

void ImageListView::Build() {
  const int w = ClampIconSize(props_.ImageWidth), h = ClampIconSize(props_.ImageHeight);
  const int32_t count = ImagesWithinBudget(static_cast<int64_t>(props_.Bitmaps.size()), w, h);
  if (list_) {
    // Keep the handle the views hold: empty it and set the size again.
    ImageList_SetIconSize(list_, w, h);
  } else {
    // The list starts with room for at least one image and grows by 16.
    list_ = ImageList_Create(w, h, ILC_COLOR24 | ILC_MASK, std::max(count, 1), 16);
    if (!list_) return;
  }
  const COLORREF transparent = ui::ToColorRef(props_.TransparentColor, RGB(255, 255, 255));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  RECT all{0, 0, w, h};
  for (int32_t i = 0; i < count; ++i) {
    const auto& bmp = props_.Bitmaps[static_cast<size_t>(i)].Bmp;
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The cell is refilled for each image, so a picture smaller than the cell leaves the rest
    // transparent.
    FillRect(dc, &all, ui::SolidBrush(transparent));
    // A picture that fails to decode still adds an all-transparent image, so the indexes keep
    // matching Bitmaps.
    if (auto picture = ui::DecodePictureBytes(bmp.data(), bmp.size())) {
      // Drawn at its own size from the top left, as the list stores it.
      RECT at{0, 0, picture->Width(), picture->Height()};
      picture->Draw(dc, at);
    }
    SelectObject(dc, old);
    ImageList_AddMasked(list_, bitmap, transparent);
  }
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace kv::views
