#include "components/RichTextDocument.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kv {
namespace {

// Windows-1252 for 0x80-0x9F; the other bytes are Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80-0x9F are looked up in the table, so 0x85 reads kCp1252High[5]. Every other byte keeps
// its value, as in Latin-1.
char16_t Cp1252(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b); }

bool ValidUtf8(const std::vector<uint8_t>& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t b = bytes[i];
    // The lead byte gives the number of continuation bytes: 0xxxxxxx has none, 110xxxxx one,
    // 1110xxxx two and 11110xxx three. A lone continuation byte (10xxxxxx), or any byte from 0xF8
    // up, gives -1.
    int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (more < 0) return false;
    // Each continuation byte must exist and match 10xxxxxx, so a sequence cut short by the end of
    // the data fails.
    for (int k = 1; k <= more; ++k)
      if (i + static_cast<size_t>(k) >= bytes.size() || (bytes[i + static_cast<size_t>(k)] & 0xC0) != 0x80)
        return false;
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

int HexDigit(uint8_t h) {
  if (h >= '0' && h <= '9') return h - '0';
  // Setting bit 0x20 folds 'A'-'F' onto 'a'-'f', so both cases give 10-15. Digits were handled
  // above, and any other byte returns -1.
  h |= 0x20;
  return h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
}

bool IsRichText(const std::vector<uint8_t>& doc) {
  static const char kStart[] = "{\\rtf";
  // Only the first five bytes are compared, so any version number after "{\rtf" is accepted. Data
  // shorter than five bytes is never rich text.
  return doc.size() >= 5 && std::equal(kStart, kStart + 5, doc.begin());
}

// Destinations whose text is not part of the document.
bool SkippedDestination(const std::string& word) {
  static const char* const kWords[] = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",
                                       "object",  "header",   "footer",     "footnote", "themedata",
                                       "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
                                       "listtable", "listoverridetable", "rsidtbl", "generator"};
  // The control word must match a list entry exactly, including case.
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return word == w; });
}

String FromRichText(const std::vector<uint8_t>& doc) {
  struct Group {
    bool skip;
    int uc;  // characters that stand in for each \u
  };
  // The bottom entry is never popped, so stack.back() stays valid even when the data has more '}'
  // than '{'.
  std::vector<Group> stack{{false, 1}};
  String out;
  int pendingSkip = 0;  // fallback characters still to drop after a \u
  size_t i = 0;
  const size_t n = doc.size();
  auto emit = [&](char16_t c) {
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    if (!stack.back().skip) out += c;
  };
  while (i < n) {
    uint8_t b = doc[i];
    if (b == '{') {
      // The depth is capped at 4096 entries; past that, '{' pushes nothing.
      if (stack.size() < 4096) stack.push_back(stack.back());
      ++i;
      pendingSkip = 0;
    } else if (b == '}') {
      if (stack.size() > 1) stack.pop_back();
      ++i;
      pendingSkip = 0;
    } else if (b == '\\') {
      ++i;
      // A backslash as the very last byte is dropped.
      if (i >= n) break;
      uint8_t c = doc[i];
      if (c == '\\' || c == '{' || c == '}') {
        emit(c);
        ++i;
      } else if (c == '\'') {
        // \'hh: one byte of the code page.
        int hi = i + 1 < n ? HexDigit(doc[i + 1]) : -1;
        // The two bytes after the quote must be hex digits. For example, \'e9 gives 0xE9 = 233,
        // which is above 0x9F and so stays U+00E9. A malformed pair emits nothing.
        int lo = i + 2 < n ? HexDigit(doc[i + 2]) : -1;
        if (hi >= 0 && lo >= 0) emit(Cp1252(static_cast<uint8_t>(hi * 16 + lo)));
        // Three bytes are consumed whether or not the hex pair was valid.
        i += 3;
      } else if (c == '*') {
        stack.back().skip = true;  // an ignorable destination
        ++i;
      } else if (c == '~') {
        emit(u'\u00A0');
        ++i;
      } else if (c == '-' || c == '_') {
        // \- emits nothing, and \_ becomes a plain hyphen.
        if (c == '_') emit(u'-');
        ++i;
      } else if (c == '\r' || c == '\n') {
        // A backslash before a raw line break counts as a paragraph mark.
        emit(u'\r');
        emit(u'\n');
        ++i;
      } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
        std::string word;
        // A control word is a run of ASCII letters, and at most 32 of them are gathered into word.
        while (i < n && (((doc[i] | 0x20) >= 'a' && (doc[i] | 0x20) <= 'z')) && word.size() < 32)
          word += static_cast<char>(doc[i++]);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (i < n && doc[i] == '-') {
          negative = true;
          ++i;
        }
        int digits = 0;
        while (i < n && doc[i] >= '0' && doc[i] <= '9') {
          // Only the first ten digits are added into param; any further digits are consumed and
          // ignored.
          if (digits++ < 10) param = param * 10 + (doc[i] - '0');
          hasParam = true;
          ++i;
        }
        if (negative) param = -param;
        if (i < n && doc[i] == ' ') ++i;  // the delimiting blank belongs to the word
        if (word == "par" || word == "line" || word == "row") {
          emit(u'\r');
          emit(u'\n');
        } else if (word == "tab" || word == "cell") {
          emit(u'\t');
        } else if (word == "u" && hasParam) {
          pendingSkip = 0;
          emit(static_cast<char16_t>(param < 0 ? param + 65536 : param));
          pendingSkip = stack.back().uc;
        } else if (word == "uc" && hasParam) {
          stack.back().uc = static_cast<int>(std::clamp(param, 0L, 8L));
        } else if (word == "emdash") {
          emit(u'\u2014');
        } else if (word == "endash") {
          emit(u'\u2013');
        } else if (word == "bullet") {
          emit(u'\u2022');
        } else if (word == "lquote") {
          emit(u'\u2018');
        } else if (word == "rquote") {
          emit(u'\u2019');
        } else if (word == "ldblquote") {
          emit(u'\u201C');
        } else if (word == "rdblquote") {
          emit(u'\u201D');
        } else if (SkippedDestination(word)) {
          // The rest of this group is hidden until its '}' pops the state.
          stack.back().skip = true;
        }
      } else {
        // Any other control symbol (a backslash plus one non-letter) is dropped.
        ++i;  // an unknown control symbol
      }
    } else if (b == '\r' || b == '\n') {
      ++i;  // line breaks of the file are not text
    } else {
      // Plain bytes between control words are read as Windows-1252.
      emit(Cp1252(b));
      ++i;
    }
  }
  return out;
}

}  // namespace

String RichTextToPlain(const std::vector<uint8_t>& document, bool plainText) {
  String text;
  // plainText forces the byte readers even when the data begins with "{\rtf".
  if (!plainText && IsRichText(document)) {
    text = FromRichText(document);
  } else if (ValidUtf8(document)) {
    // Valid UTF-8 is tried before the code page, so pure ASCII takes this path.
    text = FromUtf8(std::string(document.begin(), document.end()));
  } else {
    text.reserve(document.size());
    // Any byte sequence decodes here, one code unit per byte, so this branch cannot fail.
    for (uint8_t b : document) text += Cp1252(b);
  }
  // One CR LF between lines: the rich edit ends its text with a paragraph mark.
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
  return text;
}

// In plain mode the result is the UTF-8 bytes of text, with no markup.
std::vector<uint8_t> PlainToRichText(StringView text, const TFont& font, bool plainText) {
  if (plainText) {
    std::string utf8 = ToUtf8(text);
    return {utf8.begin(), utf8.end()};
  }
  // \deff0 and a one-entry font table make font 0 the default.
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 ";
  // Only printable ASCII from the font name is kept, leaving out ';', braces and backslash, which
  // would end or break the font table entry.
  for (char16_t c : font.Name)
    if (c >= 0x20 && c < 0x7F && c != u';' && c != u'{' && c != u'}' && c != u'\\') out += static_cast<char>(c);
  // \fs counts half-points, so size 12 writes \fs24. The clamp keeps the value between 2 and 3276.
  out += ";}}\\f0\\fs" + std::to_string(std::clamp(font.Size, 1, 1638) * 2) + " ";
  // Control characters below 0x20, other than CR, LF and tab, match no branch and are not written.
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      // A CR LF pair, a lone CR and a lone LF each become one paragraph mark.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += "\\par ";
    } else if (c == u'\n') {
      out += "\\par ";
    } else if (c == u'\t') {
      out += "\\tab ";
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0x20) {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
  out += "}";
  return {out.begin(), out.end()};
}

}  // namespace kv
