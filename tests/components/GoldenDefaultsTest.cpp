// What a new object of each type starts with, its entry in the type table,
// and the names of the stored enumerations.
#include <algorithm>

#include "GoldenStream.h"
#include "components/DbEnums.h"
#include "components/VisualEnums.h"

namespace kv::golden {
namespace {

// A font's text split into name, colour, size, charset and style.
std::vector<std::string> FontParts(const std::string& font) {
  // Splits on every '/' and keeps empty pieces, so "a/b//c" gives {"a", "b", "", "c"}. A text with
  // no slash, including the empty text, gives one piece. The loop has no end test of its own and
  // leaves only through the return below.
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    size_t to = font.find('/', from);
    // When no slash is left, `to` is npos and `to - from` is a huge count, which substr clamps to
    // the rest of the text, so the last piece is taken whole.
    parts.push_back(font.substr(from, to - from));
    // The return comes after the push, so the piece after the last slash, or the whole text, is
    // always in the result before the loop ends.
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

// The value of `path` in a new object; "Font/style" and "Font/color" pick
// one part of a font.
std::string NewValue(const FieldList& fields, const std::string& path) {
  // A path with no slash is a plain field name whose listed text is returned as is. Otherwise the
  // part before the slash names a font field and the part after picks a piece of it.
  size_t slash = path.find('/');
  if (slash == std::string::npos) return fields.At(path);
  std::vector<std::string> parts = FontParts(fields.At(path.substr(0, slash)));
  // A font field must split into exactly five pieces. Any other count gives a marker text that no
  // expected value in the table equals, so the check fails and shows the marker.
  if (parts.size() != 5) return "<not a font>";
  // "color" picks piece 1. Any other suffix picks piece 4, the style, so "Font/style" on a font
  // "x/c/s/cs/1" yields "1".
  return path.substr(slash + 1) == "color" ? parts[1] : parts[4];
}

// One row of expected starting values: an object type and ordered pairs of field path and the text
// ListFields should show for it. A path may use the "Font/part" form that NewValue accepts.
struct Defaults {
  TObjectType type;
  std::vector<std::pair<std::string, std::string>> values;
};

// Fade values shared by the types wrapped in withFade below. otFadeButton spells out its own Fade
// pairs instead, because several of its values differ from these (NormalAlpha 10, not 100).
const std::vector<std::pair<std::string, std::string>> kFadeDefaults = {
    {"Fade.NormalAlpha", "100"}, {"Fade.MouseAlphaEnabled", "false"}, {"Fade.MouseOverAlpha", "100"},
    {"Fade.MouseDownAlpha", "50"}, {"Fade.Fade", "true"},             {"Fade.FadeInStep", "10"},
    {"Fade.FadeOutStep", "10"}};

// Builds the table anew on each call. Only types with values worth pinning have a row, and each
// row lists only some of that type's fields.
std::vector<Defaults> Table() {
  // Takes the list by value and appends the shared fade pairs after the type's own pairs. Nothing
  // is merged, so a Fade key listed by the type as well would be checked twice.
  auto withFade = [](std::vector<std::pair<std::string, std::string>> v) {
    v.insert(v.end(), kFadeDefaults.begin(), kFadeDefaults.end());
    return v;
  };
  // The text a custom-events field shows when it holds a single OnChange entry. It matches the
  // {"OnChange"} events that TypeTable lists for the same types.
  const std::string onChange = "[OnChange{}]";
  return {
      {otPanel,
       {{"Background.Caption", "Panel"}, {"Background.Alignment", "taCenter"},
        {"Background.Layout", "tlCenter"}, {"Background.BackImageStyle", "psStretch"},
        {"Background.GradientStyle", "gsNone"}, {"Background.GradientColor", "0x00000000"},
        {"Background.Border", "pbbBox"}, {"Background.BorderStyle", "pbbsRaised"},
        {"Background.HighlightColor", "0xFF000014"}, {"Background.ShadowColor", "0xFF000010"}}},
      {otImageButton,
       {{"Caption", "New ImageButton"}, {"ButtonStyle", "bsThemes"}, {"ImageLayout", "ilLeft"},
        {"Margin", "10"}, {"Space", "5"}, {"Slide", "true"}, {"FontOver/color", "0x00FF0000"}}},
      {otBevel, {{"HighlightColor", "0xFF000014"}, {"ShadowColor", "0xFF000010"}}},
      {otMemo, {{"CustomEvents", onChange}}},
      {otEdit,
       {{"CustomEvents", onChange}, {"AllowRetry", "0"}, {"ErrorMessage", "Invalid text, please retry."},
        {"ErrorCaption", "Invalid"}, {"CanNotRetryMessage", "Invalid text, can not retry."},
        {"CanNotRetryCaption", "Invalid"}, {"AccurateText", ""}}},
      {otCheckBox,
       {{"ErrorMessage", "Please select the check box."}, {"ErrorCaption", "Invalid"},
        {"NeedCheck", "true"}, {"CheckedValue", "true"}, {"UncheckedValue", "false"},
        {"GrayedValue", "null"}}},
      {otRadioButton,
       {{"ErrorMessage", "Please select the radio button."}, {"ErrorCaption", "Invalid"},
        {"NeedCheck", "true"}, {"CheckedValue", "true"}, {"UncheckedValue", "false"}}},
      {otListBox, {{"CustomEvents", "[]"}}},
      {otComboBox, {{"CustomEvents", onChange}}},
      {otMaskEdit, {{"CustomEvents", onChange}}},
      {otSpinEdit, {{"CustomEvents", onChange}}},
      {otDateTimePicker, {{"CustomEvents", onChange}}},
      {otColorBox, {{"CustomEvents", onChange}}},
      {otTrackBar, {{"CustomEvents", onChange}}},
      {otScrollBar, {{"CustomEvents", onChange}}},
      {otDBEdit, {{"CustomEvents", onChange}}},
      {otDBMemo, {{"CustomEvents", onChange}}},
      {otDBComboBox, {{"CustomEvents", onChange}}},
      {otDBQuery, {{"CustomEvents", "[AfterScroll{},AfterInsert{},OnCalcFields{}]"}}},
      {otDBTable, {{"CustomEvents", "[AfterScroll{},AfterInsert{},OnCalcFields{}]"}}},
      {otDBGrid,
       {{"WebRowLimit", "10"}, {"WebRowCurrentColor", "0x1FFFFFFF"},
        {"WebRowAlternateColor", "0x1FFFFFFF"}, {"WebRollOverColor", "0x1FFFFFFF"},
        {"WebRowClick", "false"}, {"WebFromStart", "true"}, {"WebUseFrame", "false"},
        {"WebUseSize", "true"}, {"WebGridLines", "true"}}},
      {otTreeView,
       {{"CustomEvents", onChange}, {"IconWidth", "18"}, {"IconHeight", "18"}, {"HotTrack", "true"},
        {"ExpandLevels", "1"}, {"AssociatedListView", ""}}},
      {otListView,
       {{"CustomEvents", onChange}, {"IconWidth", "32"}, {"IconHeight", "32"}, {"HotTrack", "false"},
        {"HideSelection", "false"}, {"HotTrackStyles", "htHandPoint|htUnderlineHot"},
        {"ColumnClick", "false"}}},
      {otWebBrowser, {{"URL", ""}}},
      {otMediaPlayer, {{"Border", "true"}, {"IsRepeat", "true"}, {"Active", "true"}}},
      {otFlashPlayer, {{"Loop", "true"}, {"ContextMenu", "true"}, {"Color", "0x00FFFFFF"}}},
      {otPDFReader, {{"Color", "0x00FFFFFF"}}},
      {otImageList,
       {{"TransparentColor", "0x00FFFFFF"}, {"Tray_Animate", "true"}, {"Tray_AnimateInterval", "1000"},
        {"Tray_BalloonHint", ""}, {"Tray_BalloonTimeout", "10000"}, {"Tray_BalloonTitle", ""},
        {"Tray_IconIndex", "0"}, {"Tray_Visible", "false"}}},
      {otTimer, {{"CustomEvents", "[OnTimer{}]"}, {"Interval", "1000"}, {"Enabled", "true"}}},
      {otLabel, withFade({{"Caption", "New Label"}, {"Layout", "tlCenter"}, {"Transparent", "true"},
                          {"Effect.GradualEndColor", "0x00FFFFFF"}, {"Effect.ShadowEnabled", "true"},
                          {"Effect.TextureEnabled", "true"}})},
      {otText, withFade({{"Lines", "New Text\r\n"}, {"RowPitch", "0"}, {"Transparent", "true"},
                         {"Effect.GradualEndColor", "0x00FFFFFF"}, {"Effect.ShadowEnabled", "true"},
                         {"Effect.TextureEnabled", "true"}})},
      {otFadeButton,
       {{"BackColor", "0x00FFC080"}, {"BorderColor", "0x00FFEEDD"}, {"Margin", "5"}, {"Space", "5"},
        {"ImageLayout", "ilLeft"}, {"Font/style", "1"}, {"Fade.NormalAlpha", "10"},
        {"Fade.MouseAlphaEnabled", "true"}, {"Fade.MouseOverAlpha", "50"},
        {"Fade.MouseDownAlpha", "30"}, {"Fade.Fade", "true"}, {"Fade.FadeInStep", "10"},
        {"Fade.FadeOutStep", "10"}}},
      {otShape, withFade({{"Color", "0x0000FFFF"}, {"Gradient", "0"}, {"Round", "30"}, {"Shape", "0"},
                          {"BorderWidth", "4"}, {"BorderColor", "0x0002C5FD"}, {"Alignment", "taCenter"},
                          {"Layout", "tlCenter"}, {"Margin", "10"}, {"Caption", ""}, {"Font/style", "1"}})},
      {otBalloon, withFade({{"Margin", "12"}, {"Arrow", "7"}, {"BorderColor", "0x00000000"},
                            {"Color", "0x0002C5FD"}, {"Caption", "New Balloon"}, {"Font/style", "1"}})},
      {otNote, withFade({{"Margin", "20"}, {"BackColor", "0x00FF3E00"}, {"Round", "3"}, {"Flat", "false"},
                         {"Shadow", "true"}, {"Graphic", "13"}, {"Alignment", "taLeftJustify"},
                         {"Font/style", "1"}, {"Font/color", "0x00FFFFFF"}})},
      {otSlideShow, withFade({{"Interval", "2000"}, {"Play", "true"}, {"Loop", "true"},
                              {"CustomEvents", onChange}})},
  };
}

// Creates a fresh object of each type in Table() and compares every listed path through NewValue,
// so a font path checks one piece of the font rather than its whole text.
TEST(GoldenDefaults, NewObjectsStartWithTheirDocumentedValues) {
  for (const Defaults& d : Table()) {
    // Puts the class name on every failure in this pass, because the table has many rows and the
    // path alone does not say which type failed.
    SCOPED_TRACE(ToUtf8(ObjectClassName(d.type)));
    std::unique_ptr<ObjectProps> props = NewObjectProps(d.type);
    // Stops the test here if the factory gives no object for a listed type, so the next line never
    // dereferences null.
    ASSERT_TRUE(props);
    FieldList fields = ListFields(*props);
    // Streaming the path names the failing field next to the trace's class name.
    for (const auto& [path, value] : d.values) EXPECT_EQ(NewValue(fields, path), value) << path;
  }
}

// Checks that the button's hover font matches its normal font in every piece but the colour, which
// must be blue.
TEST(GoldenDefaults, TheHoverFontIsTheButtonFontInBlue) {
  FieldList fields = ListFields(*NewObjectProps(otImageButton));
  std::vector<std::string> font = FontParts(fields.At("Font")), over = FontParts(fields.At("FontOver"));
  // Overwrites only the colour piece of the normal font, so the equality below also proves that
  // name, size, charset and style match.
  font[1] = "0x00FF0000";
  EXPECT_EQ(over, font);
}

// The type table: display name, class, new size (0: the platform's own),
// initial custom events and the class stream version.
struct TypeRow {
  // Must equal the row's index in the table; the test asserts this.
  TObjectType type;
  const char* name;
  const char* className;
  // A zero size means the platform picks the size, and the test then skips that check.
  int32_t width, height;
  // The StringParam of each action list in the new object's custom-events group, in group order.
  std::vector<std::string> events;
  // Checked against both the new object's CurrentVersion() and the type info's version, so the two
  // must agree.
  int version;
};

const std::vector<TypeRow>& TypeTable() {
  // Rows must appear in TObjectType order, one per type, because the test indexes the table by
  // type number. The static is built on first use and shared by all later calls.
  static const std::vector<TypeRow> rows = {
      {otPanel, "Panel", "TVoPanel", 193, 193, {}, 0},
      {otTabNotebook, "TabNotebook", "TVoTabNotebook", 289, 193, {}, 0},
      {otTabSheet, "TabSheet", "TVoTabSheet", 0, 0, {}, 0},
      {otGroupBox, "GroupBox", "TVoGroupBox", 193, 193, {}, 0},
      {otScrollBox, "ScrollBox", "TVoScrollBox", 289, 193, {}, 0},
      {otSplitter, "Splitter", "TVoSplitter", 5, 0, {}, 0},
      {otStandardButton, "Button", "TVoStandardButton", 97, 25, {}, 0},
      {otImageButton, "ImageButton", "TVoImageButton", 129, 33, {}, 0},
      {otImage, "Image", "TVoImage", 193, 193, {}, 0},
      {otSimpleText, "Label", "TVoSimpleText", 97, 17, {}, 0},
      {otMemo, "Memo", "TVoMemo", 193, 193, {"OnChange"}, 2},
      {otRichText, "RichText", "TVoRichText", 193, 193, {}, 0},
      {otBevel, "Bevel", "TVoBevel", 193, 193, {}, 0},
      {otDBQuery, "DBQuery", "TVoDBQuery", 24, 24, {"AfterScroll", "AfterInsert", "OnCalcFields"}, 5},
      {otDBTable, "DBTable", "TVoDBTable", 24, 24, {"AfterScroll", "AfterInsert", "OnCalcFields"}, 4},
      {otDBNavigator, "DBNavigator", "TVoDBNavigator", 289, 25, {}, 0},
      {otDBGrid, "DBGrid", "TVoDBGrid", 289, 193, {}, 1},
      {otDBText, "DBText", "TVoDBText", 97, 17, {}, 0},
      {otDBEdit, "DBEdit", "TVoDBEdit", 97, 0, {"OnChange"}, 1},
      {otDBMemo, "DBMemo", "TVoDBMemo", 193, 193, {"OnChange"}, 1},
      {otDBCheckBox, "DBCheckBox", "TVoDBCheckBox", 97, 17, {}, 1},
      {otDBListBox, "DBListBox", "TVoDBListBox", 193, 193, {}, 0},
      {otDBComboBox, "DBComboBox", "TVoDBComboBox", 193, 193, {"OnChange"}, 1},
      {otDBRadioGroup, "DBRadioGroup", "TVoDBRadioGroup", 193, 193, {}, 0},
      {otDBLookupListBox, "DBLookupListBox", "TVoDBLookupListBox", 193, 193, {}, 0},
      {otDBLookupComboBox, "DBLookupComboBox", "TVoDBLookupComboBox", 193, 193, {}, 0},
      {otDBRichText, "DBRichText", "TVoDBRichText", 193, 193, {}, 0},
      {otDBImage, "DBImage", "TVoDBImage", 193, 193, {}, 0},
      {otDBChart, "DBChart", "TVoDBChart", 361, 201, {}, 0},
      {otReport, "Report", "TVoReport", 0, 0, {}, 0},
      {otRepBand, "RepBand", "TVoRepBand", 0, 0, {}, 0},
      {otRepSubDetailBand, "RepSubDetail", "TVoRepSubDetailBand", 0, 0, {}, 0},
      {otRepLabel, "RepLabel", "TVoRepLabel", 97, 17, {}, 0},
      {otRepDBText, "RepDBText", "TVoRepDBText", 97, 17, {}, 0},
      {otRepSysData, "RepSysData", "TVoRepSysData", 97, 17, {}, 0},
      {otRepShape, "RepShape", "TVoRepShape", 97, 17, {}, 0},
      {otRepExpr, "RepSUM", "TVoRepExpr", 97, 17, {}, 0},
      {otRepMemo, "RepMemo", "TVoRepMemo", 97, 17, {}, 0},
      {otRepDBRichText, "RepDBRichText", "TVoRepDBRichText", 97, 17, {}, 0},
      {otRepRichText, "RepRichText", "TVoRepRichText", 97, 17, {}, 0},
      {otRepDBImage, "RepDBImage", "TVoRepDBImage", 97, 17, {}, 0},
      {otRepImage, "RepImage", "TVoRepImage", 97, 17, {}, 0},
      {otEdit, "Edit", "TVoEdit", 97, 0, {"OnChange"}, 1},
      {otCheckBox, "CheckBox", "TVoCheckBox", 97, 0, {}, 0},
      {otRadioButton, "RadioButton", "TVoRadioButton", 97, 0, {}, 0},
      {otListBox, "ListBox", "TVoListBox", 193, 193, {}, 1},
      {otComboBox, "ComboBox", "TVoComboBox", 193, 193, {"OnChange"}, 1},
      {otMaskEdit, "MaskEdit", "TVoMaskEdit", 97, 0, {"OnChange"}, 1},
      {otSpinEdit, "SpinEdit", "TVoSpinEdit", 97, 0, {"OnChange"}, 1},
      {otDateTimePicker, "DateTimePicker", "TVoDateTimePicker", 193, 193, {"OnChange"}, 1},
      {otColorBox, "ColorBox", "TVoColorBox", 193, 25, {"OnChange"}, 0},
      {otTrackBar, "TrackBar", "TVoTrackBar", 193, 33, {"OnChange"}, 0},
      {otProgressBar, "ProgressBar", "TVoProgressBar", 193, 17, {}, 0},
      {otTreeView, "TreeView", "TVoTreeView", 193, 193, {"OnChange"}, 1},
      {otListView, "ListView", "TVoListView", 193, 193, {"OnChange"}, 1},
      {otWebBrowser, "WebBrowser", "TVoWebBrowser", 289, 193, {}, 0},
      {otMediaPlayer, "MediaPlayer", "TVoMediaPlayer", 289, 193, {}, 0},
      {otImageList, "ImageList", "TVoImageList", 24, 24, {}, 1},
      {otTimer, "Timer", "TVoTimer", 24, 24, {"OnTimer"}, 0},
      {otScrollBar, "ScrollBar", "TVoScrollBar", 193, 17, {"OnChange"}, 0},
      {otMonthCalendar, "MonthCalendar", "TVoMonthCalendar", 193, 193, {}, 0},
      {otLabel, "FadeLabel", "TVoLabel", 97, 17, {}, 0},
      {otText, "Text", "TVoText", 193, 193, {}, 0},
      {otFadeButton, "FadeButton", "TVoFadeButton", 193, 49, {}, 0},
      {otShape, "Shape", "TVoShape", 193, 193, {}, 0},
      {otBalloon, "Balloon", "TVoBalloon", 193, 65, {}, 0},
      {otNote, "Note", "TVoNote", 193, 193, {}, 0},
      {otRepContainer, "RepContainer", "TVoRepContainer", 97, 17, {}, 0},
      {otFlashPlayer, "FlashPlayer", "TVoFlashPlayer", 289, 193, {}, 0},
      {otPDFReader, "PDFReader", "TVoPDFReader", 289, 193, {}, 0},
      {otSlideShow, "SlideShow", "TVoSlideShow", 193, 193, {"OnChange"}, 0},
      {otVariableList, "VariableList", "TVoVariableList", 24, 24, {}, 0},
  };
  return rows;
}

TEST(GoldenDefaults, TypeTableGivesNamesSizesEventsAndVersions) {
  // The count is asserted first so that a missing or extra row stops the test before the index
  // check below can report the wrong type.
  ASSERT_EQ(TypeTable().size(), size_t(kObjectTypeCount));
  for (size_t i = 0; i < TypeTable().size(); ++i) {
    const TypeRow& row = TypeTable()[i];
    SCOPED_TRACE(row.className);
    // Fails here when a row is out of place. Every check after this one then belongs to a row
    // known to match its type number.
    ASSERT_EQ(size_t(row.type), i);
    EXPECT_EQ(ToUtf8(ObjectTypeName(row.type)), row.name);
    EXPECT_EQ(ToUtf8(ObjectClassName(row.type)), row.className);
    const ObjectTypeInfo* info = ObjectTypeInfoOf(row.type);
    // Everything below reads from info, so a null result ends the test.
    ASSERT_TRUE(info);
    // Zero in the table means the platform sets the width, so no value is expected.
    if (row.width) {
      EXPECT_EQ(info->newWidth, row.width);
    }
    if (row.height) {
      EXPECT_EQ(info->newHeight, row.height);
    }
    std::unique_ptr<ObjectProps> props = NewObjectProps(row.type);
    ASSERT_TRUE(props);
    // The stream version is checked on a live object and again in the type info just below. Either
    // one drifting from the table fails the test.
    EXPECT_EQ(props->CurrentVersion(), row.version);
    EXPECT_EQ(info->version, row.version);
    std::vector<std::string> events;
    // A type with no custom-events group yields an empty list, which matches rows written with {}.
    // otDBQuery, for example, must give exactly AfterScroll, AfterInsert and OnCalcFields, in that
    // order.
    if (TVoActionsGroup* group = props->CustomEvents())
      for (const auto& list : group->ActionsGroup) events.push_back(ToUtf8(list->StringParam));
    EXPECT_EQ(events, row.events);
  }
  // The name lookup is checked one past the last type as well, where it must give the fallback
  // text rather than a real name.
  EXPECT_EQ(ToUtf8(ObjectTypeName(kObjectTypeCount)), "Unknow");
}

// Copies `count` C strings from the enumeration's name array. Each name's index in the result is
// the ordinal it is stored under.
std::vector<std::string> Names(const EnumInfo& info) {
  return std::vector<std::string>(info.values, info.values + info.count);
}

// Position in each list is the stored ordinal, so whole vectors are compared. Reordering,
// inserting in the middle or renaming any entry would change what saved files mean.
TEST(GoldenDefaults, StoredEnumerationsKeepTheirOrdinals) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(kButtonStyleEnum), (V{"bsNormal", "bsNormalFlat", "bsThemes", "bsThemesFlat", "bsTransparent"}));
  EXPECT_EQ(Names(kImageLayoutEnum),
            (V{"ilLeft", "ilTop", "ilRight", "ilBottom", "ilCenter", "ilCenterStretch"}));
  EXPECT_EQ(Names(kPictureStyleEnum), (V{"psNormal", "psCenter", "psStretch", "psTile", "psAutoSize"}));
  EXPECT_EQ(Names(kPanelBackBorderEnum), (V{"pbbNone", "pbbBox", "pbbFrame", "pbbLeftLine", "pbbTopLine",
                                            "pbbRightLine", "pbbBottomLine"}));
  EXPECT_EQ(Names(kPanelBackBorderStyleEnum), (V{"pbbsFlat", "pbbsLowered", "pbbsRaised"}));
  // For gradient styles only the first name, the last name and the count of nine are pinned.
  EXPECT_EQ(Names(kGradientStyleEnum).front(), "gsNone");
  EXPECT_EQ(Names(kGradientStyleEnum).back(), "gsLeftRightMiddle");
  EXPECT_EQ(Names(kGradientStyleEnum).size(), 9u);
  EXPECT_EQ(Names(kAlignmentEnum), (V{"taLeftJustify", "taRightJustify", "taCenter"}));
  EXPECT_EQ(Names(kLeftRightEnum), (V{"taLeftJustify", "taRightJustify"}));
  EXPECT_EQ(Names(kSeriesTypeEnum), (V{"stLine", "stBar", "stHBar", "stArea", "stPoint", "stPie"}));
  EXPECT_EQ(Names(kDataSourceTypeEnum), (V{"dstDataSet", "dstDataString", "dstSingleRecord", "dstCalculated"}));
  V pens = Names(kPenStyleEnum);
  // Only the first seven pen styles are pinned. If the array had fewer than seven, resize would
  // pad with empty strings and the comparison would fail.
  pens.resize(7);
  EXPECT_EQ(pens, (V{"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}));
  EXPECT_EQ(Names(kBrushStyleEnum), (V{"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                       "bsBDiagonal", "bsCross", "bsDiagCross"}));
  // The designer's pick lists name these values without their prefix.
  EXPECT_EQ(Names(kADOLockTypeEnum),
            (V{"ltUnspecified", "ltReadOnly", "ltPessimistic", "ltOptimistic", "ltBatchOptimistic"}));
  // The lists from here to the end of the test are also pick-list sources checked item by item in
  // the next test.
  EXPECT_EQ(Names(kScrollStyleEnum), (V{"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}));
  EXPECT_EQ(Names(kEditCharCaseEnum), (V{"ecNormal", "ecUpperCase", "ecLowerCase"}));
  EXPECT_EQ(Names(kViewStyleEnum), (V{"vsIcon", "vsSmallIcon", "vsList", "vsReport"}));
  EXPECT_EQ(Names(kDateTimeKindEnum), (V{"dtkDate", "dtkTime"}));
  EXPECT_EQ(Names(kDTDateModeEnum), (V{"dmComboBox", "dmUpDown"}));
  EXPECT_EQ(Names(kDTDateFormatEnum), (V{"dfShort", "dfLong"}));
  EXPECT_EQ(Names(kTrackBarOrientationEnum), (V{"trHorizontal", "trVertical"}));
  EXPECT_EQ(Names(kTickMarkEnum), (V{"tmBottomRight", "tmTopLeft", "tmBoth"}));
  EXPECT_EQ(Names(kTextureModeEnum), (V{"tmTiled", "tmStretched", "tmCenter", "tmNormal"}));
}

}  // namespace
}  // namespace kv::golden

namespace kv::golden {
namespace {

// Every item the designer's pick lists offer names a stored value: the
// value's name is the prefix and the item ("Pattern": rsPattern), or the
// name given after "=" where the platform's name differs from the item.
TEST(GoldenDefaults, PickListItemsNameStoredValues) {
  // Holds a reference to one of the global enumeration tables, so it stays valid for the whole
  // test.
  struct PickList {
    const EnumInfo& info;
    const char* prefix;
    std::vector<std::string> items;
  };
  // One entry per pick list: the enumeration its items map to, the prefix that joins each item to
  // a stored name, and the items as offered. kQRPaperSizeEnum has an empty prefix, so each item
  // must be a stored name as written.
  const std::vector<PickList> lists = {
      {kTextLayoutEnum, "tl", {"Top", "Bottom", "Center"}},
      {kAlignmentEnum, "ta", {"Left=taLeftJustify", "Right=taRightJustify", "Center"}},
      {kPictureStyleEnum, "ps", {"Normal", "Center", "Stretch", "Tile"}},
      {kGradientStyleEnum, "gs", {"None", "TopBottom", "BottomTop", "LeftRight", "RightLeft", "MiddleTopBottom",
                                  "TopBottomMiddle", "MiddleLeftRight", "LeftRightMiddle"}},
      {kPanelBackBorderEnum, "pbb", {"None", "Box", "Frame", "LeftLine", "TopLine", "RightLine", "BottomLine"}},
      {kPanelBackBorderStyleEnum, "pbbs", {"Flat", "Lowered", "Raised"}},
      {kResizeStyleEnum, "rs", {"Line", "Pattern", "Update"}},
      {kButtonStyleEnum, "bs", {"Normal", "NormalFlat", "Themes", "ThemesFlat", "Transparent"}},
      {kImageLayoutEnum, "il", {"Left", "Top", "Right", "Bottom", "Center", "Stretch=ilCenterStretch"}},
      {kScrollStyleEnum, "ss", {"None", "Horizontal", "Vertical", "Both"}},
      {kBevelShapeEnum, "bs", {"Box", "Frame", "LeftLine", "TopLine", "RightLine", "BottomLine", "Spacer"}},
      {kBevelStyleEnum, "bs", {"Lowered", "Raised"}},
      {kADOLockTypeEnum, "lt", {"Unspecified", "ReadOnly", "Pessimistic", "Optimistic", "BatchOptimistic"}},
      {kEditCharCaseEnum, "ec", {"Normal", "UpperCase", "LowerCase"}},
      {kComboBoxStyleEnum, "cs", {"DropDown", "DropDownList"}},
      {kDateTimeKindEnum, "dtk", {"Date", "Time"}},
      {kDTDateModeEnum, "dm", {"ComboBox", "UpDown"}},
      {kDTDateFormatEnum, "df", {"Short", "Long"}},
      {kTrackBarOrientationEnum, "tr", {"Horizontal", "Vertical"}},
      {kTickMarkEnum, "tm", {"BottomRight", "TopLeft", "Both"}},
      {kProgressBarOrientationEnum, "pb", {"Horizontal", "Vertical"}},
      {kScrollBarKindEnum, "sb", {"Horizontal", "Vertical"}},
      {kViewStyleEnum, "vs", {"Icon", "SmallIcon", "List", "Report"}},
      {kGradualStyleEnum, "gs", {"LeftToRight", "RightToLeft", "TopToBottom", "BottomToTop",
                                 "CenterToLeftRight=gsCenterToLR", "CenterToTopBottom=gsCenterToTB"}},
      {kTextureModeEnum, "tm", {"Tile=tmTiled", "Stretch=tmStretched", "Center", "Normal"}},
      {kGradientDirectionEnum, "gd", {"TopBottom", "LeftRight", "FromCenter", "FromBottomLeft", "FromTopLeft"}},
      {kQRPaperSizeEnum, "", {"A3", "A4", "A4Small", "A5", "B4", "B5"}},
      {kQRBandTypeEnum, "rb", {"PageHeader", "Title", "ColumnHeader", "Detail", "Summary", "PageFooter"}},
      {kQRSysDataTypeEnum, "qrs", {"PageNumber", "DataTime=qrsDateTime", "Data=qrsDate", "Time", "DetailCount",
                                   "DetailNo"}},
      {kQRShapeTypeEnum, "qrs", {"Rectangle", "Circle", "HorLine", "VertLine", "RightAndLeft", "TopAndBottom"}},
  };
  // Names the enumeration on each failure, since several lists share a prefix such as "bs", "gs",
  // "tm" or "qrs".
  for (const PickList& list : lists) {
    SCOPED_TRACE(list.info.name);
    std::vector<std::string> names = Names(list.info);
    for (const std::string& item : list.items) {
      size_t eq = item.find('=');
      // "Stretch=ilCenterStretch" yields "ilCenterStretch", ignoring the prefix, while "Pattern"
      // under "rs" yields "rsPattern".
      std::string name = eq == std::string::npos ? list.prefix + item : item.substr(eq + 1);
      // Only checks that the name exists somewhere in the enumeration, not its position, and not
      // that every stored name has an item.
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << item;
    }
  }
}

}  // namespace
}  // namespace kv::golden
