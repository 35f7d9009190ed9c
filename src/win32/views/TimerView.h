// The timer object: no window; while its record is enabled with an
// interval above 0 it raises the form's timer event (player and preview).
#pragma once
#include "components/VisualViews.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class TimerView : public ObjectView {
 public:
  TimerView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTimerProps& props);
  ~TimerView() override;
  void ApplyProperties(const ObjectProps& props) override;
  // Interval and Enabled start, restart or stop the timer; the custom
  // events are the form's.
  void ApplyProperty(const ObjectProps& props, StringView name) override {
    if (name != u"CustomEvents") ApplyProperties(props);
  }
  void Place(const RECT&) override {}
  RECT Placed() const override { return RECT{object_.Left, object_.Top, object_.Left + 24, object_.Top + 24}; }
  void Show(bool) override {}
  void Enable(bool) override {}
  void SetHintText(const std::wstring&) override {}
  void SetCursorShape(HCURSOR) override {}
  bool Running() const { return timer_ != 0; }

 private:
  void Fire();
  TVoTimerProps& props_;
  uint32_t timer_ = 0;
  int32_t interval_ = 0;
};

}  // namespace kv::views
