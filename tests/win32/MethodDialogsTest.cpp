// The Dialogs family on the real common dialogs (run under Wine): a helper
// thread finds the dialog the method opened, answers it as a user would,
// and the method's result variable receives the answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DialogTestSupport.h"
#include "methods/MethodFamilies.h"
#include "methods/MethodTestSupport.h"
#include "win32/Win32Platform.h"

namespace kv {
namespace {

using test::FindDialog;
using test::WaitForDialog;

String WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return FromW(text);
}

class MethodDialogsTest : public test::MethodTest {
 protected:
  void SetUp() override {
    test::MethodTest::SetUp();
    InstallWin32Platform(true);  // the real dialogs
  }
  ScopedPlatform restore_;
  test::TempDir dir_;
};

TEST_F(MethodDialogsTest, MessageDialogWithOnlyTheTextShowsTheApplicationTitle) {
  ZephraProject().AppTitle = u"Ledger Title";
  const DWORD self = GetCurrentThreadId();
  std::atomic<bool> answered{false};
  String caption;
  std::thread user([&] {
    if (HWND box = WaitForDialog(self)) {
      caption = WindowText(box);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      answered = true;
    }
  });
  TVariable* r = Var(u"r", vtNil);
  CallText(mfDialogs, u"MessageDialog", u"'Saved.'\r\n~\r\n~\r\nr");
  user.join();
  ASSERT_TRUE(answered);
  EXPECT_EQ(caption, u"Ledger Title");
  EXPECT_EQ(r->IntValue, IDOK);
}

TEST_F(MethodDialogsTest, OpenAndSaveDialogsReturnTheChosenName) {
  test::WriteFileBytes(dir_.File("pick.txt"), {'x'});
  const String chosen = dir_.FileW("pick.txt");
  for (const char16_t* method : {u"OpenDialog", u"SaveDialog"}) {
    SCOPED_TRACE(ToUtf8(method));
    const DWORD self = GetCurrentThreadId();
    std::thread user([&] {
      HWND dialog = WaitForDialog(self);
      if (!dialog) return;
      HWND name = GetDlgItem(dialog, 0x47C);  // the file name box
      if (!name) name = GetDlgItem(dialog, 0x480);
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(W(chosen).c_str()));
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      // The save dialog asks before replacing the file: answer yes.
      for (int i = 0; i < 40; ++i) {
        Sleep(50);
        test::FoundDialog f{self};
        EnumThreadWindows(self, FindDialog, reinterpret_cast<LPARAM>(&f));
        if (!f.dialog) return;
        if (f.dialog != dialog) {
          PostMessageW(f.dialog, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
          return;
        }
      }
    });
    TVariable* f = Var(u"f", vtString);
    f->StringValue = u"start.txt";
    CallText(mfDialogs, method, u"f\r\n'Text files|*.txt|All files|*.*'");
    user.join();
    EXPECT_TRUE(SameText(f->StringValue, chosen)) << ToUtf8(f->StringValue);
    locals.ArrayValue.clear();
  }
}

}  // namespace
}  // namespace kv
