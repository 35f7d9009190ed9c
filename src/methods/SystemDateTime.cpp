// The DateTime family.
#include <cmath>

#include "actions/ActionError.h"
#include "actions/DateTimeText.h"
#include "methods/MethodSupport.h"
#include "methods/SystemFamilies.h"

namespace kv {
namespace {

void Now(MethodCall& c) {
  // An omitted result element ("~") makes the call do nothing.
  if (TVariable* r = Given(c, 0)) SetDateTimeResult(r, NowDateTime());
}

void Format(MethodCall& c) {
  // Needs at least three elements and a result variable. A date-time that cannot be read, or one
  // that is NaN or infinite, leaves element 0 untouched. A format that cannot be read stays empty.
  if (c.count < 3 || Given(c, 0) == nullptr) return;
  double value = 0;
  String format;
  if (!GetDateTimeArgument(Given(c, 1), value)) return;
  GetStringArgument(Given(c, 2), format);
  if (!std::isfinite(value)) return;
  SetStringResult(c.Arg(0), FormatDateTimeText(format, value));
}

// Elements 1 to 7 receive year, month, day, hour, minute, second and millisecond, in the order
// Encode uses. Each omitted element is skipped, so a call can ask for just the time parts.
void Decode(MethodCall& c) {
  double value = 0;
  if (!GetDateTimeArgument(Given(c, 0), value)) return;
  int parts[7];
  if (!std::isfinite(value) ||
      !DecodeDateTime(value, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]))
    return;
  for (int i = 0; i < 7; ++i)
    if (TVariable* r = Given(c, i + 1)) SetIntegerResult(r, parts[i]);
}

// Gregorian leap rule: 2000 is a leap year (divisible by 400), and 1900 is not (divisible by 100
// but not 400). So 1900-02-29 fails, because 29 > 28 + 0.
bool ValidDate(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Element 0 is both the starting value and the result. A Nil target starts from value 0, while a
// typed one starts from its own date-time.
void Encode(MethodCall& c) {
  TVariable* target = Given(c, 0);
  if (target == nullptr) return;
  double value = 0;
  if (target->VarType != vtNil && !GetDateTimeArgument(target, value)) return;
  // Fallback parts, kept only if the value is not finite.
  int parts[7] = {1899, 12, 30, 0, 0, 0, 0};
  if (std::isfinite(value))
    DecodeDateTime(value, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]);
  for (int i = 0; i < 7; ++i) {
    int32_t part = 0;
    // Each given integer element replaces one part. For example, Encode(d, ~, ~, 15) keeps the
    // year and month of d and sets the day to 15.
    if (GetIntegerArgument(Given(c, i + 1), part)) parts[i] = part;
  }
  // Checked after merging, so a merged 2023-02-30 or hour 24 raises the error and writes nothing.
  if (!ValidDate(parts[0], parts[1], parts[2]) || parts[3] < 0 || parts[3] > 23 || parts[4] < 0 ||
      parts[4] > 59 || parts[5] < 0 || parts[5] > 59 || parts[6] < 0 || parts[6] > 999) {
    RaiseActionError(u"Invalid argument to date encode");
    return;
  }
  SetDateTimeResult(target, EncodeDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]));
}

}  // namespace

void RegisterDateTimeMethods() {
  AttachMethods(mfDateTime, {{u"Now", Now}, {u"FormatDateTime", Format}, {u"DecodeDateTime", Decode},
                             {u"EncodeDateTime", Encode}});
}

}  // namespace kv
