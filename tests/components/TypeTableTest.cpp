// The type table against the lists of the object-property commands, and
// every key it names against the field list of its type.
#include <gtest/gtest.h>

#include <set>

#include "components/PropertyFields.h"
#include "components/TypeTable.h"

namespace kv {
namespace {

using TypeSet = std::set<int>;

// The types a command acts on, as the table says.
TypeSet Acting(ObjectCommandBit command, bool web) {
  // Acting walks every type number from 0 up to kObjectTypeCount and keeps those CommandActsOn
  // accepts, so a whole set can be compared at once and any type missing from or added to the
  // table shows as a set difference in the failure.
  TypeSet types;
  for (int t = 0; t < kObjectTypeCount; ++t)
    if (CommandActsOn(uint8_t(t), command, web)) types.insert(t);
  return types;
}

// Every type number from 0 to kObjectTypeCount - 1, the expected answer for the desktop commands
// that reach all types.
TypeSet All() {
  TypeSet types;
  for (int t = 0; t < kObjectTypeCount; ++t) types.insert(t);
  return types;
}

// The data-aware controls from grid to lookup combo box.
const TypeSet kGridToLookup = {otDBGrid,     otDBText,      otDBEdit,       otDBMemo,          otDBCheckBox,
                               otDBListBox,  otDBComboBox,  otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox};

// Takes a by value so it can return the union without touching the caller's set; the web
// expectations nest two of these unions.
TypeSet With(TypeSet a, const TypeSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(TypeTable, DesktopCommandsActOnTheListedTypes) {
  // On the desktop, enabled and visible reach every type, whereas the web versions of the same
  // commands are limited to web types.
  EXPECT_EQ(Acting(ocEnabled, false), All());
  EXPECT_EQ(Acting(ocVisible, false), All());
  EXPECT_EQ(Acting(ocFont, false),
            (TypeSet{otPanel, otTabNotebook, otGroupBox, otScrollBox, otStandardButton, otSimpleText, otMemo,
                     otDBGrid, otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox, otDBComboBox,
                     otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox, otEdit, otCheckBox, otRadioButton,
                     otListBox, otComboBox, otMaskEdit, otSpinEdit, otDateTimePicker}));
  // The colour list is not the font list: it drops otTabNotebook and otStandardButton and adds
  // otSplitter, otRichText, otDBRichText, otDBImage and otDBChart.
  EXPECT_EQ(Acting(ocColor, false),
            (TypeSet{otPanel, otGroupBox, otScrollBox, otSplitter, otSimpleText, otMemo, otRichText, otDBGrid,
                     otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox, otDBComboBox, otDBRadioGroup,
                     otDBLookupListBox, otDBLookupComboBox, otDBRichText, otDBImage, otDBChart, otEdit, otCheckBox,
                     otRadioButton, otListBox, otComboBox, otMaskEdit, otSpinEdit, otDateTimePicker}));
  EXPECT_EQ(Acting(ocText, false), (TypeSet{otPanel, otTabSheet, otGroupBox, otStandardButton, otImageButton,
                                             otSimpleText, otEdit, otCheckBox, otRadioButton, otMemo}));
  EXPECT_EQ(Acting(ocImage, false), TypeSet{otImage});
  EXPECT_EQ(Acting(ocSelect, false), (TypeSet{otCheckBox, otRadioButton, otListBox, otComboBox}));
}

TEST(TypeTable, WebCommandsActOnTheListedWebTypes) {
  // The types a web page shows; the web enabled command must reach exactly these, so the webView
  // flags and ocEnabled have to be kept in step in the table.
  const TypeSet web = {otStandardButton, otImage, otSimpleText, otMemo, otBevel, otDBQuery, otDBTable,
                       otDBNavigator, otDBGrid, otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox,
                       otDBComboBox, otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox, otDBImage, otDBChart,
                       otEdit, otCheckBox, otRadioButton, otListBox, otComboBox};
  TypeSet shown, clicked;
  for (int t = 0; t < kObjectTypeCount; ++t) {
    // Dereferences the row directly, relying on every in-range type having one, which
    // EveryKeyNamesAFieldOfItsType asserts.
    if (CapabilitiesOf(uint8_t(t))->webView) shown.insert(t);
    if (CapabilitiesOf(uint8_t(t))->webClick) clicked.insert(t);
  }
  EXPECT_EQ(shown, web);
  EXPECT_EQ(clicked, (TypeSet{otStandardButton, otImage, otCheckBox, otRadioButton, otListBox, otComboBox}));
  // The plain input controls that the web visible, font and colour commands all add on top of
  // kGridToLookup.
  const TypeSet plain = {otEdit, otCheckBox, otRadioButton, otListBox, otComboBox};
  EXPECT_EQ(Acting(ocEnabled, true), web);
  // This union is the web set less otDBQuery and otDBTable, the only web types that the enabled
  // command reaches but the visible command does not.
  EXPECT_EQ(Acting(ocVisible, true),
            With(With({otStandardButton, otImage, otSimpleText, otMemo, otBevel, otDBNavigator, otDBImage, otDBChart},
                      kGridToLookup),
                 plain));
  EXPECT_EQ(Acting(ocFont, true), With(With({otStandardButton, otSimpleText, otMemo}, kGridToLookup), plain));
  EXPECT_EQ(Acting(ocColor, true), With(With({otSimpleText, otMemo, otDBImage, otDBChart}, kGridToLookup), plain));
  // Compared with the desktop list, the web text command loses otPanel, otTabSheet, otGroupBox and
  // otImageButton, none of which is a web type.
  EXPECT_EQ(Acting(ocText, true), (TypeSet{otStandardButton, otSimpleText, otEdit, otCheckBox, otRadioButton, otMemo}));
  EXPECT_EQ(Acting(ocImage, true), TypeSet{otImage});
  EXPECT_EQ(Acting(ocSelect, true), (TypeSet{otCheckBox, otRadioButton, otListBox, otComboBox}));
  for (int t : Acting(ocEnabled, true)) EXPECT_TRUE(web.count(t)) << t;  // only types a page shows
}

TEST(TypeTable, EveryKeyNamesAFieldOfItsType) {
  struct Column {
    const char* name;
    // A pointer to member picks one key column of a TypeCapabilities row, so one loop checks all
    // six columns.
    const char16_t* TypeCapabilities::*key;
    // The field kinds the key may resolve to; text accepts one string or lines, select a flag or
    // an index.
    std::set<FieldKind> kinds;
  } columns[] = {
      {"text", &TypeCapabilities::textKey, {FieldKind::Str, FieldKind::Lines}},
      {"font", &TypeCapabilities::fontKey, {FieldKind::Font}},
      {"colour", &TypeCapabilities::colorKey, {FieldKind::Color}},
      {"items", &TypeCapabilities::itemsKey, {FieldKind::Lines}},
      {"picture", &TypeCapabilities::pictureKey, {FieldKind::Picture}},
      {"select", &TypeCapabilities::selectKey, {FieldKind::Bool, FieldKind::Int32}},
  };
  for (int t = 0; t < kObjectTypeCount; ++t) {
    const TypeCapabilities* row = CapabilitiesOf(uint8_t(t));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type, t);
    std::unique_ptr<ObjectProps> props = NewObjectProps(uint8_t(t));
    ASSERT_NE(props, nullptr) << t;
    for (const Column& column : columns) {
      // A null key means the type has nothing for that column, and the column is skipped.
      const char16_t* key = row->*column.key;
      if (key == nullptr) continue;
      FieldRef field = FindField(*props, key);
      // Fails when the key names no field, so that FieldRef tests false, or names a field of
      // another kind; the message gives the type number, column and key.
      EXPECT_TRUE(field && column.kinds.count(field.kind)) << t << " " << column.name << " " << ToUtf8(key);
    }
    // A command that acts on a type has a key to act through.
    for (bool web : {false, true})
      for (ObjectCommandBit command : {ocFont, ocColor, ocText, ocImage, ocSelect})
        EXPECT_EQ(CommandActsOn(uint8_t(t), command, web), CommandKey(uint8_t(t), command, web) != nullptr) << t;
  }
  // One past the last type number has no row.
  EXPECT_EQ(CapabilitiesOf(kObjectTypeCount), nullptr);
  EXPECT_EQ(CommandKey(otEdit, ocFont, false), StringView(u"Font"));
  // A key can be a dotted path into nested props, as the panel's text is reached through
  // Background.Caption.
  EXPECT_EQ(CommandKey(otPanel, ocText, false), StringView(u"Background.Caption"));
  // otPanel is not in the web set, so it has a desktop text key but no web one.
  EXPECT_EQ(CommandKey(otPanel, ocText, true), nullptr);  // not a web type
}

TEST(TypeTable, TheOtherCapabilities) {
  TypeSet dataAware, timers;
  for (int t = 0; t < kObjectTypeCount; ++t) {
    if (CapabilitiesOf(uint8_t(t))->dataAware) dataAware.insert(t);
    if (CapabilitiesOf(uint8_t(t))->timer) timers.insert(t);
  }
  // The navigator, rich text, image and chart join kGridToLookup; otDBQuery and otDBTable are not
  // counted as data aware.
  EXPECT_EQ(dataAware, With({otDBNavigator, otDBRichText, otDBImage, otDBChart}, kGridToLookup));
  EXPECT_EQ(timers, TypeSet{otTimer});
}

}  // namespace
}  // namespace kv
