// The rules of single properties that the field list alone does not carry:
// positions and spin values kept inside their ranges, dates inside the
// calendar, no negative intervals or item indexes below -1, and the fields
// that follow another (a check box's State its Checked, a spin edit's Text
// its Value). The property service applies them to every set.
#pragma once
#include "components/PropertyFields.h"

namespace kv {

struct PropertyRule {
  TObjectType type;
  const char16_t* key;
  // Adjusts the value to what the object can hold; false refuses it.
  bool (*check)(const ObjectProps& props, PropertyValue& value);
  // Brings dependent fields in step after the value was stored (or nullptr).
  void (*after)(ObjectProps& props);
};

// The rule of a type's key, or nullptr when the field list's own range is all.
const PropertyRule* PropertyRuleOf(TObjectType type, StringView key);

// A position inside the range of a track, progress or scroll bar (a range
// stored upside down taken the right way round).
int32_t ClampPosition(int32_t value, int32_t min, int32_t max);

}  // namespace kv
