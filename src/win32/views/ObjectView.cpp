/*
 * Base behaviour shared by the form's object views. ObjectView finds the parent window and scroll
 * offset, turns an object's stored bounds into a placement, lays out aligned children, and
 * forwards user events to the form's sink only when the object's type wires them. WindowedView
 * wraps a ui::Control child window, creating it, recreating it in the same z-order, and placing,
 * showing and enabling it. WindowlessView puts itself on its parent's item host instead. Views
 * find each other through the object's control record (Of).
 */
#include "win32/views/ObjectView.h"

#include <commctrl.h>

#include "components/ObjectTypes.h"
#include "components/DisplayClamp.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/ui/Menus.h"

namespace kv::views {

ObjectView::ObjectView(TVoObject& object, TVoObject* parent, TFormModel* form)
    : object_(object), parent_(parent), form_(form), host_(form ? form->Host : nullptr) {
  // An object type with no type info leaves wiring_ at its default.
  if (const ObjectTypeInfo* info = ObjectTypeInfoOf(object.ObjectType)) wiring_ = info->wiring;
}

ObjectView::~ObjectView() = default;

ObjectView* ObjectView::Of(const TVoObject& object) {
  auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  // nullptr when the object has no control record or its view is not an ObjectView.
  return control ? dynamic_cast<ObjectView*>(control->View.get()) : nullptr;
}

HWND ObjectView::ParentWindow() const {
  if (parent_) {
    if (ObjectView* p = Of(*parent_))
      if (HWND host = p->ChildHost()) return host;
  } else if (host_) {
    // The page panel: the form window's client area.
    if (HWND host = reinterpret_cast<HWND>(host_->PageWindow())) return host;
  }
  // Used when the parent has no window to host children.
  return ui::ParkingWindow();
}

POINT ObjectView::ParentScroll() const {
  ObjectView* p = parent_ ? Of(*parent_) : nullptr;
  return p ? p->ScrollOffset() : POINT{0, 0};
}

ui::Container* ObjectView::ParentItemHost() const {
  if (!parent_) return nullptr;
  ObjectView* p = Of(*parent_);
  return p ? p->ItemHost() : nullptr;
}

RECT ObjectView::RecordBounds(const TVoObject& object) const {
  // A top-level client-aligned object fills the page window's client area.
  if (!parent_ && object.Align == alClient) {
    RECT client{};
    GetClientRect(ParentWindow(), &client);
    return client;
  }
  POINT scroll = ParentScroll();
  // Stored positions are in scrolled-content coordinates; for example, Top 300 with a parent
  // scrolled down by 100 gives 200.
  int32_t left = object.Left - scroll.x, top = object.Top - scroll.y, width = object.Width, height = object.Height;
  ClampDisplayBounds(left, top, width, height);
  return RECT{left, top, left + width, top + height};
}

void ObjectView::ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) {
  Place(RecordBounds(object));
  if (commonProps & cpHint) SetHintText(W(object.Hint));
  if (commonProps & cpCursor) SetCursorShape(ui::CursorOf(object.Cursor));
  if (commonProps & cpEnabled) Enable(object.Enable);
  Show(visible);
  // An aligned object makes its parent lay out all its aligned children again.
  if (object.Align != alNone && parent_)
    if (ObjectView* p = Of(*parent_)) p->ArrangeChildren();
}

bool ObjectView::CurrentBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height,
                               TAlign& align) const {
  // The reverse of RecordBounds: the scroll offset is added back. Always answers true.
  RECT r = Placed();
  POINT scroll = ParentScroll();
  left = r.left + scroll.x;
  top = r.top + scroll.y;
  width = r.right - r.left;
  height = r.bottom - r.top;
  align = object_.Align;
  return true;
}

void ObjectView::ArrangeChildren() {
  HWND host = ChildHost();
  if (!host) return;
  RECT area;
  GetClientRect(host, &area);
  // Top, bottom, left, right, then the client: each in the children's order.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (const auto& child : object_.Objects) {
      if (!child || child->Align != pass) continue;
      ObjectView* v = Of(*child);
      if (!v) continue;
      RECT r = v->Placed();
      int w = r.right - r.left, h = r.bottom - r.top;
      RECT placed = area;
      switch (pass) {
        // min and max keep a child inside the area left, so a child larger than the rest takes
        // only what remains.
        case alTop: placed.bottom = std::min(area.bottom, area.top + h); area.top = placed.bottom; break;
        case alBottom: placed.top = std::max(area.top, area.bottom - h); area.bottom = placed.top; break;
        case alLeft: placed.right = std::min(area.right, area.left + w); area.left = placed.right; break;
        case alRight: placed.left = std::max(area.left, area.right - w); area.right = placed.left; break;
        default: break;
      }
      v->Place(placed);
    }
  }
}

void ObjectView::RaiseChange() {
  // Changes made while updating_ is set raise nothing.
  if (updating_ || !Wired(wChange)) return;
  if (IObjectEventSink* sink = Sink()) sink->ObjectChange(object_);
}

void ObjectView::MouseEnter() {
  if (Wired(wHover))
    if (IObjectEventSink* sink = Sink()) sink->ObjectMouseEnter(object_);
}

void ObjectView::MouseLeave() {
  if (Wired(wHover))
    if (IObjectEventSink* sink = Sink()) sink->ObjectMouseLeave(object_);
}

void ObjectView::MouseDown(int button, int x, int y) {
  if (Wired(wMouse))
    if (IObjectEventSink* sink = Sink()) sink->ObjectMouseDown(object_, static_cast<TMouseButton>(button), x, y);
}

void ObjectView::MouseMove(bool leftOnly, int x, int y) {
  if (Wired(wMouse))
    if (IObjectEventSink* sink = Sink()) sink->ObjectMouseMove(object_, leftOnly, x, y);
}

void ObjectView::MouseUp(int button, int x, int y) {
  if (Wired(wMouse))
    if (IObjectEventSink* sink = Sink()) sink->ObjectMouseUp(object_, static_cast<TMouseButton>(button), x, y);
  // After any mouse-up event is raised, button 1 also opens the popup menu.
  if (button == 1) ShowPopupMenu();
}

void ObjectView::Click() {
  if (Wired(wClick))
    if (IObjectEventSink* sink = Sink()) sink->ObjectClick(object_);
}

void ObjectView::DblClick() {
  if (Wired(wClick))
    if (IObjectEventSink* sink = Sink()) sink->ObjectDblClick(object_);
}

void ObjectView::KeyUp(WORD key) {
  // Key-ups are not gated by the wiring.
  if (IObjectEventSink* sink = Sink()) sink->ObjectKeyUp(object_, key);
}

void ObjectView::ShowPopupMenu() {
  // No menu, or one with no items, shows nothing.
  if (!object_.PopupMenu || object_.PopupMenu->Items.empty()) return;
  ui::MenuCommands menu;
  menu.Build(object_.PopupMenu->Items, true);
  POINT pt;
  GetCursorPos(&pt);
  HWND owner = Handle() ? Handle() : ParentWindow();
  // The menu's loop released nothing: the items the id names are still the object's.
  TMenuItemData* item = menu.ItemOf(menu.Track(owner, pt));
  // An id that names no item raises nothing.
  if (item)
    if (IObjectEventSink* sink = Sink()) sink->MenuItemClick(*item);
}

// Windowed views.

WindowedView::~WindowedView() {
  if (window_) {
    // Detached from this view and its hints removed before the window is destroyed.
    window_->Input = nullptr;
    if (window_->Handle()) ui::RemoveHints(window_->Handle());
    window_->Destroy();
  }
}

void WindowedView::Adopt(std::shared_ptr<ui::Control> window) {
  window_ = std::move(window);
  window_->Input = this;
  // The system puts a new child window below its siblings: a view goes
  // above them, so of two overlapping objects the later one in the form's
  // order is the one seen (the keyboard follows the order they were made).
  if (HWND h = window_->Handle())
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

WindowedView::Initial WindowedView::InitialPlacement() const {
  Initial initial;
  HWND parent = ParentWindow();
  // When the parent is already on screen, the record's bounds and visibility are not used at
  // creation; they are left to Place and Show afterwards.
  if (IsWindowVisible(parent)) return initial;
  initial.bounds = RecordBounds(object_);
  auto* control = dynamic_cast<TVoControl*>(object_.ObjectControl.get());
  // Made visible only when the control record says it is shown.
  initial.visible = control && control->Shown ? WS_VISIBLE : 0;
  return initial;
}

bool WindowedView::CreateControl(const wchar_t* className, DWORD exStyle, DWORD style, const std::wstring& text) {
  auto control = std::make_shared<ui::Control>();
  const Initial at = InitialPlacement();
  const RECT& r = at.bounds;
  if (!control->CreateControl(className, exStyle, text.c_str(), style | WS_CHILD | WS_CLIPSIBLINGS | at.visible,
                              r.left, r.top, r.right - r.left, r.bottom - r.top, ParentWindow()))
    return false;
  control->ClickOnRelease = false;
  Adopt(std::move(control));
  return true;
}

bool WindowedView::RecreateControl(const wchar_t* className, DWORD exStyle, DWORD style) {
  RECT placed{};
  const bool had = Handle() != nullptr;
  std::shared_ptr<ui::Control> old;
  HWND above = nullptr;  // the new window takes the old one's place in the stack
  if (had) {
    placed = Placed();
    // GW_HWNDPREV is the sibling just above it.
    above = GetWindow(Handle(), GW_HWNDPREV);
    old = window_;
    window_->Input = nullptr;
    window_->Destroy();
    window_.reset();
  }
  if (!CreateControl(className, exStyle, style)) return false;
  if (had) {
    window_->TakeCreationOrderOf(*old);
    // Placed right after the old window's upper neighbour, which is the old window's slot; with no
    // neighbour it goes to the top.
    SetWindowPos(Handle(), above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Place(placed);
    Show(object_.Visible);
    Enable(object_.Enable);
  }
  return true;
}

void WindowedView::SetFont(const TFont& font) {
  // A window not on screen yet draws with its font when it first paints.
  if (HWND h = Handle())
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(ui::FontOf(font)), IsWindowVisible(h) ? TRUE : FALSE);
}

void WindowedView::Place(const RECT& r) {
  if (!Handle()) return;
  RECT now = Placed();
  // Does nothing when the bounds are unchanged.
  if (EqualRect(&now, &r)) return;
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WindowedView::Placed() const {
  RECT r{};
  if (!Handle()) return r;
  GetWindowRect(Handle(), &r);
  // Maps screen coordinates to the parent's client coordinates, which SetWindowPos takes.
  MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void WindowedView::Show(bool shown) {
  HWND h = Handle();
  if (!h) return;
  const bool now = (GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE) != 0;
  // Called only when the state changes; SW_SHOWNA shows the window without activating it.
  if (now != shown) ShowWindow(h, shown ? SW_SHOWNA : SW_HIDE);
}

void WindowedView::Enable(bool enabled) {
  if (Handle()) EnableWindow(Handle(), enabled ? TRUE : FALSE);
}

void WindowedView::SetHintText(const std::wstring& hint) {
  if (window_) window_->SetHint(hint);
}

void WindowedView::SetFocus() {
  HWND h = Handle();
  if (h && IsWindowVisible(h) && IsWindowEnabled(h)) ::SetFocus(h);
}

void WindowedView::SetCursorShape(HCURSOR cursor) {
  if (window_) window_->Cursor = cursor;
}

// Windowless views.

WindowlessView::WindowlessView(TVoObject& object, TVoObject* parent, TFormModel* form)
    : ObjectView(object, parent, form) {
  // Takes its own input and puts itself on the parent's item host, if the parent has one.
  Input = this;
  PutOn(ParentItemHost());
}

}  // namespace kv::views
