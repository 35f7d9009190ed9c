/*
 * Builds the login dialog on ui::DialogFrame and runs it modally through Ask. The Open struct owns
 * the frame and its two edits for as long as a login lasts. Button and close handlers only record
 * an Answer, and Ask's modal loop runs until one is set. A cancelled try destroys the dialog,
 * while an accepted one leaves it open and disabled for the next try.
 */
#include "win32/Win32LoginDialog.h"

#include "win32/Win32Platform.h"
#include "win32/ui/DialogParts.h"
#include "win32/ui/MessageLoop.h"

namespace kv {
namespace {

// The client area; the controls keep a 12 to 14 pixel margin to its edges.
constexpr int kWidth = 314, kHeight = 165;

}  // namespace

// One open dialog; answer stays None while a try waits for the user.
struct Win32LoginDialog::Open {
  enum class Answer { None, Ok, Cancel };
  Answer answer = Answer::None;
  std::shared_ptr<ui::DialogFrame> frame;
  std::shared_ptr<ui::Control> user, pass;

  // Records the answer and wakes the frame so the modal loop checks its condition again.
  void Finish(Answer a) {
    answer = a;
    frame->Wake();
  }

  bool Create(const TLoginTexts& texts, StringView userName) {
    frame = std::make_shared<ui::DialogFrame>();
    // Closing the window counts as Cancel.
    frame->OnClose = [this] { Finish(Answer::Cancel); };
    // Without a frame there is nothing to show, so Ask drops this struct and fails.
    if (!frame->CreateFrame(W(texts.Caption), kWidth, kHeight, WS_CLIPCHILDREN)) return false;
    ui::DialogFrame& f = *frame;
    f.Add(L"STATIC", W(texts.Title), SS_CENTER, 12, 12, kWidth - 24, 20);
    f.Add(L"STATIC", W(texts.UserLabel), 0, 12, 44, 90, 18);
    user = f.Add(L"EDIT", W(userName), WS_TABSTOP | ES_AUTOHSCROLL, 106, 42, kWidth - 124, 22, WS_EX_CLIENTEDGE);
    f.Add(L"STATIC", W(texts.PasswordLabel), 0, 12, 76, 90, 18);
    pass = f.Add(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 106, 74, kWidth - 124, 22,
                 WS_EX_CLIENTEDGE);
    SendMessageW(pass->Handle(), EM_SETPASSWORDCHAR, L'*', 0);
    // The buttons end 14 pixels from the right of the 314-wide client: OK spans 130 to 210 and
    // Cancel spans 220 to 300.
    auto ok = f.Add(L"BUTTON", W(texts.OkCaption), WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - 184, 112, 80, 26);
    auto cancel = f.Add(L"BUTTON", W(texts.CancelCaption), WS_TABSTOP, kWidth - 94, 112, 80, 26);
    HWND userEdit = user->Handle();
    // OK with an empty user name does nothing.
    f.On(*ok, BN_CLICKED, [this, userEdit] {
      if (GetWindowTextLengthW(userEdit) > 0) Finish(Answer::Ok);
    }, ui::Notify::Role::Default);
    f.On(*cancel, BN_CLICKED, [this] { Finish(Answer::Cancel); }, ui::Notify::Role::Cancel);
    f.Show(userEdit);
    return true;
  }

  // The handlers capture this, so the frame is closed before the struct is freed.
  ~Open() {
    if (frame) frame->Close();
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
    open_->frame->Show(open_->pass->Handle());
  }
  Open& dialog = *open_;
  // Reset on each try, so an answer left from an earlier try can't end this loop at once.
  dialog.answer = Open::Answer::None;
  ui::RunModalLoop(dialog.frame->Handle(), [&] { return dialog.answer != Open::Answer::None; });
  // Cancel, or any end other than OK, closes the dialog for good, and the next Ask builds it
  // again.
  if (dialog.answer != Open::Answer::Ok) {
    Close();
    return false;
  }
  userName = FromW(ui::WindowText(dialog.user->Handle()).c_str());
  password = FromW(ui::WindowText(dialog.pass->Handle()).c_str());
  // Between tries (the player checks the entries, perhaps shows its
  // message) the dialog stays on screen and takes no input.
  EnableWindow(dialog.frame->Handle(), FALSE);
  return true;
}

void Win32LoginDialog::Close() { open_.reset(); }

}  // namespace kv
