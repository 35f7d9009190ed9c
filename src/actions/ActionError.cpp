/*
 * Each ActionError that is built adds one to a process-wide relaxed atomic count and becomes the
 * calling thread's last message. Whether an error stops only its command follows
 * MessagesSuppressed.
 */
#include "actions/ActionError.h"

#include <atomic>

#include "model/Global.h"

namespace kv {

namespace {
std::atomic<uint64_t> g_raised{0};
thread_local String t_lastMessage;
}  // namespace

ActionError::ActionError(String message, bool endsChain)
    : std::runtime_error(ToUtf8(message)), message_(std::move(message)), endsChain_(endsChain) {
  g_raised.fetch_add(1, std::memory_order_relaxed);
  t_lastMessage = message_;
}

uint64_t ActionErrorsRaised() { return g_raised.load(std::memory_order_relaxed); }
const String& LastActionErrorMessage() { return t_lastMessage; }

void RaiseActionError(StringView message) { throw ActionError(String(message)); }

bool ActionErrorStopsCommandOnly() { return MessagesSuppressed(); }

}  // namespace kv
