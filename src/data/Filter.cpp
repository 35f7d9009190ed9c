// Filter expressions of tables and queries as WHERE text with bound values.
// Accepted: field names (bare, [bracketed] or "quoted"), text in single
// quotes, numbers, #date# literals, TRUE/FALSE, = <> != < > <= >=, AND, OR,
// NOT, IS [NOT] NULL, LIKE (with * and ? as wildcards, as the platform's
// filters write them) and parentheses. Nothing of the filter text reaches
// the SQL except the operators and quoted field names.
#include "actions/DateTimeText.h"
#include "actions/Literals.h"
#include "data/DataSet.h"

namespace kv {
namespace {

// Every rejected filter raises this same message, whatever the cause.
[[noreturn]] void BadFilter() {
  throw DbError("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
}

bool IsWordChar(char16_t c) {
  // Any code unit at or above 0x80 counts, so non-ASCII names can be written bare.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c >= 0x80;
}

}  // namespace

// Scans left to right and emits tokens separated by single spaces. Each literal becomes "?" and
// its value is appended to params in order of appearance, so params lines up with the
// placeholders; params is not cleared first. Names are checked without letter case against fields,
// and any name is accepted when fields is empty. For example, "Name LIKE 'A*' AND Age >= 30" gives
// the quoted names with "LIKE ? AND" and ">= ?", plus the values Text "A%" and Int 30.
String FilterToSql(StringView f, const std::vector<String>& fields, IDbSession& session,
                   std::vector<DbValue>& params) {
  String out;
  bool afterLike = false;
  int depth = 0;
  size_t i = 0;
  auto emit = [&](StringView text) {
    if (!out.empty()) out += u' ';
    out += text;
  };
  auto identifier = [&](const String& name) {
    if (!fields.empty()) {
      bool known = false;
      for (const auto& n : fields) known = known || SameText(n, name);
      if (!known) BadFilter();
    }
    emit(session.QuoteIdentifier(name));
  };
  while (i < f.size()) {
    char16_t c = f[i];
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      ++i;
      continue;
    }
    // afterLike holds for one token only, so wildcards are translated only in a string that
    // directly follows LIKE.
    bool like = afterLike;
    afterLike = false;
    if (c == u'(' || c == u')') {
      depth += c == u'(' ? 1 : -1;
      // A ')' without a matching '(' is refused as soon as it is seen; a '(' left open is caught
      // at the end.
      if (depth < 0) BadFilter();
      emit(c == u'(' ? u"(" : u")");
      ++i;
    } else if (c == u'\'') {
      String text;
      ++i;
      bool closed = false;
      while (i < f.size()) {
        if (f[i] == u'\'') {
          // Two quotes in a row stand for one quote inside the text.
          if (i + 1 < f.size() && f[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        text += f[i++];
      }
      if (!closed) BadFilter();
      if (like)
        for (auto& ch : text) ch = ch == u'*' ? u'%' : ch == u'?' ? u'_' : ch;
      params.push_back(DbValue::Text(text));
      emit(u"?");
    } else if (c == u'#') {
      size_t end = f.find(u'#', i + 1);
      if (end == StringView::npos) BadFilter();
      double d;
      String text(f.substr(i + 1, end - i - 1));
      // ISO text is tried first, then the platform's date-time text.
      if (!IsoToDateTime(ToUtf8(text), d) && !TryParseDateTimeText(text, d)) BadFilter();
      params.push_back(DbValue::DateTime(d));
      emit(u"?");
      i = end + 1;
    } else if ((c >= u'0' && c <= u'9') || (c == u'-' && i + 1 < f.size() && f[i + 1] >= u'0' && f[i + 1] <= u'9')) {
      size_t start = i++;
      while (i < f.size() && ((f[i] >= u'0' && f[i] <= u'9') || f[i] == u'.' || f[i] == u'e' || f[i] == u'E'))
        ++i;
      String number(f.substr(start, i - start));
      int64_t n;
      double d;
      if (TryParseInteger64(number, n)) params.push_back(DbValue::Int(n));
      else if (TryParseFloat(number, d, u'.')) params.push_back(DbValue::Float(d));
      else BadFilter();
      emit(u"?");
    } else if (c == u'[' || c == u'"') {
      char16_t close = c == u'[' ? u']' : u'"';
      size_t end = f.find(close, i + 1);
      // Empty brackets or quotes do not name a field.
      if (end == StringView::npos || end == i + 1) BadFilter();
      identifier(String(f.substr(i + 1, end - i - 1)));
      i = end + 1;
    } else if (c == u'=' ) {
      emit(u"=");
      ++i;
    } else if (c == u'<' || c == u'>' || c == u'!') {
      String op(1, c);
      size_t length = 1;
      if (i + 1 < f.size() && (f[i + 1] == u'=' || (c == u'<' && f[i + 1] == u'>'))) {
        op += f[i + 1];
        length = 2;
      }
      // A lone '!' is not an operator, and "!=" is written in its SQL form "<>".
      if (op == u"!") BadFilter();
      if (op == u"!=") op = u"<>";
      emit(op);
      i += length;
    } else if (IsWordChar(c)) {
      size_t start = i;
      while (i < f.size() && IsWordChar(f[i])) ++i;
      String word(f.substr(start, i - start));
      String upper = UpperCase(word);
      // Keywords are emitted in upper case whatever case they were typed in.
      if (upper == u"AND" || upper == u"OR" || upper == u"NOT" || upper == u"IS" || upper == u"NULL") {
        emit(upper);
      } else if (upper == u"LIKE") {
        emit(upper);
        afterLike = true;
      } else if (upper == u"TRUE" || upper == u"FALSE") {
        params.push_back(DbValue::Int(upper == u"TRUE" ? 1 : 0));
        emit(u"?");
      } else {
        identifier(word);
      }
    } else {
      BadFilter();
    }
  }
  // A filter of only blanks, or one with unclosed parentheses, is refused.
  if (depth != 0 || out.empty()) BadFilter();
  return out;
}

}  // namespace kv
