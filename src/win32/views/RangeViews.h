// Views of the value controls over a range: track bar, progress bar,
// scroll bar and spin edit. A range stored upside down (Min above Max) is
// shown the right way round; a position outside the range is shown at the
// nearer end and read back from there.
#pragma once
#include "components/VisualEdits.h"
#include "win32/views/EditViews.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class TrackBarView : public WindowedView {
 public:
  TrackBarView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTrackBarProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void SetPosition();
  void SetStyles();
  void SetRange();
  void SetSelection();
  TVoTrackBarProps& props_;
  int32_t last_ = 0;  // the position the change event last reported
};

class ProgressBarView : public WindowedView {
 public:
  ProgressBarView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoProgressBarProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;

 private:
  void SetPosition();
  void SetStyles();
  void SetRange();
  TVoProgressBarProps& props_;
};

class ScrollBarView : public WindowedView {
 public:
  ScrollBarView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoScrollBarProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Recreate();
  void SetRange();
  TVoScrollBarProps& props_;
  uint8_t kind_ = 0;
};

// An edit with an up-down button on its right that steps the value.
class SpinEditView : public TextBoxView {
 public:
  SpinEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoSpinEditProps& props);
  ~SpinEditView() override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  void Place(const RECT& r) override;
  RECT Placed() const override;  // the edit and its button together
  void Show(bool shown) override;
  void Enable(bool enabled) override;

 private:
  void SetValue();
  int32_t Clamped(int64_t v) const;
  TVoSpinEditProps& props_;
  HWND updown_ = nullptr;
};

}  // namespace kv::views
