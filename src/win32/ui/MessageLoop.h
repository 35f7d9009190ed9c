// The message loops of the runtime and the keyboard navigation they apply
// before dispatching: Tab and Shift+Tab move between the controls of a
// window in their placed order (only those with a tab stop, visible and
// enabled), Enter clicks the focused button or else the window's default
// button, Escape its cancel button, arrow keys move within a radio group.
#pragma once
#include <windows.h>

#include <functional>

namespace kv::ui {

// A window with this property set decides through WM_GETDLGCODE whether
// Tab (DLGC_WANTTAB), Enter and Escape (DLGC_WANTALLKEYS) go to it rather
// than to the navigation.
inline constexpr const wchar_t* kDialogKeysProperty = L"Kestrova.DialogKeys";

// Handles the navigation keys of a message for one of our windows; true
// when the message was consumed.
bool PreTranslateMessage(MSG& msg);

// The program's loop: until WM_QUIT; answers its exit code.
int RunMessageLoop();

// A modal loop for window: the other enabled top-level windows of the
// thread are disabled until done() answers true (checked after every
// message) or the window is gone. A WM_QUIT ends the loop and is posted
// again for the outer loop. Answers false when it ended by WM_QUIT. It
// holds a NestedLoopGuard (platform/NestedLoop.h) exempting window: the
// other windows release nothing until it ends.
bool RunModalLoop(HWND window, const std::function<bool()>& done);

// Pumps the messages waiting now, as the program's loop would (it holds no
// NestedLoopGuard: the tests pump with it in place of RunMessageLoop).
void PumpWaitingMessages();

}  // namespace kv::ui
