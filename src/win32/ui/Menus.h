// Menus built from the records: the menu bar of a form and the popup menus
// of objects. Command ids map back to the items; a menu owns its ids.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "model/Project.h"

namespace kv::ui {

class MenuCommands {
 public:
  MenuCommands() = default;
  MenuCommands(const MenuCommands&) = delete;
  MenuCommands& operator=(const MenuCommands&) = delete;
  ~MenuCommands();

  // A menu bar (popup false) or a popup menu of the items; nullptr when
  // items is empty. The menu built before is the caller's to destroy once
  // it is detached from its window (a menu bar is destroyed with it).
  HMENU Build(const std::vector<std::unique_ptr<TMenuItemData>>& items, bool popup);
  HMENU Menu() const { return menu_; }
  // The item of a command id of this menu; nullptr when none.
  TMenuItemData* ItemOf(UINT id) const;
  // The enabled, visible item whose short cut is vk with these modifiers.
  TMenuItemData* ItemOfShortCut(WORD vk, bool shift, bool ctrl, bool alt) const;
  // Shows the popup at a screen point; answers the chosen command id (0:
  // none). Its loop holds a NestedLoopGuard: the caller looks the id up
  // (ItemOf) afterwards, in items that nothing released meanwhile.
  UINT Track(HWND owner, POINT screen);

 private:
  void Fill(HMENU menu, const std::vector<std::unique_ptr<TMenuItemData>>& items);
  HMENU menu_ = nullptr;
  std::map<UINT, TMenuItemData*> commands_;
  UINT next_ = 0;
};

// A short cut as stored (virtual key in the low byte; 0x2000 Shift,
// 0x4000 Ctrl, 0x8000 Alt) as the text shown beside a caption.
std::wstring ShortCutText(uint16_t shortCut);

}  // namespace kv::ui
