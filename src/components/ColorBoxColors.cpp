/*
 * Builds the ordered list of colour entries a colour box shows from a byte of style bits, and
 * formats the name of a colour that no entry holds. Three fixed tables pair an identifier, a
 * readable name and a colour value. ColorBoxEntries appends the requested special entries first,
 * then whole tables in standard, extended, system order. The pretty-names bit chooses which of the
 * two names each row contributes.
 */
#include "components/ColorBoxColors.h"

#include <cstdio>

namespace kv {
namespace {

// One row of a colour table: both spellings of a name, plus the colour that goes into the entry.
struct Named {
  const char16_t* ident;
  const char16_t* pretty;
  int32_t color;
};

const Named kStandard[] = {
    {u"clBlack", u"Black", 0x000000},   {u"clMaroon", u"Maroon", 0x000080}, {u"clGreen", u"Green", 0x008000},
    {u"clOlive", u"Olive", 0x008080},   {u"clNavy", u"Navy", 0x800000},     {u"clPurple", u"Purple", 0x800080},
    {u"clTeal", u"Teal", 0x808000},     {u"clGray", u"Gray", 0x808080},     {u"clSilver", u"Silver", 0xC0C0C0},
    {u"clRed", u"Red", 0x0000FF},       {u"clLime", u"Lime", 0x00FF00},     {u"clYellow", u"Yellow", 0x00FFFF},
    {u"clBlue", u"Blue", 0xFF0000},     {u"clFuchsia", u"Fuchsia", 0xFF00FF}, {u"clAqua", u"Aqua", 0xFFFF00},
    {u"clWhite", u"White", 0xFFFFFF},
};

const Named kExtended[] = {
    {u"clMoneyGreen", u"Money Green", 0xC0DCC0},
    {u"clSkyBlue", u"Sky Blue", 0xF0CAA6},
    {u"clCream", u"Cream", 0xF0FBFF},
    {u"clMedGray", u"Medium Gray", 0xA4A0A0},
};

// These literals exceed the int32_t range. List-initialising the field from them directly would be
// a narrowing error, so int32_t(...) converts them explicitly.
const Named kSystem[] = {
    {u"clScrollBar", u"Scroll Bar", int32_t(0xFF000000)},
    {u"clBackground", u"Background", int32_t(0xFF000001)},
    {u"clActiveCaption", u"Active Caption", int32_t(0xFF000002)},
    {u"clInactiveCaption", u"Inactive Caption", int32_t(0xFF000003)},
    {u"clMenu", u"Menu", int32_t(0xFF000004)},
    {u"clWindow", u"Window", int32_t(0xFF000005)},
    {u"clWindowFrame", u"Window Frame", int32_t(0xFF000006)},
    {u"clMenuText", u"Menu Text", int32_t(0xFF000007)},
    {u"clWindowText", u"Window Text", int32_t(0xFF000008)},
    {u"clCaptionText", u"Caption Text", int32_t(0xFF000009)},
    {u"clActiveBorder", u"Active Border", int32_t(0xFF00000A)},
    {u"clInactiveBorder", u"Inactive Border", int32_t(0xFF00000B)},
    {u"clAppWorkSpace", u"Application Workspace", int32_t(0xFF00000C)},
    {u"clHighlight", u"Highlight", int32_t(0xFF00000D)},
    {u"clHighlightText", u"Highlight Text", int32_t(0xFF00000E)},
    {u"clBtnFace", u"Button Face", int32_t(0xFF00000F)},
    {u"clBtnShadow", u"Button Shadow", int32_t(0xFF000010)},
    {u"clGrayText", u"Gray Text", int32_t(0xFF000011)},
    {u"clBtnText", u"Button Text", int32_t(0xFF000012)},
    {u"clInactiveCaptionText", u"Inactive Caption Text", int32_t(0xFF000013)},
    {u"clBtnHighlight", u"Button Highlight", int32_t(0xFF000014)},
    {u"cl3DDkShadow", u"3D Dark Shadow", int32_t(0xFF000015)},
    {u"cl3DLight", u"3D Light", int32_t(0xFF000016)},
    {u"clInfoText", u"Info Text", int32_t(0xFF000017)},
    {u"clInfoBk", u"Info Background", int32_t(0xFF000018)},
};

// N is deduced from the array reference, so each table is appended whole in its written order, and
// every row yields a non-custom entry.
template <size_t N>
void Add(std::vector<ColorBoxEntry>& out, const Named (&table)[N], bool pretty) {
  for (const Named& n : table) out.push_back(ColorBoxEntry{pretty ? n.pretty : n.ident, n.color, false});
}

}  // namespace

std::vector<ColorBoxEntry> ColorBoxEntries(uint8_t style) {
  const bool pretty = (style & cbsPrettyNames) != 0;
  std::vector<ColorBoxEntry> out;
  // Each special entry is tested separately, so any mix may appear, always ahead of the tables.
  // The Custom entry keeps its text whatever the pretty-names bit, and a style of 0 gives an empty
  // list. E.g. cbsStandardColors | cbsPrettyNames gives the 16 entries Black through White.
  if (style & cbsCustomColor) out.push_back(ColorBoxEntry{u"Custom...", 0, true});
  if (style & cbsIncludeNone) out.push_back(ColorBoxEntry{pretty ? u"None" : u"clNone", 0x1FFFFFFF, false});
  if (style & cbsIncludeDefault)
    out.push_back(ColorBoxEntry{pretty ? u"Default" : u"clDefault", 0x20000000, false});
  if (style & cbsStandardColors) Add(out, kStandard, pretty);
  if (style & cbsExtendedColors) Add(out, kExtended, pretty);
  if (style & cbsSystemColors) Add(out, kSystem, pretty);
  return out;
}

String ColorBoxCustomName(int32_t color) {
  char buf[16];
  // The cast to unsigned makes a negative colour print as its 32-bit pattern, e.g. -1 gives
  // "$FFFFFFFF". The text is at most 9 characters plus the terminator, within the 16-byte buffer.
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return S(buf);
}

}  // namespace kv
