// The String, Color and Random families.
#include <mutex>
#include <random>

#include "methods/MethodDispatcher.h"
#include "methods/MethodSupport.h"
#include "methods/TextFunctions.h"

namespace kv {

// Turns the 1-based index into an offset and clamps count to what remains. For "Hello" with index
// 4 and count 10, count becomes 5 - 4 + 1 = 2 and the result is "lo". Index 0 is treated as 1, and
// index 6 gives an empty string.
String CopyText(StringView text, int64_t index, int64_t count) {
  const int64_t length = static_cast<int64_t>(text.size());
  if (index < 1) index = 1;
  if (count <= 0 || index > length) return {};
  if (count > length - index + 1) count = length - index + 1;
  return String(text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

String DeleteText(StringView text, int64_t index, int64_t count) {
  const int64_t length = static_cast<int64_t>(text.size());
  // Unlike CopyText, an index below 1 is not moved up to 1; it leaves the text unchanged.
  if (index < 1 || index > length || count <= 0) return String(text);
  // For "Hello" with index 2 and count 99, count becomes 4 and only "H" is left.
  if (count > length - index + 1) count = length - index + 1;
  String out(text);
  out.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return out;
}

int32_t PosText(StringView sub, StringView text) {
  if (sub.empty()) return 0;
  size_t at = text.find(sub);
  // find gives a 0-based offset, so 1 is added: "lo" in "Hello" gives 4.
  return at == StringView::npos ? 0 : static_cast<int32_t>(at + 1);
}

String ReplaceText(StringView text, StringView oldPattern, StringView newPattern, bool all, bool ignoreCase) {
  if (oldPattern.empty()) return String(text);
  // Matching runs on the lowered copies, but the output is copied from the original text. Offsets
  // found in hay must therefore also hold in text, which is why equal lengths are required below.
  String hay = ignoreCase ? LowerCase(text) : String(text);
  String needle = ignoreCase ? LowerCase(oldPattern) : String(oldPattern);
  if (hay.size() != text.size()) {  // letter case changed the length: compare exactly
    hay = String(text);
    needle = String(oldPattern);
  }
  String out;
  size_t from = 0;
  // Each match appends the unmatched stretch before it and then the replacement, and the search
  // resumes after the match. The needle is never empty, so from always advances and the loop ends.
  while (from <= text.size()) {
    size_t at = hay.find(needle, from);
    if (at == String::npos) break;
    out.append(text.substr(from, at - from));
    out.append(newPattern);
    from = at + needle.size();
    if (!all) break;
  }
  // After a match at the very end, from equals text.size(). The min keeps substr in range in every
  // case.
  out.append(text.substr(std::min(from, text.size())));
  return out;
}

namespace {

// ---- String ----------------------------------------------------------------

void PartOrDelete(MethodCall& c, bool part) {
  // Argument 0 is both the source text and the variable that receives the result.
  if (!AllGiven(c, 3)) return;
  String text;
  int32_t index = 0, count = 0;
  if (!GetStringArgument(c.Arg(0), text) || !GetIntegerArgument(c.Arg(1), index) ||
      !GetIntegerArgument(c.Arg(2), count))
    return;
  SetStringResult(c.Arg(0), part ? CopyText(text, index, count) : DeleteText(text, index, count));
}

void ConvertCase(MethodCall& c, bool upper) {
  String text;
  if (!GetStringArgument(Given(c, 0), text)) return;
  SetStringResult(c.Arg(0), upper ? UpperCase(text) : LowerCase(text));
}

void StringLength(MethodCall& c) {
  if (!AllGiven(c, 2)) return;
  String text;
  // The length is the number of code units that size() reports, not a count of characters.
  if (GetStringArgument(c.Arg(1), text)) SetIntegerResult(c.Arg(0), static_cast<int32_t>(text.size()));
}

void StringPos(MethodCall& c) {
  if (!AllGiven(c, 3)) return;
  String sub, text;
  if (GetStringArgument(c.Arg(1), sub) && GetStringArgument(c.Arg(2), text))
    SetIntegerResult(c.Arg(0), PosText(sub, text));
}

void StringReplace(MethodCall& c) {
  if (!AllGiven(c, 3)) return;
  String text, from, to;
  bool all = false, ignoreCase = false;
  if (!GetStringArgument(c.Arg(0), text) || !GetStringArgument(c.Arg(1), from) ||
      !GetStringArgument(c.Arg(2), to))
    return;
  // The return values are ignored, so a missing argument 3 or 4 does not stop the replacement.
  GetBooleanArgument(Given(c, 3), all);
  GetBooleanArgument(Given(c, 4), ignoreCase);
  SetStringResult(c.Arg(0), ReplaceText(text, from, to, all, ignoreCase));
}

void StringTrim(MethodCall& c) {
  String text;
  if (GetStringArgument(Given(c, 0), text)) SetStringResult(c.Arg(0), Trim(text));
}

// ---- Color -----------------------------------------------------------------

void SetRedGreenBlue(MethodCall& c) {
  int32_t color = 0;
  // Arguments 1 to 3 each replace one byte of the color: argument 1 the lowest byte, 2 the next
  // and 3 the third. The top byte is kept, and a part that is not given leaves its byte as it was.
  if (!GetColorArgument(Given(c, 0), color)) return;
  uint32_t value = static_cast<uint32_t>(color);
  for (int i = 1; i <= 3; ++i) {
    int32_t part = 0;
    if (!GetIntegerArgument(Given(c, i), part)) continue;
    const int shift = 8 * (i - 1);
    // Parts are masked to 8 bits. For color 0x00102030, part 1 = 0xFF clears bits 0-7 and gives
    // 0x001020FF, and a part of 256 would write 0.
    value = (value & ~(0xFFu << shift)) | ((static_cast<uint32_t>(part) & 0xFFu) << shift);
  }
  SetColorResult(c.Arg(0), static_cast<int32_t>(value));
}

void GetRedGreenBlue(MethodCall& c) {
  int32_t color = 0;
  if (!GetColorArgument(Given(c, 0), color)) return;
  const uint32_t value = static_cast<uint32_t>(color);
  // Reads the same bytes back: result i gets bits 8*(i-1) to 8*(i-1)+7. A result variable that is
  // not given is skipped.
  for (int i = 1; i <= 3; ++i)
    if (TVariable* r = Given(c, i)) SetIntegerResult(r, static_cast<int32_t>((value >> (8 * (i - 1))) & 0xFFu));
}

// ---- Random ----------------------------------------------------------------

struct Generator {
  // Serialises every use of the single engine shared by RandomInteger and RandomFloat.
  std::mutex lock;
  std::mt19937 engine{std::random_device{}()};  // seeded once per process
};
Generator& TheGenerator() {
  // This is a function-local static, so the engine is built and seeded the first time a Random
  // method runs.
  static Generator g;
  return g;
}

void RandomInteger(MethodCall& c) {
  if (!AllGiven(c, 2)) return;
  int32_t range = 0;
  if (!GetIntegerArgument(c.Arg(1), range) || range <= 0) return;  // an empty range gives nothing
  Generator& g = TheGenerator();
  int32_t value;
  {
    std::lock_guard<std::mutex> guard(g.lock);
    // The bounds are inclusive, so a range of 6 gives 0 to 5.
    value = std::uniform_int_distribution<int32_t>(0, range - 1)(g.engine);
  }
  SetIntegerResult(c.Arg(0), value);
}

void RandomFloat(MethodCall& c) {
  if (Given(c, 0) == nullptr) return;
  Generator& g = TheGenerator();
  double value;
  {
    std::lock_guard<std::mutex> guard(g.lock);
    value = std::generate_canonical<double, 53>(g.engine);
  }
  // generate_canonical can round up to exactly 1.0, so that value is folded to 0.0 to keep the
  // result in [0, 1).
  if (value >= 1.0) value = 0.0;
  SetFloatResult(c.Arg(0), value);
}

}  // namespace

void RegisterTextMethods() {
  // Part/Delete and LowerCase/UpperCase each share one routine, and the lambdas supply the flag.
  AttachMethods(mfString, {{u"Part", [](MethodCall& c) { PartOrDelete(c, true); }},
                           {u"Delete", [](MethodCall& c) { PartOrDelete(c, false); }},
                           {u"Length", StringLength},
                           {u"LowerCase", [](MethodCall& c) { ConvertCase(c, false); }},
                           {u"UpperCase", [](MethodCall& c) { ConvertCase(c, true); }},
                           {u"Pos", StringPos},
                           {u"Replace", StringReplace},
                           {u"Trim", StringTrim}});
  AttachMethods(mfColor, {{u"SetRedGreenBlue", SetRedGreenBlue}, {u"GetRedGreenBlue", GetRedGreenBlue}});
  AttachMethods(mfRandom, {{u"RandomInteger", RandomInteger}, {u"RandomFloat", RandomFloat}});
}

}  // namespace kv
