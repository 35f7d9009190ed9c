// The enumerations and sets of the database, chart and report property
// streams, as stored (one byte holding the ordinal; sets a bit mask, bit n
// for ordinal n). The names are those of the JSON form;
// docs/enumerations-data.md lists the same tables with their defaults.
#pragma once
#include "components/ObjectClass.h"

namespace kv {

// Data sets, data-aware controls and the grid.
extern const EnumInfo kFieldTypeEnum;        // TFieldType
extern const EnumInfo kADOLockTypeEnum;      // TADOLockType
extern const EnumInfo kNavigateBtnSet;       // TNavigateBtn (int16 mask)
extern const EnumInfo kDBGridOptionSet;      // TDBGridOption (int16 mask)
extern const EnumInfo kComboBoxStyleEnum;    // TComboBoxStyle
extern const EnumInfo kDropDownAlignEnum;    // TDropDownAlign

// Pens and brushes.
extern const EnumInfo kPenModeEnum;          // TPenMode
extern const EnumInfo kPenStyleEnum;         // TPenStyle
extern const EnumInfo kBrushStyleEnum;       // TBrushStyle

// Charts.
extern const EnumInfo kSeriesTypeEnum;       // TSeriesType
extern const EnumInfo kDataSourceTypeEnum;   // TDataSourceType
extern const EnumInfo kGradientDirectionEnum;  // TGradientDirection
extern const EnumInfo kLegendAlignmentEnum;  // TLegendAlignment
extern const EnumInfo kLegendStyleEnum;      // TLegendStyle
extern const EnumInfo kLegendTextStyleEnum;  // TLegendTextStyle
extern const EnumInfo kAxisLabelStyleEnum;   // TAxisLabelStyle
extern const EnumInfo kHorizAxisEnum;        // THorizAxis
extern const EnumInfo kVertAxisEnum;         // TVertAxis
extern const EnumInfo kSeriesMarksStyleEnum;  // TSeriesMarksStyle
extern const EnumInfo kChartListOrderEnum;   // TChartListOrder
extern const EnumInfo kSeriesPointerStyleEnum;  // TSeriesPointerStyle
extern const EnumInfo kMultiAreaEnum;        // TMultiArea
extern const EnumInfo kBarStyleEnum;         // TBarStyle
extern const EnumInfo kMultiBarEnum;         // TMultiBar
extern const EnumInfo kPieOtherStyleEnum;    // TPieOtherStyle

// Reports.
extern const EnumInfo kQuickReportOptionSet;  // TQuickReportOption (byte mask)
extern const EnumInfo kPrinterOrientationEnum;  // TPrinterOrientation
extern const EnumInfo kQRPaperSizeEnum;      // TQRPaperSize
extern const EnumInfo kQRUnitEnum;           // TQRUnit
extern const EnumInfo kQRBandTypeEnum;       // TQRBandType
extern const EnumInfo kQRSysDataTypeEnum;    // TQRSysDataType
extern const EnumInfo kQRShapeTypeEnum;      // TQRShapeType

// The chart series kinds (TSeriesType); any other byte is refused.
enum TSeriesType : uint8_t { stLine = 0, stBar, stHBar, stArea, stPoint, stPie };
constexpr int kSeriesTypeCount = 6;
// Where a series takes its points from (TDataSourceType).
enum TDataSourceType : uint8_t { dstDataSet = 0, dstDataString, dstSingleRecord, dstCalculated };

inline constexpr const char16_t* kUnknownSeriesTypeMessage = u"Unknown chart series type!";

}  // namespace kv
