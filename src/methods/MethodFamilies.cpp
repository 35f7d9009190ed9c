/*
 * Maps method-family integers to names and back. Object types index kTypeNames directly, system
 * families -1 to -17 index kSystemNames through -family-1, and TypeHasFamilyName decides which
 * object types get a family name at all. FindMethodFamily compares a name against MethodFamilyName
 * for each family in turn, so these two tables and that filter are the only source of family
 * names.
 */
#include "methods/MethodFamilies.h"

#include <array>

#include "model/Project.h"

namespace kv {

namespace {

// Read by position in MethodObjectTypeName and MethodFamilyName, so the order must follow the
// object-type numbering.
constexpr std::array<const char16_t*, kObjectTypeCount> kTypeNames = {
    u"Panel", u"TabNotebook", u"TabSheet", u"GroupBox", u"ScrollBox", u"Splitter", u"Button",
    u"ImageButton", u"Image", u"Label", u"Memo", u"RichText", u"Bevel", u"DBQuery", u"DBTable",
    u"DBNavigator", u"DBGrid", u"DBText", u"DBEdit", u"DBMemo", u"DBCheckBox", u"DBListBox",
    u"DBComboBox", u"DBRadioGroup", u"DBLookupListBox", u"DBLookupComboBox", u"DBRichText",
    u"DBImage", u"DBChart", u"Report", u"RepBand", u"RepSubDetail", u"RepLabel", u"RepDBText",
    u"RepSysData", u"RepShape", u"RepSUM", u"RepMemo", u"RepDBRichText", u"RepRichText",
    u"RepDBImage", u"RepImage", u"Edit", u"CheckBox", u"RadioButton", u"ListBox", u"ComboBox",
    u"MaskEdit", u"SpinEdit", u"DateTimePicker", u"ColorBox", u"TrackBar", u"ProgressBar",
    u"TreeView", u"ListView", u"WebBrowser", u"MediaPlayer", u"ImageList", u"Timer",
    u"ScrollBar", u"MonthCalendar", u"FadeLabel", u"Text", u"FadeButton", u"Shape", u"Balloon",
    u"Note", u"RepContainer", u"FlashPlayer", u"PDFReader", u"SlideShow", u"VariableList"};

// Object types whose family has a name of its own (the others are only
// reached through placed objects).
bool TypeHasFamilyName(int t) {
  // Positions in kTypeNames: for example 0 is Panel, 6 is Button and 18..29 run from DBEdit to
  // Report; any other type gets an empty family name.
  return t == 0 || t == 4 || t == 6 || (t >= 8 && t <= 11) || t == 13 || t == 14 ||
         (t >= 18 && t <= 29) || (t >= 42 && t <= 52) || (t >= 55 && t <= 60) ||
         (t >= 68 && t <= 71);
}

// Indexed by -family-1, so mfApp (-1) reads element 0, mfString (-8) element 7 and mfRegistry
// (-17) element 16; the order must follow TMethodFamily.
constexpr std::array<const char16_t*, kSystemFamilyCount> kSystemNames = {
    u"App", u"Form", u"Font", u"Dialogs", u"DateTime", u"MenuItem", u"StatusBarPanel", u"String",
    u"FileAndDir", u"Color", u"Random", u"Strings", u"Shell", u"ListItem", u"TreeNode",
    u"System", u"Registry"};

}  // namespace

bool IsSystemFamily(int family) { return family >= kFirstSystemFamily && family <= -1; }
bool IsMethodFamily(int family) {
  return IsSystemFamily(family) || (family >= 0 && family < kObjectTypeCount);
}

String MethodObjectTypeName(int objectType) {
  if (objectType < 0 || objectType >= kObjectTypeCount) return u"Unknow";
  return kTypeNames[static_cast<size_t>(objectType)];
}

String MethodFamilyName(int family) {
  if (IsSystemFamily(family)) return kSystemNames[static_cast<size_t>(-family - 1)];
  if (family >= 0 && family < kObjectTypeCount && TypeHasFamilyName(family))
    return kTypeNames[static_cast<size_t>(family)];
  return String();
}

int FindMethodFamily(StringView name, bool exactCase) {
  // Ascending order over the named families gives the same answer as the
  // search over -1000..1000: every value outside them has no name.
  for (int f = kFirstSystemFamily; f < kObjectTypeCount; ++f) {
    String n = MethodFamilyName(f);
    if (n.empty()) continue;
    // The lowest matching value wins, so the system families are tried before any object type.
    if (exactCase ? n == name : SameText(n, name)) return f;
  }
  return kNoMethodFamily;
}

std::vector<int> MethodCategories(bool isWeb) {
  // The web list is a shorter list in its own order; otVariableList, the one object-type family
  // offered, appears only in the desktop list.
  if (isWeb) return {mfApp, mfDialogs, mfString, mfColor, mfDateTime, mfRandom};
  return {mfApp,   mfForm,    mfDialogs,  mfFileAndDir, mfString,   mfColor,    mfDateTime,
          mfRandom, mfShell,  mfListItem, mfTreeNode,   mfSystem,   mfRegistry, otVariableList};
}

}  // namespace kv
