/*
 * Reads and writes one chart series through a FieldVisitor and builds new series with per-type
 * defaults. Visit stores the type byte and data source, then wraps VisitTypeBlock in
 * SeriesTypeBlock so the type's own fields, the pointer block of line, area and point series, and
 * the versioned common block go out as one versioned block named after the series class. On
 * reading, the type byte comes first and the series is rebuilt by New for that type before any
 * other field is read. A type byte outside the known range throws ObjectDataError when writing,
 * when reading and in New.
 */
#include "components/ChartSeries.h"

namespace kv {
namespace {

// Any byte at or above kSeriesTypeCount throws, matching the six-entry class name table.
void CheckSeriesType(uint8_t seriesType) {
  if (seriesType >= kSeriesTypeCount) throw ObjectDataError("Unknown chart series type!");
}

// Adapts the type block (version word, type fields, common block) to the
// visitor's versioned-block form.
struct SeriesTypeBlock {
  static constexpr int kVersion = 0;
  TChartSeries& series;
  void Visit(FieldVisitor& v) { series.VisitTypeBlock(v); }
};

// The field names of one value list, so X and Y share VisitValueList and differ only in the names
// stored.
struct ValueListNames {
  const char* dateTime;
  const char* name;
  const char* order;
  const char* source;
};
constexpr ValueListNames kXNames{"XDateTime", "XName", "XOrder", "XValueSource"};
constexpr ValueListNames kYNames{"YDateTime", "YName", "YOrder", "YValueSource"};

// Each list stores four fields in this order; the common block visits X before Y.
void VisitValueList(FieldVisitor& v, const ValueListNames& n, TChartValueList& list) {
  v.Bool(n.dateTime, list.DateTime);
  v.Str(n.name, list.Name);
  v.Enum(n.order, list.Order, kChartListOrderEnum);
  v.Str(n.source, list.ValueSource);
}

}  // namespace

// Visited through Record, so no version word precedes these fields.
void TChartPointerBlock::Visit(FieldVisitor& v) {
  v.Color("BrushColor", BrushColor);
  v.Enum("BrushStyle", BrushStyle, kBrushStyleEnum);
  v.Bool("Draw3D", Draw3D);
  v.Bool("Dark3D", Dark3D);
  v.Int32("HorizSize", HorizSize);
  v.Bool("InflateMargins", InflateMargins);
  v.Record("Pen", Pen);
  v.Enum("Style", Style, kSeriesPointerStyleEnum);
  v.Int32("VertSize", VertSize);
  v.Bool("Visible", Visible);
}

void TChartSeriesCommon::Visit(FieldVisitor& v) {
  v.Bool("Active", Active);
  v.Bool("ColorEachPoint", ColorEachPoint);
  v.Str("ColorSource", ColorSource);
  v.Int16("Cursor", Cursor);
  v.Enum("HorizAxis", HorizAxis, kHorizAxisEnum);
  v.Record("MarksArrow", MarksArrow);
  v.Int32("MarksArrowLength", MarksArrowLength);
  v.Color("MarksBackColor", MarksBackColor);
  v.Bool("MarksClip", MarksClip);
  v.Font("MarksFont", MarksFont);
  v.Record("MarksFrame", MarksFrame);
  v.Enum("MarksStyle", MarksStyle, kSeriesMarksStyleEnum);
  v.Bool("MarksTransparent", MarksTransparent);
  v.Bool("MarksVisible", MarksVisible);
  v.Str("PercentFormat", PercentFormat);
  v.Color("SeriesColor", SeriesColor);
  v.Bool("ShowInLegend", ShowInLegend);
  v.Str("Title", Title);
  v.Str("ValueFormat", ValueFormat);
  v.Enum("VertAxis", VertAxis, kVertAxisEnum);
  v.Str("XLabelsSource", XLabelsSource);
  VisitValueList(v, kXNames, XValues);
  VisitValueList(v, kYNames, YValues);
}

// Example: New(stHBar) shows marks with arrow length 20, names the y list "Bar" and swaps the
// default orders, x from 1 to 0 and y from 0 to 1. A line series takes the default branch and
// keeps every field default.
TChartSeries TChartSeries::New(uint8_t seriesType) {
  CheckSeriesType(seriesType);
  TChartSeries s;
  s.SeriesType = seriesType;
  switch (seriesType) {
    case stBar:
    case stHBar:
      s.Common.MarksVisible = true;
      s.Common.MarksArrowLength = 20;
      s.Common.YValues.Name = u"Bar";
      if (seriesType == stHBar) {
        // A horizontal bar runs its values along the x axis.
        s.Common.XValues.Order = 0;
        s.Common.YValues.Order = 1;
      }
      break;
    // A pie colours each point and drops the x list's ascending order to 0.
    case stPie:
      s.Common.ColorEachPoint = true;
      s.Common.MarksVisible = true;
      s.Common.XValues.Order = 0;
      s.Common.YValues.Name = u"Pie";
      break;
    // Only the point type makes the pointer visible; line and area keep Visible false though they
    // also store the pointer block.
    case stPoint:
      s.Pointer.Visible = true;
      break;
    case stArea:
      s.Common.YValues.Name = u"Y";
      break;
    default:
      break;
  }
  return s;
}

// The names are indexed by the type byte, so their order must follow the numbering of the st
// constants.
const char* TChartSeries::ClassName(uint8_t seriesType) {
  static const char* const kNames[kSeriesTypeCount] = {
      "TVoLineSeries", "TVoBarSeries", "TVoHorizBarSeries",
      "TVoAreaSeries", "TVoPointSeries", "TVoPieSeries"};
  return seriesType < kSeriesTypeCount ? kNames[seriesType] : "";
}

void TChartSeries::Visit(FieldVisitor& v) {
  // A series holding an invalid type is refused before anything is written.
  if (v.IsWriting()) CheckSeriesType(SeriesType);
  v.Enum("SeriesType", SeriesType, kSeriesTypeEnum);
  if (v.IsReading()) {
    // The reader creates the series of the stored type before reading the
    // rest, so fields a source leaves out keep that type's defaults.
    *this = New(SeriesType);
  }
  v.Str("DataSetName", DataSetName);
  v.Str("DataString", DataString);
  v.Str("DataFileName", DataFileName);
  v.Enum("DataSourceType", DataSourceType, kDataSourceTypeEnum);
  // The versioned block's name comes from the type, e.g. "TVoBarSeries" for stBar.
  SeriesTypeBlock block{*this};
  v.Versioned(ClassName(SeriesType), block);
}

// Point series have no fields of their own, so their block holds just the pointer and common
// blocks.
void TChartSeries::VisitTypeBlock(FieldVisitor& v) {
  switch (SeriesType) {
    case stLine:
      v.Enum("LineBrush", Line.LineBrush, kBrushStyleEnum);
      v.Record("LinePen", Line.LinePen);
      v.Bool("Dark3D", Line.Dark3D);
      v.Bool("InvertedStairs", Line.InvertedStairs);
      v.Bool("Stairs", Line.Stairs);
      break;
    case stArea:
      v.Enum("AreaBrush", Area.AreaBrush, kBrushStyleEnum);
      v.Color("AreaColor", Area.AreaColor);
      v.Record("AreaLinesPen", Area.AreaLinesPen);
      v.Bool("DrawArea", Area.DrawArea);
      v.Record("LinePen", Area.LinePen);
      v.Bool("InvertedStairs", Area.InvertedStairs);
      v.Enum("MultiArea", Area.MultiArea, kMultiAreaEnum);
      v.Bool("Stairs", Area.Stairs);
      break;
    case stPoint:
      break;
    case stBar:
    case stHBar:
      v.Bool("AutoMarkPosition", Bar.AutoMarkPosition);
      v.Record("BarBrush", Bar.BarBrush);
      v.Record("BarPen", Bar.BarPen);
      v.Enum("BarStyle", Bar.BarStyle, kBarStyleEnum);
      v.Int32("BarWidthPercent", Bar.BarWidthPercent);
      if (SeriesType == stBar) v.Int32("CustomBarWidth", Bar.CustomBarWidth);
      v.Bool("Dark3D", Bar.Dark3D);
      v.Enum("MultiBar", Bar.MultiBar, kMultiBarEnum);
      v.Int32("OffsetPercent", Bar.OffsetPercent);
      v.Bool("SideMargins", Bar.SideMargins);
      v.Bool("UseYOrigin", Bar.UseYOrigin);
      v.Double("YOrigin", Bar.YOrigin);
      break;
    case stPie:
      v.Bool("Dark3D", Pie.Dark3D);
      v.Int32("ExplodeBiggest", Pie.ExplodeBiggest);
      v.Record("PiePen", Pie.PiePen);
      v.Enum("OtherStyle", Pie.OtherStyle, kPieOtherStyleEnum);
      v.Str("OtherText", Pie.OtherText);
      v.Double("OtherValue", Pie.OtherValue);
      v.Bool("UsePatterns", Pie.UsePatterns);
      v.Bool("Circled", Pie.Circled);
      v.Int32("CustomXRadius", Pie.CustomXRadius);
      v.Int32("CustomYRadius", Pie.CustomYRadius);
      v.Int32("RotationAngle", Pie.RotationAngle);
      break;
    default:
      // Also catches a type byte that passed the range check but has no case here.
      throw ObjectDataError("Unknown chart series type!");
  }
  // The pointer sits after the type's fields and before the common block, which always ends the
  // type block.
  if (HasPointer()) v.Record("Pointer", Pointer);
  v.Versioned("Common", Common);
}

}  // namespace kv
