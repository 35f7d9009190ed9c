// The image-list object: no window; it holds the stored bitmaps as a
// platform image list (each drawn over the list's size, its transparent
// colour masked out) that the tree and list views naming it show.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "components/VisualViews.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class ImageListView : public ObjectView {
 public:
  ImageListView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoImageListProps& props);
  ~ImageListView() override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void Place(const RECT&) override {}
  RECT Placed() const override { return RECT{object_.Left, object_.Top, object_.Left + 24, object_.Top + 24}; }
  void Show(bool) override {}
  void Enable(bool) override {}
  void SetHintText(const std::wstring&) override {}
  void SetCursorShape(HCURSOR) override {}
  // The images (nullptr before the first apply); owned by this view.
  HIMAGELIST List() const { return list_; }
  // The image list of the image-list object a view names (nullptr: none).
  static HIMAGELIST Of(const ObjectRef& imageListObject);

 private:
  void Build();
  TVoImageListProps& props_;
  HIMAGELIST list_ = nullptr;
};

// Most pixels the images of one list may hold in all (about 256 MB of
// 32-bit pixels): a stored list beyond it shows its first images only.
constexpr int64_t kMaxImageListPixels = int64_t{64} << 20;

// How many images of width x height fit the pixel budget (at most count).
int32_t ImagesWithinBudget(int64_t count, int32_t width, int32_t height);

}  // namespace kv::views
