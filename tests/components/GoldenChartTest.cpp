// Golden class stream of the chart: look, 3-D view, legend, title and foot,
// walls, axes, and one series of each of the six types.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// One font spec serves every font field of the chart, so the expected font bytes differ only by
// where they appear in the stream.
const FontSpec kFont = Font(u"Arial", 0x00202020, 7, 1, 0);

// Legend sub-block: its own version, then the fields in stored order. The two pens come through
// With between ColorWidth and FirstValue and between Font and HorizMargin. The stream must match
// this exact order.
void Legend(Bytes& b) {
  b.Ver(0)
      .Enum("Alignment", 3, "laBottom")
      .Col("Color", 0x00F8F8F8)
      .I32("ColorWidth", 25)
      .With([](Bytes& p) { Pen(p, 0x00111111, 6, "pmMergePenNot", 2, "psDot", true, 2); })
      .I32("FirstValue", 1)
      .Font("Font", kFont)
      .With([](Bytes& p) { Pen(p, 0x00222222, 4, "pmCopy", 0, "psSolid", false, 3); })
      .I32("HorizMargin", 5)
      .Bool("Inverted", true)
      .Enum("LegendStyle", 2, "lsValues")
      .Bool("ResizeChart", false)
      .Col("ShadowColor", 0x00333333)
      .I32("ShadowSize", 4)
      .Enum("TextStyle", 7, "ltsPercent")
      .I32("TopPos", 12)
      .Bool("Visible", false);
}

// Used for both the title and the foot, which differ only in text. The text is stored as Lines
// with CRLF line endings.
void Title(Bytes& b, const std::u16string& text) {
  b.Ver(0)
      .Bool("Transparent", false)
      .Bool("AdjustFrame", false)
      .Enum("Alignment", 0, "taLeftJustify")
      .With([](Bytes& p) { Brush(p, 0x00ABCDEF, 6, "bsCross"); })
      .Col("Color", 0x00FEDCBA)
      .Font("Font", kFont)
      .With([](Bytes& p) { Pen(p, 0x00444444, 14, "pmXor", 3, "psDashDot", true, 1); })
      .Lines("Text", text)
      .Bool("Visible", true)
      .I32("ShadowSize", 2)
      .Col("ShadowColor", 0x00555555);
}

// Used for all three walls. Only Size varies (1, 2, 3), so walls written in a different order
// would give different bytes.
void Wall(Bytes& b, int32_t size) {
  b.Ver(0)
      .Bool("Transparent", true)
      .With([](Bytes& p) { Brush(p, 0x00E0E0E0, 2, "bsHorizontal"); })
      .Col("Color", 0x00D0D0D0)
      .I32("Size", size)
      .Bool("Dark3D", false)
      .With([](Bytes& p) { Pen(p, 0x00666666, 4, "pmCopy", 5, "psClear", false, 1); });
}

// 2.5: bits 0x4004000000000000; 1234.5: 0x40934A0000000000; 100: 0x4059000000000000;
// -3.75: 0xC00E000000000000; 0.5: 0x3FE0000000000000.
void Axis(Bytes& b, int32_t angle) {
  // The same pen is written into all six pen slots of an axis.
  auto pen = [](Bytes& p) { Pen(p, 0x00777777, 4, "pmCopy", 1, "psDash", true, 2); };
  // The angle both fills TitleAngle and picks the caption: 90 gives "Axis at left", and the other
  // three axes (270, 0, 10) give "Axis at other".
  b.Ver(0)
      .Bool("Automatic", false)
      .Bool("AutomaticMaximum", false)
      .Bool("AutomaticMinimum", false)
      .With(pen)
      .Str("AxisValuesFormat", u"0.0")
      .Str("DateTimeFormat", u"dd/mm")
      .Bool("ExactDateTime", false)
      .With(pen)
      .F64("Increment", 0x4004000000000000ull, "2.5")
      .Bool("Inverted", true)
      .Bool("Labels", false)
      .I32("LabelsAngle", 90)
      .Bool("GridCentered", true)
      .F64("PositionPercent", 0x3FE0000000000000ull, "0.5")
      .Font("LabelsFont", kFont)
      .Bool("LabelsOnAxis", false)
      .I32("LabelsSeparation", 20)
      .I32("LabelsSize", 30)
      .Enum("LabelStyle", 4, "talText")
      .Bool("Logarithmic", true)
      .F64("Maximum", 0x40934A0000000000ull, "1234.5")
      .F64("Minimum", 0xC00E000000000000ull, "-3.75")
      .I32("MinorTickCount", 4)
      .I32("MinorTickLength", 3)
      .With(pen)
      .With(pen)
      .F64("StartPosition", 0x3FE0000000000000ull, "0.5")
      .Bool("RoundFirstLabel", false)
      .I32("TickInnerLength", 2)
      .I32("TickLength", 6)
      .Bool("TickOnLabelsOnly", false)
      .With(pen)
      .With(pen)
      .I32("TitleAngle", angle)
      .Str("TitleCaption", u"Axis at " + std::u16string(angle == 90 ? u"left" : u"other"))
      .Font("TitleFont", kFont)
      .I32("TitleSize", 15)
      .Bool("Visible", false)
      .Bool("LabelsMultiLine", true)
      .F64("EndPosition", 0x4059000000000000ull, "100");
}

// Unlike the other sub-blocks, the pointer starts with no version field.
void Pointer(Bytes& b) {
  b.Col("BrushColor", 0x000080FF)
      .Enum("BrushStyle", 5, "bsBDiagonal")
      .Bool("Draw3D", false)
      .Bool("Dark3D", false)
      .I32("HorizSize", 6)
      .Bool("InflateMargins", false)
      .With([](Bytes& p) { Pen(p, 0x00102030, 4, "pmCopy", 0, "psSolid", true, 2); })
      .Enum("Style", 7, "psDiamond")
      .I32("VertSize", 5)
      .Bool("Visible", true);
}

// The trailer every series ends with, after its type-specific part. It opens with its own version,
// and Title tells the six series apart.
void Common(Bytes& b, const std::u16string& title) {
  b.Ver(0)
      .Bool("Active", false)
      .Bool("ColorEachPoint", true)
      .Str("ColorSource", u"Colour")
      .I16("Cursor", -21)
      .Enum("HorizAxis", 0, "aTopAxis")
      .With([](Bytes& p) { Pen(p, 0x00FFFFFF, 4, "pmCopy", 0, "psSolid", true, 1); })
      .I32("MarksArrowLength", 12)
      .Col("MarksBackColor", 0x00C0FFFF)
      .Bool("MarksClip", true)
      .Font("MarksFont", kFont)
      .With([](Bytes& p) { Pen(p, 0x00000000, 4, "pmCopy", 2, "psDot", false, 1); })
      .Enum("MarksStyle", 1, "smsPercent")
      .Bool("MarksTransparent", true)
      .Bool("MarksVisible", true)
      .Str("PercentFormat", u"0 %")
      .Col("SeriesColor", 0x000000C0)
      .Bool("ShowInLegend", false)
      .Str("Title", title)
      .Str("ValueFormat", u"0.00")
      .Enum("VertAxis", 1, "aRightAxis")
      .Str("XLabelsSource", u"Month")
      .Bool("XDateTime", true)
      .Str("XName", u"X")
      .Enum("XOrder", 2, "loDescending")
      .Str("XValueSource", u"Day")
      .Bool("YDateTime", false)
      .Str("YName", u"Y")
      .Enum("YOrder", 0, "loNone")
      .Str("YValueSource", u"Sales");
}

// The entry head: type, data source.
void Head(Bytes& b, uint8_t type, const char* typeName) {
  // The type byte and data-source fields come first. The trailing version opens the type-specific
  // part that follows.
  b.Enum("SeriesType", type, typeName)
      .Str("DataSetName", u"Sales")
      .Str("DataString", u"1,2;3,4")
      .Str("DataFileName", u"\\data.csv")
      .Enum("DataSourceType", 1, "dstDataString")
      .Ver(0);
}

// Shared by the vertical and horizontal bar. CustomBarWidth is written only when the flag is set,
// so the horizontal bar's part lacks that field.
void Bar(Bytes& b, bool withCustomWidth) {
  b.Bool("AutoMarkPosition", false)
      .With([](Bytes& p) { Brush(p, 0x0000C000, 4, "bsFDiagonal"); })
      .With([](Bytes& p) { Pen(p, 0x00008000, 4, "pmCopy", 0, "psSolid", true, 1); })
      .Enum("BarStyle", 3, "bsCilinder")
      .I32("BarWidthPercent", 55);
  if (withCustomWidth) b.I32("CustomBarWidth", 18);
  b.Bool("Dark3D", false)
      .Enum("MultiBar", 2, "mbStacked")
      .I32("OffsetPercent", 10)
      .Bool("SideMargins", false)
      .Bool("UseYOrigin", false)
      .F64("YOrigin", 0xC00E000000000000ull, "-3.75");
}

void Series(Bytes& b) {
  // The count of 6 precedes six entries, each made of Head, the type-specific part and Common, in
  // that order.
  b.Count("Series", 6);
  // Line.
  Head(b, 0, "stLine");
  // Line part: brush, pen, flags, then the pointer through With.
  b.Enum("LineBrush", 1, "bsClear")
      .With([](Bytes& p) { Pen(p, 0x00FF0000, 4, "pmCopy", 4, "psDashDotDot", true, 3); })
      .Bool("Dark3D", false)
      .Bool("InvertedStairs", true)
      .Bool("Stairs", true)
      .With(Pointer);
  Common(b, u"Line");
  // Bar.
  Head(b, 1, "stBar");
  Bar(b, true);
  Common(b, u"Bar");
  // Horizontal bar: no CustomBarWidth.
  Head(b, 2, "stHBar");
  Bar(b, false);
  Common(b, u"HBar");
  // Area.
  Head(b, 3, "stArea");
  // Area part: a brush and color, two pens with different colors around DrawArea, then the
  // pointer.
  b.Enum("AreaBrush", 7, "bsDiagCross")
      .Col("AreaColor", 0x00AA5500)
      .With([](Bytes& p) { Pen(p, 0x00550000, 4, "pmCopy", 0, "psSolid", false, 1); })
      .Bool("DrawArea", false)
      .With([](Bytes& p) { Pen(p, 0x00005500, 4, "pmCopy", 0, "psSolid", true, 2); })
      .Bool("InvertedStairs", true)
      .Enum("MultiArea", 2, "maStacked100")
      .Bool("Stairs", true)
      .With(Pointer);
  Common(b, u"Area");
  // Point.
  Head(b, 4, "stPoint");
  // The point series' type-specific part is only the pointer, called directly here instead of
  // through With as for Line and Area.
  Pointer(b);
  Common(b, u"Point");
  // Pie.
  Head(b, 5, "stPie");
  // Pie part: explode, pen, the "other" slice settings with its value 2.5, patterns, radii and
  // rotation.
  b.Bool("Dark3D", false)
      .I32("ExplodeBiggest", 15)
      .With([](Bytes& p) { Pen(p, 0x00000000, 4, "pmCopy", 0, "psSolid", true, 1); })
      .Enum("OtherStyle", 2, "poBelowValue")
      .Str("OtherText", u"Rest")
      .F64("OtherValue", 0x4004000000000000ull, "2.5")
      .Bool("UsePatterns", true)
      .Bool("Circled", true)
      .I32("CustomXRadius", 80)
      .I32("CustomYRadius", 60)
      .I32("RotationAngle", 90);
  // Pie is the last of the six entries counted above.
  Common(b, u"Pie");
}

TEST(GoldenChart, ClassStreamReadsAndWritesTheStoredLayout) {
  // Top-level chart stream: version, look and 3-D view settings, then legend, title and foot,
  // three walls, four axes and the series, in exactly this order.
  Bytes b = Bytes()
                .Ver(0)
                .Bool("View3DWalls", false)
                .Bool("AxisVisible", false)
                .Col("Color", 0x00FAFAFA)
                .Bool("GradientVisible", true)
                .Enum("GradientDirection", 4, "gdFromCenter")
                .Col("GradientStartColor", 0x00FFE0E0)
                .Col("GradientEndColor", 0x00E0E0FF)
                .Enum("BorderStyle", 1, "bsSingle")
                .Bool("View3D", false)
                .Bool("View3DOrthogonal", false)
                .Bool("View3DZoomText", false)
                .I32("Chart3DPercent", 25)
                .I32("View3DZoom", 80)
                .I32("View3DRotation", 30)
                .I32("View3DElevation", 20)
                .I32("View3DHorizOffset", -5)
                .I32("View3DVertOffset", 7)
                .I32("View3DPerspective", 40)
                .I32("View3DTilt", 3)
                .With(Legend)
                .With([](Bytes& t) { Title(t, u"Sales\r\n"); })
                .With([](Bytes& t) { Title(t, u"2021\r\n"); })
                .With([](Bytes& w) { Wall(w, 1); })
                .With([](Bytes& w) { Wall(w, 2); })
                .With([](Bytes& w) { Wall(w, 3); })
                .With([](Bytes& a) { Axis(a, 90); })
                .With([](Bytes& a) { Axis(a, 270); })
                .With([](Bytes& a) { Axis(a, 0); })
                .With([](Bytes& a) { Axis(a, 10); })
                .With(Series);
  // Compares the built bytes with the chart object's class stream, both read and written.
  ExpectGolden(otDBChart, b);
}

}  // namespace
}  // namespace kv::golden
