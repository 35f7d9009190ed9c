/*
 * Turns descriptor texts into ArgumentDescriptor values and answers type questions on them. The
 * parse splits the title off at the first "~~" and the letters off at the first ":". It then reads
 * the "~d", "~i" and "~e" flags out of what is left.
 */
#include "methods/ArgumentDescriptor.h"

namespace kv {

char16_t VariableTypeLetter(TVariableType type) {
  switch (type) {
    case vtString: return u's';
    case vtInteger: return u'i';
    case vtFloat: return u'f';
    case vtDateTime: return u'd';
    case vtColor: return u'c';
    case vtBoolean: return u'b';
    case vtPointer: return u'o';
    case vtArray: return u'a';
    default: return 0;
  }
}

bool ArgumentDescriptor::AcceptsType(TVariableType type) const {
  char16_t letter = VariableTypeLetter(type);
  return letter != 0 && Has(letter);
}

bool ArgumentDescriptor::ReadOnlyInDialog() const {
  return disabled || VariableOnly() || Has(u'b') || Has(u'c') || Has(u'd') || Has(u'a');
}

ArgumentDescriptor ParseArgumentDescriptor(StringView text) {
  ArgumentDescriptor d;
  StringView head = text;
  size_t p = text.find(u"~~");
  if (p != StringView::npos) {
    head = text.substr(0, p);
    d.title = String(text.substr(p + 2));
  }
  size_t q = head.find(u':');
  if (q == StringView::npos) {
    d.letters = String(head);
  } else {
    d.letters = String(head.substr(0, q));
    d.flags = String(head.substr(q + 1));
  }
  d.disabled = d.flags.find(u"~d") != String::npos;
  size_t i = d.flags.find(u"~i");
  if (i != String::npos) {
    size_t end = d.flags.find(u'~', i + 2);
    StringView digits = StringView(d.flags).substr(i + 2, end == String::npos ? String::npos : end - i - 2);
    int value = 0;
    bool any = false;
    for (char16_t c : digits) {
      // Digits run up to the next "~" or to the end. A non-digit, or a further digit once the
      // value has passed 100000, leaves icon at -1, and so does an empty "~i": "~i12" gives 12,
      // "~i1x" gives -1.
      if (c < u'0' || c > u'9' || value > 100000) {
        any = false;
        break;
      }
      value = value * 10 + (c - u'0');
      any = true;
    }
    if (any) d.icon = value;
  }
  size_t e = d.flags.find(u"~e");
  if (e != String::npos) {
    // The list runs to the end of flags, so any flag written after "~e" becomes part of it:
    // "~eopen, print,,x" gives open, print and x.
    StringView list = StringView(d.flags).substr(e + 2);
    size_t start = 0;
    while (start <= list.size()) {
      size_t comma = list.find(u',', start);
      StringView item = list.substr(start, comma == StringView::npos ? StringView::npos : comma - start);
      String trimmed = Trim(item);
      if (!trimmed.empty()) d.enumValues.push_back(trimmed);
      if (comma == StringView::npos) break;
      start = comma + 1;
    }
  }
  return d;
}

}  // namespace kv
