// The player's login dialog on the real windows (run under Wine): a helper
// thread types and clicks as a user would. One dialog serves every try: a
// wrong try leaves it open with the user name kept and the password
// emptied; the third wrong try, or Cancel, closes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Win32FormTestSupport.h"
#include "player/Player.h"
#include "win32/Win32LoginDialog.h"
#include "win32/Win32Platform.h"

namespace kv::test {
namespace {

constexpr const wchar_t* kCaption = L"Login Probe";

struct Controls {
  HWND dialog = nullptr, user = nullptr, pass = nullptr, ok = nullptr, cancel = nullptr;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM data) noexcept {
  auto* c = reinterpret_cast<Controls*>(data);
  wchar_t cls[32] = {}, text[64] = {};
  GetClassNameW(hwnd, cls, 32);
  GetWindowTextW(hwnd, text, 64);
  if (lstrcmpiW(cls, L"Edit") == 0) {
    (GetWindowLongW(hwnd, GWL_STYLE) & ES_PASSWORD ? c->pass : c->user) = hwnd;
  } else if (lstrcmpiW(cls, L"Button") == 0) {
    (lstrcmpW(text, L"Sign in") == 0 ? c->ok : c->cancel) = hwnd;
  }
  return TRUE;
}

std::wstring Text(HWND hwnd) {
  wchar_t text[128] = {};
  GetWindowTextW(hwnd, text, 128);
  return text;
}

// The dialog when it is visible and takes input with an empty password
// (a try begins); waits up to 20 s.
Controls WaitForTry() {
  for (int i = 0; i < 400; ++i) {
    Controls c;
    c.dialog = FindWindowW(nullptr, kCaption);
    if (c.dialog && IsWindowVisible(c.dialog) && IsWindowEnabled(c.dialog)) {
      EnumChildWindows(c.dialog, CollectChild, reinterpret_cast<LPARAM>(&c));
      if (c.user && c.pass && c.ok && c.cancel && GetWindowTextLengthW(c.pass) == 0) return c;
    }
    Sleep(50);
  }
  return {};
}

void Type(HWND edit, const wchar_t* text) { SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

class LoginDialogTest : public Win32FormTest {
 protected:
  void SetUp() override {
    Win32FormTest::SetUp();
    TZephraProject& p = ZephraProject();
    p.UserName = u"demo";
    p.Password = u"notes";
    p.AppTitle = FromW(kCaption);
    p.LoginTitle = u"Please sign in";
    p.UserLabel = u"User";
    p.PasswordLabel = u"Password";
    p.LoginErrorMessage = u"Wrong user name or password.";
    p.LoginButtonCaption = u"Sign in";
    p.CancelButtonCaption = u"Cancel";
  }
  int ErrorBoxes() const {
    int n = 0;
    for (const auto& shown : ui_.shown()) n += shown.text == u"Wrong user name or password." ? 1 : 0;
    return n;
  }
  Win32LoginDialog dialog;
};

// A wrong try, then the right password typed into the same dialog, whose
// user name is still there.
TEST_F(LoginDialogTest, WrongTryKeepsTheDialogAndTheUserName) {
  std::atomic<bool> sameWindow{false}, userKept{false}, passwordEmptied{false};
  std::thread user([&] {
    Controls first = WaitForTry();
    if (!first.dialog) return;
    Type(first.user, L"demo");
    Type(first.pass, L"wrong");
    SendMessageW(first.ok, BM_CLICK, 0, 0);
    Controls second = WaitForTry();
    if (!second.dialog) return;
    sameWindow = second.dialog == first.dialog;
    userKept = Text(second.user) == L"demo";
    passwordEmptied = Text(second.pass).empty();
    Type(second.pass, L"notes");
    SendMessageW(second.ok, BM_CLICK, 0, 0);
  });
  const bool accepted = RunLogin(dialog);
  user.join();
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(sameWindow);
  EXPECT_TRUE(userKept);
  EXPECT_TRUE(passwordEmptied);
  EXPECT_EQ(ErrorBoxes(), 1);
  EXPECT_EQ(FindWindowW(nullptr, kCaption), nullptr);  // closed once the login is over
}

// Three wrong tries end the login (three messages) and close the dialog; a
// Cancel after a wrong try ends it at once.
TEST_F(LoginDialogTest, ThirdWrongTryOrCancelClosesTheDialog) {
  struct Case {
    int wrongTries;
    bool cancelAfter;
  } cases[] = {{3, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrongTries);
    const int boxesBefore = ErrorBoxes();
    std::atomic<int> tries{0};
    std::thread user([&] {
      for (int i = 0; i < c.wrongTries; ++i) {
        Controls d = WaitForTry();
        if (!d.dialog) return;
        if (i == 0) Type(d.user, L"demo");
        Type(d.pass, L"Notes");  // letter case counts
        SendMessageW(d.ok, BM_CLICK, 0, 0);
        ++tries;
      }
      if (c.cancelAfter)
        if (Controls d = WaitForTry(); d.dialog) SendMessageW(d.cancel, BM_CLICK, 0, 0);
    });
    EXPECT_FALSE(RunLogin(dialog));
    user.join();
    EXPECT_EQ(tries, c.wrongTries);
    EXPECT_EQ(ErrorBoxes() - boxesBefore, c.wrongTries);
    EXPECT_EQ(FindWindowW(nullptr, kCaption), nullptr);
  }
}

}  // namespace
}  // namespace kv::test
