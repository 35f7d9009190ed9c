// The browser side of the web pages: one small script and one style sheet of
// our own, served from the program itself.
#pragma once

namespace kv::web {

extern const char kWebClientScript[];
extern const char kWebClientStyle[];

}  // namespace kv::web
