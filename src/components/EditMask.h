// The edit mask of a MaskEdit object: what may be typed at each position of
// the box, which characters are fixed, and how the text is read back.
//
// A mask has up to three sections separated by ';' (a ';' after '\' is part
// of the mask): "mask;saveLiterals;blank".
//   mask        the positions, see below
//   saveLiterals '0': the text read back holds only what was typed;
//               anything else (or no section): literals are kept in it
//   blank       the character shown in unfilled positions (default '_')
//
// Mask characters:
//   0  digit, required          9  digit, optional
//   #  digit, '+' or '-', optional
//   L  letter, required         l  letter, optional
//   A  letter or digit, required a letter or digit, optional
//   C  any character, required  c  any character, optional
//   >  the following positions upper-case what is typed
//   <  the following positions lower-case what is typed
//   <> the following positions keep the case as typed
//   \  the next mask character is a literal
//   !  unfilled positions at the start are dropped from the text read back
//      too (those at the end always are)
//   :  /  time and date separators: literals
//   any other character is a literal shown as it is.
//
// The box shows every position: a literal, the typed character or the
// blank. Typing overwrites; the caret skips literals; a character that does
// not fit the next input position is refused; a typed blank clears the
// position. Pasted text is typed character by character and what does not
// fit (blanks included) is dropped.
//
// Examples (typed "4155551212" into each):
//   "!\(999\)000-0000;1;_"  shows "(415)555-1212", reads "(415)555-1212"
//   "!\(999\)000-0000;0;_"  shows the same, reads "4155551212"
//   ">LL-0000;0;_" typed "ab1234": shows "AB-1234", reads "AB1234"
//   "!99/99/0000;1;_" typed "311": shows "31/1_/____", reads "31/1 /"
//     (unfilled positions are spaces, trimmed at the end) and is refused
//     when the box is left: the four required year digits are missing.
//
// A mask longer than kMaxMaskPositions positions, or an empty mask, is no
// mask: the box takes any text.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Strings.h"

namespace kv {

class EditMask {
 public:
  static constexpr size_t kMaxMaskPositions = 1024;

  EditMask() = default;
  explicit EditMask(StringView mask) { Parse(mask); }
  void Parse(StringView mask);

  // False for an empty or refused mask: the box takes any text.
  bool Active() const { return !positions_.empty(); }
  bool SaveLiterals() const { return saveLiterals_; }
  char16_t Blank() const { return blank_; }
  size_t Size() const { return positions_.size(); }
  bool IsLiteral(size_t pos) const { return pos < positions_.size() && positions_[pos].kind == Kind::Literal; }

  // The box's contents.
  String DisplayText() const;
  // The text read back (the object's Text): literals kept or dropped as
  // the mask says, unfilled positions as spaces, trimmed at the end (and
  // at the start with '!').
  String Text() const;
  // Fills the positions from a text in the read-back form (with or without
  // literals); characters that fit nowhere are dropped.
  void SetText(StringView text);
  // Fills the positions from the box's own display form (blank characters
  // leave positions unfilled).
  void SetDisplayText(StringView text);
  void Clear();

  // Types one character at caret (a display index). Answers the new caret,
  // or -1 when the character was refused (nothing changed).
  int Type(size_t caret, char16_t c);
  // Types text starting at caret, dropping what does not fit (blanks are
  // skipped unless the position takes any character); answers the caret
  // after the last character taken.
  size_t Paste(size_t caret, StringView text);
  // Backspace: clears the input position before caret; answers the caret.
  size_t Backspace(size_t caret);
  // Delete: clears the input positions in [from, to) (to > from), or the
  // one at from; answers the caret.
  size_t Delete(size_t from, size_t to);
  // The first input position at or after caret (Size() when none).
  size_t NextInput(size_t caret) const;

  // Every required position is filled (the check when the box is left).
  bool IsComplete() const;
  // The first unfilled required position (Size() when complete).
  size_t FirstMissing() const;
  // Nothing typed at all (an empty box passes the check when left).
  bool IsEmpty() const;

 private:
  enum class Kind : uint8_t { Literal, Digit, DigitOpt, DigitSign, Letter, LetterOpt, Alnum, AlnumOpt, Any, AnyOpt };
  enum class Case : uint8_t { Keep, Upper, Lower };
  struct Position {
    Kind kind = Kind::Literal;
    Case letterCase = Case::Keep;
    char16_t literal = 0;
    char16_t value = 0;  // typed character; 0 when unfilled
  };
  static bool Required(Kind k);
  // The character as this position stores it, or 0 when it does not fit.
  static char16_t Fit(const Position& p, char16_t c);

  std::vector<Position> positions_;
  bool saveLiterals_ = true;
  bool trimLeading_ = false;
  char16_t blank_ = u'_';
};

// The message shown when a box is left with required positions unfilled.
extern const char16_t* const kEditMaskIncompleteMessage;

}  // namespace kv
