/*
 * Runs a timer while the record is enabled with an interval above 0, a form exists and it is not
 * in designer mode, and passes each tick to the form's timer event; the destructor stops it.
 */
#include "win32/views/TimerView.h"

#include "win32/ui/Timers.h"

namespace kv::views {

TimerView::TimerView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTimerProps& props)
    : ObjectView(object, parent, form), props_(props) {}

TimerView::~TimerView() { ui::StopTimer(timer_); }

void TimerView::ApplyProperties(const ObjectProps&) {
  bool run = props_.Enabled && props_.Interval > 0 && form_ && form_->Mode != ObjectMode::Designer;
  if (!run) {
    ui::StopTimer(timer_);
    timer_ = 0;
    return;
  }
  // A running timer with an unchanged interval is kept, so its period does not restart.
  if (timer_ != 0 && interval_ == props_.Interval) return;
  ui::StopTimer(timer_);
  interval_ = props_.Interval;
  timer_ = ui::StartTimer(static_cast<uint32_t>(interval_), [this] { Fire(); });
}

void TimerView::Fire() {
  if (!props_.Enabled) return;
  if (IObjectEventSink* sink = Sink()) sink->ObjectTimer(object_);
}

}  // namespace kv::views
