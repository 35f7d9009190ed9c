// Nested blocks of the chart stream: legend, titles, walls and axes (each
// with its own version word).
#pragma once
#include "components/DbGraphicBlocks.h"
#include "components/VisualEnums.h"

namespace kv {

// Each Visit serves both reading and writing, so its call order is the stored layout of the block;
// moving, adding or removing a call changes how every stored chart is read. kVersion is the
// version word that Versioned stores ahead of the block.
struct TChartLegendBlock {
  static constexpr int kVersion = 0;
  uint8_t Alignment = 1;  // laRight
  int32_t Color = clWhite;
  int32_t ColorWidth = 30;
  // Unlike Frame, which keeps TPenBlock's own defaults, the dividing lines start from explicit pen
  // values.
  TPenBlock DividingLines{clBlack, 1, false};
  int32_t FirstValue = 0;
  TFont Font;
  TPenBlock Frame;
  int32_t HorizMargin = 0;
  bool Inverted = false;
  uint8_t LegendStyle = 0;  // lsAuto
  bool ResizeChart = true;
  int32_t ShadowColor = clBlack;
  int32_t ShadowSize = 3;
  uint8_t TextStyle = 1;  // ltsLeftValue
  int32_t TopPos = 10;
  bool Visible = true;

  // Order follows the declarations one to one; the three enums are checked against their own
  // tables (alignment, legend style, text style).
  void Visit(FieldVisitor& v) {
    v.Enum("Alignment", Alignment, kLegendAlignmentEnum);
    v.Color("Color", Color);
    v.Int32("ColorWidth", ColorWidth);
    v.Record("DividingLines", DividingLines);
    v.Int32("FirstValue", FirstValue);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Int32("HorizMargin", HorizMargin);
    v.Bool("Inverted", Inverted);
    v.Enum("LegendStyle", LegendStyle, kLegendStyleEnum);
    v.Bool("ResizeChart", ResizeChart);
    v.Color("ShadowColor", ShadowColor);
    v.Int32("ShadowSize", ShadowSize);
    v.Enum("TextStyle", TextStyle, kLegendTextStyleEnum);
    v.Int32("TopPos", TopPos);
    v.Bool("Visible", Visible);
  }
};

// The chart's title and its foot.
struct TChartTitleBlock {
  // The chart holds two of these, Title and Foot, which start from the same defaults and share one
  // stored layout.
  static constexpr int kVersion = 0;
  bool Transparent = true;
  bool AdjustFrame = true;
  uint8_t Alignment = taCenter;
  TBrushBlock Brush;
  int32_t Color = clBtnFace;
  TFont Font;
  TPenBlock Frame{clBlack, 1, false};
  // Visited with Lines rather than Str, so the text is handled as a list of lines.
  String Text;  // lines
  bool Visible = true;
  int32_t ShadowSize = 0;
  int32_t ShadowColor = clBlack;

  void Visit(FieldVisitor& v) {
    v.Bool("Transparent", Transparent);
    v.Bool("AdjustFrame", AdjustFrame);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Record("Brush", Brush);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Lines("Text", Text);
    v.Bool("Visible", Visible);
    v.Int32("ShadowSize", ShadowSize);
    v.Color("ShadowColor", ShadowColor);
  }
};

// One type serves the left, bottom and back walls, each stored as its own versioned block.
struct TChartWallBlock {
  static constexpr int kVersion = 0;
  bool Transparent = false;
  TBrushBlock Brush;
  int32_t Color = clWhite;
  int32_t Size = 0;
  bool Dark3D = true;
  TPenBlock Pen;

  void Visit(FieldVisitor& v) {
    v.Bool("Transparent", Transparent);
    v.Record("Brush", Brush);
    v.Color("Color", Color);
    v.Int32("Size", Size);
    v.Bool("Dark3D", Dark3D);
    v.Record("Pen", Pen);
  }
};

// One type for all four axes; the axes differ only in TitleAngle, which the chart passes to the
// explicit constructor.
struct TChartAxisBlock {
  static constexpr int kVersion = 0;
  bool Automatic = true;
  bool AutomaticMaximum = true;
  bool AutomaticMinimum = true;
  TPenBlock Axis{clBlack, 2};
  // The same number pattern that TChartSeriesCommon uses for ValueFormat.
  String AxisValuesFormat = u"#,##0.###";
  String DateTimeFormat;
  bool ExactDateTime = true;
  // Unlike the other pens, the grid is given a dot style along with its gray colour.
  TPenBlock Grid{clGray, 1, true, kPenStyleDot};
  double Increment = 0.0;
  bool Inverted = false;
  bool Labels = true;
  int32_t LabelsAngle = 0;
  bool GridCentered = false;
  double PositionPercent = 0.0;
  TFont LabelsFont;
  bool LabelsOnAxis = true;
  int32_t LabelsSeparation = 10;
  int32_t LabelsSize = 0;
  uint8_t LabelStyle = 0;  // talAuto
  bool Logarithmic = false;
  double Maximum = 0.0;
  double Minimum = 0.0;
  int32_t MinorTickCount = 3;
  int32_t MinorTickLength = 2;
  TPenBlock MinorTicks;
  TPenBlock MinorGrid{clBlack, 1, false};
  double StartPosition = 0.0;
  bool RoundFirstLabel = true;
  int32_t TickInnerLength = 0;
  int32_t TickLength = 4;
  bool TickOnLabelsOnly = true;
  TPenBlock Ticks;
  TPenBlock TicksInner;
  int32_t TitleAngle = 0;
  String TitleCaption;
  TFont TitleFont;
  int32_t TitleSize = 0;
  bool Visible = true;
  bool LabelsMultiLine = false;
  // The only double field declared with a non-zero default; StartPosition stays 0.
  double EndPosition = 100.0;

  TChartAxisBlock() = default;
  // Sets TitleAngle alone; every other field keeps its default initializer.
  explicit TChartAxisBlock(int32_t titleAngle) : TitleAngle(titleAngle) {}

  // Doubles go through Double and fonts through Font, so a stored axis mixes scalar fields with
  // nested pen records and fonts in exactly this order.
  void Visit(FieldVisitor& v) {
    v.Bool("Automatic", Automatic);
    v.Bool("AutomaticMaximum", AutomaticMaximum);
    v.Bool("AutomaticMinimum", AutomaticMinimum);
    v.Record("Axis", Axis);
    v.Str("AxisValuesFormat", AxisValuesFormat);
    v.Str("DateTimeFormat", DateTimeFormat);
    v.Bool("ExactDateTime", ExactDateTime);
    v.Record("Grid", Grid);
    v.Double("Increment", Increment);
    v.Bool("Inverted", Inverted);
    v.Bool("Labels", Labels);
    v.Int32("LabelsAngle", LabelsAngle);
    v.Bool("GridCentered", GridCentered);
    v.Double("PositionPercent", PositionPercent);
    v.Font("LabelsFont", LabelsFont);
    v.Bool("LabelsOnAxis", LabelsOnAxis);
    v.Int32("LabelsSeparation", LabelsSeparation);
    v.Int32("LabelsSize", LabelsSize);
    v.Enum("LabelStyle", LabelStyle, kAxisLabelStyleEnum);
    v.Bool("Logarithmic", Logarithmic);
    v.Double("Maximum", Maximum);
    v.Double("Minimum", Minimum);
    v.Int32("MinorTickCount", MinorTickCount);
    v.Int32("MinorTickLength", MinorTickLength);
    v.Record("MinorTicks", MinorTicks);
    v.Record("MinorGrid", MinorGrid);
    v.Double("StartPosition", StartPosition);
    v.Bool("RoundFirstLabel", RoundFirstLabel);
    v.Int32("TickInnerLength", TickInnerLength);
    v.Int32("TickLength", TickLength);
    v.Bool("TickOnLabelsOnly", TickOnLabelsOnly);
    v.Record("Ticks", Ticks);
    v.Record("TicksInner", TicksInner);
    v.Int32("TitleAngle", TitleAngle);
    v.Str("TitleCaption", TitleCaption);
    v.Font("TitleFont", TitleFont);
    v.Int32("TitleSize", TitleSize);
    v.Bool("Visible", Visible);
    v.Bool("LabelsMultiLine", LabelsMultiLine);
    v.Double("EndPosition", EndPosition);
  }
};

}  // namespace kv
