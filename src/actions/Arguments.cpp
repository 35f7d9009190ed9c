/*
 * Turns the text of a method call into argument variables and moves typed values in and out of
 * them. Build splits the text with SplitArgumentLines, resolves each line through
 * FindActionVariable and wraps any line that names no variable in a vtRaw variable owned by the
 * MethodArguments object. InvokeObjectMethod passes the resulting pointer array to the dispatcher
 * installed by SetMethodInvoker. Handlers read arguments with the Get functions, which parse vtRaw
 * text or require a matching variable type, and write results with the Set functions, which fill
 * Nil or same-typed variables. Type errors go through RaiseActionError.
 */
#include "actions/Arguments.h"

#include "actions/ActionError.h"
#include "actions/Literals.h"
#include "actions/VariableCommands.h"
#include "actions/Variables.h"

namespace kv {

// A CR LF pair counts as one break. For "a\r\nb\r", "a" ends at the CR and its LF is skipped; "b"
// ends at the last CR, and since start then equals the size, no empty third line is added.
std::vector<String> SplitArgumentLines(StringView text) {
  std::vector<String> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Keeps a last line that has no break after it.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Split followed by Join gives CR LF breaks throughout and drops a trailing break, so "a\nb\n"
// comes back as "a\r\nb".
String JoinArgumentLines(const std::vector<String>& lines) {
  String out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += u"\r\n";
    out += lines[i];
  }
  return out;
}

bool MethodArguments::Build(StringView text, const ActionContext& context, bool objectMethod, ObjectRef object) {
  // Cleared first so a reused object holds nothing from an earlier call, and a rejected text
  // leaves Count() at 0.
  raw_.clear();
  args_.clear();
  count_ = 0;
  std::vector<String> lines = SplitArgumentLines(text);
  // Checked before any variable is made, so an over-long text builds nothing.
  if (static_cast<int>(lines.size()) > kMaxMethodArguments) return false;
  const bool script = ScriptNaming();
  // Each raw variable is a heap object behind a unique_ptr in raw_, so its address stays fixed
  // while raw_ grows; the pointers in args_ stay valid until the next Build or the end of this
  // object.
  auto raw = [this](String value, ObjectRef pointer) {
    auto v = std::make_unique<TVariable>();
    v->VarType = vtRaw;
    v->StringValue = std::move(value);
    v->PointerValue = pointer;
    raw_.push_back(std::move(v));
    return raw_.back().get();
  };
  size_t first = 0;
  if (objectMethod) {
    // The object slot exists even for an empty text, holding object with empty text, which is why
    // the count is at least 1.
    args_.push_back(raw(lines.empty() ? String() : lines[0], object));
    first = 1;
  }
  for (size_t i = first; i < lines.size(); ++i) {
    // A name lookup is tried first; only a line that names no variable becomes a literal, and this
    // includes "~" for an omitted argument.
    PVariable v = FindActionVariable(lines[i], context, script);
    args_.push_back(v != nullptr ? v : raw(std::move(lines[i]), ObjectRef{}));
  }
  count_ = static_cast<int>(args_.size());
  return true;
}

namespace {
MethodInvoker g_invoker = nullptr;
}

void SetMethodInvoker(MethodInvoker invoker) { g_invoker = invoker; }

void InvokeObjectMethod(int family, StringView method, PVariable* args, int count, bool isWeb,
                        const ActionContext& context) {
  // RaiseMethodNotImplemented does not return, so without a dispatcher the call below is never
  // reached.
  if (g_invoker == nullptr) RaiseMethodNotImplemented(method);
  g_invoker(family, method, args, count, isWeb, context);
}

String MethodNotImplementedMessage(StringView method) {
  return QuotedMessage(u"The method is not available in this version: ", method);
}

void RaiseMethodNotImplemented(StringView method) { RaiseActionError(MethodNotImplementedMessage(method)); }

void RaiseCommandNotImplemented(StringView command) {
  RaiseActionError(QuotedMessage(u"The command is not available in this version: ", command));
}

// A null pointer, as operator[] gives past the end, counts as omitted just like "~".
bool IsArgumentOmitted(const TVariable* a) {
  return a == nullptr || (a->VarType == vtRaw && a->StringValue == u"~");
}

namespace {

// Common start of the readers: false for an omitted argument; for a vtRaw
// argument, literal points at its text.
bool Readable(const TVariable* a) { return !IsArgumentOmitted(a); }

bool InvalidType(const TVariable* a) {
  RaiseActionError(QuotedMessage(u"Invalid variable type: ", a->VarName));
  return false;
}

bool InvalidValue(const char16_t* prefix, const TVariable* a) {
  RaiseActionError(QuotedMessage(prefix, a->StringValue));
  return false;
}

// Writers: skip vtRaw; the variable must be Nil or of type.
bool Writable(TVariable* a, uint8_t type) {
  // vtRaw arguments are literals or "~" and have no storage to write, so they are skipped without
  // a message; a Nil variable takes any type, and any other type mismatch raises.
  if (a == nullptr || a->VarType == vtRaw) return false;
  if (a->VarType != vtNil && a->VarType != type) return InvalidType(a);
  return true;
}

}  // namespace

bool GetStringArgument(const TVariable* a, String& value) {
  if (!Readable(a)) return false;
  if (a->VarType == vtRaw) {
    // The literal's text is unquoted again on each read.
    value = String(UnquoteLiteral(a->StringValue, ScriptNaming()));
    return true;
  }
  if (a->VarType != vtString) return InvalidType(a);
  value = a->StringValue;
  return true;
}

bool GetIntegerArgument(const TVariable* a, int32_t& value) {
  if (!Readable(a)) return false;
  // A literal is parsed on each read; text the parser rejects raises, with the literal's own text
  // in the message.
  if (a->VarType == vtRaw) return TryParseInteger(a->StringValue, value) || InvalidValue(u"Invalid integer value: ", a);
  if (a->VarType != vtInteger) return InvalidType(a);
  value = a->IntValue;
  return true;
}

bool GetFloatArgument(const TVariable* a, double& value) {
  if (!Readable(a)) return false;
  if (a->VarType == vtRaw) return TryParseFloat(a->StringValue, value) || InvalidValue(u"Invalid float value: ", a);
  // An integer variable is widened to double, so float readers also accept integer variables.
  if (a->VarType == vtInteger) value = a->IntValue;
  else if (a->VarType == vtFloat) value = a->FloatValue;
  else return InvalidType(a);
  return true;
}

bool GetColorArgument(const TVariable* a, int32_t& value) {
  if (!Readable(a)) return false;
  // A literal color is read as an integer, but a variable must be vtColor, so an integer variable
  // raises.
  if (a->VarType == vtRaw) return TryParseInteger(a->StringValue, value) || InvalidValue(u"Invalid color value: ", a);
  if (a->VarType != vtColor) return InvalidType(a);
  value = a->IntValue;
  return true;
}

bool GetDateTimeArgument(const TVariable* a, double& value) {
  if (!Readable(a)) return false;
  if (a->VarType == vtRaw)
    return TryParseFloat(a->StringValue, value) || InvalidValue(u"Invalid datetime value: ", a);
  if (a->VarType != vtDateTime) return InvalidType(a);
  value = a->FloatValue;
  return true;
}

bool GetBooleanArgument(const TVariable* a, bool& value) {
  if (!Readable(a)) return false;
  if (a->VarType == vtRaw)
    return TryParseBoolean(a->StringValue, value) || InvalidValue(u"Invalid boolean value: ", a);
  if (a->VarType != vtBoolean) return InvalidType(a);
  // Any non-zero IntValue reads as true, which matches the -1 that SetBooleanResult stores.
  value = a->IntValue != 0;
  return true;
}

bool GetObjectArgument(const TVariable* a, ObjectRef& value) {
  if (!Readable(a)) return false;
  if (a->VarType == vtRaw) {
    // The object element of an object-method call carries its object.
    if (a->PointerValue.IsNil()) return false;
    value = a->PointerValue;
    return true;
  }
  if (a->VarType != vtPointer) return InvalidType(a);
  value = a->PointerValue;
  return true;
}

bool SetStringResult(TVariable* a, StringView value) {
  if (!Writable(a, vtString)) return false;
  a->VarType = vtString;
  a->StringValue.assign(value.data(), value.size());
  return true;
}

bool SetIntegerResult(TVariable* a, int32_t value) {
  // Handled before Writable, which would reject a float variable. An integer result written into a
  // float variable keeps the float type, so 7 is stored as 7.0.
  if (a == nullptr || a->VarType == vtRaw) return false;
  if (a->VarType == vtFloat) {
    a->FloatValue = value;
    return true;
  }
  if (!Writable(a, vtInteger)) return false;
  a->VarType = vtInteger;
  a->IntValue = value;
  return true;
}

bool SetFloatResult(TVariable* a, double value) {
  if (!Writable(a, vtFloat)) return false;
  a->VarType = vtFloat;
  a->FloatValue = value;
  return true;
}

bool SetColorResult(TVariable* a, int32_t value) {
  if (!Writable(a, vtColor)) return false;
  a->VarType = vtColor;
  a->IntValue = value;
  return true;
}

bool SetDateTimeResult(TVariable* a, double value) {
  if (!Writable(a, vtDateTime)) return false;
  a->VarType = vtDateTime;
  a->FloatValue = value;
  return true;
}

bool SetBooleanResult(TVariable* a, bool value) {
  if (!Writable(a, vtBoolean)) return false;
  a->VarType = vtBoolean;
  // True is stored as -1 and false as 0.
  a->IntValue = value ? -1 : 0;
  return true;
}

bool SetObjectResult(TVariable* a, ObjectRef value) {
  if (!Writable(a, vtPointer)) return false;
  a->VarType = vtPointer;
  a->PointerValue = value;
  return true;
}

}  // namespace kv
