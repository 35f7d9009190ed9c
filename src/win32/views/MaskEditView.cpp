/*
 * Routes an edit control's typing, pasting, cutting and deleting through an EditMask when one is
 * active. Message intercepts those messages, asks the mask for the new content and caret, and
 * Update writes the mask's display back. ShowText parses the mask before loading Text, and
 * ReadLiveState reads the window back through the mask. Losing the focus posts a private message,
 * so the completeness check runs only after the focus has moved.
 */
#include "win32/views/MaskEditView.h"

#include <algorithm>
#include <cstring>

#include "components/ObjectTypes.h"
#include "model/Global.h"
#include "win32/Win32Platform.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

constexpr UINT kCheckOnExit = WM_APP + 2;

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      // At most what a mask can take, whatever the clipboard holds.
      const size_t limit = EditMask::kMaxMaskPositions * 4;
      size_t n = 0;
      while (n < limit && p[n]) ++n;
      text.assign(p, n);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void PutClipboardText(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  // Includes the terminating null.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = GlobalLock(mem)) {
      memcpy(p, text.c_str(), bytes);
      GlobalUnlock(mem);
      // Once SetClipboardData succeeds the system owns mem; it is freed here only on failure.
      if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    } else {
      GlobalFree(mem);
    }
  }
  CloseClipboard();
}

}  // namespace

MaskEditView::MaskEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoMaskEditProps& props)
    : TextBoxView(object, parent, form), props_(props) {
  Create(L"EDIT", ES_AUTOHSCROLL);
}

void MaskEditView::ShowText() {
  // The mask is applied before the text.
  mask_.Parse(props_.EditMask);
  if (mask_.Active()) {
    mask_.SetText(props_.Text);
    SetText(W(mask_.DisplayText()));
  } else {
    SetText(W(props_.Text));
  }
}

void MaskEditView::ApplyProperties(const ObjectProps&) {
  ApplyBox(props_.Box);
  ShowText();
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void MaskEditView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Text" || name == u"EditMask") ShowText();
  else if (!ApplyBoxField(props_.Box, name) && !EventKey(name)) ApplyProperties(props);
}

void MaskEditView::ReadLiveState(ObjectProps&) {
  if (!Handle()) return;
  String shown = FromW(WindowText(Handle()).c_str());
  if (mask_.Active()) {
    // Text set from outside the keys (a message, a screen reader) goes
    // through the mask as well.
    if (shown != mask_.DisplayText()) mask_.SetDisplayText(shown);
    props_.Text = mask_.Text();
  } else {
    props_.Text = shown;
  }
}

void MaskEditView::Selection(size_t& from, size_t& to) const {
  DWORD a = 0, b = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  // The anchor can lie after the caret, so the two ends are ordered.
  from = std::min(a, b);
  to = std::max(a, b);
}

void MaskEditView::Update(size_t caret) {
  HWND h = Handle();
  if (!h) return;
  std::wstring text = W(mask_.DisplayText());
  if (text != WindowText(h)) SetWindowTextW(h, text.c_str());  // EN_CHANGE: the change event
  // Rechecked because the change event raised by SetWindowTextW runs outside this view.
  if (!Handle()) return;
  SendMessageW(h, EM_SETSEL, caret, caret);
}

void MaskEditView::Paste() {
  size_t from = 0, to = 0;
  Selection(from, to);
  // The selection is removed first, and the text is pasted where it began.
  if (to > from) mask_.Delete(from, to);
  String text = FromW(ClipboardText(Handle()).c_str());
  Update(mask_.Paste(from, text));
}

void MaskEditView::CutSelection(bool copy) {
  size_t from = 0, to = 0;
  Selection(from, to);
  if (to <= from) return;
  // Copies the shown text, literals included.
  if (copy) PutClipboardText(Handle(), WindowText(Handle()).substr(from, to - from));
  mask_.Delete(from, to);
  Update(from);
}

void MaskEditView::CheckOnExit() {
  if (checking_ || !Handle() || !mask_.Active()) return;
  if (mask_.IsEmpty() || mask_.IsComplete()) return;
  // The message box's own loop can deliver the check posted when the box took the focus; checking_
  // makes that nested check return at once.
  checking_ = true;
  ShowMessageBox(kEditMaskIncompleteMessage, u"Invalid", MsgIcon::Warning);
  checking_ = false;
  if (HWND h = Handle(); h && IsWindowVisible(h) && IsWindowEnabled(h)) {
    ::SetFocus(h);
    const size_t at = mask_.FirstMissing();
    // Selects the first unfilled position.
    SendMessageW(h, EM_SETSEL, at, at + 1);
  }
}

bool MaskEditView::Message(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // Without an active mask, every message goes to the plain edit.
  if (!mask_.Active() || !Handle()) return false;
  result = 0;
  switch (message) {
    case WM_CHAR: {
      const auto c = static_cast<char16_t>(wParam);
      if (c == 0x16) {  // Ctrl+V
        Paste();
        return true;
      }
      if (c == 0x18) {  // Ctrl+X
        CutSelection(true);
        return true;
      }
      // Control characters other than backspace keep their usual handling.
      if (c < 0x20 && c != 0x08) return false;  // Enter, Tab, Ctrl+C, Escape: as usual
      size_t from = 0, to = 0;
      Selection(from, to);
      if (c == 0x08) {
        // Backspace deletes the selection if there is one, otherwise the position before the
        // caret.
        Update(to > from ? mask_.Delete(from, to) : mask_.Backspace(from));
        return true;
      }
      if (to > from) mask_.Delete(from, to);
      const int caret = mask_.Type(from, c);
      // A rejected character beeps; if a selection was already deleted, the display is still
      // updated.
      if (caret < 0) {
        MessageBeep(0);
        if (to > from) Update(from);
        return true;
      }
      Update(static_cast<size_t>(caret));
      return true;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        size_t from = 0, to = 0;
        Selection(from, to);
        Update(mask_.Delete(from, to));
        return true;
      }
      return false;
    case WM_PASTE:
      Paste();
      return true;
    case WM_CUT:
      CutSelection(true);
      return true;
    case WM_CLEAR:
      CutSelection(false);
      return true;
    case WM_KILLFOCUS:
      // Checked once the focus has moved (a message box inside the focus
      // change would fight it).
      if (form_ && form_->Mode != ObjectMode::Designer) PostMessageW(Handle(), kCheckOnExit, 0, 0);
      return false;
    default:
      if (message == kCheckOnExit) {
        // Runs only if the focus has not come back to the box.
        if (GetFocus() != Handle()) CheckOnExit();
        return true;
      }
      return false;
  }
}

}  // namespace kv::views
