// Argument descriptors: every method describes each of its argument rows by
// one text
//
//     letters ":" flags "~~" title
//
// letters (any order, may be empty): "v" variable only, "r" required, and
// the accepted kinds "s" String, "i" Integer, "f" Float, "c" Color,
// "d" DateTime, "b" Boolean, "o" Object, "a" Array.
// flags: items beginning with "~": "~i<n>" icon index, "~d" disabled row,
// "~e<a,b,c>" fixed values (must be the last flag).
// title: the row's caption, after the first "~~".
//
// Example: "sor:~eopen,print,explore~~Operation(String)".
#pragma once
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

struct ArgumentDescriptor {
  String letters;
  String flags;
  String title;
  bool disabled = false;
  int icon = -1;                   // -1: no "~i"
  std::vector<String> enumValues;  // "~e" items, trimmed, empty ones dropped

  bool Has(char16_t letter) const { return letters.find(letter) != String::npos; }
  bool VariableOnly() const { return Has(u'v'); }
  bool Required() const { return Has(u'r'); }
  // Accepts a variable or literal of that type (its type letter is present).
  bool AcceptsType(TVariableType type) const;
  // Read-only in the argument dialog: disabled, variable-only, or a Boolean,
  // Color, DateTime or Array row.
  bool ReadOnlyInDialog() const;
};

ArgumentDescriptor ParseArgumentDescriptor(StringView text);

// The letter of a variable type ('s', 'i', 'f', 'd', 'c', 'b', 'o', 'a'),
// 0 for Nil and Raw.
char16_t VariableTypeLetter(TVariableType type);

}  // namespace kv
