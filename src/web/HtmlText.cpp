/*
 * Turns stored texts, colours and fonts into pieces of HTML, JSON and CSS for the web pages. It
 * also compares two texts in time set only by their lengths. Each StringView overload converts its
 * text with ToUtf8 and calls the byte-wise version, so multi-byte UTF-8 characters pass through as
 * their bytes. The functions share no state; CssFont builds on CssColor, which maps system colours
 * through a fixed table.
 */
#include "web/HtmlText.h"

#include <cstdio>

namespace kv::web {

std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 16);
  // Works byte by byte: UTF-8 lead and continuation bytes are all 0x80 or above, so they never
  // match a case and are copied unchanged.
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string HtmlEscape(StringView text) { return HtmlEscape(ToUtf8(text)); }

std::string JsonString(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (size_t i = 0; i < utf8.size(); ++i) {
    // The unsigned cast makes bytes of multi-byte characters compare as 128 to 255, not as
    // negative values. The c < 0x20 test and the 0xE2 test depend on this.
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char buf[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == '\'') {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
      // E2 80 A8 and E2 80 A9 are the UTF-8 bytes of U+2028 and U+2029. Adding 2 here and the
      // loop's ++i step past all three bytes.
      out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string JsonString(StringView text) { return JsonString(ToUtf8(text)); }

namespace {

// The Windows default scheme for the system colours the stored records use.
uint32_t SystemColorRgb(int index) {
  switch (index) {
    case 0: return 0xC8C8C8;   // scroll bar
    case 1: return 0x000000;   // background
    case 2: return 0x99B4D1;   // active caption
    case 5: return 0xFFFFFF;   // window
    case 8: return 0x000000;   // window text
    case 13: return 0x3399FF;  // highlight
    case 14: return 0xFFFFFF;  // highlight text
    case 15: return 0xF0F0F0;  // button face
    case 16: return 0xA0A0A0;  // button shadow
    case 17: return 0x6D6D6D;  // grey text
    case 18: return 0x000000;  // button text
    case 20: return 0xFFFFFF;  // button highlight
    case 24: return 0xFFFFE1;  // info background
    default: return 0xF0F0F0;
  }
}

}  // namespace

std::string CssColor(int32_t color) {
  const uint32_t c = static_cast<uint32_t>(color);
  // The two values the header names clNone and clDefault give an empty string, so CssFont leaves
  // the colour declaration out.
  if (color == 0x1FFFFFFF || color == 0x20000000) return {};
  uint32_t rgb;
  // A high byte of 0xFF marks a system colour whose index is the low byte. For example 0xFF00000F
  // is index 15, which gives #f0f0f0. Indices not in the table also give #f0f0f0.
  if ((c & 0xFF000000u) == 0xFF000000u) {
    rgb = SystemColorRgb(static_cast<int>(c & 0xFF));
  } else {
    // Stored colours are 0x00BBGGRR and are swapped into RRGGBB. For example 0x000080FF gives
    // r=FF, g=80, b=00, which is #ff8000. A high byte other than 0xFF is ignored.
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    rgb = (r << 16) | (g << 8) | b;
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
  return buf;
}

std::string CssFont(const TFont& font) {
  std::string css;
  // The family goes inside a quoted CSS string: only letters, digits,
  // spaces and a few marks pass, so a stored name cannot leave the string.
  std::string family;
  for (char c : ToUtf8(font.Name))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
        c == '_' || static_cast<unsigned char>(c) >= 0x80)
      family += c;
  if (!family.empty()) css += "font-family:'" + family + "',sans-serif;";
  // A negative size is scaled by 3/4, so -16 gives 12pt. Sizes of zero or less and of 500 or more
  // are dropped.
  int size = font.Size < 0 ? -font.Size * 3 / 4 : font.Size;
  if (size > 0 && size < 500) css += "font-size:" + std::to_string(size) + "pt;";
  std::string color = CssColor(font.Color);
  if (!color.empty()) css += "color:" + color + ";";
  if (font.Style & fsBold) css += "font-weight:bold;";
  if (font.Style & fsItalic) css += "font-style:italic;";
  // Both flags share one declaration, written as "text-decoration: underline line-through;".
  if (font.Style & (fsUnderline | fsStrikeOut)) {
    css += "text-decoration:";
    if (font.Style & fsUnderline) css += " underline";
    if (font.Style & fsStrikeOut) css += " line-through";
    css += ";";
  }
  return css;
}

bool ConstantTimeEquals(StringView a, StringView b) {
  // The loop runs over the longer length and pads the shorter text with 0. The length test sets
  // diff first, so "ab" and "ab\0" still compare unequal.
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

}  // namespace kv::web
