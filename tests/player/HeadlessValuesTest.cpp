// The value controls in the headless player: values read back as a
// control would show them (ranges upside down, positions past the end, a
// scroll bar's page, spin bounds, mask edits), the loading time of a
// date-time picker set to show it, and the value texts of the listing.
#include "FormTestSupport.h"
#include "actions/DateTimeText.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "player/HeadlessObjectViews.h"
#include "player/ObjectText.h"
#include "player/ObjectValues.h"

namespace kv::test {
namespace {

class HeadlessValuesTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    SetObjectViewFactory(&HeadlessPlayerViewFactory());
  }
  void TearDown() override {
    FormTest::TearDown();
    SetObjectViewFactory(nullptr);
  }
};

TEST_F(HeadlessValuesTest, ValuesReadBackClampedAndListedAsText) {
  const double stored = EncodeDateTime(2001, 2, 3, 4, 5, 6);
  AddForm(u"Main", [&](TFormModel& m) {
    auto& track = *PropsAs<TVoTrackBarProps>(AddObject(m, *m.PanelObject, otTrackBar, u"Track"));
    track.Min = 50;
    track.Max = 10;
    track.Position = 99;
    PropsAs<TVoProgressBarProps>(AddObject(m, *m.PanelObject, otProgressBar, u"Progress"))->Position = -5;
    auto& scroll = *PropsAs<TVoScrollBarProps>(AddObject(m, *m.PanelObject, otScrollBar, u"Scroll"));
    scroll.Max = 100;
    scroll.PageSize = 10;
    scroll.Position = 100;  // the page leaves 91 as the last position
    auto& spin = *PropsAs<TVoSpinEditProps>(AddObject(m, *m.PanelObject, otSpinEdit, u"Spin"));
    spin.MinValue = 1;
    spin.MaxValue = 9;
    spin.Value = -3;
    auto& free = *PropsAs<TVoSpinEditProps>(AddObject(m, *m.PanelObject, otSpinEdit, u"Free"));
    free.MinValue = 5;
    free.MaxValue = 5;  // no range: any value
    free.Value = -300;
    auto& phone = *PropsAs<TVoMaskEditProps>(AddObject(m, *m.PanelObject, otMaskEdit, u"Phone"));
    phone.EditMask = u"!\\(999\\)000-0000;0;_";
    phone.Text = u"(415)555-1212";
    auto& fixed = *PropsAs<TVoDateTimePickerProps>(AddObject(m, *m.PanelObject, otDateTimePicker, u"Fixed"));
    fixed.DateTime = stored;
    fixed.ValueFormat = u"dd.mm.yyyy hh:nn";
    auto& now = *PropsAs<TVoDateTimePickerProps>(AddObject(m, *m.PanelObject, otDateTimePicker, u"Now"));
    now.DateTime = stored;
    now.SetNow = true;
    PropsAs<TVoMonthCalendarProps>(AddObject(m, *m.PanelObject, otMonthCalendar, u"Day"))->Date =
        EncodeDateTime(2023, 7, 14);
    PropsAs<TVoColorBoxProps>(AddObject(m, *m.PanelObject, otColorBox, u"Paint"))->Selected = 0xF0CAA6;
    PropsAs<TVoColorBoxProps>(AddObject(m, *m.PanelObject, otColorBox, u"Odd"))->Selected = 0x123456;
  });
  const double before = NowDateTime();
  TZephraForm& form = OpenMain();
  auto value = [&](const char16_t* name) { return ObjectValueText(*form.GetVoObjectFromName(name)); };
  EXPECT_EQ(value(u"Track"), u"50");
  EXPECT_EQ(value(u"Progress"), u"0");
  EXPECT_EQ(value(u"Scroll"), u"91");
  TZephraForm::ReadLive(*form.GetVoObjectFromName(u"Spin"));
  EXPECT_EQ(Props<TVoSpinEditProps>(form, u"Spin").Value, 1);
  EXPECT_EQ(Props<TVoSpinEditProps>(form, u"Spin").Text, u"1");
  TZephraForm::ReadLive(*form.GetVoObjectFromName(u"Free"));
  EXPECT_EQ(Props<TVoSpinEditProps>(form, u"Free").Value, -300);
  TZephraForm::ReadLive(*form.GetVoObjectFromName(u"Phone"));
  EXPECT_EQ(Props<TVoMaskEditProps>(form, u"Phone").Text, u"4155551212");
  EXPECT_EQ(value(u"Fixed"), u"03.02.2001 04:05");
  const double shown = Props<TVoDateTimePickerProps>(form, u"Now").DateTime;
  EXPECT_GE(shown, before - 1.0 / 86400);
  EXPECT_LE(shown, NowDateTime() + 1.0 / 86400);
  EXPECT_EQ(value(u"Day"), u"2023-07-14");
  EXPECT_EQ(value(u"Paint"), u"Sky Blue");
  EXPECT_EQ(value(u"Odd"), u"$00123456");
}

// What the listing shows of each kind of control: its caption or text (a
// panel's inside its background block), lines one per line without the last
// break, a list's items; the check state of check boxes and radio buttons;
// the selection of lists. Types without such a field show nothing.
TEST_F(HeadlessValuesTest, TextsCheckStatesAndSelectionsAsTheListingShowsThem) {
  AddForm(u"Main", [&](TFormModel& m) {
    PropsAs<TVoPanelProps>(AddObject(m, *m.PanelObject, otPanel, u"Box"))->Back.Caption = u"Inside";
    PropsAs<TVoStandardButtonProps>(AddObject(m, *m.PanelObject, otStandardButton, u"Go"))->Caption = u"&Go";
    PropsAs<TVoMemoProps>(AddObject(m, *m.PanelObject, otMemo, u"Notes"))->Lines = u"one\r\ntwo\r\n";
    PropsAs<TVoEditProps>(AddObject(m, *m.PanelObject, otEdit, u"Name"))->Text = u"Ada";
    auto& spin = *PropsAs<TVoSpinEditProps>(AddObject(m, *m.PanelObject, otSpinEdit, u"Count"));
    spin.MaxValue = 10;
    spin.Value = 7;
    auto& check = *PropsAs<TVoCheckBoxProps>(AddObject(m, *m.PanelObject, otCheckBox, u"Agree"));
    check.Caption = u"I agree";
    check.Checked = true;
    PropsAs<TVoRadioButtonProps>(AddObject(m, *m.PanelObject, otRadioButton, u"Other"))->Caption = u"Other";
    auto& list = *PropsAs<TVoListBoxProps>(AddObject(m, *m.PanelObject, otListBox, u"Pick"));
    list.Items = u"red\r\ngreen\r\nblue\r\n";
    list.ItemIndex = 2;
    AddObject(m, *m.PanelObject, otTrackBar, u"Level");
  });
  TZephraForm& form = OpenMain();
  struct Case {
    const char16_t* name;
    const char16_t* text;
    int checked;  // -1: no check state
    int index;    // -2: no selection
  };
  const Case cases[] = {
      {u"Box", u"Inside", -1, -2},
      {u"Go", u"&Go", -1, -2},
      {u"Notes", u"one\r\ntwo", -1, -2},
      {u"Name", u"Ada", -1, -2},
      {u"Count", u"7", -1, -2},  // the spin edit's text follows its value
      {u"Agree", u"I agree", 1, -2},
      {u"Other", u"Other", 0, -2},
      {u"Pick", u"red\r\ngreen\r\nblue", -1, 2},
      {u"Level", u"", -1, -2},
  };
  for (const Case& c : cases) {
    TVoObject& o = *form.GetVoObjectFromName(c.name);
    EXPECT_EQ(ObjectDisplayText(o), c.text) << ToUtf8(c.name);
    EXPECT_EQ(ObjectCheckedState(o), c.checked) << ToUtf8(c.name);
    EXPECT_EQ(ObjectItemIndex(o), c.index) << ToUtf8(c.name);
  }
}

}  // namespace
}  // namespace kv::test
