/*
 * Holds a parsed edit mask as one Position per display index, each either a literal or an input
 * slot with its accepted kind, letter case and typed value. Parse builds the positions and the
 * save and blank settings; Type, Paste, Backspace and Delete edit the values at a caret;
 * DisplayText and Text read them back. SetText and SetDisplayText refill the values from the two
 * text forms. An empty positions_ means no mask, and every method then treats the box as having no
 * input positions.
 */
#include "components/EditMask.h"

#include <algorithm>
#include <cwctype>

namespace kv {

const char16_t* const kEditMaskIncompleteMessage =
    u"The text is incomplete: every required position of the input mask must be filled.";

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsLetter(char16_t c) {
  // ASCII is tested by range; other characters count as letters when the C library calls them
  // alphabetic or they have distinct upper and lower forms.
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  if (c >= 0xD800 && c <= 0xDFFF) return false;  // half of a pair: no single letter
  const auto w = static_cast<wint_t>(c);
  return std::iswalpha(w) || std::towupper(w) != std::towlower(w);
}

}  // namespace

bool EditMask::Required(Kind k) {
  return k == Kind::Digit || k == Kind::Letter || k == Kind::Alnum || k == Kind::Any;
}

char16_t EditMask::Fit(const Position& p, char16_t c) {
  bool ok = false;
  switch (p.kind) {
    case Kind::Literal: return 0;
    case Kind::Digit:
    case Kind::DigitOpt: ok = IsDigit(c); break;
    case Kind::DigitSign: ok = IsDigit(c) || c == u'+' || c == u'-'; break;
    case Kind::Letter:
    case Kind::LetterOpt: ok = IsLetter(c); break;
    case Kind::Alnum:
    case Kind::AlnumOpt: ok = IsLetter(c) || IsDigit(c); break;
    case Kind::Any:
    // Any character takes printable ones only: no control characters, no DEL and no lone surrogate
    // half.
    case Kind::AnyOpt: ok = c >= 0x20 && c != 0x7F && !(c >= 0xD800 && c <= 0xDFFF); break;
  }
  if (!ok) return 0;
  // Case conversion runs only after the check, so a refused character is never converted.
  if (p.letterCase == Case::Upper) return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
  if (p.letterCase == Case::Lower) return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
  return c;
}

void EditMask::Parse(StringView mask) {
  positions_.clear();
  saveLiterals_ = true;
  trimLeading_ = false;
  blank_ = u'_';
  // The mask section ends at the first ';' that no '\' escapes.
  size_t end = 0;
  // A '\' skips the character after it, which can leave end one past the size; the min below keeps
  // the cut in range.
  for (; end < mask.size(); ++end) {
    if (mask[end] == u'\\') ++end;
    else if (mask[end] == u';') break;
  }
  const StringView body = mask.substr(0, std::min(end, mask.size()));
  if (end < mask.size()) {
    StringView rest = mask.substr(end + 1);
    const size_t cut = rest.find(u';');
    const StringView save = rest.substr(0, cut);
    // Only a section of exactly "0" drops literals; an empty section keeps them.
    saveLiterals_ = save != u"0";
    // The blank comes from the character right after the second ';' and is taken only when
    // printable, otherwise '_' stays.
    if (cut != StringView::npos && cut + 1 < rest.size() && rest[cut + 1] >= 0x20) blank_ = rest[cut + 1];
  }

  Case letterCase = Case::Keep;
  for (size_t i = 0; i < body.size(); ++i) {
    // Stops once one position past the limit is collected, so the check after the loop finds it
    // too long and clears the mask.
    if (positions_.size() > kMaxMaskPositions) break;
    const char16_t c = body[i];
    Position p;
    p.letterCase = letterCase;
    switch (c) {
      case u'\\':
        // A trailing '\' with nothing after it becomes a literal backslash.
        p.literal = i + 1 < body.size() ? body[++i] : u'\\';
        break;
      case u'>':
        // "><" and "<>" both reset to keeping case; a lone '>' or '<' sets upper or lower for
        // every later position until changed.
        if (i + 1 < body.size() && body[i + 1] == u'<') {
          ++i;
          letterCase = Case::Keep;
        } else {
          letterCase = Case::Upper;
        }
        continue;
      case u'<':
        if (i + 1 < body.size() && body[i + 1] == u'>') {
          ++i;
          letterCase = Case::Keep;
        } else {
          letterCase = Case::Lower;
        }
        continue;
      case u'!': trimLeading_ = true; continue;
      case u'0': p.kind = Kind::Digit; break;
      case u'9': p.kind = Kind::DigitOpt; break;
      case u'#': p.kind = Kind::DigitSign; break;
      case u'L': p.kind = Kind::Letter; break;
      case u'l': p.kind = Kind::LetterOpt; break;
      case u'A': p.kind = Kind::Alnum; break;
      case u'a': p.kind = Kind::AlnumOpt; break;
      case u'C': p.kind = Kind::Any; break;
      case u'c': p.kind = Kind::AnyOpt; break;
      default: p.literal = c; break;  // ':' and '/' included
    }
    positions_.push_back(p);
  }
  // Too long to be a mask anyone types into: no mask at all.
  if (positions_.size() > kMaxMaskPositions) positions_.clear();
  // A mask of literals only takes no input either.
  if (NextInput(0) >= positions_.size()) positions_.clear();
}

String EditMask::DisplayText() const {
  String out;
  out.reserve(positions_.size());
  for (const Position& p : positions_)
    out += p.kind == Kind::Literal ? p.literal : (p.value ? p.value : blank_);
  return out;
}

String EditMask::Text() const {
  String out;
  for (const Position& p : positions_) {
    if (p.kind == Kind::Literal) {
      if (saveLiterals_) out += p.literal;
    } else {
      // Unfilled inputs read back as spaces, so "31/1_/____" gives "31/1 /    " before trimming.
      out += p.value ? p.value : u' ';
    }
  }
  size_t e = out.size();
  while (e > 0 && out[e - 1] == u' ') --e;
  size_t b = 0;
  if (trimLeading_)
    while (b < e && out[b] == u' ') ++b;
  return out.substr(b, e - b);
}

void EditMask::Clear() {
  for (Position& p : positions_) p.value = 0;
}

size_t EditMask::NextInput(size_t caret) const {
  while (caret < positions_.size() && positions_[caret].kind == Kind::Literal) ++caret;
  return caret < positions_.size() ? caret : positions_.size();
}

void EditMask::SetText(StringView text) {
  Clear();
  size_t pos = 0;
  for (char16_t c : text) {
    if (pos >= positions_.size()) break;
    // A character equal to the literal at pos consumes that literal, which lets text with literals
    // line up position by position.
    if (positions_[pos].kind == Kind::Literal && c == positions_[pos].literal) {
      ++pos;
      continue;
    }
    const size_t q = NextInput(pos);
    if (q >= positions_.size()) break;
    if (c == u' ' && positions_[q].kind != Kind::Any && positions_[q].kind != Kind::AnyOpt) {
      pos = q + 1;  // an unfilled position as read back
      continue;
    }
    // A character that fits nowhere is dropped without moving pos, so the next one is tried at the
    // same input.
    if (char16_t f = Fit(positions_[q], c)) {
      positions_[q].value = f;
      pos = q + 1;
    }
  }
}

void EditMask::SetDisplayText(StringView text) {
  Clear();
  for (size_t i = 0; i < positions_.size() && i < text.size(); ++i) {
    Position& p = positions_[i];
    // Filled by index: character i goes to position i, literals and blanks are skipped, and one
    // that does not fit leaves 0.
    if (p.kind == Kind::Literal || text[i] == blank_) continue;
    p.value = Fit(p, text[i]);
  }
}

int EditMask::Type(size_t caret, char16_t c) {
  if (caret >= positions_.size()) return -1;
  // Typing a literal's own character at it moves the caret past it, on to the next input.
  if (positions_[caret].kind == Kind::Literal && c == positions_[caret].literal)
    return static_cast<int>(NextInput(caret + 1));
  const size_t q = NextInput(caret);
  if (q >= positions_.size()) return -1;
  Position& p = positions_[q];
  // A space clears the input rather than being refused, except where any character is allowed.
  if (c == u' ' && p.kind != Kind::Any && p.kind != Kind::AnyOpt) {
    p.value = 0;
    return static_cast<int>(NextInput(q + 1));
  }
  const char16_t f = Fit(p, c);
  if (!f) return -1;
  p.value = f;
  return static_cast<int>(NextInput(q + 1));
}

size_t EditMask::Paste(size_t caret, StringView text) {
  for (char16_t c : text) {
    if (caret >= positions_.size()) break;
    // Pasted blanks are layout, not input (unless any character fits).
    const size_t q = NextInput(caret);
    // A space is skipped before Type sees it, unless the caret sits on a literal space, which Type
    // then steps over.
    if (c == u' ' && q < positions_.size() && positions_[q].kind != Kind::Any && positions_[q].kind != Kind::AnyOpt &&
        !(IsLiteral(caret) && positions_[caret].literal == c))
      continue;
    const int next = Type(caret, c);
    if (next >= 0) caret = static_cast<size_t>(next);
  }
  return caret;
}

size_t EditMask::Backspace(size_t caret) {
  // A caret past the end is pulled back to the end before the first position before it is looked
  // at.
  if (caret > positions_.size()) caret = positions_.size();
  while (caret > 0) {
    --caret;
    if (positions_[caret].kind != Kind::Literal) {
      positions_[caret].value = 0;
      return caret;
    }
  }
  return 0;
}

size_t EditMask::Delete(size_t from, size_t to) {
  if (from >= positions_.size()) return positions_.size();
  // With an empty range the first input at or after from is cleared, like Delete at a caret; the
  // caret stays at from.
  if (to <= from) {
    const size_t q = NextInput(from);
    if (q < positions_.size()) positions_[q].value = 0;
    return from;
  }
  for (size_t i = from; i < to && i < positions_.size(); ++i) positions_[i].value = 0;
  return from;
}

size_t EditMask::FirstMissing() const {
  for (size_t i = 0; i < positions_.size(); ++i)
    if (Required(positions_[i].kind) && !positions_[i].value) return i;
  return positions_.size();
}

// FirstMissing answers Size() when no required input is empty, so an all-optional mask is always
// complete.
bool EditMask::IsComplete() const { return FirstMissing() >= positions_.size(); }

bool EditMask::IsEmpty() const {
  for (const Position& p : positions_)
    if (p.value) return false;
  return true;
}

}  // namespace kv
