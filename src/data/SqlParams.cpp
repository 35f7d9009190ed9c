/*
 * Rewrites SQL with named parameters into "?" text plus an ordered list of values. The SQL is
 * first split into Pieces, one per character. Each parameter in turn collapses its raw matches
 * into a single value piece, so later names never match inside earlier values. A second pass
 * writes the output: it copies plain characters, rebuilds quoted literals that hold values, and
 * rebuilds words that a value touches.
 */
#include "data/SqlParams.h"

#include "actions/Literals.h"

namespace kv {
namespace {

// One unit of the text being rewritten: a raw character c, or a whole placed value when value >=
// 0, in which case c is unused.
struct Piece {
  char16_t c = 0;
  int value = -1;  // index of a placed value; -1: a character of SQL text
};

// Characters that join a value into one word. '.' counts, so a.:Col is one word, and every code
// unit from 0x80 up counts as well.
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'.' || c >= 0x80;
}

// Emits a single-quoted literal and doubles each single quote, so it's becomes 'it''s'. Runs from
// double-quoted source literals are also emitted this way.
String QuoteLiteral(StringView text) {
  String r = u"'";
  for (char16_t c : text) {
    if (c == u'\'') r += u'\'';
    r += c;
  }
  return r + u"'";
}

// Uses the session's own concatenation when there is one; otherwise {'%', ?, '%'} becomes ('%' ||
// ? || '%').
String Concat(IDbSession* session, const std::vector<String>& parts) {
  if (session) return session->Concat(parts);
  String r = u"(";
  for (size_t i = 0; i < parts.size(); ++i) r += (i ? u" || " : u"") + parts[i];
  return r + u")";
}

// A value standing alone in SQL text: a number when it reads as one.
DbValue TypedValue(const String& text) {
  int64_t i;
  double f;
  String t = Trim(text);
  // A text is typed only when trimming leaves it unchanged, so " 12" stays text. "12" gives Int
  // 12, and any text holding '$' is not taken as an integer. "1.5" gives Float 1.5 with '.' as the
  // decimal separator.
  if (!t.empty() && t == text && TryParseInteger64(t, i) && t.find(u'$') == String::npos) return DbValue::Int(i);
  if (!t.empty() && t == text && TryParseFloat(t, f, u'.')) return DbValue::Float(f);
  return DbValue::Text(text);
}

}  // namespace

// out is cleared only after every needed value was computed, so on false it is left as it was.
bool BindSqlParameters(StringView sql, const std::vector<SqlParamText>& params,
                       IDbSession* session, BoundSql& out) {
  std::vector<Piece> text;
  text.reserve(sql.size());
  for (char16_t c : sql) text.push_back({c, -1});
  std::vector<String> values;

  for (const auto& p : params) {
    // The test runs on the original sql, so a name whose occurrences were all consumed by earlier
    // parameters still has its value computed, though it places nothing.
    if (p.name.empty() || sql.find(p.name) == StringView::npos) continue;
    String value;
    if (!p.value(value)) return false;
    int index = static_cast<int>(values.size());
    values.push_back(value);
    std::vector<Piece> next;
    next.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
      bool match = i + p.name.size() <= text.size();
      // Only raw characters match, and scanning resumes after a match, so matches never overlap or
      // cross a placed value.
      for (size_t k = 0; match && k < p.name.size(); ++k)
        match = text[i + k].value < 0 && text[i + k].c == p.name[k];
      if (match) {
        next.push_back({0, index});
        i += p.name.size();
      } else {
        next.push_back(text[i++]);
      }
    }
    text.swap(next);
  }

  out.sql.clear();
  out.values.clear();
  size_t i = 0;
  // Out of range reads as false, so a literal without a closing quote runs to the end of the text.
  auto raw = [&](size_t k, char16_t c) { return k < text.size() && text[k].value < 0 && text[k].c == c; };
  while (i < text.size()) {
    const Piece& piece = text[i];
    if (piece.value < 0 && (piece.c == u'\'' || piece.c == u'"')) {
      char16_t quote = piece.c;
      // The literal's extent and whether a value sits in it.
      size_t end = i + 1;
      bool hasValue = false;
      while (end < text.size()) {
        if (raw(end, quote)) {
          // A doubled quote is an escaped quote inside the literal, not its end.
          if (raw(end + 1, quote)) {
            end += 2;
            continue;
          }
          break;
        }
        if (text[end].value >= 0) hasValue = true;
        ++end;
      }
      if (!hasValue) {
        // The k < text.size() test stops an unclosed literal from reading past the end.
        for (size_t k = i; k <= end && k < text.size(); ++k) out.sql += text[k].c;
        i = end + 1;
        continue;
      }
      std::vector<String> parts;
      String run;
      for (size_t k = i + 1; k < end; ++k) {
        if (text[k].value >= 0) {
          if (!run.empty()) parts.push_back(QuoteLiteral(run));
          run.clear();
          parts.push_back(u"?");
          out.values.push_back(DbValue::Text(values[text[k].value]));
        } else if (text[k].c == quote && raw(k + 1, quote)) {
          run += quote;
          ++k;
        } else {
          run += text[k].c;
        }
      }
      if (!run.empty()) parts.push_back(QuoteLiteral(run));
      // A literal that is only a value (':Name') becomes a bare ?, bound as text.
      out.sql += parts.size() == 1 ? parts[0] : Concat(session, parts);
      i = end + 1;
      continue;
    }
    if (piece.value >= 0) {
      // The word the value stands in: values and word characters around it.
      size_t start = i, stop = i;
      while (start > 0 && (text[start - 1].value >= 0 || IsWordChar(text[start - 1].c))) --start;
      while (stop + 1 < text.size() && (text[stop + 1].value >= 0 || IsWordChar(text[stop + 1].c))) ++stop;
      // Characters before i were already written: take them back.
      size_t written = i - start;
      // Example: for abc followed by a value, a, b and c were already copied. written is 3, they
      // are erased, and the word is rebuilt as ('abc' || ?).
      out.sql.erase(out.sql.size() - written);
      if (start == stop) {
        out.sql += u"?";
        // Only a lone value is typed; values that share a word are always bound as text.
        out.values.push_back(TypedValue(values[piece.value]));
      } else {
        std::vector<String> parts;
        String run;
        for (size_t k = start; k <= stop; ++k) {
          if (text[k].value >= 0) {
            if (!run.empty()) parts.push_back(QuoteLiteral(run));
            run.clear();
            parts.push_back(u"?");
            out.values.push_back(DbValue::Text(values[text[k].value]));
          } else {
            run += text[k].c;
          }
        }
        if (!run.empty()) parts.push_back(QuoteLiteral(run));
        out.sql += Concat(session, parts);
      }
      i = stop + 1;
      continue;
    }
    out.sql += piece.c;
    ++i;
  }
  return true;
}

}  // namespace kv
