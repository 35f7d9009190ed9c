// One series of a chart as its stream stores it: the series type byte, the
// series' data source, then a versioned block of the type's own fields
// ending with the common series block. Line, area and point series carry a
// pointer sub-block; the horizontal bar is the bar without CustomBarWidth.
#pragma once
#include "components/ChartBlocks.h"

namespace kv {

// A colour the chart picks by itself (the series' automatic colour).
constexpr int32_t clTeeColor = clDefault;

// The point markers of line, area and point series (no version word).
struct TChartPointerBlock {
  int32_t BrushColor = clTeeColor;
  uint8_t BrushStyle = kBrushStyleSolid;
  bool Draw3D = true;
  bool Dark3D = true;
  int32_t HorizSize = 4;
  bool InflateMargins = true;
  TPenBlock Pen;
  uint8_t Style = 0;  // psRectangle
  int32_t VertSize = 4;
  bool Visible = false;
  void Visit(FieldVisitor& v);
};

// The values list (x or y) of a series.
struct TChartValueList {
  bool DateTime = false;
  String Name;
  uint8_t Order = 0;  // loNone
  String ValueSource;
};

// The fields every series type ends with (versioned block).
struct TChartSeriesCommon {
  static constexpr int kVersion = 0;
  bool Active = true;
  bool ColorEachPoint = false;
  String ColorSource;
  int16_t Cursor = 0;
  uint8_t HorizAxis = 1;  // aBottomAxis
  TPenBlock MarksArrow{clWhite, 1};
  int32_t MarksArrowLength = 8;
  int32_t MarksBackColor = 0x80FFFF;
  bool MarksClip = false;
  TFont MarksFont;
  TPenBlock MarksFrame;
  uint8_t MarksStyle = 2;  // smsLabel
  bool MarksTransparent = false;
  bool MarksVisible = false;
  String PercentFormat = u"##0.## %";
  int32_t SeriesColor = clTeeColor;
  bool ShowInLegend = true;
  String Title;
  String ValueFormat = u"#,##0.###";
  uint8_t VertAxis = 0;  // aLeftAxis
  String XLabelsSource;
  TChartValueList XValues{false, u"X", 1 /* loAscending */, {}};
  TChartValueList YValues{false, u"Y", 0 /* loNone */, {}};
  void Visit(FieldVisitor& v);
};

struct TChartLineFields {
  uint8_t LineBrush = kBrushStyleSolid;
  TPenBlock LinePen;
  bool Dark3D = true;
  bool InvertedStairs = false;
  bool Stairs = false;
};

struct TChartAreaFields {
  uint8_t AreaBrush = kBrushStyleSolid;
  int32_t AreaColor = clTeeColor;
  TPenBlock AreaLinesPen;
  bool DrawArea = true;
  TPenBlock LinePen;
  bool InvertedStairs = false;
  uint8_t MultiArea = 0;  // maNone
  bool Stairs = false;
};

// Bar and horizontal bar (the latter stores no CustomBarWidth).
struct TChartBarFields {
  bool AutoMarkPosition = true;
  TBrushBlock BarBrush{clTeeColor, kBrushStyleSolid};
  TPenBlock BarPen;
  uint8_t BarStyle = 0;  // bsRectangle
  int32_t BarWidthPercent = 70;
  int32_t CustomBarWidth = 0;
  bool Dark3D = true;
  uint8_t MultiBar = 1;  // mbSide
  int32_t OffsetPercent = 0;
  bool SideMargins = true;
  bool UseYOrigin = true;
  double YOrigin = 0.0;
};

struct TChartPieFields {
  bool Dark3D = true;
  int32_t ExplodeBiggest = 0;
  TPenBlock PiePen;
  uint8_t OtherStyle = 0;  // poNone
  String OtherText = u"Other";
  double OtherValue = 0.0;
  bool UsePatterns = false;
  bool Circled = false;
  int32_t CustomXRadius = 0;
  int32_t CustomYRadius = 0;
  int32_t RotationAngle = 0;
};

struct TChartSeries {
  // Fewest bytes a stored series entry can take (a point series with empty
  // strings and fonts takes 150); guards the series count.
  static constexpr int64_t kMinStoredSize = 100;

  uint8_t SeriesType = stLine;
  String DataSetName;
  String DataString;
  String DataFileName;
  uint8_t DataSourceType = dstDataString;
  // Only the fields of SeriesType are stored.
  TChartLineFields Line;
  TChartAreaFields Area;
  TChartBarFields Bar;
  TChartPieFields Pie;
  TChartPointerBlock Pointer;
  TChartSeriesCommon Common;

  // A series of the given type with that type's defaults; throws
  // ObjectDataError ("Unknown chart series type!") for any other byte.
  static TChartSeries New(uint8_t seriesType);
  // The class of the series type ("TVoLineSeries"...); "" for any other byte.
  static const char* ClassName(uint8_t seriesType);
  bool HasPointer() const {
    return SeriesType == stLine || SeriesType == stArea || SeriesType == stPoint;
  }

  void Visit(FieldVisitor& v);
  // The versioned type block (after the data source).
  void VisitTypeBlock(FieldVisitor& v);
};

}  // namespace kv
