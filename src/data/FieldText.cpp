/*
 * Formats numbers in the platform's section syntax and attaches per-field display formats to data
 * sets. FormatFloat splits the format into sections, uses the first section to test whether the
 * value rounds to zero, and picks the zero, negative or positive section. It parses that section
 * into a Section and renders the digits with Digits. FormattedFieldText applies the first entry
 * that names the field to a number, a date-time or a "~" template. ApplyFieldFormats sets each
 * matching field's OnGetText handler to call FormattedFieldText with a pointer to the caller's
 * format list, so the list is read again each time a text is built.
 */
#include "data/FieldText.h"

#include <cmath>
#include <cstdio>

#include "actions/DateTimeText.h"
#include "actions/Literals.h"

namespace kv {
namespace {

// One section split into the text before the number, the number pattern
// and the text after it (quoted text unquoted).
struct Section {
  // Literal text around the number; quoted text is stored without its quotes.
  String prefix, suffix;
  int minInt = 0;        // "0" before the decimal point
  // minDec is the position of the last '0' after the point, and maxDec is the count of all '0' and
  // '#' after it. "0.0#" gives minDec 1 and maxDec 2.
  int minDec = 0, maxDec = 0;
  bool thousands = false;
  bool exponent = false;
  bool expSign = false;  // "E+": always a sign
  // The count of '0' after "E+" or "E-", which is the least number of exponent digits.
  int expDigits = 0;
  // When this is false the section has no placeholders, and FormatFloat prints only its literal
  // text.
  bool hasDigits = false;
};

// A ';' inside quotes does not split, and the quotes stay in the section text so that Parse can
// strip them. "0;;0.0" gives three sections with an empty middle one.
std::vector<String> SplitSections(StringView format) {
  std::vector<String> out(1);
  char16_t quote = 0;
  for (char16_t c : format) {
    if (quote) {
      if (c == quote) quote = 0;
      out.back() += c;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
      out.back() += c;
    } else if (c == u';') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Literal text before the first placeholder goes to prefix, and everything after the number ends
// goes to suffix, placeholders included. A ',' counts as grouping only inside the number. For
// example, "$#,##0.00 'USD'" gives prefix "$", minInt 1, minDec and maxDec 2, thousands set and
// suffix " USD".
Section Parse(StringView f) {
  Section s;
  bool inNumber = false, afterPoint = false, done = false;
  char16_t quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char16_t c = f[i];
    String& literal = (inNumber || done) ? s.suffix : s.prefix;
    if (quote) {
      if (c == quote) quote = 0;
      else literal += c;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      if (inNumber) { inNumber = false; done = true; }
      quote = c;
      continue;
    }
    if (!done && (c == u'0' || c == u'#')) {
      inNumber = true;
      s.hasDigits = true;
      if (afterPoint) {
        ++s.maxDec;
        if (c == u'0') s.minDec = s.maxDec;
      } else if (c == u'0') {
        ++s.minInt;
      }
      continue;
    }
    if (!done && c == u'.' && !afterPoint) {
      inNumber = true;
      afterPoint = true;
      continue;
    }
    if (!done && c == u',' && inNumber) {
      s.thousands = true;
      continue;
    }
    // An E counts as an exponent only when a '+' or '-' follows it; otherwise it is ordinary text
    // that ends the number. The "--i" makes up for the loop's own increment after the exponent
    // zeros have been skipped.
    if (inNumber && (c == u'E' || c == u'e') && i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-')) {
      s.exponent = true;
      s.expSign = f[i + 1] == u'+';
      i += 2;
      while (i < f.size() && f[i] == u'0') {
        ++s.expDigits;
        ++i;
      }
      --i;
      inNumber = false;
      done = true;
      continue;
    }
    if (inNumber) {
      inNumber = false;
      done = true;
    }
    ((done) ? s.suffix : s.prefix) += c;
  }
  return s;
}

// Whichever of ',' and '.' is not the decimal separator.
char16_t ThousandSeparator() { return DecimalSeparator() == u',' ? u'.' : u','; }

// With an exponent, value is scaled so that max(minInt, 1) digits stand before the point. 12345
// under "0.00E+00" gives exp10 4 and value 1.2345, and the function returns "1.23E+04".
String Digits(const Section& s, double value) {
  // value >= 0
  int exp10 = 0;
  if (s.exponent && value != 0) {
    exp10 = static_cast<int>(std::floor(std::log10(value)));
    int intDigits = std::max(s.minInt, 1);
    exp10 -= intDigits - 1;
    value /= std::pow(10.0, exp10);
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", s.maxDec, value);
  std::string text = buf;
  std::string intPart = text, decPart;
  auto point = text.find('.');
  if (point != std::string::npos) {
    intPart = text.substr(0, point);
    decPart = text.substr(point + 1);
  }
  // Trailing zeros are trimmed down to minDec digits. "0.##" gives "1.5" for 1.5 and "2" for 2,
  // with no decimal separator.
  while (static_cast<int>(decPart.size()) > s.minDec && !decPart.empty() && decPart.back() == '0')
    decPart.pop_back();
  // With no '0' before the point, a lone zero integer part is dropped: "#.00" gives ".50" for 0.5.
  if (intPart == "0" && s.minInt == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < s.minInt) intPart.insert(intPart.begin(), '0');
  String out;
  for (size_t i = 0; i < intPart.size(); ++i) {
    // A separator goes before each digit whose remaining count is a multiple of three, so
    // "1234567" becomes "1,234,567".
    if (s.thousands && i > 0 && (intPart.size() - i) % 3 == 0) out += ThousandSeparator();
    out += static_cast<char16_t>(intPart[i]);
  }
  if (!decPart.empty()) {
    out += DecimalSeparator();
    for (char c : decPart) out += static_cast<char16_t>(c);
  }
  if (s.exponent) {
    out += u'E';
    if (exp10 < 0) out += u'-';
    else if (s.expSign) out += u'+';
    std::string e = std::to_string(std::abs(exp10));
    while (static_cast<int>(e.size()) < s.expDigits) e.insert(e.begin(), '0');
    for (char c : e) out += static_cast<char16_t>(c);
  }
  return out;
}

// True when the value prints with no nonzero digit at the section's decimals, or at 15 decimals
// for an exponent section. For example, 0.004 under "0.00" prints "0.00". FormatFloat uses this
// both to choose the zero section and to avoid printing "-0.00".
bool RoundsToZero(const Section& s, double value) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", s.exponent ? 15 : s.maxDec, std::fabs(value));
  for (const char* p = buf; *p; ++p)
    if (*p >= '1' && *p <= '9') return false;
  return true;
}

}  // namespace

String FormatFloat(StringView format, double value) {
  // An empty format, NaN and infinity fall back to FloatToText.
  if (format.empty() || std::isnan(value) || std::isinf(value)) return FloatToText(value);
  std::vector<String> sections = SplitSections(format);
  size_t which = 0;
  bool negative = value < 0;
  Section s = Parse(sections[0]);
  // The zero section wins over the negative one, and the zero test always uses the first section's
  // decimals.
  if (RoundsToZero(s, value) && sections.size() >= 3 && !sections[2].empty()) {
    which = 2;
  } else if (negative && sections.size() >= 2 && !sections[1].empty()) {
    which = 1;
  }
  if (which != 0) s = Parse(sections[which]);
  if (!s.hasDigits) return s.prefix + s.suffix;
  // The absolute value is printed, so a negative or zero section supplies any sign itself as
  // literal text.
  String number = Digits(s, std::fabs(value));
  bool sign = negative && which == 0 && !RoundsToZero(s, value);
  return (sign ? u"-" : u"") + s.prefix + number + s.suffix;
}

// Only the first entry whose name matches exactly and whose format is not empty is used. Edit text
// (displayText false) is always the field's own AsString.
String FormattedFieldText(const TDbField& field, const std::vector<TFieldFormat>& formats,
                          bool displayText) {
  String text = field.AsString();
  if (!displayText) return text;
  for (const auto& entry : formats) {
    if (entry.FieldName != field.FieldName || entry.Format.empty()) continue;
    if (field.IsNumeric()) return FormatFloat(entry.Format, field.AsFloat());
    if (IsDateTimeFieldType(field.DataType)) return FormatDateTimeText(entry.Format, field.AsDateTime());
    String out;
    for (char16_t c : entry.Format) {
      // Each "~" takes the field's text, so "Name: ~" with "Ann" gives "Name: Ann".
      if (c == u'~') out += text;
      else out += c;
    }
    return out;
  }
  return text;
}

// Names are compared here without letter case, but FormattedFieldText compares them exactly, so an
// entry that differs only in case installs the handler and still yields plain text. When several
// entries match a field, EditFormat ends as the last one's format.
void ApplyFieldFormats(TDbDataSet& dataSet, const std::vector<TFieldFormat>& formats) {
  if (formats.empty()) return;
  const std::vector<TFieldFormat>* list = &formats;
  for (TDbField* field : dataSet.Fields()) {
    for (const auto& entry : formats) {
      if (entry.Format.empty() || !SameText(entry.FieldName, field->FieldName)) continue;
      // The handler keeps a pointer to formats, not a copy.
      field->OnGetText = [list](const TDbField& f, String& text, bool display) {
        text = FormattedFieldText(f, *list, display);
      };
      if (field->IsNumeric()) field->EditFormat = entry.Format;
    }
  }
}

}  // namespace kv
