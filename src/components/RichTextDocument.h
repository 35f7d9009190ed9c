// The document of a rich text object as text: the stored bytes are rich
// text ("{\rtf..."), or plain text when the object is a plain-text one or
// the bytes do not begin as rich text. Plain text bytes are read as UTF-8
// when they are valid UTF-8, else as the Western code page.
//
//   RichTextToPlain(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Caf\'e9\par Two})")
//     == u"Caf\u00e9\r\nTwo"
//   PlainToRichText(u"a{b}\r\nc", font) == "{\rtf1\ansi\deff0{\fonttbl{\f0 <font>;}}
//     \f0\fs<2 x size> a\{b\}\par c}"   (without the line break)
#pragma once
#include <cstdint>
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

// The text of a document; lines are separated by CR LF (no trailing one).
String RichTextToPlain(const std::vector<uint8_t>& document, bool plainText);
// A document holding text in the font: rich text, or UTF-8 when plainText.
std::vector<uint8_t> PlainToRichText(StringView text, const TFont& font, bool plainText);

}  // namespace kv
