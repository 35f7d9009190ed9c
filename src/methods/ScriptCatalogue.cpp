/*
 * Builds one ScriptMethodCatalogue whose four lambdas forward to the family and method lookups of
 * MethodCatalogue. It then hands a pointer to that catalogue to the script layer through
 * SetScriptMethodCatalogue.
 */
#include "methods/ScriptCatalogue.h"

#include "actions/ScriptMethods.h"
#include "methods/MethodCatalogue.h"

namespace kv {

void InstallScriptMethodCatalogue() {
  // The catalogue is a function-local static, built on the first call only. Repeated calls install
  // the same object again, and the pointer stays valid for the rest of the process.
  static const ScriptMethodCatalogue catalogue = [] {
    ScriptMethodCatalogue c;
    c.familyName = [](int family) { return MethodFamilyName(family); };
    c.findFamily = [](StringView name) { return FindMethodFamily(name); };
    c.methodNames = [](int family, std::vector<String>& names, bool isWeb) {
      GetObjectMethodNames(family, names, isWeb);
    };
    c.methodRows = [](std::vector<String>& rows, int family, StringView method, bool isWeb) {
      GetObjectMethodArguments(rows, family, method, isWeb);
    };
    return c;
  }();
  SetScriptMethodCatalogue(&catalogue);
}

}  // namespace kv
