#include "win32/Win32LoginDialog.h"

#include "win32/Win32Platform.h"
#include "win32/ui/Control.h"
#include "win32/ui/MessageLoop.h"

namespace kv {
namespace {

constexpr int kWidth = 320, kHeight = 190;

enum class Answer { None, Ok, Cancel };

// The dialog's buttons: Enter is OK, Escape is Cancel.
class Button : public ui::InputHandler {
 public:
  Button(bool isDefault, std::function<void()> click) : default_(isDefault), click_(std::move(click)) {}
  bool DefaultButton() const override { return default_; }
  bool CancelButton() const override { return !default_; }
  void PerformClick() override { click_(); }
  bool Notified(UINT message, WPARAM wParam, LPARAM, LRESULT&) override {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) click_();
    return false;
  }

 private:
  bool default_;
  std::function<void()> click_;
};

class DialogFrame : public ui::Container {
 public:
  Answer* answer = nullptr;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      if (answer) *answer = Answer::Cancel;
      return 0;
    }
    return ui::Container::HandleMessage(message, wParam, lParam);
  }
};

std::shared_ptr<ui::Control> Child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int x,
                                   int y, int w, int h) {
  auto c = std::make_shared<ui::Control>();
  c->CreateControl(cls, cls == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, text.c_str(),
                   WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent);
  SendMessageW(c->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return c;
}

std::wstring TextOf(HWND hwnd) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

bool Win32LoginDialog::Ask(const TLoginTexts& texts, String& userName, String& password) {
  Answer answer = Answer::None;
  auto frame = std::make_shared<DialogFrame>();
  frame->answer = &answer;
  int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
  if (!frame->Create(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, W(texts.Caption).c_str(),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, kWidth, kHeight, nullptr))
    return false;
  HWND h = frame->Handle();
  auto title = Child(h, L"STATIC", W(texts.Title), SS_CENTER, 12, 12, kWidth - 30, 20);
  auto userLabel = Child(h, L"STATIC", W(texts.UserLabel), 0, 12, 44, 90, 18);
  auto user = Child(h, L"EDIT", W(userName), WS_TABSTOP | ES_AUTOHSCROLL, 106, 42, kWidth - 130, 22);
  auto passwordLabel = Child(h, L"STATIC", W(texts.PasswordLabel), 0, 12, 76, 90, 18);
  auto pass = Child(h, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 106, 74, kWidth - 130, 22);
  SendMessageW(pass->Handle(), EM_SETPASSWORDCHAR, L'*', 0);
  auto ok = Child(h, L"BUTTON", W(texts.OkCaption), WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - 190, 112, 80, 26);
  auto cancel = Child(h, L"BUTTON", W(texts.CancelCaption), WS_TABSTOP, kWidth - 100, 112, 80, 26);
  HWND userEdit = user->Handle();
  // OK with an empty user name does nothing.
  Button okButton(true, [&] {
    if (GetWindowTextLengthW(userEdit) > 0) answer = Answer::Ok;
  });
  Button cancelButton(false, [&] { answer = Answer::Cancel; });
  ok->Input = &okButton;
  ok->ClickOnRelease = false;
  cancel->Input = &cancelButton;
  cancel->ClickOnRelease = false;

  ShowWindow(h, SW_SHOWNORMAL);
  SetForegroundWindow(h);
  SetFocus(userEdit);
  ui::RunModalLoop(h, [&] { return answer != Answer::None; });
  ok->Input = nullptr;
  cancel->Input = nullptr;
  bool accepted = answer == Answer::Ok;
  if (accepted) {
    userName = FromW(TextOf(userEdit).c_str());
    password = FromW(TextOf(pass->Handle()).c_str());
  }
  frame->answer = nullptr;
  ShowWindow(h, SW_HIDE);
  frame->Destroy();
  return accepted;
}

}  // namespace kv
