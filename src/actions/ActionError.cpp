#include "actions/ActionError.h"

#include "model/Global.h"

namespace kv {

ActionError::ActionError(String message, bool endsChain)
    : std::runtime_error(ToUtf8(message)), message_(std::move(message)), endsChain_(endsChain) {}

void RaiseActionError(StringView message) { throw ActionError(String(message)); }

bool ActionErrorStopsCommandOnly() { return MessagesSuppressed(); }

}  // namespace kv
