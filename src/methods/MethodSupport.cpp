/*
 * Joins lines into text with CRLF after each one, so an empty list gives empty text, and attaches
 * a family's handler bindings in order.
 */
#include "methods/MethodSupport.h"

namespace kv {

String LinesToText(const std::vector<String>& lines) {
  String out;
  for (const auto& line : lines) {
    out += line;
    out += u"\r\n";
  }
  return out;
}

void AttachMethods(int family, std::initializer_list<MethodBinding> bindings) {
  for (const auto& b : bindings) AttachMethodHandler(family, b.name, b.handler);
}

}  // namespace kv
