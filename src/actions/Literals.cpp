/*
 * Parses and prints the literal values that action parameters hold: integers in decimal or "$"
 * hex, floats with a chosen decimal separator, Booleans, nil and quoted strings. It also writes
 * integers and floats back in one normal form. The integer and float parsers accept only ASCII
 * digits and signs, and they reject out-of-range values rather than clamp them. When they answer
 * false they leave the output untouched. TryParseInteger checks syntax and range through
 * TryParseInteger64, and the float functions default to DecimalSeparator, which falls back to '.'
 * when the platform has no system interface.
 */
#include "actions/Literals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace kv {

bool ScriptNaming() { return ZephraProject().AppScriptType == apstScript; }

bool IsQuotedLiteral(StringView text) {
  if (text.size() < 2) return false;
  char16_t q = text.front();
  return (q == u'\'' || q == u'"') && text.back() == q;
}

// Only script mode strips quotes, and only one pair of them, so "''a''" becomes "'a'".
StringView UnquoteLiteral(StringView text, bool scriptMode) {
  if (scriptMode && IsQuotedLiteral(text)) return text.substr(1, text.size() - 2);
  return text;
}

String UnquoteLiteral(StringView text) { return String(UnquoteLiteral(text, ScriptNaming())); }

static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Only leading blanks are skipped; any trailing character, a blank included, makes the text
// invalid, and an empty text or a lone sign answers false.
bool TryParseInteger64(StringView text, int64_t& value) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i >= n) return false;
  uint64_t v = 0;
  // Hex takes at most 16 digits, so v never overflows; a negative hex value is the two's
  // complement of its digits, so "-$1" and "$FFFFFFFFFFFFFFFF" both give -1.
  if (text[i] == u'$') {
    ++i;
    size_t digits = 0;
    for (; i < n; ++i, ++digits) {
      char16_t c = text[i];
      int d;
      if (c >= u'0' && c <= u'9') d = c - u'0';
      else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
      else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
      else return false;
      if (digits >= 16) return false;
      v = (v << 4) | static_cast<uint64_t>(d);
    }
    if (digits == 0) return false;
    int64_t s = static_cast<int64_t>(v);
    value = negative ? static_cast<int64_t>(0ull - v) : s;
    return true;
  }
  size_t digits = 0;
  for (; i < n; ++i, ++digits) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return false;
    // This guard keeps v * 10 + 9 inside uint64, so the sum never wraps; the bound is still above
    // every 19-digit int64 value, so the range checks below make the final decision.
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (digits == 0) return false;
  if (negative) {
    // INT64_MAX + 1 is allowed only with a minus sign, so "-9223372036854775808" parses; the
    // unsigned 0 - v then casts to that negative value.
    if (v > static_cast<uint64_t>(INT64_MAX) + 1) return false;
    value = static_cast<int64_t>(0ull - v);
  } else {
    if (v > static_cast<uint64_t>(INT64_MAX)) return false;
    value = static_cast<int64_t>(v);
  }
  return true;
}

bool TryParseInteger(StringView text, int32_t& value) {
  // Hex literals keep the bit pattern of up to 8 digits.
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  // Blanks and the sign are skipped here only to learn whether the digits start with "$"; if they
  // do, i points at the "$".
  bool hex = i < text.size() && text[i] == u'$';
  int64_t v;
  if (!TryParseInteger64(text, v)) return false;
  if (hex) {
    // This is the count of digits after the "$": nine or more hex digits fail even when their
    // value would fit, and "$FFFFFFFF" truncates through the uint32 cast to -1.
    if (text.size() - i - 1 > 8) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    return true;
  }
  // Decimal values must fit in int32; "2147483648" fails, while "-2147483648" passes.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

char16_t DecimalSeparator() {
  ISystemInfo* system = Platform().system;
  return system != nullptr ? system->DecimalSeparator() : u'.';
}

bool TryParseFloat(StringView text, double& value) { return TryParseFloat(text, value, DecimalSeparator()); }

bool TryParseFloat(StringView text, double& value, char16_t decimalSeparator) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  // Blanks are trimmed at both ends, and more than 400 remaining characters are rejected, so the
  // rewritten text always fits buf along with its '.', 'e' and terminator.
  if (b == e || e - b > 400) return false;
  // Build the C form: sign, digits, '.', digits, exponent.
  char buf[420];
  size_t k = 0, i = b;
  if (text[i] == u'+' || text[i] == u'-') buf[k++] = static_cast<char>(text[i++]);
  size_t mantissaDigits = 0;
  while (i < e && text[i] >= u'0' && text[i] <= u'9') buf[k++] = static_cast<char>(text[i++]), ++mantissaDigits;
  // Only the given separator counts as the decimal point, and it is rewritten as '.' for strtod;
  // with ',' as the separator, "1.5" fails because i stops at the '.' before reaching e.
  if (i < e && text[i] == decimalSeparator) {
    buf[k++] = '.';
    ++i;
    while (i < e && text[i] >= u'0' && text[i] <= u'9') buf[k++] = static_cast<char>(text[i++]), ++mantissaDigits;
  }
  // Digits on either side of the separator count, so ".5" and "5." are valid but a bare separator
  // is not.
  if (mantissaDigits == 0) return false;
  if (i < e && (text[i] == u'e' || text[i] == u'E')) {
    buf[k++] = 'e';
    ++i;
    if (i < e && (text[i] == u'+' || text[i] == u'-')) buf[k++] = static_cast<char>(text[i++]);
    size_t expDigits = 0;
    while (i < e && text[i] >= u'0' && text[i] <= u'9') buf[k++] = static_cast<char>(text[i++]), ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  buf[k] = 0;
  char* end = nullptr;
  double v = std::strtod(buf, &end);
  // strtod must consume the whole buffer, and a result that overflows to infinity, such as
  // "1e400", answers false.
  if (end != buf + k || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool TryParseBoolean(StringView text, bool& value) {
  if (SameTextAscii(text, u"true")) {
    value = true;
    return true;
  }
  if (SameTextAscii(text, u"false")) {
    value = false;
    return true;
  }
  return false;
}

bool IsNilLiteral(StringView text) { return SameTextAscii(text, u"nil"); }

String IntegerToText(int64_t value) { return IntToStr(value); }

String FloatToText(double value) { return FloatToText(value, DecimalSeparator()); }

String FloatToText(double value, char16_t decimalSeparator) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0";
  // 15 significant digits, then decide between fixed and scientific form.
  char digits[64];
  // "%.14e" prints one digit, the point and 14 more, which is 15 significant digits, rounded; for
  // example, 123.45 gives "1.23450000000000e+02".
  std::snprintf(digits, sizeof digits, "%.14e", value);  // d.dddddddddddddde[+-]xx
  std::string s(digits);
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t ePos = s.find('e');
  int exponent = std::atoi(s.c_str() + ePos + 1);
  // The mantissa is built without the point and then loses its trailing zeros: 123.45 gives
  // "12345" with exponent 2.
  std::string mantissa = s.substr(0, 1) + s.substr(2, ePos - 2);  // 15 digits
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out;
  // Scientific form is used when the exponent is at least 15 or below -5: 1.5e-7 gives mantissa
  // "15" and exponent -7, so "1.5E-7", and 1e20 gives "1E20".
  if (exponent >= 15 || exponent < -5) {
    out = mantissa.substr(0, 1);
    if (mantissa.size() > 1) out += '.' + mantissa.substr(1);
    out += 'E' + std::to_string(exponent);
  } else if (exponent >= 0) {
    // Fixed form takes the first exponent+1 digits as the integer part and pads it with zeros:
    // 123.45 becomes "123" plus ".45", and 1e14 becomes "1" padded to fifteen digits.
    std::string intPart = mantissa.substr(0, std::min<size_t>(mantissa.size(), exponent + 1));
    while (intPart.size() < static_cast<size_t>(exponent + 1)) intPart += '0';
    out = intPart;
    if (mantissa.size() > static_cast<size_t>(exponent + 1)) out += '.' + mantissa.substr(exponent + 1);
  } else {
    // Exponents from -1 to -5 give "0.", then -exponent-1 zeros, then the digits: 0.001 has
    // exponent -3, so "0." plus "00" plus "1".
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  }
  if (negative) out.insert(out.begin(), '-');
  String result = FromUtf8(out);
  // The separator is swapped only after the whole text is built, so only the point changes; "E"
  // and the exponent sign stay as they are.
  if (decimalSeparator != u'.')
    for (auto& c : result)
      if (c == u'.') c = decimalSeparator;
  return result;
}

}  // namespace kv
