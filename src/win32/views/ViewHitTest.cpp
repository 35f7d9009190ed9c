#include "win32/views/ViewHitTest.h"

#include "win32/views/ObjectView.h"

namespace kv::views {
namespace {

ObjectView* ViewOfWindow(HWND hwnd) {
  auto* control = dynamic_cast<ui::Control*>(ui::Window::FromHandle(hwnd));
  return control ? dynamic_cast<ObjectView*>(control->Input) : nullptr;
}

bool Shown(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

constexpr int kMaxDepth = 200;  // far deeper than any form nests its containers

// The object under pt among container's children (pt in the client
// coordinates of its child host); nullptr when none is there.
TVoObject* ChildAt(ObjectView& container, POINT pt, int depth) {
  if (depth > kMaxDepth) return nullptr;
  HWND host = container.ChildHost();
  if (!host) return nullptr;
  // The child windows, topmost first.
  for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!Shown(child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    if (!PtInRect(&r, pt)) continue;
    ObjectView* view = ViewOfWindow(child);
    if (!view) continue;
    if (HWND inner = view->ChildHost()) {
      POINT p = pt;
      MapWindowPoints(host, inner, &p, 1);
      if (TVoObject* deeper = ChildAt(*view, p, depth + 1)) return deeper;
    }
    return &view->Object();
  }
  // The windowless items, painted under the child windows.
  if (ui::Container* items = container.ItemHost()) {
    POINT p = pt;
    if (items->Handle() != host) MapWindowPoints(host, items->Handle(), &p, 1);
    if (ui::WindowlessItem* item = items->ItemAt(p))
      if (auto* view = dynamic_cast<ObjectView*>(item->Input)) return &view->Object();
  }
  return nullptr;
}

}  // namespace

TVoObject* ObjectAtPoint(TVoObject& pagePanel, POINT point) {
  ObjectView* page = ObjectView::Of(pagePanel);
  HWND host = page ? page->ChildHost() : nullptr;
  if (!host) return nullptr;
  RECT client{};
  GetClientRect(host, &client);
  if (!PtInRect(&client, point)) return nullptr;
  TVoObject* hit = ChildAt(*page, point, 0);
  return hit ? hit : &pagePanel;
}

}  // namespace kv::views
