/*
 * Maps each variable command to the fixed descriptor strings of its argument rows, one string per
 * row in Param order. Each descriptor has a prefix before the colon and, after "~~", the row's
 * name with an optional title in parentheses. Commands that share a layout share a case, and any
 * command without rows here gets an empty vector.
 */
#include "methods/VariableCommandRows.h"

namespace kv {

std::vector<String> VariableCommandRows(TCommandType command) {
  // These rows are reused by several cases, so Not, And, Or and the comparisons share one result
  // row, and And and Or begin with the same Boolean row.
  const String result = u"vbr:~~Arg1(Result, boolean variable)";
  const String boolArg = u"vbr:~~Arg2(Boolean variable)";
  const String successArg = u"vb:~~Arg3(Success, boolean variable)";
  switch (command) {
    case ctAssign: return {u"visfbdcor:~~Arg1(Result)", u"vr:~~Arg2"};
    case ctAdd: return {u"visfr:~~Arg1(Result)", u"vr:~~Arg2", u"vr:~~Arg3"};
    case ctSub:
    case ctMul:
      return {u"vifr:~~Arg1(Result)", u"vr:~~Arg2", u"vr:~~Arg3"};
    // Div uses its own descriptor prefix for each of its three rows, unlike Sub and Mul.
    case ctDiv: return {u"vfr:~~Arg1(Result)", u"ifr:~~Arg2", u"ifr:~~Arg3"};
    case ctNot: return {result, boolArg};
    case ctAnd:
    case ctOr:
      return {result, boolArg, u"vbr:~~Arg3(Boolean variable)"};
    case ctEqu:
    case ctInequ:
      return {result, u"vsifcdbr:~~Arg2(String, integer, float, color, boolean or datetime)",
              u"vr:~~Arg3(String, integer, float, color, boolean or datetime)"};
    case ctLess:
    case ctGreater:
    case ctLessOrEqu:
    case ctGreaterOrEqu:
      // All four ordering comparisons share one layout: a result, a typed left operand and a free
      // right operand.
      return {result, u"vifdr:~~Arg2(Integer, float, datetime variable)", u"vr:~~Arg3(Variable or value)"};
    case ctReferenceTo: return {u"vor:~~Arg1(Result, object variable)", u"vsifcdbar:~~Arg2(Variable)"};
    case ctReferenceAssign: return {u"vor:~~Arg1(Result, object variable)", u"vor:~~Arg2(Object variable)"};
    case ctTrunc: return {u"vir:~~Arg1(Result, integer variable)", u"vfr:~~Arg2(Float variable)"};
    case ctIntToStr: return {u"vsr:~~Arg1(Result, string variable)", u"vir:~~Arg2(Integer variable)"};
    case ctFloatToStr: return {u"vsr:~~Arg1(Result, string variable)", u"vfr:~~Arg2(Float variable)"};
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr:
      return {u"vsr:~~Arg1(Result, string variable)", u"vdr:~~Arg2(DateTime variable)"};
    case ctStrToInt:
      return {u"vir:~~Arg1(Result, integer variable)", u"vsr:~~Arg2(String variable)", successArg};
    case ctStrToFloat:
      return {u"vfr:~~Arg1(Result, float variable)", u"vsr:~~Arg2(String variable)", successArg};
    case ctStrToDateTime:
      return {u"vdr:~~Arg1(Result, datetime variable)", u"vsr:~~Arg2(String variable)", successArg};
    // The count row's title lacks its closing parenthesis; it is kept as the
    // designer has always shown it.
    case ctArraySetCount: return {u"vaor:~~Arg1(Array variable)", u"ior:~~Arg2(Count, integer variable"};
    case ctArrayGetCount: return {u"vior:~~Arg1(Result, integer variable)", u"vaor:~~Arg2(Array variable)"};
    case ctArrayGetElement:
      // Only the array commands here use "ior" for an integer row, where the other commands use
      // "vir".
      return {u"vor:~~Arg1(Result, object variable)", u"vaor:~~Arg2(Array variable)", u"ior:~~Arg3(Element Index)"};
    // Any other command value, including one this code does not know, gets no rows.
    default: return {};
  }
}

}  // namespace kv
