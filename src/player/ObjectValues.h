// The value a value control holds, as text for listings (kestrova-cli run
// --dump): a position, a date or date-time, a colour's name. Empty for
// the other types. Read after the live state was copied in.
#pragma once
#include "model/Project.h"

namespace kv {

String ObjectValueText(TVoObject& object);

}  // namespace kv
