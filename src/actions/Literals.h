// Literal values in action parameters. A parameter that names no variable is
// read as text of the type the command needs:
//   String          script mode: 'text' or "text", used without the quotes;
//                   list mode: the text as written
//   Integer, Color  optional sign and decimal digits, or hex digits after "$"
//   Float, DateTime optional sign, digits, the platform's decimal separator,
//                   digits, optional exponent (a DateTime is a day number)
//   Boolean         "true" or "false" in any letter case
//   Object          "nil" in any letter case (the empty reference)
// The check pass writes literals back in normal form: decimal integers,
// FloatToText floats, "True" / "False", "Nil".
#pragma once
#include <cstdint>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

// True when the project names things in script mode (apstScript).
bool ScriptNaming();

// At least two characters, beginning and ending with the same quotation mark
// (single or double).
bool IsQuotedLiteral(StringView text);
// Script mode: the text without one pair of enclosing quotes (when it has
// them); list mode: the text unchanged. The result views into text.
StringView UnquoteLiteral(StringView text, bool scriptMode);
String UnquoteLiteral(StringView text);  // in the project's naming mode

// Integer syntax; false on anything else or a decimal value outside 32 bits.
// Hex literals take up to 8 digits and keep their bit pattern ($FFFFFFFF is -1).
bool TryParseInteger(StringView text, int32_t& value);
// Same syntax, 64-bit (used by the string conversions' range checks).
bool TryParseInteger64(StringView text, int64_t& value);
// Float syntax with the platform's decimal separator; blanks around allowed.
bool TryParseFloat(StringView text, double& value);
bool TryParseFloat(StringView text, double& value, char16_t decimalSeparator);
// "true" / "false", any letter case.
bool TryParseBoolean(StringView text, bool& value);
// "nil", any letter case.
bool IsNilLiteral(StringView text);

// The platform's decimal separator ('.' without a platform and headless).
char16_t DecimalSeparator();

// Normal forms.
String IntegerToText(int64_t value);
// General format with 15 significant digits: fixed notation while the
// integer part has at most 15 digits and the value is at least 0.00001,
// otherwise scientific ("1E20", "1.5E-7"); trailing zeros removed.
String FloatToText(double value);
String FloatToText(double value, char16_t decimalSeparator);
inline String BooleanToText(bool value) { return value ? u"True" : u"False"; }
inline const char16_t* NilText() { return u"Nil"; }

}  // namespace kv
