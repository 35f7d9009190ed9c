/*
 * Supplies the object views for the headless player. The factory picks a view by object type, or
 * else by record type, and each view works only on the object's record and on the headless event
 * loop. A timer view registers a repeating timer on HeadlessEvents(), with itself as owner, and
 * passes each tick to the form host's ObjectTimer. Value views rewrite their records so that a
 * read gives what a control would show. Tree and list views remember the last selection as a
 * handle and report a change to the host. The free functions at the end find a tree or list
 * object's view and drive it as a user's selection or key would.
 */
#include "player/HeadlessObjectViews.h"

#include <algorithm>

#include "actions/DateTimeText.h"
#include "actions/Handles.h"
#include "components/EditMask.h"
#include "components/FormModel.h"
#include "components/PropertyRules.h"
#include "components/ViewItems.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "player/HeadlessFormWindow.h"

namespace kv {
namespace {

// The fallback view for every other object. It overrides nothing, so the record alone holds the
// state.
class RecordOnlyView : public IObjectView {};

// The value controls without windows: what a control would show is what
// is read back: positions and spin values inside their range (a range
// stored upside down taken the right way round), a mask edit's text as its
// mask takes it, and a date-time picker set to show the loading time.
class HeadlessValueView : public IObjectView {
 public:
  // A picker whose SetNow is set takes the current time once, when its view is made, so later
  // reads keep that loading time.
  explicit HeadlessValueView(ObjectProps& props) {
    if (auto* p = dynamic_cast<TVoDateTimePickerProps*>(&props); p && p->SetNow) p->DateTime = NowDateTime();
  }
  void ReadLiveState(ObjectProps& props) override {
    // Each branch rewrites the record in place, so the read that follows sees the adjusted value.
    // Only the first matching record type is handled.
    if (auto* p = dynamic_cast<TVoTrackBarProps*>(&props)) p->Position = ClampPosition(p->Position, p->Min, p->Max);
    else if (auto* p = dynamic_cast<TVoProgressBarProps*>(&props))
      p->Position = ClampPosition(p->Position, p->Min, p->Max);
    else if (auto* p = dynamic_cast<TVoScrollBarProps*>(&props)) ScrollPosition(*p);
    else if (auto* p = dynamic_cast<TVoSpinEditProps*>(&props)) SpinValue(*p);
    else if (auto* p = dynamic_cast<TVoMaskEditProps*>(&props)) MaskText(*p);
  }

 private:
  static void ScrollPosition(TVoScrollBarProps& p) {
    // The thumb's page takes room at the end of the range.
    const int64_t low = std::min(p.Min, p.Max), high = std::max(p.Min, p.Max);
    // Example: Min 0, Max 100 and PageSize 10 give a page of 10 and a top of 91, so a Position of
    // 100 reads back as 91. A PageSize larger than the range is cut to the range's size, and a
    // page of 0 counts as 1.
    const int64_t page = std::clamp<int64_t>(p.PageSize, 0, high - low + 1);
    const int64_t top = std::max(low, high - std::max<int64_t>(page, 1) + 1);
    p.Position = static_cast<int32_t>(std::clamp<int64_t>(p.Position, low, top));
  }
  static void SpinValue(TVoSpinEditProps& p) {
    // Only a range with MinValue below MaxValue clamps; equal or reversed bounds leave Value as it
    // is. Text is rebuilt from Value either way.
    if (p.MinValue < p.MaxValue) p.Value = std::clamp(p.Value, p.MinValue, p.MaxValue);
    p.Text = IntToStr(p.Value);
  }
  static void MaskText(TVoMaskEditProps& p) {
    // With an inactive mask the text is left untouched. Otherwise the text is passed through the
    // mask and read back, so it holds what the mask accepted.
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
  // The timer runs only while the timer record and the object are both enabled, the interval is
  // positive and the form is in player mode. A null form stops it.
  void Update() {
    auto* timer = PropsAs<TVoTimerProps>(object_);
    const bool run = timer && timer->Enabled && object_.Enable && timer->Interval > 0 && form_ &&
                     form_->Mode == ObjectMode::Player;
    const uint32_t interval = timer ? static_cast<uint32_t>(timer->Interval) : 0;
    // When the timer is already running with the same interval it is left alone, so reapplying
    // properties does not restart its countdown.
    if (run && id_ != 0 && interval == interval_) return;
    Stop();
    if (!run) return;
    interval_ = interval;
    TFormModel* form = form_;
    TVoObject* object = &object_;
    // The callback captures the form and object pointers, not this. The host is checked at every
    // tick because it may be absent. The timer is removed in Stop, which the destructor calls.
    id_ = HeadlessEvents().AddTimer(this, interval, true, [form, object] {
      if (form->Host) form->Host->Events().ObjectTimer(*object);
    });
  }
  void Stop() {
    // An id of 0 means no timer is registered; AddTimer's ids start at 1.
    if (id_ != 0) HeadlessEvents().RemoveTimer(id_);
    id_ = 0;
  }
  TVoObject& object_;
  TFormModel* form_;
  uint64_t id_ = 0;
  uint32_t interval_ = 0;
};

// Tree and list views: the records are the whole state. A selection made
// through a method reaches the form as the control's own report would.
class HeadlessTreeView : public IObjectView {
 public:
  HeadlessTreeView(TVoObject& object, TVoTreeViewProps& props, TFormModel* form)
      : object_(object), props_(props), form_(form) {
    props_.Object = &object_;
  }
  void ApplyProperties(const ObjectProps&) override { Remember(); }
  void ApplyProperty(const ObjectProps&, StringView name) override {
    // Any other property only refreshes the remembered selection and reports no event.
    if (name != u"Selected") return Remember();
    TTreeNodeRecord* node = SelectedNode(props_);
    // The remembered handle is resolved and compared with the current node. Reapplying the same
    // selection is therefore silent.
    if (node == ResolveTreeNode(selected_)) return;
    Remember();
    // The remembered selection is updated before the host's event runs. A cleared selection is
    // remembered but not reported.
    if (node && form_ && form_->Host) form_->Host->Events().TreeViewChange(object_, node);
  }
  void Select(TTreeNodeRecord* node) {
    SelectNode(props_, node);
    // Going through ApplyProperty means a method's selection is reported exactly as a property
    // change would be.
    ApplyProperty(props_, u"Selected");
  }

 private:
  void Remember() {
    TTreeNodeRecord* node = SelectedNode(props_);
    // The selection is kept as a handle that ResolveTreeNode turns back into a node, not as a raw
    // pointer. An empty ObjectRef stands for no selection.
    selected_ = node ? TreeNodeHandle(*node) : ObjectRef{};
  }
  TVoObject& object_;
  TVoTreeViewProps& props_;
  TFormModel* form_;
  ObjectRef selected_;
};

class HeadlessListView : public IObjectView {
 public:
  HeadlessListView(TVoObject& object, TVoListViewProps& props, TFormModel* form)
      : object_(object), props_(props), form_(form) {
    props_.Object = &object_;
  }
  void ApplyProperties(const ObjectProps&) override { Remember(); }
  void ApplyProperty(const ObjectProps&, StringView name) override {
    if (name != u"Selected") return Remember();
    TListViewItem* item = SelectedItem(props_);
    TListViewItem* before = ResolveListItem(selected_);
    // Unlike the tree view, a cleared selection is reported too: ListViewChange then gets nullptr
    // and false.
    if (item == before) return;
    Remember();
    if (!form_ || !form_->Host) return;
    if (item) form_->Host->Events().ListViewChange(object_, item, true);
    else form_->Host->Events().ListViewChange(object_, nullptr, false);
  }
  void Select(TListViewItem* item) {
    SelectItem(props_, item);
    ApplyProperty(props_, u"Selected");
  }
  void Key(char16_t key) {
    // The key goes straight to the host's key-press event; the record is not changed here.
    if (form_ && form_->Host) form_->Host->Events().ListViewKeyPress(object_, key);
  }

 private:
  void Remember() {
    TListViewItem* item = SelectedItem(props_);
    selected_ = item ? ListItemHandle(*item) : ObjectRef{};
  }
  TVoObject& object_;
  TVoListViewProps& props_;
  TFormModel* form_;
  ObjectRef selected_;
};

template <class View>
View* HeadlessViewOf(TVoObject& object) {
  // Answers null when the object has no control or its control's view is not of the asked type.
  // The free functions below then answer false.
  auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  return c ? dynamic_cast<View*>(c->View.get()) : nullptr;
}

class PlayerViewFactory : public IObjectViewFactory {
 public:
  std::unique_ptr<IObjectView> CreateView(TVoObject& object, ObjectProps& props, TVoObject*,
                                          TFormModel* form) override {
    // Timers are matched first, by object type, before the value controls and the record-type
    // checks.
    if (object.ObjectType == otTimer) return std::make_unique<HeadlessTimerView>(object, form);
    switch (object.ObjectType) {
      case otMaskEdit: case otSpinEdit: case otDateTimePicker: case otTrackBar: case otProgressBar:
      case otScrollBar: return std::make_unique<HeadlessValueView>(props);
      default: break;
    }
    // Trees and lists are recognised by their record type, not by their object type.
    if (auto* tree = dynamic_cast<TVoTreeViewProps*>(&props))
      return std::make_unique<HeadlessTreeView>(object, *tree, form);
    if (auto* list = dynamic_cast<TVoListViewProps*>(&props))
      return std::make_unique<HeadlessListView>(object, *list, form);
    return std::make_unique<RecordOnlyView>();
  }
};

}  // namespace

bool HeadlessSelectNode(TVoObject& tree, int32_t absoluteIndex) {
  auto* view = HeadlessViewOf<HeadlessTreeView>(tree);
  auto* props = PropsAs<TVoTreeViewProps>(tree);
  if (!view || !props) return false;
  std::vector<TTreeNodeRecord*> nodes = NodesInOrder(*props);
  // absoluteIndex counts nodes in NodesInOrder's order over the whole tree. Example: with 3 nodes,
  // 0 to 2 are accepted and 3 answers false.
  if (absoluteIndex < 0 || absoluteIndex >= static_cast<int32_t>(nodes.size())) return false;
  view->Select(nodes[static_cast<size_t>(absoluteIndex)]);
  return true;
}

bool HeadlessSelectItem(TVoObject& list, int32_t index) {
  auto* view = HeadlessViewOf<HeadlessListView>(list);
  auto* props = PropsAs<TVoListViewProps>(list);
  if (!view || !props) return false;
  // Example: with 4 items, indexes -1 to 3 pass. An index of -1 reaches Select as nullptr.
  if (index < -1 || index >= static_cast<int32_t>(props->Items.size())) return false;
  view->Select(index < 0 ? nullptr : props->Items[static_cast<size_t>(index)].get());
  return true;
}

bool HeadlessListKey(TVoObject& list, char16_t key) {
  auto* view = HeadlessViewOf<HeadlessListView>(list);
  if (!view) return false;
  view->Key(key);
  return true;
}

IObjectViewFactory& HeadlessPlayerViewFactory() {
  // One factory serves the whole process and is built on first use.
  static PlayerViewFactory factory;
  return factory;
}

}  // namespace kv
