/*
 * Turns the menu records into native menus and maps the command ids it hands out back to the
 * items. Build resets the id table and fills a menu bar or popup through the recursive Fill, which
 * gives each leaf item the next id from kFirstCommand. ItemOf and ItemOfShortCut look items up in
 * that table. Track shows the popup and answers the chosen id, which the caller resolves with
 * ItemOf.
 */
#include "win32/ui/Menus.h"

#include <string>

#include "components/DisplayClamp.h"
#include "platform/NestedLoop.h"
#include "win32/Win32Platform.h"

namespace kv::ui {
namespace {

// Ids of menu commands: above those of controls and system commands.
constexpr UINT kFirstCommand = 0x1000;
constexpr UINT kLastCommand = 0xEFFF;

}  // namespace

std::wstring ShortCutText(uint16_t shortCut) {
  WORD vk = shortCut & 0xFF;
  if (vk == 0) return {};
  std::wstring text;
  if (shortCut & 0x4000) text += L"Ctrl+";
  if (shortCut & 0x2000) text += L"Shift+";
  if (shortCut & 0x8000) text += L"Alt+";
  // Function keys are named directly: VK_F5 is 0x74, so 0x4074 (Ctrl with F5) reads "Ctrl+F5"; the
  // modifiers always come in the order Ctrl, Shift, Alt.
  if (vk >= VK_F1 && vk <= VK_F24) return text + L"F" + std::to_wstring(vk - VK_F1 + 1);
  UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  wchar_t name[64] = {};
  if (scan && GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 64) > 0) return text + name;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return text + static_cast<wchar_t>(vk);
  return text + L"#" + std::to_wstring(vk);
}

MenuCommands::~MenuCommands() {
  if (menu_ && IsMenu(menu_)) DestroyMenu(menu_);
}

void MenuCommands::Fill(HMENU menu, const std::vector<std::unique_ptr<TMenuItemData>>& items) {
  int shown = 0;
  for (const auto& item : items) {
    if (!item || !item->Visible) continue;
    // The limit counts every visible item, separators and submenus included, and drops the rest of
    // this level.
    if (++shown > kMaxDisplayItems) break;
    if (item->Caption == u"-") {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::wstring caption = W(item->Caption);
    std::wstring keys = ShortCutText(item->ShortCut);
    if (!keys.empty()) caption += L"\t" + keys;
    UINT flags = MF_STRING | (item->Enabled ? 0 : MF_GRAYED) | (item->Checked ? MF_CHECKED : 0);
    if (!item->Items.empty()) {
      HMENU sub = CreatePopupMenu();
      Fill(sub, item->Items);
      AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
    } else {
      // The counter grows even for an item past kLastCommand, which is then left out of the menu.
      UINT id = kFirstCommand + next_++;
      if (id > kLastCommand) continue;
      commands_[id] = item.get();
      AppendMenuW(menu, flags, id, caption.c_str());
      if (item->Default) SetMenuDefaultItem(menu, id, FALSE);
    }
  }
}

HMENU MenuCommands::Build(const std::vector<std::unique_ptr<TMenuItemData>>& items, bool popup) {
  // The previous menu is only forgotten here, not destroyed.
  menu_ = nullptr;
  commands_.clear();
  next_ = 0;
  if (items.empty()) return nullptr;
  menu_ = popup ? CreatePopupMenu() : CreateMenu();
  Fill(menu_, items);
  return menu_;
}

TMenuItemData* MenuCommands::ItemOf(UINT id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

TMenuItemData* MenuCommands::ItemOfShortCut(WORD vk, bool shift, bool ctrl, bool alt) const {
  uint16_t wanted = static_cast<uint16_t>(vk | (shift ? 0x2000 : 0) | (ctrl ? 0x4000 : 0) | (alt ? 0x8000 : 0));
  for (const auto& [id, item] : commands_)
    if (item->ShortCut == wanted && item->Enabled && item->Visible) return item;
  return nullptr;
}

UINT MenuCommands::Track(HWND owner, POINT screen) {
  if (!menu_) return 0;
  // The owner is brought to the foreground so that a click outside the popup dismisses it.
  SetForegroundWindow(owner);
  NestedLoopGuard loop;
  // TPM_RETURNCMD returns the id instead of sending WM_COMMAND, and TPM_NONOTIFY keeps the menu's
  // notifications from the owner.
  UINT id = static_cast<UINT>(TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                             screen.y, 0, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  return id;
}

}  // namespace kv::ui
