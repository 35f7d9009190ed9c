#include "player/HeadlessObjectViews.h"

#include "components/VisualViews.h"
#include "player/HeadlessFormWindow.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

class RecordOnlyView : public IObjectView {};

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
  std::unique_ptr<IObjectView> CreateView(TVoObject& object, ObjectProps&, TVoObject*,
                                          TFormModel* form) override {
    if (object.ObjectType == otTimer) return std::make_unique<HeadlessTimerView>(object, form);
    return std::make_unique<RecordOnlyView>();
  }
};

}  // namespace

IObjectViewFactory& HeadlessPlayerViewFactory() {
  static PlayerViewFactory factory;
  return factory;
}

}  // namespace kv
