// The runtime windows as the App, Form, MenuItem and StatusBarPanel methods
// see them (methods/RuntimeWindows.h), over the player's live windows.
// Every call resolves its handle again: a window closed, a page changed or
// a menu rebuilt since the handle was made leaves a stale handle, and the
// method then does nothing.
#include <map>
#include <memory>

#include "actions/Handles.h"
#include "methods/RuntimeWindows.h"
#include "model/Global.h"
#include "player/PlayerHost.h"
#include "player/ZephraForm.h"

namespace kv {
namespace {

TFormPart* ResolvePart(const ObjectRef& ref, uint8_t kind) {
  // A part resolves only while its form is still live, so a part of a closed form gives nullptr.
  auto* part = static_cast<TFormPart*>(ResolveHandle(ref, kind));
  return part != nullptr && IsLiveZephraForm(part->Form) ? part : nullptr;
}

class FormAdapter final : public IRuntimeWindow {
 public:
  explicit FormAdapter(ObjectRef ref) : ref_(ref) {}
  const ObjectRef& Ref() const { return ref_; }
  String Caption() override {
    TZephraForm* f = Form();
    return f ? f->Model().Caption : String();
  }
  void SetCaption(StringView caption) override {
    if (TZephraForm* f = Form()) {
      f->Model().Caption = String(caption);
      // Both the model and the window get the caption, so Caption reads back what was set.
      f->Window().SetCaption(caption);
    }
  }
  void Close() override {
    if (TZephraForm* f = Form()) f->CloseSoon();
  }
  bool GoToForm(StringView formName) override {
    TZephraForm* f = Form();
    int index = FindFormIndexNoCase(formName);
    // Names are matched without regard to case. An unknown name or a dead form answers false and
    // changes nothing.
    if (f == nullptr || index < 0) return false;
    f->GoToPage(index);
    return true;
  }
  void SetCanClose(bool canClose) override {
    if (TZephraForm* f = Form()) f->OnCloseQuery_CanClose = canClose;
  }
  bool CallCustomMethod(StringView name) override {
    TZephraForm* f = Form();
    return f != nullptr && f->CallCustomMethod(name);
  }
  void SetVisible(bool visible) override {
    TZephraForm* f = Form();
    // A closed form is neither hidden nor shown again.
    if (f == nullptr || f->Closed) return;
    if (!visible) {
      f->Window().Hide();
      return;
    }
    if (f->Window().Visible()) return;
    // Shown again without its show actions.
    const bool saved = f->CancelOnShowEvent;
    // Show runs with CancelOnShowEvent set, so the show actions are skipped. The old value is put
    // back only if the form is still live after Show.
    f->CancelOnShowEvent = true;
    f->Window().Show();
    if (IsLiveZephraForm(f)) f->CancelOnShowEvent = saved;
  }

 private:
  TZephraForm* Form() const {
    // The handle is resolved again on each call and is also checked against the live forms.
    TZephraForm* f = ResolveFormHandle(ref_);
    return f != nullptr && IsLiveZephraForm(f) ? f : nullptr;
  }
  ObjectRef ref_;
};

class MenuItemAdapter final : public IRuntimeMenuItem {
 public:
  explicit MenuItemAdapter(ObjectRef ref) : ref_(ref) {}
  const ObjectRef& Ref() const { return ref_; }
  bool Checked() override { return Get([](TMenuItemData& i) { return i.Checked; }); }
  void SetChecked(bool checked) override { Set([&](TMenuItemData& i) { i.Checked = checked; }); }
  bool Enabled() override { return Get([](TMenuItemData& i) { return i.Enabled; }); }
  void SetEnabled(bool enabled) override { Set([&](TMenuItemData& i) { i.Enabled = enabled; }); }
  bool Visible() override { return Get([](TMenuItemData& i) { return i.Visible; }); }
  void SetVisible(bool visible) override { Set([&](TMenuItemData& i) { i.Visible = visible; }); }
  void Click() override {
    TFormPart* p = ResolvePart(ref_, hkMenuItem);
    if (p != nullptr && p->Item != nullptr) p->Form->MenuItemClick(*p->Item);
  }

 private:
  template <class F>
  bool Get(F read) {
    TFormPart* p = ResolvePart(ref_, hkMenuItem);
    // A stale handle, or a part without an item, reads as false: the same as an unchecked,
    // disabled or hidden item.
    return p != nullptr && p->Item != nullptr && read(*p->Item);
  }
  template <class F>
  void Set(F write) {
    TFormPart* p = ResolvePart(ref_, hkMenuItem);
    if (p == nullptr || p->Item == nullptr) return;
    write(*p->Item);
    // The form is told after each change so that its window takes the new state.
    p->Form->UpdateMenuItem(*p->Item);
  }
  ObjectRef ref_;
};

class StatusPanelAdapter final : public IRuntimeStatusPanel {
 public:
  explicit StatusPanelAdapter(ObjectRef ref) : ref_(ref) {}
  const ObjectRef& Ref() const { return ref_; }
  String Caption() override {
    TFormPart* p = ResolvePart(ref_, hkStatusPanel);
    if (p == nullptr) return {};
    const auto& panels = p->Form->Model().StatusPanels;
    // A panel index outside the model's panels reads as empty text.
    return p->PanelIndex >= 0 && p->PanelIndex < static_cast<int>(panels.size())
               ? panels[static_cast<size_t>(p->PanelIndex)].Text
               : String();
  }
  void SetCaption(StringView caption) override {
    if (TFormPart* p = ResolvePart(ref_, hkStatusPanel)) p->Form->SetStatusPanelText(p->PanelIndex, caption);
  }

 private:
  ObjectRef ref_;
};

class PlayerRuntimeWindows final : public IRuntimeWindows {
 public:
  bool ShowPage(StringView formName, int kind, bool anyKeyClose, int closeAfterMs,
                ObjectRef& window) override {
    // The output handle is cleared first, so a failed lookup leaves it empty.
    window = {};
    int index = FindFormIndexNoCase(formName);
    if (index < 0) return false;
    TZephraForm* page = kv::ShowPage(index, {kind, anyKeyClose, closeAfterMs});
    // Answers true once the form name is found, even when no live page came back and the handle
    // stays empty.
    if (page != nullptr && IsLiveZephraForm(page)) window = page->WindowHandle();
    return true;
  }
  ObjectRef MainForm() override {
    TZephraForm* main = MainZephraForm();
    return main != nullptr ? main->WindowHandle() : ObjectRef{};
  }
  void Minimize() override { SetApplicationState(wsMinimized); }
  void Restore() override { SetApplicationState(wsNormal); }
  IRuntimeWindow* Window(const ObjectRef& ref) override {
    // Answers null for a handle that resolves to no form; otherwise answers the adapter kept for
    // that handle.
    if (ResolveFormHandle(ref) == nullptr) return nullptr;
    return Keep(windows_, ref);
  }
  IRuntimeMenuItem* MenuItem(const ObjectRef& ref) override {
    if (ResolvePart(ref, hkMenuItem) == nullptr) return nullptr;
    return Keep(items_, ref);
  }
  IRuntimeStatusPanel* StatusPanel(const ObjectRef& ref) override {
    if (ResolvePart(ref, hkStatusPanel) == nullptr) return nullptr;
    return Keep(panels_, ref);
  }

 private:
  using Key = std::pair<uint32_t, uint32_t>;
  // One adapter per handle, kept while its handle lives: an adapter in use
  // by an outer method call stays valid while a nested call asks for others.
  template <class A>
  A* Keep(std::map<Key, std::unique_ptr<A>>& adapters, const ObjectRef& ref) {
    // Adapters are keyed by id and generation, so a reused id with a new generation gets a new
    // adapter.
    Key key{ref.id, ref.generation};
    auto it = adapters.find(key);
    if (it != adapters.end()) return it->second.get();
    // At 64 adapters the stale ones are dropped before a new one is added. Live ones stay, so the
    // map can still grow past 64.
    if (adapters.size() >= 64) Prune(adapters);
    return adapters.emplace(key, std::make_unique<A>(ref)).first->second.get();
  }
  // Drops the adapters whose handles went stale. An adapter may be dropped
  // while one of its own calls runs (a custom method that closed its
  // window): no adapter touches its members after calling into actions.
  template <class A>
  static void Prune(std::map<Key, std::unique_ptr<A>>& adapters) {
    for (auto it = adapters.begin(); it != adapters.end();) {
      if (IsLiveHandle(it->second->Ref())) ++it;
      else it = adapters.erase(it);
    }
  }
  std::map<Key, std::unique_ptr<FormAdapter>> windows_;
  std::map<Key, std::unique_ptr<MenuItemAdapter>> items_;
  std::map<Key, std::unique_ptr<StatusPanelAdapter>> panels_;
};

}  // namespace

void InstallPlayerRuntimeWindows() {
  // One static set of runtime windows serves the process, so calling this again installs the same
  // object.
  static PlayerRuntimeWindows windows;
  SetRuntimeWindows(&windows);
}

}  // namespace kv
