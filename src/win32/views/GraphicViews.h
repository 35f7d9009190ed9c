// Views drawn by their parent container: label, image, bevel, image button
// and splitter (plain drawing).
#pragma once
#include "components/VisualContainers.h"
#include "win32/ui/Picture.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

// Draws Caption in Font over Color, unless Transparent is set. It keeps no state of its own, so
// every change only repaints.
class SimpleTextView : public WindowlessView {
 public:
  SimpleTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoSimpleTextProps& props);
  void ApplyProperties(const ObjectProps& props) override { Invalidate(); }
  // Every field is drawn: any of them shows with the next paint.
  void ApplyProperty(const ObjectProps&, StringView) override { Invalidate(); }
  void Paint(HDC dc) override;

 private:
  TVoSimpleTextProps& props_;
};

// Decodes Picture when it is applied and draws the decoded copy, which AutoSize also uses for the
// view's size.
class ImageView : public WindowlessView {
 public:
  ImageView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoImageProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void Place(const RECT& r) override;
  void Paint(HDC dc) override;
  // True once the last apply decoded a picture.
  bool HasPicture() const { return picture_ != nullptr; }

 private:
  TVoImageProps& props_;
  // When this is null, Paint draws nothing and Place keeps the given size.
  std::shared_ptr<ui::DecodedPicture> picture_;
};

class BevelView : public WindowlessView {
 public:
  BevelView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoBevelProps& props);
  void ApplyProperties(const ObjectProps& props) override { Invalidate(); }
  // Style, shape and both colours are drawn.
  void ApplyProperty(const ObjectProps&, StringView) override { Invalidate(); }
  void Paint(HDC dc) override;

 private:
  TVoBevelProps& props_;
};

// Draws a button face with a picture and caption, switching to ImageOver and FontOver while
// hovered and sinking while the left button is held.
class ImageButtonView : public WindowlessView {
 public:
  ImageButtonView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoImageButtonProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void Paint(HDC dc) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(int button, int x, int y) override;
  void MouseUp(int button, int x, int y) override;

 private:
  TVoImageButtonProps& props_;
  // imageOver_ replaces image_ only while hovered, and only when it was decoded.
  std::shared_ptr<ui::DecodedPicture> image_, imageOver_;
  // over_ runs from MouseEnter to MouseLeave; down_ runs from a left press to its release or to
  // leaving.
  bool over_ = false, down_ = false;
};

// A strip drawn in Color that, when dragged, resizes the sibling aligned to the same side before
// it.
class SplitterView : public WindowlessView {
 public:
  SplitterView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoSplitterProps& props);
  void ApplyProperties(const ObjectProps& props) override { Invalidate(); }
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void Paint(HDC dc) override;
  void MouseDown(int button, int x, int y) override;
  void MouseMove(bool leftOnly, int x, int y) override;
  void MouseUp(int button, int x, int y) override;

 private:
  TVoObject* Neighbour() const;
  TVoSplitterProps& props_;
  // Set by a left press unless ResizeStyle is rsNone, and cleared by a left release.
  bool dragging_ = false;
  // The press point, in the coordinates the mouse handlers receive.
  POINT start_{};
};

}  // namespace kv::views
