// The method catalogue as the script printer and parser see it. The
// catalogue lives in the methods layer above this one, which installs it
// (InstallScriptMethodCatalogue, methods/ScriptCatalogue.h) at start-up;
// until then no family has a name and no method is known, so a family call
// prints as "[]" and every method call fails to parse with
// "Unknown method name!".
#pragma once
#include <vector>

#include "base/Strings.h"

namespace kv {

struct ScriptMethodCatalogue {
  String (*familyName)(int family) = nullptr;
  int (*findFamily)(StringView name) = nullptr;  // without letter case; -10000 when none
  // The method names of the family available in this kind of project, with
  // the common methods.
  void (*methodNames)(int family, std::vector<String>& names, bool isWeb) = nullptr;
  // The descriptor rows of a method (object row first where the family has one).
  void (*methodRows)(std::vector<String>& rows, int family, StringView method, bool isWeb) = nullptr;
};

void SetScriptMethodCatalogue(const ScriptMethodCatalogue* catalogue);
const ScriptMethodCatalogue* GetScriptMethodCatalogue();

// Wrappers that answer "nothing" without a catalogue.
String ScriptFamilyName(int family);
int ScriptFindFamily(StringView name);
std::vector<String> ScriptMethodNames(int family, bool isWeb);
std::vector<String> ScriptMethodRows(int family, StringView method, bool isWeb);

}  // namespace kv
