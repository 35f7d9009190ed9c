// String list objects (handle kind hkStrings) and the string-list methods
// shared by the Strings family and the item lists of list and combo boxes.
#pragma once
#include <functional>
#include <vector>

#include "methods/MethodDispatch.h"
#include "model/Project.h"

namespace kv {

struct TStringListObject {
  std::vector<String> Lines;
  std::function<void()> Changed;  // told after a method changed Lines
  HandleAnchor Anchor;
  ObjectRef Handle();
  static TStringListObject* FromHandle(const ObjectRef& ref);
};

// GetItem, GetItemCount, AddItem, DeleteItem, ClearItems, GetItemsText,
// SetItemsText on lines, the method's arguments starting at element first.
// Answers true when lines changed; false for other names too.
bool StringListMethod(StringView method, std::vector<String>& lines, const MethodCall& call, int first);

}  // namespace kv
