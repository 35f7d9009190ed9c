/*
 * Holds one capability row per object type in a constexpr table indexed by the type's value, and
 * answers lookups from that table. CapabilitiesOf checks the range and returns the row.
 * CommandActsOn tests a command bit against the row's desktop or web mask, and CommandKey maps
 * that bit to the property key the command sets. A compile-time check ties row order to
 * TObjectType, so a type added or reordered without its row stops the build.
 */
#include "components/TypeTable.h"

#include <array>

namespace kv {
namespace {

// no marks a column that the type does not have.
constexpr const char16_t* no = nullptr;
// Shared key strings, so rows that use the same key point at the same literal.
constexpr const char16_t *kCaption = u"Caption", *kText = u"Text", *kLines = u"Lines", *kFont = u"Font",
                         *kColor = u"Color", *kItems = u"Items", *kPicture = u"Picture";

// Command masks. Every object takes enabled and visible on the desktop.
constexpr uint8_t EV = ocEnabled | ocVisible;
// One-letter masks for the optional commands. They are combined with EV in the desktop and web
// columns, so a mask reads as a list of commands.
constexpr uint8_t F = ocFont, C = ocColor, T = ocText, I = ocImage, S = ocSelect;
// With W0 as a row's web mask, CommandActsOn is false for every command on a web page.
constexpr uint8_t W0 = 0;          // not on the web
// WE has no ocVisible bit, so a visible command does not act on the data sets on a web page.
constexpr uint8_t WE = ocEnabled;  // a web type that hides only with the page (the data sets)

// type, text, font, colour, items, picture, select, data-aware, timer, web view, web click,
// desktop commands, web commands
constexpr std::array<TypeCapabilities, kObjectTypeCount> kRows = {{
    {otPanel, u"Background.Caption", kFont, kColor, no, no, no, false, false, false, false, EV | F | C | T, W0},
    {otTabNotebook, no, kFont, kColor, no, no, no, false, false, false, false, EV | F, W0},
    {otTabSheet, kCaption, no, no, no, no, no, false, false, false, false, EV | T, W0},
    {otGroupBox, kCaption, kFont, kColor, no, no, no, false, false, false, false, EV | F | C | T, W0},
    {otScrollBox, no, kFont, kColor, no, no, no, false, false, false, false, EV | F | C, W0},
    {otSplitter, no, no, kColor, no, no, no, false, false, false, false, EV | C, W0},
    {otStandardButton, kCaption, kFont, no, no, no, no, false, false, true, true, EV | F | T, EV | F | T},
    {otImageButton, kCaption, kFont, no, no, no, no, false, false, false, false, EV | T, W0},
    {otImage, no, no, no, no, kPicture, no, false, false, true, true, EV | I, EV | I},
    {otSimpleText, kCaption, kFont, kColor, no, no, no, false, false, true, false, EV | F | C | T,
     EV | F | C | T},
    {otMemo, kLines, kFont, kColor, no, no, no, false, false, true, false, EV | F | C | T, EV | F | C | T},
    {otRichText, no, kFont, kColor, no, no, no, false, false, false, false, EV | C, W0},
    {otBevel, no, no, no, no, no, no, false, false, true, false, EV, EV},
    {otDBQuery, no, no, no, no, no, no, false, false, true, false, EV, WE},
    {otDBTable, no, no, no, no, no, no, false, false, true, false, EV, WE},
    {otDBNavigator, no, no, no, no, no, no, true, false, true, false, EV, EV},
    {otDBGrid, no, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBText, no, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBEdit, no, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBMemo, no, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBCheckBox, kCaption, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBListBox, no, kFont, kColor, kItems, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBComboBox, no, kFont, kColor, kItems, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBRadioGroup, kCaption, kFont, kColor, kItems, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBLookupListBox, no, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBLookupComboBox, no, kFont, kColor, no, no, no, true, false, true, false, EV | F | C, EV | F | C},
    {otDBRichText, no, no, kColor, no, no, no, true, false, false, false, EV | C, W0},
    {otDBImage, no, kFont, kColor, no, no, no, true, false, true, false, EV | C, EV | C},
    {otDBChart, no, no, kColor, no, no, no, true, false, true, false, EV | C, EV | C},
    {otReport, no, kFont, no, no, no, no, false, false, false, false, EV, W0},
    {otRepBand, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepSubDetailBand, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepLabel, kCaption, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepDBText, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepSysData, kText, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepShape, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otRepExpr, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepMemo, kLines, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepDBRichText, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepRichText, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otRepDBImage, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otRepImage, no, no, no, no, kPicture, no, false, false, false, false, EV, W0},
    {otEdit, kText, kFont, kColor, no, no, no, false, false, true, false, EV | F | C | T, EV | F | C | T},
    {otCheckBox, kCaption, kFont, kColor, no, no, u"Checked", false, false, true, true, EV | F | C | T | S,
     EV | F | C | T | S},
    {otRadioButton, kCaption, kFont, kColor, no, no, u"Checked", false, false, true, true, EV | F | C | T | S,
     EV | F | C | T | S},
    {otListBox, no, kFont, kColor, kItems, no, u"ItemIndex", false, false, true, true, EV | F | C | S,
     EV | F | C | S},
    {otComboBox, no, kFont, kColor, kItems, no, u"ItemIndex", false, false, true, true, EV | F | C | S,
     EV | F | C | S},
    {otMaskEdit, kText, kFont, kColor, no, no, no, false, false, false, false, EV | F | C, W0},
    {otSpinEdit, kText, kFont, kColor, no, no, no, false, false, false, false, EV | F | C, W0},
    {otDateTimePicker, no, kFont, kColor, no, no, no, false, false, false, false, EV | F | C, W0},
    {otColorBox, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otTrackBar, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otProgressBar, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otTreeView, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otListView, no, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otWebBrowser, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otMediaPlayer, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otImageList, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otTimer, no, no, no, no, no, no, false, true, false, false, EV, W0},
    {otScrollBar, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otMonthCalendar, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otLabel, kCaption, kFont, no, no, no, no, false, false, false, false, EV, W0},
    {otText, kLines, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otFadeButton, kCaption, kFont, no, no, kPicture, no, false, false, false, false, EV, W0},
    {otShape, kCaption, kFont, kColor, no, kPicture, no, false, false, false, false, EV, W0},
    {otBalloon, kCaption, kFont, kColor, no, no, no, false, false, false, false, EV, W0},
    {otNote, kCaption, kFont, no, no, no, no, false, false, false, false, EV, W0},
    {otRepContainer, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otFlashPlayer, no, no, kColor, no, no, no, false, false, false, false, EV, W0},
    {otPDFReader, no, no, kColor, no, no, no, false, false, false, false, EV, W0},
    {otSlideShow, no, no, no, no, no, no, false, false, false, false, EV, W0},
    {otVariableList, no, no, no, no, no, no, false, false, false, false, EV, W0},
}};

// Each row's type must equal its position, which is what lets CapabilitiesOf index the table by
// type.
constexpr bool InTypeOrder() {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].type != i) return false;
  return true;
}
// A row left out of the initializer becomes a zeroed entry with type 0, and this assertion fails
// on it at any index after the first.
static_assert(InTypeOrder(), "one row per type, in the order of TObjectType");

}  // namespace

// type is unsigned, so a single comparison checks the range. For example, type 5 returns
// &kRows[5], the otSplitter row.
const TypeCapabilities* CapabilitiesOf(uint8_t type) { return type < kObjectTypeCount ? &kRows[type] : nullptr; }

bool CommandActsOn(uint8_t type, ObjectCommandBit command, bool web) {
  const TypeCapabilities* row = CapabilitiesOf(type);
  // An out-of-range type has no row and so acts on nothing. Otherwise the chosen mask is tested:
  // otDBQuery with ocVisible is true on the desktop (EV) but false on the web (WE).
  return row && ((web ? row->webCommands : row->desktopCommands) & command) != 0;
}

const char16_t* CommandKey(uint8_t type, ObjectCommandBit command, bool web) {
  // The command must act on the type first, so a key is returned only when its bit is set in that
  // side's mask. For example, ocText on otPanel gives "Background.Caption" on the desktop and
  // nullptr on the web.
  if (!CommandActsOn(type, command, web)) return nullptr;
  // CommandActsOn has already rejected an out-of-range type, so this row exists.
  const TypeCapabilities& row = *CapabilitiesOf(type);
  switch (command) {
    // Enabled and visible use fixed keys that no row stores.
    case ocEnabled: return u"Enabled";
    case ocVisible: return u"Visible";
    // Each remaining bit returns the matching column of the row.
    case ocFont: return row.fontKey;
    case ocColor: return row.colorKey;
    case ocText: return row.textKey;
    case ocImage: return row.pictureKey;
    case ocSelect: return row.selectKey;
  }
  // Reached only for a command value that matches no single case, such as two bits combined.
  return nullptr;
}

}  // namespace kv
