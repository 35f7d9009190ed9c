// Small helpers shared by the method implementations: positional access
// to the call's elements and the text form of line lists.
#pragma once
#include <vector>

#include "actions/Arguments.h"
#include "methods/MethodDispatch.h"

namespace kv {

// Element i when the call has it and it is not "~".
inline TVariable* Given(const MethodCall& call, int i) {
  TVariable* a = call.Arg(i);
  return IsArgumentOmitted(a) ? nullptr : a;
}
// True when the call has at least n elements and none of the first n is "~".
inline bool AllGiven(const MethodCall& call, int n) {
  if (call.count < n) return false;
  for (int i = 0; i < n; ++i)
    if (Given(call, i) == nullptr) return false;
  return true;
}

// The lines of a list as a string list's text: every line followed by CR LF.
String LinesToText(const std::vector<String>& lines);

// Attaches handler to every listed method of family; the names must be in
// the catalogue (a missing one is a programming error caught by the tests).
struct MethodBinding {
  const char16_t* name;
  MethodHandler handler;
};
void AttachMethods(int family, std::initializer_list<MethodBinding> bindings);

}  // namespace kv
