/*
 * Implements ScriptFormContext's lookups over the records it points to. Objects are found under
 * root and reported by the reference that ObjectReference builds from root. Menu items are found
 * by their Hint through a depth-first search. Both lookups use the project's naming mode.
 */
#include "actions/ScriptDesignContext.h"

#include "model/Naming.h"

namespace kv {

namespace {

const TMenuItemData* FindItem(const std::vector<std::unique_ptr<TMenuItemData>>& items, StringView name,
                              TAppScriptType mode, int depth) {
  // Recursion stops beyond 64 levels, so items nested deeper than that are never found.
  if (depth > 64) return nullptr;
  for (const auto& item : items) {
    if (!item) continue;
    // The first match in pre-order wins; an item with an empty Hint cannot match, but its children
    // are still searched.
    if (!item->Hint.empty() && SameName(mode, item->Hint, name)) return item.get();
    if (const TMenuItemData* found = FindItem(item->Items, name, mode, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace

bool ScriptFormContext::FindObject(StringView name, String& declaredName, TObjectType& type) {
  if (!root) return false;
  TAppScriptType mode = ZephraProject().AppScriptType;
  // The lookup only reads the tree.
  TVoObject* found = FindObjectByReference(mode, const_cast<TVoObject&>(*root), name);
  if (!found) return false;
  declaredName = ObjectReference(mode, *root, *found);
  type = found->ObjectType;
  return true;
}

bool ScriptFormContext::FindMenuItem(StringView name, String& declaredName) {
  if (!menuItems) return false;
  const TMenuItemData* item = FindItem(*menuItems, name, ZephraProject().AppScriptType, 0);
  if (!item) return false;
  declaredName = item->Hint;
  return true;
}

}  // namespace kv
