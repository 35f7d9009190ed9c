// Dialogs.MessageDialog: the platform's flags read into the one message box
// request the user interface is given, and the answer written back.
#include "methods/MethodTestSupport.h"

namespace kv::test {
namespace {

class MessageDialogTest : public MethodTest {};

TEST_F(MessageDialogTest, FlagsChooseButtonsIconDefaultAndModality) {
  using B = MsgButtons;
  using I = MsgIcon;
  using M = MsgModality;
  struct Case {
    const char16_t* flags;
    B buttons;
    I icon;
    int defaultButton;
    M modality;
    uint32_t desktopFlags;
    int answer;  // the default button's answer (the fake presses it)
  };
  const Case cases[] = {
      {u"0", B::Ok, I::None, 0, M::Application, 0, 1},
      {u"36", B::YesNo, I::Question, 0, M::Application, 0, 6},                  // 0x24
      {u"291", B::YesNoCancel, I::Question, 1, M::Application, 0, 7},           // 0x123
      {u"530", B::AbortRetryIgnore, I::Error, 2, M::Application, 0, 5},         // 0x212
      {u"561", B::OkCancel, I::Warning, 2, M::Application, 0, 1},               // 0x231: no third button
      {u"4165", B::RetryCancel, I::Information, 0, M::System, 0, 4},            // 0x1045
      {u"8454", B::CancelTryContinue, I::None, 1, M::Task, 0, 10},              // 0x2106
      {u"803585", B::OkCancel, I::None, 3, M::Application, 0xC4000, 1},         // 0xC4301: help, top-most, right
      {u"87", B::Ok, I::None, 0, M::Application, 0, 1},                         // 0x57: no such row, no such icon
      {u"12288", B::Ok, I::None, 0, M::Application, 0, 1},                      // 0x3000: no such modality
      {u"1028", B::YesNo, I::None, 0, M::Application, 0, 6},                    // 0x404: no fifth default
  };
  TVariable* r = Var(u"r", vtNil);
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.flags));
    ScopedRecordingUi ui;
    r->IntValue = 0;
    Call(mfDialogs, u"MessageDialog", {u"'Sure?'", u"'Confirm'", c.flags, u"r"});
    ASSERT_EQ(ui.shown().size(), 1u);
    const RecordingUi::Shown& box = ui.shown()[0];
    EXPECT_EQ(box.text, u"Sure?");
    EXPECT_EQ(box.caption, u"Confirm");
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.defaultButton, c.defaultButton);
    EXPECT_EQ(box.modality, c.modality);
    EXPECT_EQ(box.desktopFlags, c.desktopFlags);
    EXPECT_EQ(r->IntValue, c.answer);
  }
}

TEST_F(MessageDialogTest, OnlyTheTextShowsAnOkBoxUnderTheApplicationTitle) {
  ScopedRecordingUi ui;
  ZephraProject().AppTitle = u"Ledger";
  Call(mfDialogs, u"MessageDialog", {u"'Saved.'"});
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, u"Ledger");
  EXPECT_EQ(ui.shown()[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(ui.shown()[0].icon, MsgIcon::None);
}

TEST_F(MessageDialogTest, TheButtonPressedIsTheResult) {
  ScopedRecordingUi ui;
  ui.ui().answers = {MsgResult::No, MsgResult::Cancel};
  TVariable* r = Var(u"r", vtNil);
  Call(mfDialogs, u"MessageDialog", {u"'Save?'", u"~", u"3", u"r"});  // yes, no, cancel
  EXPECT_EQ(r->IntValue, 7);
  Call(mfDialogs, u"MessageDialog", {u"'Save?'", u"~", u"3", u"r"});
  EXPECT_EQ(r->IntValue, 2);
}

}  // namespace
}  // namespace kv::test
