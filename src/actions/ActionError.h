// Action errors. RaiseActionError throws ActionError, which ends the failing
// command and unwinds every enclosing list, loop and custom method back to
// the event that started the chain, where the message is shown once in the
// standard error box (RunEventActions, Interpreter.h). In the player of a
// web application only the failing command stops: the interpreter catches
// the error around each command there and the list goes on, showing nothing.
#pragma once
#include <cstdint>
#include <stdexcept>

#include "base/Strings.h"

namespace kv {

class ActionError : public std::runtime_error {
 public:
  explicit ActionError(String message, bool endsChain = false);
  const String& Message() const { return message_; }
  // True for errors that end the whole chain in every mode (the custom
  // method nesting limit), so that a web page cannot recurse without end.
  bool EndsChain() const { return endsChain_; }

 private:
  String message_;
  bool endsChain_;
};

[[noreturn]] void RaiseActionError(StringView message);

// True in the player of a web application: an action error stops only its
// command.
bool ActionErrorStopsCommandOnly();

// Action errors raised so far in this process, also those a web player
// swallowed (a headless run fails when this grew), and the message of the
// last one raised on this thread.
uint64_t ActionErrorsRaised();
const String& LastActionErrorMessage();

}  // namespace kv
