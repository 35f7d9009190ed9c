#include "objmethods/ObjectMethods.h"

namespace kv {

void RegisterObjectMethods() {
  static const bool once = (RegisterCommonObjectMethods(), RegisterTextObjectMethods(),
                            RegisterChoiceObjectMethods(), RegisterOtherObjectMethods(), RegisterItemObjectMethods(),
                            RegisterItemSystemMethods(), true);
  (void)once;
}

}  // namespace kv
