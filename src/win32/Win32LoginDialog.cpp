#include "win32/Win32LoginDialog.h"

#include "win32/Win32Platform.h"
#include "win32/ui/Control.h"
#include "win32/ui/MessageLoop.h"

namespace kv {
// Named (not anonymous): the dialog's window state, Win32LoginDialog::Open,
// holds these.
namespace login_dialog {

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

}  // namespace login_dialog

using login_dialog::Answer;
using login_dialog::Button;
using login_dialog::Child;
using login_dialog::DialogFrame;
using login_dialog::kHeight;
using login_dialog::kWidth;
using login_dialog::TextOf;

struct Win32LoginDialog::Open {
  Answer answer = Answer::None;
  std::shared_ptr<DialogFrame> frame;
  std::shared_ptr<ui::Control> title, userLabel, user, passwordLabel, pass, ok, cancel;
  std::unique_ptr<Button> okButton, cancelButton;

  bool Create(const TLoginTexts& texts, StringView userName) {
    frame = std::make_shared<DialogFrame>();
    frame->answer = &answer;
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    if (!frame->Create(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, W(texts.Caption).c_str(),
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, kWidth, kHeight, nullptr))
      return false;
    HWND h = frame->Handle();
    title = Child(h, L"STATIC", W(texts.Title), SS_CENTER, 12, 12, kWidth - 30, 20);
    userLabel = Child(h, L"STATIC", W(texts.UserLabel), 0, 12, 44, 90, 18);
    user = Child(h, L"EDIT", W(userName), WS_TABSTOP | ES_AUTOHSCROLL, 106, 42, kWidth - 130, 22);
    passwordLabel = Child(h, L"STATIC", W(texts.PasswordLabel), 0, 12, 76, 90, 18);
    pass = Child(h, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 106, 74, kWidth - 130, 22);
    SendMessageW(pass->Handle(), EM_SETPASSWORDCHAR, L'*', 0);
    ok = Child(h, L"BUTTON", W(texts.OkCaption), WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - 190, 112, 80, 26);
    cancel = Child(h, L"BUTTON", W(texts.CancelCaption), WS_TABSTOP, kWidth - 100, 112, 80, 26);
    HWND userEdit = user->Handle();
    // OK with an empty user name does nothing.
    okButton = std::make_unique<Button>(true, [this, userEdit] {
      if (GetWindowTextLengthW(userEdit) > 0) answer = Answer::Ok;
    });
    cancelButton = std::make_unique<Button>(false, [this] { answer = Answer::Cancel; });
    ok->Input = okButton.get();
    ok->ClickOnRelease = false;
    cancel->Input = cancelButton.get();
    cancel->ClickOnRelease = false;
    ShowWindow(h, SW_SHOWNORMAL);
    SetForegroundWindow(h);
    SetFocus(userEdit);
    return true;
  }

  ~Open() {
    if (!frame) return;
    if (ok) ok->Input = nullptr;
    if (cancel) cancel->Input = nullptr;
    frame->answer = nullptr;
    ShowWindow(frame->Handle(), SW_HIDE);
    frame->Destroy();
  }
};

Win32LoginDialog::Win32LoginDialog() = default;
Win32LoginDialog::~Win32LoginDialog() = default;

bool Win32LoginDialog::Ask(const TLoginTexts& texts, String& userName, String& password) {
  if (!open_) {
    open_ = std::make_unique<Open>();
    if (!open_->Create(texts, userName)) {
      open_.reset();
      return false;
    }
  } else {
    // The next try: the user name stays, the password is typed again.
    EnableWindow(open_->frame->Handle(), TRUE);
    SetWindowTextW(open_->pass->Handle(), L"");
    SetForegroundWindow(open_->frame->Handle());
    SetFocus(open_->pass->Handle());
  }
  Open& dialog = *open_;
  dialog.answer = Answer::None;
  ui::RunModalLoop(dialog.frame->Handle(), [&] { return dialog.answer != Answer::None; });
  if (dialog.answer != Answer::Ok) {
    Close();
    return false;
  }
  userName = FromW(TextOf(dialog.user->Handle()).c_str());
  password = FromW(TextOf(dialog.pass->Handle()).c_str());
  // Between tries (the player checks the entries, perhaps shows its
  // message) the dialog stays on screen and takes no input.
  EnableWindow(dialog.frame->Handle(), FALSE);
  return true;
}

void Win32LoginDialog::Close() { open_.reset(); }

}  // namespace kv
