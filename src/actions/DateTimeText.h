// Date-time values and their text. A DateTime is a double: the whole part
// counts days since 30 December 1899, the fraction is the time of day.
// Texts follow the process's format settings: the Windows layer fills them
// from the user's locale at start-up; the defaults (headless tool, tests)
// are "yyyy/mm/dd" with "-" as date separator and "hh:nn:ss".
//
// Format letters: y yy yyyy, m mm, d dd, h hh, n nn, s ss, am/pm, ampm;
// "/" is the date separator, ":" the time separator; other characters and
// text in quotes are copied.
#pragma once
#include <cstdint>

#include "base/Strings.h"

namespace kv {

struct DateTimeFormat {
  String ShortDateFormat = u"yyyy/mm/dd";
  String LongTimeFormat = u"hh:nn:ss";
  char16_t DateSeparator = u'-';
  char16_t TimeSeparator = u':';
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
};
DateTimeFormat& DateTimeFormatSettings();

double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);
// False when the value is outside years 1..9999.
bool DecodeDateTime(double value, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& millisecond);

// The local date and time now, to the millisecond.
double NowDateTime();

String FormatDateTimeText(StringView format, double value);
// Short date, a blank and long time; the time is left out at exactly midnight.
String DateTimeToText(double value);
String DateToText(double value);
String TimeToText(double value);
// A date in the order of the short date format (the year may be left out:
// the current year), a time (h:n[:s][ AM|PM]), or a date followed by a time.
bool TryParseDateTimeText(StringView text, double& value);

}  // namespace kv
