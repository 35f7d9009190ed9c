/*
 * Builds the name tables behind the enumeration and set descriptors declared in VisualEnums.h.
 * Each array in the anonymous namespace lists names in ordinal order, so index n names the stored
 * byte value n (for a set, bit n). MakeEnum then pairs a whole table with its type name. The
 * ordinal constants in the header, such as bsSingle = 1, must match these positions, so inserting,
 * removing or reordering a name changes how stored bytes map to names. kLeftRightEnum is the one
 * descriptor built by hand, reusing part of the alignment table.
 */
#include "components/VisualEnums.h"

namespace kv {
namespace {
// taLeftJustify, taRightJustify and taCenter sit at 0, 1 and 2, matching the constants in
// VisualEnums.h; kAlignmentEnum uses all three and kLeftRightEnum only the first two.
const char* const kAlignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const char* const kTextLayout[] = {"tlTop", "tlCenter", "tlBottom"};
const char* const kPictureStyle[] = {"psNormal", "psCenter", "psStretch", "psTile", "psAutoSize"};
const char* const kGradientStyle[] = {"gsNone", "gsTopBottom", "gsBottomTop", "gsLeftRight", "gsRightLeft",
                                      "gsMiddleTopBottom", "gsMiddleLeftRight", "gsTopBottomMiddle",
                                      "gsLeftRightMiddle"};
const char* const kPanelBackBorder[] = {"pbbNone", "pbbBox", "pbbFrame", "pbbLeftLine",
                                        "pbbTopLine", "pbbRightLine", "pbbBottomLine"};
const char* const kPanelBackBorderStyle[] = {"pbbsFlat", "pbbsLowered", "pbbsRaised"};
// bsNone and bsSingle sit at 0 and 1, the ordinals the BorderStyle defaults use. The bs prefix
// also opens names in the button, bevel style and bevel shape tables, so a name means an ordinal
// only within its own table.
const char* const kBorderStyle[] = {"bsNone", "bsSingle"};
const char* const kResizeStyle[] = {"rsNone", "rsLine", "rsUpdate", "rsPattern"};
const char* const kButtonStyle[] = {"bsNormal", "bsNormalFlat", "bsThemes", "bsThemesFlat",
                                    "bsTransparent"};
const char* const kImageLayout[] = {"ilLeft", "ilTop", "ilRight", "ilBottom", "ilCenter",
                                     "ilCenterStretch"};
const char* const kScrollStyle[] = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
const char* const kBevelStyle[] = {"bsLowered", "bsRaised"};
const char* const kBevelShape[] = {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine",
                                   "bsLeftLine", "bsRightLine", "bsSpacer"};
const char* const kEditCharCase[] = {"ecNormal", "ecUpperCase", "ecLowerCase"};
const char* const kCheckBoxState[] = {"cbUnchecked", "cbChecked", "cbGrayed"};
const char* const kDTDateFormat[] = {"dfShort", "dfLong"};
const char* const kDTDateMode[] = {"dmComboBox", "dmUpDown"};
const char* const kDateTimeKind[] = {"dtkDate", "dtkTime"};
// Used as a set, where bit n stands for name n: the eight names fill bits 0 to 7 of the one-byte
// mask, so no further style fits.
const char* const kColorBoxStyles[] = {"cbStandardColors", "cbExtendedColors", "cbSystemColors",
                                       "cbIncludeNone", "cbIncludeDefault", "cbCustomColor",
                                       "cbPrettyNames", "cbCustomColors"};
const char* const kTrackBarOrientation[] = {"trHorizontal", "trVertical"};
const char* const kTickMark[] = {"tmBottomRight", "tmTopLeft", "tmBoth"};
const char* const kTickStyle[] = {"tsNone", "tsAuto", "tsManual"};
const char* const kProgressBarOrientation[] = {"pbHorizontal", "pbVertical"};
const char* const kScrollBarKind[] = {"sbHorizontal", "sbVertical"};
// Read through Enum by both the tree view and the list view for their SortType byte.
const char* const kSortType[] = {"stNone", "stData", "stText", "stBoth"};
const char* const kViewStyle[] = {"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
// Also a set table: the list view's default 1 | 4 sets bits 0 and 2, which are htHandPoint and
// htUnderlineHot.
const char* const kListHotTrackStyles[] = {"htHandPoint", "htUnderlineCold", "htUnderlineHot"};
// Shares the gs prefix with kGradientStyle but has its own names and count, six against nine.
const char* const kGradualStyle[] = {"gsLeftToRight", "gsRightToLeft", "gsTopToBottom",
                                     "gsBottomToTop", "gsCenterToLR", "gsCenterToTB"};
const char* const kTextureMode[] = {"tmTiled", "tmStretched", "tmCenter", "tmNormal"};
}  // namespace

const EnumInfo kAlignmentEnum = MakeEnum("TAlignment", kAlignment);
// Built by hand so that it reuses kAlignment with a count of 2. It covers ordinals 0 and 1 only,
// which leaves taCenter outside it. Check box and radio button alignment go through it.
const EnumInfo kLeftRightEnum = {"TLeftRight", kAlignment, 2};
const EnumInfo kTextLayoutEnum = MakeEnum("TTextLayout", kTextLayout);
const EnumInfo kPictureStyleEnum = MakeEnum("TPictureStyle", kPictureStyle);
const EnumInfo kGradientStyleEnum = MakeEnum("TGradientStyle", kGradientStyle);
const EnumInfo kPanelBackBorderEnum = MakeEnum("TPanelBackBorder", kPanelBackBorder);
const EnumInfo kPanelBackBorderStyleEnum = MakeEnum("TPanelBackBorderStyle", kPanelBackBorderStyle);
const EnumInfo kBorderStyleEnum = MakeEnum("TBorderStyle", kBorderStyle);
const EnumInfo kResizeStyleEnum = MakeEnum("TResizeStyle", kResizeStyle);
const EnumInfo kButtonStyleEnum = MakeEnum("TButtonStyle", kButtonStyle);
const EnumInfo kImageLayoutEnum = MakeEnum("TImageLayout", kImageLayout);
const EnumInfo kScrollStyleEnum = MakeEnum("TScrollStyle", kScrollStyle);
const EnumInfo kBevelStyleEnum = MakeEnum("TBevelStyle", kBevelStyle);
const EnumInfo kBevelShapeEnum = MakeEnum("TBevelShape", kBevelShape);
const EnumInfo kEditCharCaseEnum = MakeEnum("TEditCharCase", kEditCharCase);
const EnumInfo kCheckBoxStateEnum = MakeEnum("TCheckBoxState", kCheckBoxState);
const EnumInfo kDTDateFormatEnum = MakeEnum("TDTDateFormat", kDTDateFormat);
const EnumInfo kDTDateModeEnum = MakeEnum("TDTDateMode", kDTDateMode);
const EnumInfo kDateTimeKindEnum = MakeEnum("TDateTimeKind", kDateTimeKind);
// Built with MakeEnum like the enumerations; treating its byte as a bit mask is up to the caller,
// which passes it to Set.
const EnumInfo kColorBoxStylesSet = MakeEnum("TColorBoxStyles", kColorBoxStyles);
const EnumInfo kTrackBarOrientationEnum = MakeEnum("TTrackBarOrientation", kTrackBarOrientation);
const EnumInfo kTickMarkEnum = MakeEnum("TTickMark", kTickMark);
const EnumInfo kTickStyleEnum = MakeEnum("TTickStyle", kTickStyle);
const EnumInfo kProgressBarOrientationEnum = MakeEnum("TProgressBarOrientation", kProgressBarOrientation);
const EnumInfo kScrollBarKindEnum = MakeEnum("TScrollBarKind", kScrollBarKind);
const EnumInfo kSortTypeEnum = MakeEnum("TSortType", kSortType);
const EnumInfo kViewStyleEnum = MakeEnum("TViewStyle", kViewStyle);
const EnumInfo kListHotTrackStylesSet = MakeEnum("TListHotTrackStyles", kListHotTrackStyles);
const EnumInfo kGradualStyleEnum = MakeEnum("TGradualStyle", kGradualStyle);
const EnumInfo kTextureModeEnum = MakeEnum("TTextureMode", kTextureMode);

}  // namespace kv
