// Explicit conversions (ctTrunc ... ctStrToDateTime): result Param1 of the
// result type or Nil (it takes that type), source Param2 a variable of the
// source type. The string-to-value conversions report success in the
// Boolean variable named by Param3, or fail when Param3 is "~".
#include <cmath>

#include "actions/DateTimeText.h"
#include "actions/Literals.h"
#include "actions/VariableCommands.h"

namespace kv {
namespace {

// Any type other than Integer, String or Float gets the datetime text.
const char16_t* NotA(uint8_t type) {
  switch (type) {
    case vtInteger:
      return u"The argument is not a integer variable: ";
    case vtString:
      return u"The argument is not a string variable: ";
    case vtFloat:
      return u"The argument is not a float variable: ";
    default:
      return u"The argument is not a datetime variable: ";
  }
}

// The result may be Nil, and it takes the result type only once the conversion has succeeded.
TVariable* Result(const ResolvedParam& p, uint8_t type) {
  if (p.var == nullptr) Fail(u"Variable can not be found: ", p.text);
  if (p.var->VarType != type && p.var->VarType != vtNil) Fail(NotA(type), p.var->VarName);
  return p.var;
}

// The source must have exactly the given type, so an Integer variable is not accepted as a Float
// source.
const TVariable& Source(const ResolvedParam& p, uint8_t type) {
  if (p.var == nullptr) Fail(u"Variable can not be found: ", p.text);
  if (p.var->VarType != type) Fail(NotA(type), p.var->VarName);
  return *p.var;
}

// Truncation toward zero, keeping the low 32 bits of the integer.
int32_t TruncToInt32(double x) {
  // NaN and the infinities yield 0.
  if (!std::isfinite(x)) return 0;
  double t = std::trunc(x);
  // The fmod of an integral double by 2^32 is exact. For example, -1.5 truncates to -1, and fmod
  // gives -1, which becomes 4294967295 and then -1 as int32. Likewise, 4294967297.9 gives 1.
  double m = std::fmod(t, 4294967296.0);  // exact
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

}  // namespace

void ExecuteConversion(const ResolvedVariableAction& a) {
  const uint8_t c = a.command;
  if (c == ctStrToInt || c == ctStrToFloat || c == ctStrToDateTime) {
    uint8_t type = c == ctStrToInt ? vtInteger : c == ctStrToFloat ? vtFloat : vtDateTime;
    TVariable* r = Result(a.p[0], type);
    const TVariable& s = Source(a.p[1], vtString);
    TVariable* ok = nullptr;
    const ResolvedParam& p3 = a.p[2];
    // An empty Param3 counts as "~": there is no flag variable, and a failed parse raises an
    // error.
    if (!(p3.text == u"~" || p3.text.empty())) {
      ok = p3.var;
      if (ok == nullptr) Fail(u"Variable can not be found: ", p3.text);
      if (ok->VarType != vtBoolean && ok->VarType != vtNil) Fail(u"Variable is not boolean type: ", ok->VarName);
    }
    int32_t i = 0;
    double f = 0;
    bool converted = c == ctStrToInt     ? TryParseInteger(s.StringValue, i)
                     : c == ctStrToFloat ? TryParseFloat(s.StringValue, f)
                                         : TryParseDateTimeText(s.StringValue, f);
    // On failure with a flag variable, the result keeps its value and type, and only the flag is
    // set to false.
    if (!converted) {
      if (ok == nullptr) {
        Fail(c == ctStrToInt     ? u"Can not convert the string to integer value: "
             : c == ctStrToFloat ? u"Can not convert the string to float value: "
                                 : u"Can not convert the string to datetime value: ",
             s.StringValue);
      }
      ok->VarType = vtBoolean;
      ok->IntValue = 0;
      return;
    }
    // The result is typed only after a successful parse, and the flag is set to -1 afterwards.
    r->VarType = static_cast<TVariableType>(type);
    if (type == vtInteger) r->IntValue = i;
    else r->FloatValue = f;
    if (ok != nullptr) {
      ok->VarType = vtBoolean;
      ok->IntValue = -1;
    }
    return;
  }
  if (c == ctTrunc) {
    TVariable* r = Result(a.p[0], vtInteger);
    double x = Source(a.p[1], vtFloat).FloatValue;
    r->VarType = vtInteger;
    r->IntValue = TruncToInt32(x);
    return;
  }
  // All remaining conversions produce text. The result is checked before the source.
  TVariable* r = Result(a.p[0], vtString);
  String text;
  switch (c) {
    case ctIntToStr:
      text = IntegerToText(Source(a.p[1], vtInteger).IntValue);
      break;
    case ctFloatToStr:
      text = FloatToText(Source(a.p[1], vtFloat).FloatValue);
      break;
    case ctDateTimeToStr:
      text = DateTimeToText(Source(a.p[1], vtDateTime).FloatValue);
      break;
    case ctDateToStr:
      text = DateToText(Source(a.p[1], vtDateTime).FloatValue);
      break;
    // ctTimeToStr is the only conversion command that ExecuteVariableAction sends here that is
    // left for the default branch.
    default:
      text = TimeToText(Source(a.p[1], vtDateTime).FloatValue);
      break;
  }
  r->VarType = vtString;
  r->StringValue = std::move(text);
}

}  // namespace kv
