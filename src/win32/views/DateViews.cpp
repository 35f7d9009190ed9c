#include "win32/views/DateViews.h"

#include <algorithm>
#include <cmath>

#include "actions/DateTimeText.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"
#include "win32/views/StyleBits.h"

namespace kv::views {
namespace {

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool SameSecond(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return SameDay(a, b) && a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

}  // namespace

double ClampDate(double value) {
  static const double low = EncodeDateTime(1753, 1, 1), high = EncodeDateTime(9999, 12, 31);
  if (!std::isfinite(value)) value = 0;
  return std::clamp(value, low, high);
}

SYSTEMTIME ToSystemTime(double value) {
  value = ClampDate(value);
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  st.wMilliseconds = static_cast<WORD>(ms);
  // The day of the week: 30 December 1899 was a Saturday.
  long long days = static_cast<long long>(std::floor(value));
  st.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 6) % 7);
  return st;
}

double FromSystemTime(const SYSTEMTIME& st) {
  return EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

// Date-time picker.

DateTimePickerView::DateTimePickerView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                       TVoDateTimePickerProps& props)
    : WindowedView(object, parent, form), props_(props) {
  LoadValueControlClasses();
  Recreate(0);
  // The loading time replaces the stored value once, when the form opens.
  if (props_.SetNow) props_.DateTime = NowDateTime();
}

void DateTimePickerView::Recreate(DWORD style) {
  style_ = style;
  if (RecreateControl(DATETIMEPICK_CLASSW, 0, style)) window_->ClickOnRelease = true;
}

void DateTimePickerView::SetValue(double value) {
  HWND h = Handle();
  if (!h) return;
  shownTime_ = ToSystemTime(value);
  shown_ = ClampDate(value);
  updating_ = true;
  SendMessageW(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shownTime_));
  updating_ = false;
  // What the control took (it may refuse a date it cannot show).
  SYSTEMTIME now{};
  if (SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&now)) == GDT_VALID &&
      !SameSecond(now, shownTime_)) {
    shownTime_ = now;
    shown_ = FromSystemTime(now);
  }
}

DWORD DateTimePickerView::Style() const {
  // Kind 1 is a time; date format 1 the long date; date mode 1 up-down buttons.
  return (props_.Kind == 1 ? DTS_TIMEFORMAT : props_.DateFormat == 1 ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT) |
         (props_.DateMode == 1 && props_.Kind != 1 ? DTS_UPDOWN : 0);
}

void DateTimePickerView::SetFonts() {
  SetFont(props_.Font);
  SendMessageW(Handle(), DTM_SETMCFONT, reinterpret_cast<WPARAM>(ui::FontOf(props_.Font)), FALSE);
}

void DateTimePickerView::SetFormat() {
  std::wstring format = W(props_.Format);
  SendMessageW(Handle(), DTM_SETFORMATW, 0, format.empty() ? 0 : reinterpret_cast<LPARAM>(format.c_str()));
}

void DateTimePickerView::ApplyProperties(const ObjectProps&) {
  const DWORD style = Style();
  if (style != style_) Recreate(style);
  HWND h = Handle();
  if (!h) return;
  ReplaceStyle(h, WS_TABSTOP, WS_TABSTOP);
  SetFonts();
  SetFormat();
  SetValue(props_.DateTime);
}

// Keys that make the window again: Kind, DateFormat and DateMode (the
// picker reads its up-down and format styles when it is made). The value
// the user chose is kept.
void DateTimePickerView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (!Handle()) return;
  if (name == u"DateTime") {
    SetValue(props_.DateTime);
  } else if (name == u"Font") {
    SetFonts();
  } else if (name == u"Format") {
    SetFormat();
  } else if (KeyIn(name, {u"Kind", u"DateFormat", u"DateMode"})) {
    if (Style() == style_) return;
    ReadLiveState(props_);
    ApplyProperties(props);
  } else if (!EventKey(name) &&
             // The control paints itself in the system's colours; the set-now
             // rule acts when the form opens; the value format is for methods.
             !KeyIn(name, {u"Color", u"SetNow", u"ValueFormat"})) {
    ApplyProperties(props);
  }
}

void DateTimePickerView::ReadLiveState(ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SYSTEMTIME st{};
  if (SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return;
  // Unchanged on screen: the exact stored value stays (the control keeps
  // whole milliseconds only).
  props_.DateTime = SameSecond(st, shownTime_) ? shown_ : FromSystemTime(st);
}

bool DateTimePickerView::Notified(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  if (message != WM_NOTIFY || !lParam) return false;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr->code == DTN_DATETIMECHANGE) {
    result = 0;
    RaiseChange();
    return true;
  }
  return false;
}

// Month calendar.

MonthCalendarView::MonthCalendarView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                     TVoMonthCalendarProps& props)
    : WindowedView(object, parent, form), props_(props) {
  LoadValueControlClasses();
  if (CreateControl(MONTHCAL_CLASSW, 0, 0)) window_->ClickOnRelease = true;  // a click on a day is the object's click
}

void MonthCalendarView::SetDate() {
  HWND h = Handle();
  if (!h) return;
  shownTime_ = ToSystemTime(props_.Date);
  shown_ = ClampDate(props_.Date);
  SYSTEMTIME day = shownTime_;
  day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
  SendMessageW(h, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
}

void MonthCalendarView::ApplyProperties(const ObjectProps&) {
  ReplaceStyle(Handle(), WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  SetDate();
}

void MonthCalendarView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Date") SetDate();
  else if (name == u"TabStop") ReplaceStyle(Handle(), WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  else ApplyProperties(props);
}

void MonthCalendarView::ReadLiveState(ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SYSTEMTIME st{};
  if (!SendMessageW(h, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) return;
  // Another day chosen: that day at midnight; the same day keeps the
  // value shown, time of day included.
  if (SameDay(st, shownTime_)) {
    props_.Date = shown_;
    return;
  }
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  props_.Date = FromSystemTime(st);
}

}  // namespace kv::views
