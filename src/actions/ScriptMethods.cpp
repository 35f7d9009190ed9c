/*
 * Holds a single pointer to the installed method catalogue and wraps its function pointers. A
 * missing catalogue or a missing entry answers an empty result, or -10000 for a family search. The
 * catalogue is not owned here; whoever installs it keeps it alive.
 */
#include "actions/ScriptMethods.h"

#include <atomic>

namespace kv {

namespace {
// The pointer is atomic, so an install and reads from other threads always see either the old
// pointer or the new one whole.
std::atomic<const ScriptMethodCatalogue*> g_catalogue{nullptr};
}

void SetScriptMethodCatalogue(const ScriptMethodCatalogue* catalogue) { g_catalogue = catalogue; }
const ScriptMethodCatalogue* GetScriptMethodCatalogue() { return g_catalogue; }

String ScriptFamilyName(int family) {
  // Each wrapper loads the pointer once into a local, so the test and the call use the same
  // catalogue even if it is replaced in between.
  const ScriptMethodCatalogue* c = g_catalogue;
  return c && c->familyName ? c->familyName(family) : String();
}

int ScriptFindFamily(StringView name) {
  const ScriptMethodCatalogue* c = g_catalogue;
  return c && c->findFamily ? c->findFamily(name) : -10000;
}

std::vector<String> ScriptMethodNames(int family, bool isWeb) {
  std::vector<String> names;
  const ScriptMethodCatalogue* c = g_catalogue;
  if (c && c->methodNames) c->methodNames(family, names, isWeb);
  return names;
}

std::vector<String> ScriptMethodRows(int family, StringView method, bool isWeb) {
  std::vector<String> rows;
  const ScriptMethodCatalogue* c = g_catalogue;
  if (c && c->methodRows) c->methodRows(rows, family, method, isWeb);
  return rows;
}

}  // namespace kv
