/*
 * Converts between floating date-time values and text. The whole part of a value is
 * DaysFromCivil's day count plus kUnixToDayZero, and the fraction is the time of day;
 * EncodeDateTime and DecodeDateTime map between values and calendar fields. FormatDateTimeText
 * expands a format pattern piece by piece, and DateToText, TimeToText and DateTimeToText apply it
 * using the patterns in DateTimeFormatSettings. TryParseDateTimeText scans an optional date and
 * then an optional time, taking separators, field order and AM/PM strings from the same settings,
 * so formatting and parsing follow one configuration.
 */
#include "actions/DateTimeText.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "base/CivilDays.h"

namespace kv {

// Local time, with the milliseconds taken from the same clock reading as the seconds so the two
// agree.
double NowDateTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, ms);
}

// One static object serves all callers, so changing it changes formatting and parsing everywhere.
DateTimeFormat& DateTimeFormatSettings() {
  static DateTimeFormat settings;
  return settings;
}

namespace {

constexpr int64_t kUnixToDayZero = 25569;  // days from 1899-12-30 to 1970-01-01

// Uses the Gregorian leap rule: 2000-02-29 is valid and 1900-02-29 is not. Years outside 1 to 9999
// are rejected.
bool ValidDate(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + ((m == 2 && leap) ? 1 : 0);
}

// Pads with leading zeros up to width and never cuts: 7 at width 2 gives "07", while 2024 at width
// 2 stays "2024".
void AppendNumber(String& out, int value, int width) {
  String digits = IntToStr(value);
  while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), u'0');
  out += digits;
}

// at must not exceed text.size(). The length test comes first, so substr never runs past the end.
bool StartsWithNoCase(StringView text, size_t at, StringView word) {
  return text.size() - at >= word.size() && SameTextAscii(text.substr(at, word.size()), word);
}

}  // namespace

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  double date = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                    kUnixToDayZero);
  double time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  // The time of day moves the value away from zero, so the day before day zero at 06:00 is -1.25,
  // not -0.75.
  return date < 0 ? date - time : date + time;
}

bool DecodeDateTime(double value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& millisecond) {
  // Non-finite or out-of-range values answer false and leave every output as it was.
  if (!std::isfinite(value) || value < -693593.0 || value >= 2958466.0) return false;
  double whole = std::trunc(value);
  // The fraction is taken as an absolute value, matching EncodeDateTime, so -1.25 decodes to day
  // -1 at 06:00.
  double ms = std::round(std::fabs(value - whole) * 86400000.0);
  // For example, a fraction just under 1 rounds to 86400000 ms, which becomes 00:00:00.000 of the
  // next day.
  if (ms >= 86400000.0) {  // rounding reached the next day
    ms -= 86400000.0;
    whole += value < 0 ? -1 : 1;
  }
  CivilFromDays(static_cast<int64_t>(whole) - kUnixToDayZero, year, month, day);
  int64_t t = static_cast<int64_t>(ms);
  hour = static_cast<int>(t / 3600000);
  minute = static_cast<int>(t / 60000 % 60);
  second = static_cast<int>(t / 1000 % 60);
  millisecond = static_cast<int>(t % 1000);
  return true;
}

// Answers an empty string when the value cannot be decoded.
String FormatDateTimeText(StringView format, double value) {
  int y, mo, d, h, mi, s, ms;
  if (!DecodeDateTime(value, y, mo, d, h, mi, s, ms)) return String();
  const DateTimeFormat& f = DateTimeFormatSettings();
  // 12-hour clock when the format holds an am/pm marker.
  bool twelve = false;
  // Scanned up front because the marker normally comes after the hour it changes.
  for (size_t i = 0; i < format.size(); ++i)
    if (StartsWithNoCase(format, i, u"am/pm") || StartsWithNoCase(format, i, u"ampm")) twelve = true;
  String out;
  size_t i = 0;
  bool lastWasHour = false;
  while (i < format.size()) {
    char16_t c = format[i];
    char16_t lc = AsciiLower(c);
    size_t run = 1;
    while (i + run < format.size() && AsciiLower(format[i + run]) == lc) ++run;
    // Quoted text is copied without its quotes; an unclosed quote copies everything to the end.
    if (c == u'"' || c == u'\'') {
      size_t end = format.find(c, i + 1);
      if (end == StringView::npos) end = format.size();
      out += format.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (StartsWithNoCase(format, i, u"am/pm")) {
      // "am/pm" writes fixed lower-case text, while "ampm" takes its strings from the settings.
      out += h < 12 ? u"am" : u"pm";
      i += 5;
      continue;
    }
    if (StartsWithNoCase(format, i, u"ampm")) {
      out += h < 12 ? f.TimeAMString : f.TimePMString;
      i += 4;
      continue;
    }
    switch (lc) {
      case u'y':
        // "yy" gives the last two digits (2024 as "24"); three or more y give four digits.
        if (run <= 2) AppendNumber(out, y % 100, 2);
        else AppendNumber(out, y, 4);
        break;
      case u'm':
        // "m" right after an hour is minutes, as in the platform's formats.
        if (lastWasHour) AppendNumber(out, mi, run >= 2 ? 2 : 1);
        else AppendNumber(out, mo, run >= 2 ? 2 : 1);
        break;
      case u'd':
        AppendNumber(out, d, run >= 2 ? 2 : 1);
        break;
      case u'h': {
        int hh = h;
        if (twelve) {
          hh = h % 12;
          if (hh == 0) hh = 12;
        }
        AppendNumber(out, hh, run >= 2 ? 2 : 1);
        break;
      }
      case u'n':
        AppendNumber(out, mi, run >= 2 ? 2 : 1);
        break;
      case u's':
        AppendNumber(out, s, run >= 2 ? 2 : 1);
        break;
      case u'z':
        // Always three digits, however many z are in the run.
        AppendNumber(out, ms, 3);
        break;
      case u'/':
        // Each '/' and ':' becomes the separator from the settings.
        out.append(run, f.DateSeparator);
        break;
      case u':':
        out.append(run, f.TimeSeparator);
        break;
      default:
        // Any other character, letters included, is copied as many times as it repeats.
        out.append(run, c);
        break;
    }
    // Colons and spaces keep the hour flag, so in "hh:mm" and "h m" the m is minutes. Any other
    // piece clears it, so in "h.m" the m is the month.
    if (lc == u'h') lastWasHour = true;
    else if (lc != u':' && lc != u' ') lastWasHour = false;
    i += run;
  }
  return out;
}

String DateToText(double value) { return FormatDateTimeText(DateTimeFormatSettings().ShortDateFormat, value); }
String TimeToText(double value) { return FormatDateTimeText(DateTimeFormatSettings().LongTimeFormat, value); }

String DateTimeToText(double value) {
  String text = DateToText(value);
  // A time is added only when the value has a fraction, so midnight shows the date alone.
  if (std::isfinite(value) && value != std::trunc(value)) {
    text += u' ';
    text += TimeToText(value);
  }
  return text;
}

namespace {

// Spaces are skipped before each number and character. Number reads unsigned digits, at most
// maxDigits of them, so "123456" reads as 1234 with the default.
struct Scanner {
  StringView t;
  size_t i = 0;
  void Blanks() {
    while (i < t.size() && t[i] == u' ') ++i;
  }
  bool Number(int& value, int maxDigits = 4) {
    Blanks();
    size_t start = i;
    int v = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - start < static_cast<size_t>(maxDigits))
      v = v * 10 + (t[i++] - u'0');
    if (i == start) return false;
    value = v;
    return true;
  }
  bool Char(char16_t c) {
    Blanks();
    if (i < t.size() && t[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    Blanks();
    return i >= t.size();
  }
};

int CurrentYear() {
  // Starts from 1899 so a failed decode still yields a year.
  int y = 1899, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  DecodeDateTime(NowDateTime(), y, m, d, h, n, s, ms);
  return y;
}

// The order of day, month and year in the short date format.
std::vector<char16_t> DateOrder() {
  std::vector<char16_t> order;
  for (char16_t c : DateTimeFormatSettings().ShortDateFormat) {
    char16_t lc = AsciiLower(c);
    if ((lc == u'y' || lc == u'm' || lc == u'd') &&
        (order.empty() || order.back() != lc) && order.size() < 3)
      order.push_back(lc);
  }
  if (order.size() != 3) order = {u'y', u'm', u'd'};
  return order;
}

bool ScanDate(Scanner& s, double& date) {
  const DateTimeFormat& f = DateTimeFormatSettings();
  size_t start = s.i;
  int n[3];
  int count = 0;
  if (!s.Number(n[0])) return false;
  count = 1;
  // Separators come from the settings, so with '/' as the separator "12:30" stops after one
  // number; the date fails and rewinds for ScanTime.
  while (count < 3 && s.Char(f.DateSeparator)) {
    if (!s.Number(n[count])) {
      s.i = start;
      return false;
    }
    ++count;
  }
  if (count < 2) {
    s.i = start;
    return false;
  }
  std::vector<char16_t> order = DateOrder();
  int y = CurrentYear(), m = 0, d = 0;
  if (count == 3) {
    // Three numbers fill the fields in the format's order; two numbers are month and day in their
    // format order, with the current year.
    for (int k = 0; k < 3; ++k) (order[k] == u'y' ? y : order[k] == u'm' ? m : d) = n[k];
  } else {
    int k = 0;
    for (char16_t part : order) {
      if (part == u'y') continue;
      (part == u'm' ? m : d) = n[k++];
    }
  }
  // The year is placed in the current century and moved back one century if it lands more than 50
  // years ahead. With the current year ending in 30, "70" stays in this century and "90" goes to
  // the previous one. This applies only to three-number dates with years below 100.
  if (count == 3 && y < 100) {  // two-digit years: within 50 years of now
    int now = CurrentYear();
    int century = now - now % 100;
    y += century;
    if (y > now + 50) y -= 100;
  }
  // Rewinding on failure lets the time scanner start from the same place.
  if (!ValidDate(y, m, d)) {
    s.i = start;
    return false;
  }
  date = EncodeDateTime(y, m, d);
  return true;
}

bool ScanTime(Scanner& s, double& time) {
  const DateTimeFormat& f = DateTimeFormatSettings();
  size_t start = s.i;
  int h, mi = 0, sec = 0, ms = 0;
  // Hour and minute are required, at most two digits each; seconds and a '.' millisecond part are
  // optional.
  if (!s.Number(h, 2) || !s.Char(f.TimeSeparator) || !s.Number(mi, 2)) {
    s.i = start;
    return false;
  }
  if (s.Char(f.TimeSeparator)) {
    if (!s.Number(sec, 2)) return false;
    if (s.Char(u'.') && !s.Number(ms, 3)) return false;
  }
  s.Blanks();
  StringView rest = s.t.substr(s.i);
  auto marker = [&](StringView word) {
    if (!word.empty() && rest.size() >= word.size() && SameText(rest.substr(0, word.size()), word)) {
      s.i += word.size();
      return true;
    }
    return false;
  };
  // A marker from the settings or a plain AM/PM is accepted. 12 AM becomes hour 0 and 1 PM hour
  // 13; hours above 12 with a marker fail.
  if (marker(f.TimeAMString) || marker(u"AM")) {
    if (h > 12) return false;
    if (h == 12) h = 0;
  } else if (marker(f.TimePMString) || marker(u"PM")) {
    if (h > 12) return false;
    if (h < 12) h += 12;
  }
  // Without a marker, hours run from 0 to 23.
  if (h > 23 || mi > 59 || sec > 59) return false;
  time = (h * 3600000.0 + mi * 60000.0 + sec * 1000.0 + ms) / 86400000.0;
  return true;
}

}  // namespace

bool TryParseDateTimeText(StringView text, double& value) {
  Scanner s{text};
  double date = 0, time = 0;
  bool hasDate = ScanDate(s, date);
  bool hasTime = ScanTime(s, time);
  // At least one of date and time must be present, and nothing but spaces may follow.
  if ((!hasDate && !hasTime) || !s.AtEnd()) return false;
  // Same sign rule as EncodeDateTime, so a date before day zero has its time subtracted.
  value = date < 0 ? date - time : date + time;
  return true;
}

}  // namespace kv
