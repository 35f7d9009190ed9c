// Text handling shared by every layer: the model keeps UTF-16 (String);
// UTF-8 is used at the Linux file, console, SQLite and web boundaries.
#pragma once
#include <string>
#include <string_view>

namespace kv {

using String = std::u16string;
using StringView = std::u16string_view;

// Converts UTF-8 to UTF-16 and back. Malformed input becomes U+FFFD.
String FromUtf8(std::string_view text);
std::string ToUtf8(StringView text);

// Shorthand for literals and ASCII texts in code: u"..." is preferred.
inline String S(const char* ascii) { return FromUtf8(ascii); }

// ASCII-only letter case, as the naming rules of projects use it.
char16_t AsciiLower(char16_t c);
String AsciiLowerCase(StringView text);
bool SameTextAscii(StringView a, StringView b);

// Letter case of the whole Unicode range that UTF-16 holds in one unit
// (the way the platform compares names without case).
String LowerCase(StringView text);
String UpperCase(StringView text);
bool SameText(StringView a, StringView b);

String Trim(StringView text);
bool StartsWith(StringView text, StringView prefix);
bool StartsWithText(StringView text, StringView prefix);  // without case

String IntToStr(long long value);

}  // namespace kv
