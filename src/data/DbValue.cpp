/*
 * Sorts field-type ordinals into integer, numeric, date-time, blob and string groups, and converts
 * DbValue between its kinds. The DbValueTo* functions turn any kind into an integer, float,
 * date-time or Boolean. For text they try parsers in a fixed order, and any value that does not
 * convert throws DbError through NotValid. CoerceToFieldType builds the storage form of a field
 * type from those conversions. DbValueFromText parses typed text for a field type and hands
 * numeric results back to CoerceToFieldType. Date-times are day-count doubles, and ISO text is
 * read and written through EncodeDateTime and DecodeDateTime.
 */
#include "data/DbValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "actions/DateTimeText.h"
#include "actions/Literals.h"

namespace kv {

// ftBoolean is not in this group, so CoerceToFieldType tests for it on its own after the integer
// types.
bool IsIntegerFieldType(uint8_t t) {
  switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
    case ftLongWord: case ftShortint: case ftByte:
      return true;
    default:
      return false;
  }
}

// ftBCD and ftFMTBcd are not numeric here, so DbValueFromText and CoerceToFieldType name them
// alongside this test.
bool IsNumericFieldType(uint8_t t) {
  return IsIntegerFieldType(t) || t == ftFloat || t == ftCurrency || t == ftExtended ||
         t == ftSingle;
}

bool IsDateTimeFieldType(uint8_t t) {
  return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

bool IsBlobFieldType(uint8_t t) {
  return t == ftBytes || t == ftVarBytes || t == ftBlob || t == ftMemo || t == ftGraphic ||
         t == ftFmtMemo || t == ftWideMemo;
}

// The memo types are both blob and string types, so DbValueFromText keeps empty memo text as empty
// Text rather than Null.
bool IsStringFieldType(uint8_t t) {
  return t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar ||
         t == ftMemo || t == ftFmtMemo || t == ftWideMemo || t == ftGuid;
}

// Tries 15, 16 and then 17 significant digits and stops at the first text that strtod reads back
// as exactly the same double. For example, 0.1 already reads back equal at 15 digits and gives
// "0.1". When no precision matches, the 17-digit text is returned.
std::string FloatToUtf8(double value) {
  char buf[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return buf;
}

// Scaling, rounding and dividing again gives the double nearest to a multiple of 1/10000, not an
// exact decimal. A scaled value of 12345.5 becomes 12346.
double RoundCurrency(double value) { return std::round(value * 10000.0) / 10000.0; }

std::string DateTimeToIso(double value) {
  int y, mo, d, h, mi, s, ms;
  // When the value does not decode into a calendar date, the plain number text is returned
  // instead.
  if (!DecodeDateTime(value, y, mo, d, h, mi, s, ms)) return FloatToUtf8(value);
  char buf[40];
  // Milliseconds appear only when they are nonzero, so whole seconds give no ".000".
  if (ms != 0)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, mo, d, h, mi, s, ms);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

// value is written only when the function returns true.
bool IsoToDateTime(std::string_view text, double& value) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  std::string t(text);
  // "YYYY-MM-DD", optionally followed by "T" or " " and "HH:MM[:SS[.fff]]",
  // or a time alone "HH:MM[:SS]".
  int n = 0;
  // %n stores how many characters the date used, so rest is whatever follows "YYYY-MM-DD".
  if (std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3) {
    std::string rest = t.substr(n);
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == 'T')) {
      double sec = 0;
      // Seconds are read as a double so that fractions survive; "12:30:05.25" gives s 5 and ms
      // 250. Hours and minutes are both required.
      if (std::sscanf(rest.c_str() + 1, "%2d:%2d:%lf", &h, &mi, &sec) < 2) return false;
      s = static_cast<int>(sec);
      ms = static_cast<int>(std::lround((sec - s) * 1000));
      // Rounding can reach 1000, for example with 59.9996 seconds, so the milliseconds are held at
      // 999 to stay inside the second.
      if (ms >= 1000) ms = 999;
    } else if (!rest.empty()) {
      return false;
    }
  } else if (std::sscanf(t.c_str(), "%2d:%2d:%2d", &h, &mi, &s) >= 2) {
    // A time alone gets day zero of the date-time scale, 30 December 1899.
    y = 1899; mo = 12; d = 30;
  } else {
    return false;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
  // A day the month does not have (31 February) is refused, not carried over.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap rule: 2000 is a leap year and 1900 is not, so 1900-02-29 is refused and
  // 2000-02-29 is accepted.
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
  value = EncodeDateTime(y, mo, d, h, mi, s, ms);
  return true;
}

namespace {
// Only Text values quote their content in the message; every other kind is shown as 'value'.
[[noreturn]] void NotValid(const DbValue& v, const char* what) {
  std::string text = v.kind == DbKind::Text ? v.s : "value";
  throw DbError("'" + text + "' is not a valid " + what + " value");
}
}  // namespace

// Null gives 0, and floats and date-times round to the nearest integer with llround. Text is tried
// as an integer, then as a float with '.' as separator, then as a Boolean, so "2.5" gives 3 and
// "True" gives 1 if TryParseBoolean accepts it. Blobs and text that matches none of these throw.
int64_t DbValueToInt(const DbValue& v) {
  switch (v.kind) {
    case DbKind::Null: return 0;
    case DbKind::Int: return v.i;
    case DbKind::Float: case DbKind::DateTime: return static_cast<int64_t>(std::llround(v.f));
    case DbKind::Text: {
      int64_t r;
      if (TryParseInteger64(FromUtf8(v.s), r)) return r;
      double f;
      // The 9.2e18 bound keeps llround inside the int64 range, which ends near 9.22e18.
      if (TryParseFloat(FromUtf8(v.s), f, u'.') && std::fabs(f) < 9.2e18) return std::llround(f);
      bool b;
      if (TryParseBoolean(FromUtf8(v.s), b)) return b ? 1 : 0;
      NotValid(v, "integer");
    }
    case DbKind::Blob: NotValid(v, "integer");
  }
  return 0;
}

double DbValueToFloat(const DbValue& v) {
  switch (v.kind) {
    case DbKind::Null: return 0;
    case DbKind::Int: return static_cast<double>(v.i);
    case DbKind::Float: case DbKind::DateTime: return v.f;
    case DbKind::Text: {
      double f;
      String t = FromUtf8(v.s);
      // Text is tried with '.' as separator first, then with the overload that takes no separator
      // argument.
      if (TryParseFloat(t, f, u'.') || TryParseFloat(t, f)) return f;
      NotValid(v, "floating point");
    }
    case DbKind::Blob: NotValid(v, "floating point");
  }
  return 0;
}

double DbValueToDateTime(const DbValue& v) {
  switch (v.kind) {
    case DbKind::Null: return 0;
    // An integer is taken as a day count on the date-time scale.
    case DbKind::Int: return static_cast<double>(v.i);
    case DbKind::Float: case DbKind::DateTime: return v.f;
    case DbKind::Text: {
      double d;
      // ISO text is tried before TryParseDateTimeText.
      if (IsoToDateTime(v.s, d) || TryParseDateTimeText(FromUtf8(v.s), d)) return d;
      NotValid(v, "date and time");
    }
    case DbKind::Blob: NotValid(v, "date and time");
  }
  return 0;
}

bool DbValueToBool(const DbValue& v) {
  switch (v.kind) {
    case DbKind::Null: return false;
    case DbKind::Int: return v.i != 0;
    case DbKind::Float: case DbKind::DateTime: return v.f != 0;
    case DbKind::Text: {
      bool b;
      if (TryParseBoolean(FromUtf8(v.s), b)) return b;
      // These spellings are compared case-sensitively, apart from t/T and f/F.
      if (v.s == "1" || v.s == "-1" || v.s == "t" || v.s == "T" || v.s == "yes") return true;
      if (v.s == "0" || v.s == "f" || v.s == "F" || v.s == "no") return false;
      NotValid(v, "Boolean");
    }
    case DbKind::Blob: NotValid(v, "Boolean");
  }
  return false;
}

// Null gives empty text for every field type. ftBoolean is tested first, so an Int 1 in a Boolean
// field shows "True". A DateTime value takes the date-time branch even when the field type is not
// a date-time type, and ftDate or ftTime then shows only its part. Currency floats are rounded
// before they are formatted.
String DbValueToText(const DbValue& v, uint8_t fieldType) {
  if (v.IsNull()) return {};
  if (fieldType == ftBoolean) return DbValueToBool(v) ? u"True" : u"False";
  if (IsDateTimeFieldType(fieldType) || v.kind == DbKind::DateTime) {
    double d = DbValueToDateTime(v);
    if (fieldType == ftDate) return DateToText(d);
    if (fieldType == ftTime) return TimeToText(d);
    return DateTimeToText(d);
  }
  switch (v.kind) {
    case DbKind::Int: return IntegerToText(v.i);
    case DbKind::Float:
      if (fieldType == ftCurrency) return FloatToText(RoundCurrency(v.f));
      return FloatToText(v.f);
    case DbKind::Text: case DbKind::Blob: return FromUtf8(v.s);
    default: return {};
  }
}

// The order of the tests decides the result. Null passes through unchanged for every type. Integer
// types and Boolean give Int, currency gives a rounded Float, and BCD types are stored as Float.
// For byte types, an existing Blob is kept, Text bytes are reused, and any other kind stores its
// display text. All remaining types keep Text or take its text form.
DbValue CoerceToFieldType(const DbValue& v, uint8_t t) {
  if (v.IsNull()) return v;
  if (IsIntegerFieldType(t)) return DbValue::Int(DbValueToInt(v));
  if (t == ftBoolean) return DbValue::Int(DbValueToBool(v) ? 1 : 0);
  if (t == ftCurrency) return DbValue::Float(RoundCurrency(DbValueToFloat(v)));
  if (t == ftFloat || t == ftSingle || t == ftExtended || t == ftBCD || t == ftFMTBcd)
    return DbValue::Float(DbValueToFloat(v));
  if (IsDateTimeFieldType(t)) return DbValue::DateTime(DbValueToDateTime(v));
  if (t == ftBlob || t == ftBytes || t == ftVarBytes || t == ftGraphic)
    return v.kind == DbKind::Blob ? v : DbValue::Blob(v.kind == DbKind::Text ? v.s : ToUtf8(DbValueToText(v, ftUnknown)));
  if (v.kind == DbKind::Text) return v;
  return DbValue::Text(DbValueToText(v, ftUnknown));
}

DbValue DbValueFromText(StringView text, uint8_t t) {
  // Empty text means Null except for string types, whose empty text stays an empty Text.
  if (text.empty() && !IsStringFieldType(t)) return DbValue::Null();
  if (IsIntegerFieldType(t)) {
    int64_t r;
    // Integer fields accept integer text only, with no float fallback as in DbValueToInt, so "2.5"
    // throws here.
    if (!TryParseInteger64(text, r)) throw DbError(u"'" + String(text) + u"' is not a valid integer value");
    return DbValue::Int(r);
  }
  if (IsNumericFieldType(t) || t == ftBCD || t == ftFMTBcd) {
    double f;
    if (!TryParseFloat(text, f)) throw DbError(u"'" + String(text) + u"' is not a valid floating point value");
    // Going through CoerceToFieldType rounds currency to 1/10000.
    return CoerceToFieldType(DbValue::Float(f), t);
  }
  if (t == ftBoolean) return DbValue::Int(DbValueToBool(DbValue::Text(text)) ? 1 : 0);
  if (IsDateTimeFieldType(t)) return DbValue::DateTime(DbValueToDateTime(DbValue::Text(text)));
  return DbValue::Text(text);
}

}  // namespace kv
