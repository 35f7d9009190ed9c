/*
 * Converts between UTF-8 and the UTF-16 String, turning each malformed sequence or lone surrogate
 * into U+FFFD. Letter case is compared and changed either for ASCII letters only or per UTF-16
 * unit through the C library's towlower and towupper. Trimming, prefix tests and integer
 * formatting build on these.
 */
#include "base/Strings.h"

#include <cwctype>

namespace kv {

String FromUtf8(std::string_view s) {
  String out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // cp starts as the replacement character, so a stray continuation byte or an invalid lead byte
    // such as 0xF8 yields U+FFFD and consumes only that byte.
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
    } else if ((c >> 4) == 0xE) {
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
    }
    if (len > 1) {
      // A sequence cut off by the end of the input becomes one U+FFFD for its lead byte; each
      // following byte is then met as a stray continuation byte.
      if (i + len > s.size()) {
        len = 1;
      } else {
        // The lead byte keeps its low 7 - len bits: 5 for two-byte, 4 for three-byte and 3 for
        // four-byte sequences.
        char32_t v = c & (0xFF >> (len + 1));
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
          unsigned char d = static_cast<unsigned char>(s[i + k]);
          if ((d & 0xC0) != 0x80) {
            ok = false;
            break;
          }
          v = (v << 6) | (d & 0x3F);
        }
        // Overlong forms, values above U+10FFFF and encoded surrogates are rejected: C0 80 decodes
        // to 0, below the two-byte minimum 0x80, so it gives U+FFFD and consumes only the C0.
        static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && v >= minimum[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
          cp = v;
        } else {
          len = 1;
        }
      }
    }
    i += len;
    // Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
    // gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ToUtf8(StringView s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // Only a high surrogate directly followed by a low one is joined; any other surrogate unit is
    // written as U+FFFD (EF BF BD).
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Only A to Z change, by adding 32; accented and other letters are left as they are.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

String AsciiLowerCase(StringView text) {
  String out(text);
  for (auto& c : out) c = AsciiLower(c);
  return out;
}

bool SameTextAscii(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

String LowerCase(StringView text) {
  String out(text);
  // towlower maps each UTF-16 unit on its own in the current C locale, so letters outside the BMP,
  // stored as surrogate pairs, keep their case.
  for (auto& c : out) c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

String UpperCase(StringView text) {
  String out(text);
  for (auto& c : out) c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
  return out;
}

bool SameText(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

String Trim(StringView text) {
  // Every unit up to and including the blank (U+0020) counts as white space at either end, which
  // covers control characters but not U+00A0; an all-blank text gives an empty result.
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= u' ') ++b;
  while (e > b && text[e - 1] <= u' ') --e;
  return String(text.substr(b, e - b));
}

bool StartsWith(StringView text, StringView prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool StartsWithText(StringView text, StringView prefix) {
  // The prefix is compared unit by unit with SameText; a prefix longer than the text never
  // matches.
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

String IntToStr(long long value) { return FromUtf8(std::to_string(value)); }

}  // namespace kv
