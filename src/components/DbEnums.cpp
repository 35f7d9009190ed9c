/*
 * Defines the name tables behind the database, chart and report enumerations and sets, and wraps
 * each in an EnumInfo through MakeEnum with its type name. A name's index in its array is the
 * ordinal it stands for, and for a set its bit number, so a stored byte or mask is read back
 * through its position here. The arrays sit in an unnamed namespace and are used only by the
 * EnumInfo definitions below. Inserting, removing or reordering a name therefore changes what
 * every existing stored value means.
 */
#include "components/DbEnums.h"

namespace kv {
namespace {
// 52 names, ordinals 0 to 51. ftString sits at 1, the value DbFieldRecords.h gives
// kFieldTypeString as the field-type default.
const char* const kFieldType[] = {
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
    "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc",
    "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary",
    "ftCursor", "ftFixedChar", "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference",
    "ftDataSet", "ftOraBlob", "ftOraClob", "ftVariant", "ftInterface", "ftIDispatch", "ftGuid",
    "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar", "ftWideMemo", "ftOraTimeStamp",
    "ftOraInterval", "ftLongWord", "ftShortint", "ftByte", "ftExtended", "ftConnection",
    "ftParams", "ftStream", "ftTimeStampOffset", "ftObject", "ftSingle"};
// ltOptimistic is index 3, matching kLockTypeOptimistic, the lock-type default of the query and
// table records.
const char* const kADOLockType[] = {"ltUnspecified", "ltReadOnly", "ltPessimistic",
                                    "ltOptimistic", "ltBatchOptimistic"};
// Ten names for bits 0 to 9; all set together they make 0x03FF, the kAllNavigateButtons default.
const char* const kNavigateBtn[] = {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert",
                                    "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"};
// Fifteen options, bits 0 to 14, so the whole set fits a 16-bit mask. E.g. dgTitles and
// dgIndicator alone give bits 2 and 3, mask 0x000C.
const char* const kDBGridOption[] = {
    "dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
    "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection",
    "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect", "dgTitleClick", "dgTitleHotTrack"};
// csDropDown at 0 matches the combo-box Style default of 0.
const char* const kComboBoxStyle[] = {"csDropDown", "csSimple", "csDropDownList",
                                      "csOwnerDrawFixed", "csOwnerDrawVariable"};
// daLeft at 0 matches the lookup combo box's DropDownAlign default of 0.
const char* const kDropDownAlign[] = {"daLeft", "daRight", "daCenter"};

// Sixteen modes, ordinals 0 to 15, so pmCopy is 4.
const char* const kPenMode[] = {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",
                                "pmNotXor"};
// Nine styles, psSolid at 0 through psAlternate at 8.
const char* const kPenStyle[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                 "psClear", "psInsideFrame", "psUserStyle", "psAlternate"};
const char* const kBrushStyle[] = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                   "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};

// Must stay in step with the TSeriesType enum and kSeriesTypeCount in DbEnums.h: six names, stLine
// = 0 through stPie = 5.
const char* const kSeriesType[] = {"stLine", "stBar", "stHBar", "stArea", "stPoint", "stPie"};
// Same order as the TDataSourceType enum in DbEnums.h, dstDataSet = 0 through dstCalculated = 3.
const char* const kDataSourceType[] = {"dstDataSet", "dstDataString", "dstSingleRecord",
                                       "dstCalculated"};
const char* const kGradientDirection[] = {"gdTopBottom", "gdBottomTop", "gdLeftRight",
                                          "gdRightLeft", "gdFromCenter", "gdFromTopLeft",
                                          "gdFromBottomLeft", "gdRadial", "gdDiagonalUp",
                                          "gdDiagonalDown"};
const char* const kLegendAlignment[] = {"laLeft", "laRight", "laTop", "laBottom"};
const char* const kLegendStyle[] = {"lsAuto", "lsSeries", "lsValues", "lsLastValues",
                                    "lsSeriesGroups"};
// ltsPlain is 0 and the nine others follow, ending with ltsXAndPercent at 9.
const char* const kLegendTextStyle[] = {"ltsPlain", "ltsLeftValue", "ltsRightValue",
                                        "ltsLeftPercent", "ltsRightPercent", "ltsXValue",
                                        "ltsValue", "ltsPercent", "ltsXAndValue",
                                        "ltsXAndPercent"};
const char* const kAxisLabelStyle[] = {"talAuto", "talNone", "talValue", "talMark", "talText",
                                       "talPointValue"};
// Horizontal and vertical axes are separate tables, each with its own ordinals 0 to 3.
const char* const kHorizAxis[] = {"aTopAxis", "aBottomAxis", "aBothHorizAxis",
                                  "aCustomHorizAxis"};
const char* const kVertAxis[] = {"aLeftAxis", "aRightAxis", "aBothVertAxis", "aCustomVertAxis"};
const char* const kSeriesMarksStyle[] = {"smsValue", "smsPercent", "smsLabel",
                                         "smsLabelPercent", "smsLabelValue", "smsLegend",
                                         "smsPercentTotal", "smsLabelPercentTotal",
                                         "smsXValue", "smsXY"};
const char* const kChartListOrder[] = {"loNone", "loAscending", "loDescending"};
// Twelve pointer styles, 0 to 11; psNothing is 9.
const char* const kSeriesPointerStyle[] = {"psRectangle", "psCircle", "psTriangle",
                                           "psDownTriangle", "psCross", "psDiagCross", "psStar",
                                           "psDiamond", "psSmallDot", "psNothing",
                                           "psLeftTriangle", "psRightTriangle"};
const char* const kMultiArea[] = {"maNone", "maStacked", "maStacked100"};
const char* const kBarStyle[] = {"bsRectangle", "bsPyramid", "bsInvPyramid", "bsCilinder",
                                 "bsEllipse", "bsArrow", "bsRectGradient", "bsCone"};
// mbNone at 0 through mbSelfStack at 5.
const char* const kMultiBar[] = {"mbNone", "mbSide", "mbStacked", "mbStacked100", "mbSideAll",
                                 "mbSelfStack"};
const char* const kPieOtherStyle[] = {"poNone", "poBelowPercent", "poBelowValue"};

// Three options for bits 0 to 2 of a byte mask; e.g. FirstPageHeader and Compression give 0x05.
const char* const kQuickReportOption[] = {"FirstPageHeader", "LastPageFooter", "Compression"};
const char* const kPrinterOrientation[] = {"poPortrait", "poLandscape"};
// 27 paper sizes from Default at 0; Letter is 1 and A4 is 9.
const char* const kQRPaperSize[] = {
    "Default", "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal", "Statement", "Executive",
    "A3", "A4", "A4Small", "A5", "B4", "B5", "Folio", "Quarto", "qr10X14", "qr11X17", "Note",
    "Env9", "Env10", "Env11", "Env12", "Env14", "CSheet", "DSheet", "ESheet"};
const char* const kQRUnit[] = {"MM", "Inches", "Pixels", "Characters", "Native"};
// Eleven band types, rbTitle at 0 through rbChild at 10; rbDetail is 2.
const char* const kQRBandType[] = {"rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter",
                                   "rbSummary", "rbGroupHeader", "rbGroupFooter", "rbSubDetail",
                                   "rbColumnHeader", "rbOverlay", "rbChild"};
// Seven system-data kinds, qrsTime at 0 through qrsDetailNo at 6.
const char* const kQRSysDataType[] = {"qrsTime", "qrsDate", "qrsDateTime", "qrsPageNumber",
                                      "qrsReportTitle", "qrsDetailCount", "qrsDetailNo"};
// These names share the qrs prefix with the system-data table but live in a separate array, with
// their own ordinals from qrsRectangle at 0.
const char* const kQRShapeType[] = {"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine",
                                    "qrsTopAndBottom", "qrsRightAndLeft"};
}  // namespace

// Each EnumInfo pairs a type name with its table. The header declares them extern so the property
// records in other files can share them.
const EnumInfo kFieldTypeEnum = MakeEnum("TFieldType", kFieldType);
const EnumInfo kADOLockTypeEnum = MakeEnum("TADOLockType", kADOLockType);
// Sets are built with the same MakeEnum call as enumerations; the ordinals become bit numbers only
// in how a set is stored.
const EnumInfo kNavigateBtnSet = MakeEnum("TNavigateBtn", kNavigateBtn);
const EnumInfo kDBGridOptionSet = MakeEnum("TDBGridOption", kDBGridOption);
const EnumInfo kComboBoxStyleEnum = MakeEnum("TComboBoxStyle", kComboBoxStyle);
const EnumInfo kDropDownAlignEnum = MakeEnum("TDropDownAlign", kDropDownAlign);
const EnumInfo kPenModeEnum = MakeEnum("TPenMode", kPenMode);
const EnumInfo kPenStyleEnum = MakeEnum("TPenStyle", kPenStyle);
const EnumInfo kBrushStyleEnum = MakeEnum("TBrushStyle", kBrushStyle);
const EnumInfo kSeriesTypeEnum = MakeEnum("TSeriesType", kSeriesType);
const EnumInfo kDataSourceTypeEnum = MakeEnum("TDataSourceType", kDataSourceType);
const EnumInfo kGradientDirectionEnum = MakeEnum("TGradientDirection", kGradientDirection);
const EnumInfo kLegendAlignmentEnum = MakeEnum("TLegendAlignment", kLegendAlignment);
const EnumInfo kLegendStyleEnum = MakeEnum("TLegendStyle", kLegendStyle);
const EnumInfo kLegendTextStyleEnum = MakeEnum("TLegendTextStyle", kLegendTextStyle);
const EnumInfo kAxisLabelStyleEnum = MakeEnum("TAxisLabelStyle", kAxisLabelStyle);
const EnumInfo kHorizAxisEnum = MakeEnum("THorizAxis", kHorizAxis);
const EnumInfo kVertAxisEnum = MakeEnum("TVertAxis", kVertAxis);
const EnumInfo kSeriesMarksStyleEnum = MakeEnum("TSeriesMarksStyle", kSeriesMarksStyle);
const EnumInfo kChartListOrderEnum = MakeEnum("TChartListOrder", kChartListOrder);
const EnumInfo kSeriesPointerStyleEnum = MakeEnum("TSeriesPointerStyle", kSeriesPointerStyle);
const EnumInfo kMultiAreaEnum = MakeEnum("TMultiArea", kMultiArea);
const EnumInfo kBarStyleEnum = MakeEnum("TBarStyle", kBarStyle);
const EnumInfo kMultiBarEnum = MakeEnum("TMultiBar", kMultiBar);
const EnumInfo kPieOtherStyleEnum = MakeEnum("TPieOtherStyle", kPieOtherStyle);
const EnumInfo kQuickReportOptionSet = MakeEnum("TQuickReportOption", kQuickReportOption);
const EnumInfo kPrinterOrientationEnum = MakeEnum("TPrinterOrientation", kPrinterOrientation);
const EnumInfo kQRPaperSizeEnum = MakeEnum("TQRPaperSize", kQRPaperSize);
const EnumInfo kQRUnitEnum = MakeEnum("TQRUnit", kQRUnit);
const EnumInfo kQRBandTypeEnum = MakeEnum("TQRBandType", kQRBandType);
const EnumInfo kQRSysDataTypeEnum = MakeEnum("TQRSysDataType", kQRSysDataType);
const EnumInfo kQRShapeTypeEnum = MakeEnum("TQRShapeType", kQRShapeType);

}  // namespace kv
