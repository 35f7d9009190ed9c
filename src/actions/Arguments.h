// Arguments of object methods. A call's argument lines (Param3 of
// ctCallObjectMethod / ctCallMethod, split at CR LF, CR or LF; written with
// CR LF) become argument variables: the variable a line names (locals,
// window or page, application or session) or a vtRaw variable holding the
// line's text. "~" stands for an omitted argument. The raw variables live in
// per-call storage (MethodArguments), never in a table shared between calls.
//
// Readers answer false without a message for "~"; a bad literal or a
// variable of another type raises an action error and answers false (in a
// web player, where the error only stops the command). Writers skip vtRaw
// arguments (literals and "~") and answer false.
#pragma once
#include <cstdint>
#include <vector>

#include "actions/ActionContext.h"

namespace kv {

// Lines of a text as a string list holds them: split at CR LF, CR or LF; a
// line break at the very end starts no further line; "" has no lines.
std::vector<String> SplitArgumentLines(StringView text);
// Every line followed by CR LF except the last.
String JoinArgumentLines(const std::vector<String>& lines);

// At most this many lines are used; more give an empty argument list.
constexpr int kMaxMethodArguments = 100;

class MethodArguments {
 public:
  // Builds the arguments of a call. objectMethod: element 0 is a vtRaw
  // variable holding object; the first line (the object's name) is skipped
  // and the count is the number of lines, at least 1. A text of more than
  // kMaxMethodArguments lines builds nothing and answers false: the call
  // is not made.
  bool Build(StringView text, const ActionContext& context, bool objectMethod = false,
             ObjectRef object = {});
  PVariable* Data() { return args_.data(); }
  int Count() const { return count_; }
  PVariable operator[](int i) const { return i >= 0 && i < static_cast<int>(args_.size()) ? args_[i] : nullptr; }

 private:
  std::vector<std::unique_ptr<TVariable>> raw_;
  std::vector<PVariable> args_;
  int count_ = 0;
};

// The method dispatcher (InvokeObjectMethod) lives above this layer and is
// installed here at start-up. A call that reaches no implementation (no
// dispatcher installed, or a method without a handler) raises an action
// error naming the method (RaiseMethodNotImplemented), never a silent success.
using MethodInvoker = void (*)(int family, StringView method, PVariable* args, int count,
                               bool isWeb, const ActionContext& context);
void SetMethodInvoker(MethodInvoker invoker);
void InvokeObjectMethod(int family, StringView method, PVariable* args, int count, bool isWeb,
                        const ActionContext& context);
[[noreturn]] void RaiseMethodNotImplemented(StringView method);
String MethodNotImplementedMessage(StringView method);
// The same for a command this version cannot carry out yet (reports,
// printing): an action error naming the command.
[[noreturn]] void RaiseCommandNotImplemented(StringView command);

bool IsArgumentOmitted(const TVariable* argument);

bool GetStringArgument(const TVariable* argument, String& value);
bool GetIntegerArgument(const TVariable* argument, int32_t& value);
bool GetFloatArgument(const TVariable* argument, double& value);
bool GetColorArgument(const TVariable* argument, int32_t& value);
bool GetDateTimeArgument(const TVariable* argument, double& value);
bool GetBooleanArgument(const TVariable* argument, bool& value);
bool GetObjectArgument(const TVariable* argument, ObjectRef& value);

bool SetStringResult(TVariable* argument, StringView value);
bool SetIntegerResult(TVariable* argument, int32_t value);
bool SetFloatResult(TVariable* argument, double value);
bool SetColorResult(TVariable* argument, int32_t value);
bool SetDateTimeResult(TVariable* argument, double value);
bool SetBooleanResult(TVariable* argument, bool value);
bool SetObjectResult(TVariable* argument, ObjectRef value);

}  // namespace kv
