// The value controls in real windows: track bar, progress bar, scroll bar,
// spin edit, date-time picker, month calendar, colour box and mask edit
// show their stored values, take changes made through the controls, raise
// their change events, and write what the user changed into the saved form.
// Ranges upside down and values out of range are shown clamped.
#include "Win32FormTestSupport.h"

#include <commctrl.h>

#include <cstdlib>

#include "actions/DateTimeText.h"
#include "components/EditMask.h"
#include "components/VisualEdits.h"

namespace kv::test {
namespace {

// Counts the change events the views raise.
class ChangeCounter : public IObjectEventSink {
 public:
  // Counts by the object's UTF-8 name. Reading a name that never changed through operator[] later
  // gives 0.
  void ObjectChange(TVoObject& object) override { ++changes[ToUtf8(object.ObjectName)]; }
  std::map<std::string, int> changes;
};

// The time parts default to midnight; wDayOfWeek and wMilliseconds stay zero from the value
// initialisation.
SYSTEMTIME Time(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  return st;
}

// Compares only the date part; callers check the time fields themselves where they matter.
void ExpectDay(const SYSTEMTIME& st, WORD y, WORD mo, WORD d) {
  EXPECT_EQ(st.wYear, y);
  EXPECT_EQ(st.wMonth, mo);
  EXPECT_EQ(st.wDay, d);
}

// Returns the item's text, or an empty string when index is negative (CB_ERR) or the text plus its
// terminator would not fit the 64-character buffer.
std::wstring ComboText(HWND combo, LRESULT index) {
  wchar_t buf[64] = {};
  if (index >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) < 64)
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
  return buf;
}

LRESULT ComboIndexOf(HWND combo, const wchar_t* text) {
  // A start index of -1 searches the whole list; the result is the item's index or CB_ERR, which
  // ComboText turns into an empty string.
  return SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
}

void TypeKeys(HWND h, const wchar_t* keys) {
  // Each character goes to the control as its own WM_CHAR, with no key-down or key-up, so it
  // passes through the control's character filtering one at a time.
  for (const wchar_t* k = keys; *k; ++k) SendMessageW(h, WM_CHAR, *k, 0);
}

// Shared by two tests. As their expectations show, the stored text keeps the parentheses and dash,
// and the first digit to fill after "(415)555-" is at index 9.
const char16_t* const kPhoneMask = u"!\\(999\\)000-0000;1;_";

// Each value lies strictly inside its range: the track at 7 of 0..20, the progress bar at 60 of
// 10..110, the scroll bar at 12 and the spin edit at 42 of 0..100. Later moves therefore show up
// as changes.
void BuildValueForm(TFormModel& m) {
  m.Caption = u"Values";
  auto& track = *PropsAs<TVoTrackBarProps>(AddObject(m, *m.PanelObject, otTrackBar, u"Track"));
  // Objects.back() is the object AddObject has just added, so the placement goes to the same
  // object whose properties are set here.
  Place(*m.PanelObject->Objects.back(), 10, 10, 200, 33);
  track.Min = 0;
  track.Max = 20;
  track.Position = 7;
  track.Frequency = 5;
  auto& progress = *PropsAs<TVoProgressBarProps>(AddObject(m, *m.PanelObject, otProgressBar, u"Progress"));
  Place(*m.PanelObject->Objects.back(), 10, 50, 200, 17);
  progress.Min = 10;
  progress.Max = 110;
  progress.Position = 60;
  auto& scroll = *PropsAs<TVoScrollBarProps>(AddObject(m, *m.PanelObject, otScrollBar, u"Scroll"));
  Place(*m.PanelObject->Objects.back(), 10, 75, 200, 17);
  scroll.Max = 50;
  scroll.Position = 12;
  scroll.LargeChange = 10;
  auto& spin = *PropsAs<TVoSpinEditProps>(AddObject(m, *m.PanelObject, otSpinEdit, u"Spin"));
  Place(*m.PanelObject->Objects.back(), 10, 100, 100, 22);
  spin.Value = 42;
  spin.MinValue = 0;
  spin.MaxValue = 100;
  auto& picker = *PropsAs<TVoDateTimePickerProps>(AddObject(m, *m.PanelObject, otDateTimePicker, u"When"));
  Place(*m.PanelObject->Objects.back(), 10, 130, 200, 24);
  picker.DateTime = EncodeDateTime(2024, 2, 29, 13, 45, 30);
  auto& calendar = *PropsAs<TVoMonthCalendarProps>(AddObject(m, *m.PanelObject, otMonthCalendar, u"Day"));
  Place(*m.PanelObject->Objects.back(), 230, 10, 250, 180);
  calendar.Date = EncodeDateTime(2023, 7, 14, 9, 30);
  auto& colors = *PropsAs<TVoColorBoxProps>(AddObject(m, *m.PanelObject, otColorBox, u"Paint"));
  Place(*m.PanelObject->Objects.back(), 10, 160, 200, 25);
  // Colours are stored with red in the low byte, so 0x0000FF selects "Red" and the saved 0xFF0000
  // below reads as "Blue".
  colors.Selected = 0x0000FF;  // red
  auto& phone = *PropsAs<TVoMaskEditProps>(AddObject(m, *m.PanelObject, otMaskEdit, u"Phone"));
  Place(*m.PanelObject->Objects.back(), 10, 195, 150, 22);
  phone.EditMask = kPhoneMask;
  phone.Text = u"(415)555-1212";
}

class ValueControlsTest : public Win32FormTest {};

TEST_F(ValueControlsTest, StoredValuesShowChangesRaiseEventsAndTheSavedFormKeepsThem) {
  AddForm(u"Main", BuildValueForm);
  TZephraForm& form = OpenWindow();
  ChangeCounter counter;
  // The listener is attached only after the window opens, and the empty check below shows that
  // applying stored values raised no change.
  form.SetEventListener(&counter);

  HWND track = HandleOf(form, u"Track"), progress = HandleOf(form, u"Progress"), scroll = HandleOf(form, u"Scroll"),
       spin = HandleOf(form, u"Spin"), when = HandleOf(form, u"When"), day = HandleOf(form, u"Day"),
       paint = HandleOf(form, u"Paint"), phone = HandleOf(form, u"Phone");
  EXPECT_EQ(ClassOf(track), TRACKBAR_CLASSW);
  EXPECT_EQ(ClassOf(progress), PROGRESS_CLASSW);
  EXPECT_EQ(ClassOf(when), DATETIMEPICK_CLASSW);
  EXPECT_EQ(ClassOf(day), MONTHCAL_CLASSW);

  // The stored values, as the controls answer them.
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 7);
  EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 20);
  EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 60);
  // PBM_GETRANGE with TRUE returns the low end of the range, 10.
  EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, TRUE, 0), 10);
  EXPECT_EQ(GetScrollPos(scroll, SB_CTL), 12);
  EXPECT_EQ(TextOf(spin), L"42");
  SYSTEMTIME st{};
  ASSERT_EQ(SendMessageW(when, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
  ExpectDay(st, 2024, 2, 29);
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 45);
  EXPECT_EQ(st.wSecond, 30);
  ASSERT_TRUE(SendMessageW(day, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
  ExpectDay(st, 2023, 7, 14);
  EXPECT_EQ(ComboText(paint, SendMessageW(paint, CB_GETCURSEL, 0, 0)), L"Red");
  EXPECT_EQ(TextOf(phone), L"(415)555-1212");

  // Nothing the program set counts as a change.
  EXPECT_TRUE(counter.changes.empty());

  // When KV_SHOT_MS is set, pumps that many milliseconds so the filled window can be looked at;
  // atoi gives 0 for text that is not a number.
  if (const char* hold = std::getenv("KV_SHOT_MS")) Pump(static_cast<DWORD>(std::atoi(hold)));

  // Changes through the controls.
  SendMessageW(track, WM_KEYDOWN, VK_END, 0);
  SendMessageW(track, WM_KEYUP, VK_END, 0);
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 20);
  // Scroll bar notifications go to the parent with the bar's handle in lParam. SB_PAGEDOWN adds
  // the LargeChange of 10, so 12 becomes 22.
  SendMessageW(GetParent(scroll), WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(scroll));
  EXPECT_EQ(GetScrollPos(scroll, SB_CTL), 22);
  // Only one or more Spin changes are required, not an exact count.
  SetWindowTextW(spin, L"77");
  SYSTEMTIME leap = Time(2028, 12, 31, 6, 5, 4);
  // The date, calendar and colour changes are not counted; their effect is checked through the
  // saved form below.
  SendMessageW(when, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&leap));
  SYSTEMTIME first = Time(2023, 8, 1);
  SendMessageW(day, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(paint, CB_SETCURSEL, static_cast<WPARAM>(ComboIndexOf(paint, L"Blue")), 0);
  // Everything is selected, then eleven characters are typed. The x is refused and the ten digits
  // fill the digit positions, so Phone needs at least ten changes.
  SendMessageW(phone, EM_SETSEL, 0, -1);
  TypeKeys(phone, L"212x5550000");  // the x is refused
  EXPECT_EQ(TextOf(phone), L"(212)555-0000");

  EXPECT_EQ(counter.changes["Track"], 1);
  EXPECT_EQ(counter.changes["Scroll"], 1);
  EXPECT_GE(counter.changes["Spin"], 1);
  EXPECT_GE(counter.changes["Phone"], 10);
  form.SetEventListener(nullptr);

  // The form's write takes the live values; a new window reads them back.
  TFormData saved;
  // The save reads the live values. Close and Pump let the old window go before the new form loads
  // the same data.
  ASSERT_TRUE(form.Model().SaveToFormData(saved));
  form.Close();
  Pump(30);
  TZephraForm& again = CreateZephraForm();
  ASSERT_TRUE(again.LoadFromFormData(saved, false));
  again.Show();
  Pump(30);
  EXPECT_EQ(Props<TVoTrackBarProps>(again, u"Track").Position, 20);
  EXPECT_EQ(SendMessageW(HandleOf(again, u"Track"), TBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(Props<TVoScrollBarProps>(again, u"Scroll").Position, 22);
  EXPECT_EQ(GetScrollPos(HandleOf(again, u"Scroll"), SB_CTL), 22);
  EXPECT_EQ(Props<TVoSpinEditProps>(again, u"Spin").Value, 77);
  EXPECT_EQ(TextOf(HandleOf(again, u"Spin")), L"77");
  // The date and time come back to the second, both in the record and in the picker.
  EXPECT_EQ(Props<TVoDateTimePickerProps>(again, u"When").DateTime, EncodeDateTime(2028, 12, 31, 6, 5, 4));
  ASSERT_EQ(SendMessageW(HandleOf(again, u"When"), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
  ExpectDay(st, 2028, 12, 31);
  EXPECT_EQ(Props<TVoMonthCalendarProps>(again, u"Day").Date, EncodeDateTime(2023, 8, 1));
  ASSERT_TRUE(SendMessageW(HandleOf(again, u"Day"), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
  ExpectDay(st, 2023, 8, 1);
  EXPECT_EQ(Props<TVoColorBoxProps>(again, u"Paint").Selected, 0xFF0000);
  HWND paint2 = HandleOf(again, u"Paint");
  EXPECT_EQ(ComboText(paint2, SendMessageW(paint2, CB_GETCURSEL, 0, 0)), L"Blue");
  EXPECT_EQ(Props<TVoMaskEditProps>(again, u"Phone").Text, u"(212)555-0000");
  EXPECT_EQ(TextOf(HandleOf(again, u"Phone")), L"(212)555-0000");
  // An unchanged value is written exactly as stored.
  EXPECT_EQ(Props<TVoProgressBarProps>(again, u"Progress").Position, 60);
}

TEST_F(ValueControlsTest, RangesUpsideDownAndValuesOutOfRangeAreShownClamped) {
  AddForm(u"Main", [](TFormModel& m) {
    auto& track = *PropsAs<TVoTrackBarProps>(AddObject(m, *m.PanelObject, otTrackBar, u"Track"));
    // An upside-down range of 50..10 is shown as 10..50, and a position of 99 is clamped to 50.
    track.Min = 50;
    track.Max = 10;
    track.Position = 99;
    auto& progress = *PropsAs<TVoProgressBarProps>(AddObject(m, *m.PanelObject, otProgressBar, u"Progress"));
    progress.Position = -5;
    auto& scroll = *PropsAs<TVoScrollBarProps>(AddObject(m, *m.PanelObject, otScrollBar, u"Scroll"));
    scroll.Min = 0;
    scroll.Max = 10;
    // With a page of 1000 over a range of 0..10, the page covers everything, so the only position
    // left is 0.
    scroll.PageSize = 1000;  // larger than the range
    scroll.Position = 4;
    auto& spin = *PropsAs<TVoSpinEditProps>(AddObject(m, *m.PanelObject, otSpinEdit, u"Spin"));
    spin.MinValue = 1;
    spin.MaxValue = 9;
    // 12 is above MaxValue 9, so the edit shows "9".
    spin.Value = 12;
    // A far-future date shows as year 9999 and a far-past one as year 1753, as checked below.
    PropsAs<TVoDateTimePickerProps>(AddObject(m, *m.PanelObject, otDateTimePicker, u"When"))->DateTime = 1e12;
    PropsAs<TVoMonthCalendarProps>(AddObject(m, *m.PanelObject, otMonthCalendar, u"Day"))->Date = -1e9;
    auto& mask = *PropsAs<TVoMaskEditProps>(AddObject(m, *m.PanelObject, otMaskEdit, u"Code"));
    mask.EditMask = String(5000, u'0');  // far too long: a plain edit
    mask.Text = u"free text";
  });
  TZephraForm& form = OpenWindow();
  HWND track = HandleOf(form, u"Track");
  EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMIN, 0, 0), 10);
  EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 50);
  EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(SendMessageW(HandleOf(form, u"Progress"), PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(GetScrollPos(HandleOf(form, u"Scroll"), SB_CTL), 0);  // the page covers the whole range
  EXPECT_EQ(TextOf(HandleOf(form, u"Spin")), L"9");
  SYSTEMTIME st{};
  ASSERT_EQ(SendMessageW(HandleOf(form, u"When"), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
  EXPECT_EQ(st.wYear, 9999);
  ASSERT_TRUE(SendMessageW(HandleOf(form, u"Day"), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
  EXPECT_EQ(st.wYear, 1753);
  HWND code = HandleOf(form, u"Code");
  EXPECT_EQ(TextOf(code), L"free text");
  // The outcome of the '!' is not checked.
  SendMessageW(code, WM_CHAR, L'!', 0);  // a plain edit takes anything
  // Read back: what the controls show.
  for (const char16_t* n : {u"Track", u"Progress", u"Spin"}) TZephraForm::ReadLive(*form.GetVoObjectFromName(n));
  EXPECT_EQ(Props<TVoTrackBarProps>(form, u"Track").Position, 50);
  EXPECT_EQ(Props<TVoProgressBarProps>(form, u"Progress").Position, 0);
  EXPECT_EQ(Props<TVoSpinEditProps>(form, u"Spin").Value, 9);
  EXPECT_EQ(Props<TVoSpinEditProps>(form, u"Spin").Text, u"9");
}

TEST_F(ValueControlsTest, AMaskEditFiltersPastesAndDeletesThroughItsMask) {
  AddForm(u"Main", [](TFormModel& m) {
    auto& code = *PropsAs<TVoMaskEditProps>(AddObject(m, *m.PanelObject, otMaskEdit, u"Code"));
    code.EditMask = u">LL-0000;0;_";
    code.Text = u"";
  });
  TZephraForm& form = OpenWindow();
  HWND code = HandleOf(form, u"Code");
  // An empty text shows the blank form of the mask, with the dash kept as a literal.
  EXPECT_EQ(TextOf(code), L"__-____");
  // Pasted text goes through the mask: lower case raised, the rest dropped.
  ASSERT_TRUE(OpenClipboard(code));
  EmptyClipboard();
  const wchar_t pasted[] = L"ab 12?34";
  // The memory goes to the clipboard through SetClipboardData and is not freed here.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  memcpy(GlobalLock(mem), pasted, sizeof pasted);
  GlobalUnlock(mem);
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  SendMessageW(code, EM_SETSEL, 0, 0);
  SendMessageW(code, WM_PASTE, 0, 0);
  // "ab 12?34" pasted at 0: the letters become AB, the space and ? are dropped, and the digits
  // fill 1234, giving "AB-1234".
  EXPECT_EQ(TextOf(code), L"AB-1234");
  TZephraForm::ReadLive(*form.GetVoObjectFromName(u"Code"));
  // The stored text leaves out the literal dash.
  EXPECT_EQ(Props<TVoMaskEditProps>(form, u"Code").Text, u"AB1234");
  // Backspace at the end clears the last digit; Delete on a selection
  // clears the selected positions, literals stay.
  SendMessageW(code, EM_SETSEL, 7, 7);
  // The caret at 7 is past the last character, so the backspace blanks the digit at index 6.
  SendMessageW(code, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(TextOf(code), L"AB-123_");
  SendMessageW(code, EM_SETSEL, 1, 4);
  SendMessageW(code, WM_KEYDOWN, VK_DELETE, 0);
  // The selection 1..4 covers 'B', '-' and '1'. The two editable positions are blanked and the
  // dash stays, giving "A_-_23_".
  EXPECT_EQ(TextOf(code), L"A_-_23_");
  // A method's text goes through the mask too.
  Props<TVoMaskEditProps>(form, u"Code").Text = u"xy9876";
  // Setting the record's Text and applying it sends "xy9876" through the same mask, giving
  // "XY-9876".
  ViewOf(form, u"Code").ApplyProperty(Props<TVoMaskEditProps>(form, u"Code"), u"Text");
  EXPECT_EQ(TextOf(code), L"XY-9876");
}

TEST_F(ValueControlsTest, LeavingAPartlyFilledMaskEditWarnsAndReturnsTheFocus) {
  AddForm(u"Main", [](TFormModel& m) {
    PropsAs<TVoMaskEditProps>(AddObject(m, *m.PanelObject, otMaskEdit, u"Phone"))->EditMask = kPhoneMask;
    AddObject(m, *m.PanelObject, otEdit, u"Other");
  });
  TZephraForm& form = OpenWindow();
  HWND phone = HandleOf(form, u"Phone"), other = HandleOf(form, u"Other");
  // The frame is brought to the foreground before focus is moved between its controls.
  SetForegroundWindow(FrameOf(form));
  // The SetFocus method's way in.
  ViewOf(form, u"Phone").SetFocus();
  ASSERT_EQ(GetFocus(), phone);
  // An empty box may be left.
  SetFocus(other);
  Pump(30);
  // ui_ records the messages shown; leaving an untouched mask edit shows none.
  EXPECT_TRUE(ui_.shown().empty());
  SetFocus(phone);
  SendMessageW(phone, EM_SETSEL, 0, 0);
  // Six digits fill "(415)555-", leaving the last four digit positions empty.
  TypeKeys(phone, L"415555");
  SetFocus(other);
  Pump(30);
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].text, kEditMaskIncompleteMessage);
  EXPECT_EQ(GetFocus(), phone);
  // The first missing position is selected; filling it in lets the box go.
  DWORD from = 0, to = 0;
  SendMessageW(phone, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  // Index 9 is the first position after the nine characters of "(415)555-".
  EXPECT_EQ(from, 9u);
  SendMessageW(phone, EM_SETSEL, 9, 9);
  TypeKeys(phone, L"1212");
  SetFocus(other);
  Pump(30);
  // Once the last four digits are typed, leaving adds no second message and focus stays on Other.
  EXPECT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(GetFocus(), other);
}

}  // namespace
}  // namespace kv::test
