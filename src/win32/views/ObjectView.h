// The base of the Windows views of placed objects: the common properties
// (bounds clamped for display, visibility, enabled, hint, cursor, popup
// menu, alignment within the parent), the live bounds read back, and the
// object's events raised to the form's sink as the type's wiring allows.
// WindowedView puts the object on a window of its own; WindowlessView
// lets the parent container paint and hit-test it.
#pragma once
#include <memory>
#include <string>

#include "components/FormModel.h"
#include "components/ObjectFactory.h"
#include "win32/ui/Control.h"

namespace kv::views {

class ObjectView : public IObjectView, public ui::InputHandler {
 public:
  ObjectView(TVoObject& object, TVoObject* parent, TFormModel* form);
  ~ObjectView() override;

  // The view of a placed object; nullptr when it has none of ours.
  static ObjectView* Of(const TVoObject& object);

  TVoObject& Object() const { return object_; }
  // The window that parents the windows of child objects (nullptr: none).
  virtual HWND ChildHost() const { return nullptr; }
  // The container that paints windowless child objects (nullptr: none).
  virtual ui::Container* ItemHost() const { return nullptr; }
  // The window of the object itself (nullptr for windowless objects).
  virtual HWND Handle() const { return nullptr; }
  // How far the child host is scrolled: children sit that much further up
  // and left on screen than their records say.
  virtual POINT ScrollOffset() const { return POINT{0, 0}; }
  // Places the children whose Align is set within the child host.
  void ArrangeChildren();
  // Where the record puts the object in its parent's client area (the page
  // panel fills its host), clamped for display.
  RECT RecordBounds(const TVoObject& object) const;

  // IObjectView
  void ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) override;
  bool CurrentBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height,
                     TAlign& align) const override;
  // Stacking and moving between containers (ViewArrange.cpp).
  void BringToTop() override;
  void Reparent(TVoObject* newParent) override;

  // InputHandler: the object's events to the form.
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(int button, int x, int y) override;
  void MouseMove(bool leftOnly, int x, int y) override;
  void MouseUp(int button, int x, int y) override;
  void Click() override;
  void DblClick() override;
  void KeyUp(WORD key) override;

  // Placement in the parent's client coordinates, already clamped.
  virtual void Place(const RECT& r) = 0;
  virtual RECT Placed() const = 0;
  virtual void Show(bool shown) = 0;
  virtual void Enable(bool enabled) = 0;
  virtual void SetHintText(const std::wstring& hint) = 0;
  virtual void SetCursorShape(HCURSOR cursor) = 0;

 protected:
  // Where this object's window or item goes.
  HWND ParentWindow() const;
  POINT ParentScroll() const;
  ui::Container* ParentItemHost() const;
  // The form the events go to. A handler may go on using its view after
  // calling it: the form releases nothing while its lists run, and no
  // window releases anything while a nested loop (message box, dialog,
  // popup menu) is open (platform/NestedLoop.h); the release comes from
  // the message loop afterwards.
  IObjectEventSink* Sink() const { return host_ ? &host_->Events() : nullptr; }
  bool Wired(uint16_t bit) const { return (wiring_ & bit) != 0; }
  // The change event (edits, lists...), unless the view is setting its own
  // contents.
  void RaiseChange();
  bool updating_ = false;  // a property is being applied: no change event

  TVoObject& object_;
  TVoObject* parent_;
  TFormModel* form_;
  IViewHost* host_;  // the form's, given when the view is made

 private:
  void ShowPopupMenu();
  uint16_t wiring_ = 0;
};

// An object on a window of its own (a control or one of our containers).
class WindowedView : public ObjectView {
 public:
  using ObjectView::ObjectView;
  ~WindowedView() override;
  HWND Handle() const override { return window_ ? window_->Handle() : nullptr; }
  void Place(const RECT& r) override;
  RECT Placed() const override;
  void Show(bool shown) override;
  void Enable(bool enabled) override;
  void SetHintText(const std::wstring& hint) override;
  void SetCursorShape(HCURSOR cursor) override;
  // The keyboard focus, when the window is shown and enabled.
  void SetFocus() override;

 protected:
  // Takes over a created window: input goes to this view.
  void Adopt(std::shared_ptr<ui::Control> window);
  // Bounds and visibility a new window of the object is created with: its
  // record's place, shown when the object is, as long as the window it goes
  // on is not on screen yet (then nothing paints before the properties
  // are applied, and no separate move and show follow for each control).
  // Otherwise hidden at 0,0 until ApplyCommon places and shows it.
  struct Initial {
    RECT bounds{};
    DWORD visible = 0;  // WS_VISIBLE or 0
  };
  Initial InitialPlacement() const;
  // Creates a subclassed common control as the window, at its initial
  // placement.
  bool CreateControl(const wchar_t* className, DWORD exStyle, DWORD style, const std::wstring& text = {});
  // Replaces the window by a new one of other creation styles, keeping its
  // place, visibility and enabled state.
  bool RecreateControl(const wchar_t* className, DWORD exStyle, DWORD style);
  void SetFont(const TFont& font);
  std::shared_ptr<ui::Control> window_;
};

// An object painted by its parent container.
class WindowlessView : public ObjectView, public ui::WindowlessItem {
 public:
  WindowlessView(TVoObject& object, TVoObject* parent, TFormModel* form);
  void Place(const RECT& r) override { SetBounds(r); }
  RECT Placed() const override { return Bounds; }
  void Show(bool shown) override { SetVisible(shown); }
  void Enable(bool enabled) override { enabled_ = enabled; }
  void SetHintText(const std::wstring& hint) override { SetHint(hint); }
  void SetCursorShape(HCURSOR cursor) override { Cursor = cursor; }

 protected:
  bool enabled_ = true;
};

using ui::WindowText;

}  // namespace kv::views
