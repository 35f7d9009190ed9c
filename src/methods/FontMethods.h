// Font objects and the font property methods shared by the Font family and
// the SetFontProperties / GetFontProperties methods of placed objects.
#pragma once
#include <functional>

#include "methods/MethodDispatch.h"
#include "model/Project.h"

namespace kv {

// A font that actions can hold in an Object variable (handle kind hkFont).
// Changed (when set) tells the owner that a method changed the font.
struct TFontObject {
  TFont Font;
  std::function<void(const TFont&)> Changed;
  HandleAnchor Anchor;
  ObjectRef Handle();
  static TFontObject* FromHandle(const ObjectRef& ref);
};

// Seven elements from first on: Name, Color, Size, Bold, Italic, Underline,
// StrikeOut. Set: each given argument sets its property (answers whether
// anything changed); Get: each given result receives it.
bool SetFontProperties(TFont& font, const MethodCall& call, int first);
void GetFontProperties(const TFont& font, const MethodCall& call, int first);

}  // namespace kv
