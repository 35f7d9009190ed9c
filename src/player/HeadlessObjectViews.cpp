#include "player/HeadlessObjectViews.h"

#include <algorithm>

#include "actions/DateTimeText.h"
#include "components/EditMask.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "player/HeadlessFormWindow.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

class RecordOnlyView : public IObjectView {};

// The value controls without windows: what a control would show is what
// is read back: positions and spin values inside their range (a range
// stored upside down taken the right way round), a mask edit's text as its
// mask takes it, and a date-time picker set to show the loading time.
class HeadlessValueView : public IObjectView {
 public:
  explicit HeadlessValueView(ObjectProps& props) {
    if (auto* p = dynamic_cast<TVoDateTimePickerProps*>(&props); p && p->SetNow) p->DateTime = NowDateTime();
  }
  void ReadLiveState(ObjectProps& props) override {
    if (auto* p = dynamic_cast<TVoTrackBarProps*>(&props)) p->Position = Clamp(p->Position, p->Min, p->Max);
    else if (auto* p = dynamic_cast<TVoProgressBarProps*>(&props)) p->Position = Clamp(p->Position, p->Min, p->Max);
    else if (auto* p = dynamic_cast<TVoScrollBarProps*>(&props)) ScrollPosition(*p);
    else if (auto* p = dynamic_cast<TVoSpinEditProps*>(&props)) SpinValue(*p);
    else if (auto* p = dynamic_cast<TVoMaskEditProps*>(&props)) MaskText(*p);
  }

 private:
  static int32_t Clamp(int32_t v, int32_t a, int32_t b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }
  static void ScrollPosition(TVoScrollBarProps& p) {
    // The thumb's page takes room at the end of the range.
    const int64_t low = std::min(p.Min, p.Max), high = std::max(p.Min, p.Max);
    const int64_t page = std::clamp<int64_t>(p.PageSize, 0, high - low + 1);
    const int64_t top = std::max(low, high - std::max<int64_t>(page, 1) + 1);
    p.Position = static_cast<int32_t>(std::clamp<int64_t>(p.Position, low, top));
  }
  static void SpinValue(TVoSpinEditProps& p) {
    if (p.MinValue < p.MaxValue) p.Value = std::clamp(p.Value, p.MinValue, p.MaxValue);
    p.Text = IntToStr(p.Value);
  }
  static void MaskText(TVoMaskEditProps& p) {
    EditMask mask(p.EditMask);
    if (!mask.Active()) return;
    mask.SetText(p.Text);
    p.Text = mask.Text();
  }
};

class HeadlessTimerView : public IObjectView {
 public:
  HeadlessTimerView(TVoObject& object, TFormModel* form) : object_(object), form_(form) {}
  ~HeadlessTimerView() override { Stop(); }
  void ApplyCommon(const TVoObject&, uint8_t, bool) override { Update(); }
  void ApplyProperties(const ObjectProps&) override { Update(); }
  void ApplyProperty(const ObjectProps&, StringView) override { Update(); }

 private:
  void Update() {
    auto* timer = PropsAs<TVoTimerProps>(object_);
    const bool run = timer && timer->Enabled && object_.Enable && timer->Interval > 0 && form_ &&
                     form_->Mode == ObjectMode::Player;
    const uint32_t interval = timer ? static_cast<uint32_t>(timer->Interval) : 0;
    if (run && id_ != 0 && interval == interval_) return;
    Stop();
    if (!run) return;
    interval_ = interval;
    TFormModel* form = form_;
    TVoObject* object = &object_;
    id_ = HeadlessEvents().AddTimer(this, interval, true, [form, object] {
      if (TZephraForm* owner = TZephraForm::FromModel(form)) owner->ObjectTimer(*object);
    });
  }
  void Stop() {
    if (id_ != 0) HeadlessEvents().RemoveTimer(id_);
    id_ = 0;
  }
  TVoObject& object_;
  TFormModel* form_;
  uint64_t id_ = 0;
  uint32_t interval_ = 0;
};

class PlayerViewFactory : public IObjectViewFactory {
 public:
  std::unique_ptr<IObjectView> CreateView(TVoObject& object, ObjectProps& props, TVoObject*,
                                          TFormModel* form) override {
    if (object.ObjectType == otTimer) return std::make_unique<HeadlessTimerView>(object, form);
    switch (object.ObjectType) {
      case otMaskEdit: case otSpinEdit: case otDateTimePicker: case otTrackBar: case otProgressBar:
      case otScrollBar: return std::make_unique<HeadlessValueView>(props);
      default: break;
    }
    return std::make_unique<RecordOnlyView>();
  }
};

}  // namespace

IObjectViewFactory& HeadlessPlayerViewFactory() {
  static PlayerViewFactory factory;
  return factory;
}

}  // namespace kv
