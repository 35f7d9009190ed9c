// Names in projects: the identifier rule of objects, variables and custom
// methods, and the two naming modes by which actions refer to things.
//   apstScript: bare names, compared without letter case; a main-menu item
//               is "menubar." + its name.
//   apstNone:   exact comparison; an object by its path from the page panel
//               ("Panel1 - Button1"), form variables "~name", project
//               variables "~~name", menu items by their " - " path.
#pragma once
#include <vector>

#include "model/Project.h"

namespace kv {

// Letters a..z first, then letters, digits or "_" (after lowering ASCII
// letters), not a reserved word; spaces anywhere make a name invalid.
bool IsValidIdentifier(StringView name);
bool IsReservedWord(StringView name);

constexpr char16_t kPathSeparator[] = u" - ";

// Compares two names the way the mode does.
bool SameName(TAppScriptType mode, StringView a, StringView b);

// The names of the ancestors below the page panel and the object itself,
// joined by " - ". root is the page panel (not part of any path).
String ObjectPath(const TVoObject& root, const TVoObject& object);
// The name by which actions refer to object in mode.
String ObjectReference(TAppScriptType mode, const TVoObject& root, const TVoObject& object);
// Finds an object of root's tree (root itself excluded) by its reference.
TVoObject* FindObjectByReference(TAppScriptType mode, TVoObject& root, StringView reference);

String FormVariableReference(TAppScriptType mode, StringView name);
String ProjectVariableReference(TAppScriptType mode, StringView name);
// path: the names of a main-menu item's ancestors and the item itself.
String MenuItemReference(TAppScriptType mode, const std::vector<String>& path);

}  // namespace kv
