// The colour box: a drop-down list that draws each colour as a swatch with
// its name. A selected colour that no entry holds is listed as a custom
// entry; "Custom..." opens the colour dialog.
#pragma once
#include <vector>

#include "components/ColorBoxColors.h"
#include "components/VisualEdits.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class ColorBoxView : public WindowedView {
 public:
  ColorBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoColorBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Place(const RECT& r) override;  // the window's height holds the list too

 private:
  void FillItems();
  void Select(int32_t color);
  void DrawItem(const DRAWITEMSTRUCT& d);
  void ChooseCustom();
  TVoColorBoxProps& props_;
  std::vector<ColorBoxEntry> entries_;
  uint8_t style_ = 0xFF;  // the style the list was filled for
  int height_ = 0;
  int lastIndex_ = -1;
};

}  // namespace kv::views
