// Text put into pages and answers: HTML escaping for element text and
// attribute values, JSON string literals (safe inside any HTML context),
// CSS colours and fonts from the stored records, and a comparison whose
// time does not depend on where two texts differ.
#pragma once
#include <string>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv::web {

// & < > " ' escaped; for element text and double- or single-quoted attributes.
std::string HtmlEscape(std::string_view utf8);
std::string HtmlEscape(StringView text);
// A JSON string literal with its quotes; <, >, & and the line separators are
// written as \u escapes so that the literal is inert wherever it lands.
std::string JsonString(std::string_view utf8);
std::string JsonString(StringView text);

// A stored colour (0x00BBGGRR, or a system colour with high byte 0xFF) as a
// CSS colour "#rrggbb"; "" for clNone and clDefault.
std::string CssColor(int32_t color);
// font-family, font-size (points), colour and style declarations.
std::string CssFont(const TFont& font);

// Equal texts, compared in time that depends only on their lengths.
bool ConstantTimeEquals(StringView a, StringView b);

}  // namespace kv::web
