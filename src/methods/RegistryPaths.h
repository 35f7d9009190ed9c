// Registry key paths of the Registry family.
#pragma once
#include "base/Strings.h"
#include "platform/Platform.h"

namespace kv {

// "<root name>\<sub-key>" -> root, sub-key and its number of parts. False
// for an unknown root, an empty sub-key or an empty, "." or ".." part.
bool ParseRegistryKey(StringView key, RegRoot& root, String& sub, int& depth);

}  // namespace kv
