// The Font family and the font property methods.
#include "actions/ActionError.h"
#include "actions/Handles.h"
#include "methods/FontMethods.h"
#include "methods/MethodSupport.h"
#include "methods/SystemFamilies.h"

namespace kv {

// The handle is tied to Anchor and tagged with kind hkFont.
ObjectRef TFontObject::Handle() { return MakeHandle(hkFont, this, Anchor); }
TFontObject* TFontObject::FromHandle(const ObjectRef& ref) {
  // ResolveHandle is asked for kind hkFont, so handles of other kinds are not taken as fonts.
  return static_cast<TFontObject*>(ResolveHandle(ref, hkFont));
}

// Reads elements first to first+6 with the layout that FontDialog uses. An empty name is ignored,
// and so is a size outside 1..1638. True sets a style bit and false clears it. Answers true only
// when the font differs afterwards, so a call that changes nothing does not fire Changed.
bool SetFontProperties(TFont& font, const MethodCall& c, int first) {
  TFont before = font;
  String name;
  int32_t n = 0;
  bool b = false;
  if (GetStringArgument(Given(c, first), name) && !name.empty()) font.Name = name;
  if (GetColorArgument(Given(c, first + 1), n)) font.Color = n;
  if (GetIntegerArgument(Given(c, first + 2), n) && n > 0 && n <= 1638) font.Size = n;
  for (int i = 0; i < 4; ++i) {
    if (!GetBooleanArgument(Given(c, first + 3 + i), b)) continue;
    const uint8_t bit = static_cast<uint8_t>(1u << i);  // bold, italic, underline, strike-out
    font.Style = b ? (font.Style | bit) : (font.Style & ~bit);
  }
  return !(font == before);
}

// Mirrors SetFontProperties: each given element from first to first+6 receives one property.
void GetFontProperties(const TFont& font, const MethodCall& c, int first) {
  if (TVariable* r = Given(c, first)) SetStringResult(r, font.Name);
  if (TVariable* r = Given(c, first + 1)) SetColorResult(r, font.Color);
  if (TVariable* r = Given(c, first + 2)) SetIntegerResult(r, font.Size);
  for (int i = 0; i < 4; ++i)
    if (TVariable* r = Given(c, first + 3 + i)) SetBooleanResult(r, (font.Style >> i) & 1);
}

namespace {

TFontObject& FontOf(const MethodCall& c, int i) {
  ObjectRef ref;
  TVariable* a = c.Arg(i);
  // Only raw and pointer variables carry a handle; any other type leaves ref empty, which does not
  // resolve.
  if (a != nullptr && (a->VarType == vtRaw || a->VarType == vtPointer)) ref = a->PointerValue;
  TFontObject* font = TFontObject::FromHandle(ref);
  if (font == nullptr) RaiseActionError(u"The object is not font object.");
  return *font;
}

void SetProperties(MethodCall& c) {
  TFontObject& f = FontOf(c, 0);
  // Changed is told only when a property really changed.
  if (SetFontProperties(f.Font, c, 1) && f.Changed) f.Changed(f.Font);
}

void GetProperties(MethodCall& c) { GetFontProperties(FontOf(c, 0).Font, c, 1); }

void Assign(MethodCall& c) {
  TFontObject& target = FontOf(c, 0);
  TVariable* a = c.Arg(1);
  // The source must be a pointer variable, so a raw literal is refused here although FontOf would
  // accept one.
  if (a == nullptr || a->VarType != vtPointer) RaiseActionError(u"The object is not font object.");
  TFontObject& source = FontOf(c, 1);
  // Assigning a font to itself is a no-op and fires no Changed.
  if (&source == &target) return;
  target.Font = source.Font;
  // Changed fires after every other assignment, even when the two fonts were already equal.
  if (target.Changed) target.Changed(target.Font);
}

}  // namespace

void RegisterFontMethods() {
  AttachMethods(mfFont, {{u"SetProperties", SetProperties}, {u"GetProperties", GetProperties}, {u"Assign", Assign}});
}

}  // namespace kv
