/*
 * Turns moments and typed date texts into the dates of a disc image and writes them in its two
 * byte forms. DateAt splits seconds since 1970 at a fixed offset, and LocalDate finds the
 * machine's offset for the moment and hands it to DateAt. ParseIsoDate checks a text field by
 * field and returns nothing unless every field is in range.
 */
#include "cdmenu/IsoDate.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/CivilDays.h"

namespace kv::iso {
namespace {

// Reads exactly n decimal digits from at on. It returns false when the text is too short or a
// character is no digit; value may then be partly built.
bool Digits(std::string_view s, size_t at, size_t n, int& value) {
  if (at + n > s.size()) return false;
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

IsoDate DateAt(int64_t t, int offsetMinutes) {
  int64_t local = t + int64_t(offsetMinutes) * 60;
  // Floor division, so moments before the epoch land on the day before: local -1 gives (-1 -
  // 86399) / 86400 = -1 and secs 86399, that is 23:59:59.
  int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  int64_t secs = local - days * 86400;
  IsoDate d;
  CivilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(secs / 3600);
  d.minute = static_cast<int>(secs / 60 % 60);
  d.second = static_cast<int>(secs % 60);
  d.offsetMinutes = offsetMinutes;
  return d;
}

IsoDate LocalDate(int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm local{}, utc{};
#ifdef _WIN32
  if (localtime_s(&local, &tt) != 0 || gmtime_s(&utc, &tt) != 0) return DateAt(t, 0);
#else
  if (localtime_r(&tt, &local) == nullptr || gmtime_r(&tt, &utc) == nullptr) return DateAt(t, 0);
#endif
  // The offset is the same moment read as local and as UTC wall time, both counted from the same
  // day zero, then subtracted. For example, local 11:00 against UTC 10:00 on one day gives 3600
  // seconds, so 60 minutes.
  int64_t l = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
              local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  int64_t u = DaysFromCivil(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday) * 86400 + utc.tm_hour * 3600 +
              utc.tm_min * 60 + utc.tm_sec;
  return DateAt(t, static_cast<int>((l - u) / 60));
}

std::optional<IsoDate> ParseIsoDate(std::string_view s) {
  IsoDate d;
  if (!Digits(s, 0, 4, d.year) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, d.month) || s[7] != '-' ||
      !Digits(s, 8, 2, d.day))
    return std::nullopt;
  size_t at = 10;
  if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
    if (!Digits(s, at + 1, 2, d.hour) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, d.minute))
      return std::nullopt;
    at += 6;
    if (at < s.size() && s[at] == ':') {
      if (!Digits(s, at + 1, 2, d.second)) return std::nullopt;
      at += 3;
    }
  }
  if (at < s.size()) {
    if (s[at] == 'Z' && at + 1 == s.size()) {
      at = s.size();
    } else if (s[at] == '+' || s[at] == '-') {
      int hh = 0, mm = 0;
      size_t rest = s.size() - at - 1;
      // rest counts the characters after the sign: 2 for HH, 4 for HHMM and 5 for HH:MM. For
      // example, "-0530" gives rest 4, hh 5 and mm 30, so -330 minutes.
      bool ok = Digits(s, at + 1, 2, hh) &&
                (rest == 2 || (rest == 4 && Digits(s, at + 3, 2, mm)) ||
                 (rest == 5 && s[at + 3] == ':' && Digits(s, at + 4, 2, mm)));
      if (!ok || hh > 14 || mm > 59) return std::nullopt;
      d.offsetMinutes = (hh * 60 + mm) * (s[at] == '-' ? -1 : 1);
      at = s.size();
    } else {
      return std::nullopt;
    }
  }
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1] || d.hour > 23 || d.minute > 59 ||
      d.second > 59)
    return std::nullopt;
  // February 29 passed the table; it is kept only in leap years, so 2000 is accepted and 1900
  // refused.
  if (d.month == 2 && d.day == 29 && !(d.year % 4 == 0 && (d.year % 100 != 0 || d.year % 400 == 0)))
    return std::nullopt;
  return d;
}

void EncodeRecordDate(const IsoDate& d, uint8_t out[7]) {
  out[0] = static_cast<uint8_t>(std::clamp(d.year - 1900, 0, 255));
  out[1] = static_cast<uint8_t>(d.month);
  out[2] = static_cast<uint8_t>(d.day);
  out[3] = static_cast<uint8_t>(d.hour);
  out[4] = static_cast<uint8_t>(d.minute);
  out[5] = static_cast<uint8_t>(d.second);
  // Division truncates toward zero, so -330 minutes is -22 steps and -10 minutes becomes 0; the
  // clamp keeps the byte within -48..52.
  out[6] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(d.offsetMinutes / 15, -48, 52)));
}

void EncodeVolumeDate(const IsoDate& d, uint8_t out[17]) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d00", std::clamp(d.year, 0, 9999), d.month, d.day,
                d.hour, d.minute, d.second);
  for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(text[i]);
  out[16] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(d.offsetMinutes / 15, -48, 52)));
}

}  // namespace kv::iso
