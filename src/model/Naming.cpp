/*
 * Checks names against the identifier rule and the reserved-word list, and turns objects,
 * variables and menu items into the text by which actions refer to them in each naming mode. In
 * apstScript mode an object reference is a bare name, found anywhere in the tree without regard to
 * letter case. In the other mode it is the " - "-joined path below the root: FindPath builds it
 * and FindByPath resolves it with exact comparison. The helpers search depth first in child order,
 * so the first match in that order wins.
 */
#include "model/Naming.h"

namespace kv {

namespace {
// Compared with the ASCII-lowered name, so entries must stay in lower case.
constexpr const char16_t* kReserved[] = {u"form", u"loop",  u"break", u"continue", u"app",
                                         u"if",   u"then",  u"else",  u"for",      u"to",
                                         u"do",   u"while", u"case",  u"of",       u"call",
                                         u"menubar", u"statusbar"};

// Depth-first search. On success path holds the names from a child of parent down to target, and
// parent's own name is never part of it: parent→Panel1→Button1 gives "Panel1 - Button1".
bool FindPath(const TVoObject& parent, const TVoObject& target, String& path) {
  for (const auto& child : parent.Objects) {
    if (child.get() == &target) {
      path = child->ObjectName;
      return true;
    }
    String sub;
    if (FindPath(*child, target, sub)) {
      path = child->ObjectName + kPathSeparator + sub;
      return true;
    }
  }
  return false;
}

TVoObject* FindByName(TVoObject& parent, StringView name) {
  for (auto& child : parent.Objects) {
    if (SameText(child->ObjectName, name)) return child.get();
    if (TVoObject* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

// Exact, case-sensitive matching. For "Panel1 - Button1", child "Panel1" fails the equality test,
// but 16 > 6 + 3 and both the prefix and the separator match, so the search continues inside
// Panel1 with "Button1". The 3 is the length of kPathSeparator.
TVoObject* FindByPath(TVoObject& parent, StringView path) {
  for (auto& child : parent.Objects) {
    const String& name = child->ObjectName;
    if (path == name) return child.get();
    if (path.size() > name.size() + 3 && path.substr(0, name.size()) == name &&
        path.substr(name.size(), 3) == kPathSeparator) {
      if (TVoObject* found = FindByPath(*child, path.substr(name.size() + 3))) return found;
    }
  }
  return nullptr;
}
}  // namespace

bool IsReservedWord(StringView name) {
  String lower = AsciiLowerCase(name);
  for (const char16_t* w : kReserved)
    if (lower == w) return true;
  return false;
}

// Only ASCII letters are lowered, so any other letter fails the range test. "2nd" fails at index
// 0, while "a_1" passes unless it is reserved.
bool IsValidIdentifier(StringView name) {
  if (Trim(name).empty()) return false;
  String lower = AsciiLowerCase(name);
  for (size_t i = 0; i < lower.size(); ++i) {
    char16_t c = lower[i];
    bool letter = c >= u'a' && c <= u'z';
    bool ok = i == 0 ? letter : (letter || (c >= u'0' && c <= u'9') || c == u'_');
    if (!ok) return false;
  }
  return !IsReservedWord(lower);
}

bool SameName(TAppScriptType mode, StringView a, StringView b) {
  return mode == apstScript ? SameText(a, b) : a == b;
}

String ObjectPath(const TVoObject& root, const TVoObject& object) {
  String path;
  // Falls back to the bare name when object is root itself or is not in root's tree.
  if (&root == &object || !FindPath(root, object, path)) return object.ObjectName;
  return path;
}

String ObjectReference(TAppScriptType mode, const TVoObject& root, const TVoObject& object) {
  return mode == apstScript ? object.ObjectName : ObjectPath(root, object);
}

TVoObject* FindObjectByReference(TAppScriptType mode, TVoObject& root, StringView reference) {
  if (reference.empty()) return nullptr;
  return mode == apstScript ? FindByName(root, reference) : FindByPath(root, reference);
}

String FormVariableReference(TAppScriptType mode, StringView name) {
  return mode == apstScript ? String(name) : u"~" + String(name);
}

String ProjectVariableReference(TAppScriptType mode, StringView name) {
  return mode == apstScript ? String(name) : u"~~" + String(name);
}

String MenuItemReference(TAppScriptType mode, const std::vector<String>& path) {
  if (path.empty()) return {};
  // Only the last name counts in script mode: {"File","Open"} gives "menubar.Open" here and "File
  // - Open" below.
  if (mode == apstScript) return u"menubar." + path.back();
  String out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i) out += kPathSeparator;
    out += path[i];
  }
  return out;
}

}  // namespace kv
