/*
 * Registers every family's methods. The function-local static runs the seven calls in order on the
 * first call only, so repeat calls attach nothing twice.
 */
#include "objmethods/ObjectMethods.h"

#include "objmethods/DataControlMethods.h"

namespace kv {

void RegisterObjectMethods() {
  static const bool once = (RegisterCommonObjectMethods(), RegisterTextObjectMethods(),
                            RegisterChoiceObjectMethods(), RegisterOtherObjectMethods(),
                            RegisterDataControlMethods(), RegisterItemObjectMethods(),
                            RegisterItemSystemMethods(), true);
  (void)once;
}

}  // namespace kv
