// The enumerations and sets the visual property streams store, as one byte
// holding the ordinal (sets: a bit mask, bit n for ordinal n). The names
// are those of the JSON form; docs/enumerations.md lists the same tables.
#pragma once
#include "components/ObjectClass.h"

namespace kv {

extern const EnumInfo kAlignmentEnum;          // TAlignment
extern const EnumInfo kLeftRightEnum;          // TLeftRight
extern const EnumInfo kTextLayoutEnum;         // TTextLayout
extern const EnumInfo kPictureStyleEnum;       // TPictureStyle
extern const EnumInfo kGradientStyleEnum;      // TGradientStyle
extern const EnumInfo kPanelBackBorderEnum;    // TPanelBackBorder
extern const EnumInfo kPanelBackBorderStyleEnum;  // TPanelBackBorderStyle
extern const EnumInfo kBorderStyleEnum;        // TBorderStyle
extern const EnumInfo kResizeStyleEnum;        // TResizeStyle
extern const EnumInfo kButtonStyleEnum;        // TButtonStyle
extern const EnumInfo kImageLayoutEnum;        // TImageLayout
extern const EnumInfo kScrollStyleEnum;        // TScrollStyle
extern const EnumInfo kBevelStyleEnum;         // TBevelStyle
extern const EnumInfo kBevelShapeEnum;         // TBevelShape
extern const EnumInfo kEditCharCaseEnum;       // TEditCharCase
extern const EnumInfo kCheckBoxStateEnum;      // TCheckBoxState
extern const EnumInfo kDTDateFormatEnum;       // TDTDateFormat
extern const EnumInfo kDTDateModeEnum;         // TDTDateMode
extern const EnumInfo kDateTimeKindEnum;       // TDateTimeKind
extern const EnumInfo kColorBoxStylesSet;      // TColorBoxStyles
extern const EnumInfo kTrackBarOrientationEnum;  // TTrackBarOrientation
extern const EnumInfo kTickMarkEnum;           // TTickMark
extern const EnumInfo kTickStyleEnum;          // TTickStyle
extern const EnumInfo kProgressBarOrientationEnum;  // TProgressBarOrientation
extern const EnumInfo kScrollBarKindEnum;      // TScrollBarKind
extern const EnumInfo kSortTypeEnum;           // TSortType
extern const EnumInfo kViewStyleEnum;          // TViewStyle
extern const EnumInfo kListHotTrackStylesSet;  // TListHotTrackStyles
extern const EnumInfo kGradualStyleEnum;       // TGradualStyle
extern const EnumInfo kTextureModeEnum;        // TTextureMode

// Ordinals used by the defaults.
enum : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum : uint8_t { tlTop = 0, tlCenter = 1, tlBottom = 2 };
enum : uint8_t { psNormal = 0, psCenter, psStretch, psTile, psAutoSize };
enum : uint8_t { pbbNone = 0, pbbBox, pbbFrame, pbbLeftLine, pbbTopLine, pbbRightLine, pbbBottomLine };
enum : uint8_t { pbbsFlat = 0, pbbsLowered, pbbsRaised };
enum : uint8_t { bsNone = 0, bsSingle = 1 };
enum : uint8_t { rsNone = 0, rsLine, rsUpdate, rsPattern };
enum : uint8_t { ssNone = 0, ssHorizontal, ssVertical, ssBoth };
enum : uint8_t { bsNormal = 0, bsNormalFlat, bsThemes, bsThemesFlat, bsTransparent };
enum : uint8_t { ilLeft = 0, ilTop, ilRight, ilBottom, ilCenter, ilCenterStretch };

}  // namespace kv
