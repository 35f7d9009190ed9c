// Values moving between the data-access layer and a database: null, a
// 64-bit integer, a float, a date-time, text (UTF-8) or bytes. Field types
// are the TFieldType ordinals of the property streams (components/DbEnums.h).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/Strings.h"

namespace kv {

enum class DbKind : uint8_t { Null, Int, Float, DateTime, Text, Blob };

struct DbValue {
  DbKind kind = DbKind::Null;
  int64_t i = 0;
  double f = 0;     // Float, and DateTime (days since 30 December 1899)
  std::string s;    // Text (UTF-8) or Blob bytes

  static DbValue Null() { return {}; }
  static DbValue Int(int64_t v) { DbValue r; r.kind = DbKind::Int; r.i = v; return r; }
  static DbValue Float(double v) { DbValue r; r.kind = DbKind::Float; r.f = v; return r; }
  static DbValue DateTime(double v) { DbValue r; r.kind = DbKind::DateTime; r.f = v; return r; }
  static DbValue Text(std::string v) { DbValue r; r.kind = DbKind::Text; r.s = std::move(v); return r; }
  static DbValue Text(StringView v) { return Text(ToUtf8(v)); }
  static DbValue Blob(std::string v) { DbValue r; r.kind = DbKind::Blob; r.s = std::move(v); return r; }
  bool IsNull() const { return kind == DbKind::Null; }
  friend bool operator==(const DbValue&, const DbValue&) = default;
};

// TFieldType ordinals used by the layer.
enum : uint8_t {
  ftUnknown = 0, ftString = 1, ftSmallint = 2, ftInteger = 3, ftWord = 4, ftBoolean = 5,
  ftFloat = 6, ftCurrency = 7, ftBCD = 8, ftDate = 9, ftTime = 10, ftDateTime = 11,
  ftBytes = 12, ftVarBytes = 13, ftAutoInc = 14, ftBlob = 15, ftMemo = 16, ftGraphic = 17,
  ftFmtMemo = 18, ftFixedChar = 23, ftWideString = 24, ftLargeint = 25, ftGuid = 35,
  ftTimeStamp = 36, ftFMTBcd = 37, ftFixedWideChar = 38, ftWideMemo = 39, ftLongWord = 42,
  ftShortint = 43, ftByte = 44, ftExtended = 45, ftSingle = 51
};

// Integer, small, word, auto-increment, long word, short, byte, large
// integer, float, currency, extended and single: the types that give a
// number to calculated terms and take numeric display formats.
bool IsNumericFieldType(uint8_t type);
bool IsIntegerFieldType(uint8_t type);
bool IsDateTimeFieldType(uint8_t type);  // date, time, date-time, time stamp
bool IsBlobFieldType(uint8_t type);      // bytes, blobs and memos
bool IsStringFieldType(uint8_t type);    // string, fixed, wide, memo types

// A failure of the database or of the layer, with the text the user sees.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& utf8) : std::runtime_error(utf8) {}
  explicit DbError(StringView text) : std::runtime_error(ToUtf8(text)) {}
  String Message() const { return FromUtf8(what()); }
};

// Text of a value as a field shows it (no display format): integers in
// decimal, floats in the shortest form that reads back equal, date-times in
// the process's short date and long time formats, Booleans "True"/"False"
// when asBoolean is set.
String DbValueToText(const DbValue& v, uint8_t fieldType);
// Conversions; a value that does not convert throws DbError with the
// platform's message ("'x' is not a valid integer value").
int64_t DbValueToInt(const DbValue& v);
double DbValueToFloat(const DbValue& v);
double DbValueToDateTime(const DbValue& v);
bool DbValueToBool(const DbValue& v);
// A value of the field's type from text as typed (numbers, dates, "True").
DbValue DbValueFromText(StringView text, uint8_t fieldType);
// Converts v to the storage form of the field type (for binding and for the
// record buffer): integers to Int, floats and currency to Float (currency
// rounded to 1/10000), date-times to DateTime, texts to Text.
DbValue CoerceToFieldType(const DbValue& v, uint8_t fieldType);

// ISO 8601 text "YYYY-MM-DD HH:MM:SS[.fff]" of a date-time and back.
std::string DateTimeToIso(double value);
bool IsoToDateTime(std::string_view text, double& value);

// Shortest decimal text of a float that reads back equal, '.' as separator.
std::string FloatToUtf8(double value);
// Currency arithmetic: rounded to 1/10000, halves away from zero.
double RoundCurrency(double value);

}  // namespace kv
