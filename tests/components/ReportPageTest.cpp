// Reports: the ten-byte page measures are kept bit-exactly through the
// stream and JSON, the extended-number conversions, and the layouts of the
// report and of elements whose head differs from the others.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/ObjectJson.h"
#include "components/ReportElements.h"
#include "components/ReportProps.h"
#include "model/Records.h"
#include "DbTestFill.h"

namespace kv::test {
namespace {

TExtended80 Bytes(std::array<uint8_t, 10> b) {
  TExtended80 e;
  e.Bytes = b;
  return e;
}

TEST(ReportExtended, ConversionsOfKnownValues) {
  EXPECT_EQ(TExtended80::FromDouble(297.0).Bytes,
            (std::array<uint8_t, 10>{0, 0, 0, 0, 0, 0, 0x80, 0x94, 0x07, 0x40}));
  EXPECT_EQ(TExtended80::FromDouble(-10.0).Bytes,
            (std::array<uint8_t, 10>{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0xC0}));
  EXPECT_EQ(TExtended80::FromDouble(0.0).Bytes, (std::array<uint8_t, 10>{}));
  for (double d : {1.0, 0.1, -2.5, 1.0 / 3.0, 210.0, 1e300, -1e-300,
                   std::numeric_limits<double>::denorm_min(), 4.9e-320,
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(TExtended80::FromDouble(d).ToDouble(), d) << d;
  }
  EXPECT_TRUE(std::isnan(TExtended80::FromDouble(std::nan("")).ToDouble()));
  EXPECT_TRUE(std::signbit(TExtended80::FromDouble(-0.0).ToDouble()));
  // 64 significand bits all set rounds up to the next power of two.
  EXPECT_EQ(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}).ToDouble(), 2.0);
  // An unnormal (exponent set, integer bit clear) is not a number.
  EXPECT_TRUE(std::isnan(Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}).ToDouble()));
}

// Measures a double cannot hold, and odd encodings, survive unchanged.
const TExtended80 kOddMeasures[] = {
    Bytes({0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0xA3, 0x05, 0x40}),  // needs all 64 bits
    Bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0}),                              // denormal
    Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}),                        // unnormal
    Bytes({0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}),                  // NaN with payload
    Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0}),                              // pseudo-denormal
    Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}),                              // -0
    Bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0xCC, 0xFB, 0x3F}),  // 0.1 rounded to 64 bits
};

TEST(ReportPage, OddMeasuresSurviveStreamAndJsonBitExactly) {
  for (const TExtended80& odd : kOddMeasures) {
    TVoReportProps report;
    report.BottomMargin = report.ColumnSpace = report.LeftMargin = report.Length = odd;
    report.RightMargin = report.TopMargin = report.Width = odd;
    std::vector<uint8_t> bytes = StreamOf(report);
    auto read = ReadWhole(otReport, bytes);
    auto& r = static_cast<TVoReportProps&>(*read);
    for (const TExtended80* m : {&r.BottomMargin, &r.ColumnSpace, &r.LeftMargin, &r.Length,
                                 &r.RightMargin, &r.TopMargin, &r.Width})
      EXPECT_EQ(m->Bytes, odd.Bytes);
    auto fromJson = NewObjectProps(otReport);
    PropsFromJson(PropsToJson(r), *fromJson);
    EXPECT_EQ(StreamOf(*fromJson), bytes);
  }
}

TEST(ReportPage, LayoutOfTheReportStream) {
  TVoReportProps report;
  report.DataSetName = u"Q";
  report.Font = TFont{u"", 0, 10, 1, 0};
  report.Columns = 2;
  report.Length = kOddMeasures[0];
  report.Width = kOddMeasures[6];
  report.Zoom = 75;
  std::vector<uint8_t> b = StreamOf(report);
  // version, name "Q", font (empty name), frame (4+4+1+4), options.
  size_t at = 4 + (4 + 2) + 14 + 13 + 1;
  auto ext = [&](size_t offset) {
    TExtended80 e;
    std::copy(b.begin() + std::ptrdiff_t(offset), b.begin() + std::ptrdiff_t(offset) + 10,
              e.Bytes.begin());
    return e;
  };
  EXPECT_EQ(ext(at), report.BottomMargin);
  EXPECT_EQ(b[at + 10], 2);  // Columns
  EXPECT_EQ(ext(at + 14), report.ColumnSpace);
  EXPECT_EQ(ext(at + 24), report.LeftMargin);
  EXPECT_EQ(ext(at + 34), kOddMeasures[0]);  // Length
  EXPECT_EQ(b[at + 44], 0);                  // Orientation
  EXPECT_EQ(b[at + 45], kQRPaperSizeA4);
  EXPECT_EQ(ext(at + 46), report.RightMargin);
  EXPECT_EQ(b[at + 56], 1);  // Ruler
  EXPECT_EQ(ext(at + 57), report.TopMargin);
  EXPECT_EQ(ext(at + 67), kOddMeasures[6]);  // Width
  // PrintIfEmpty, empty title, ShowProgress, SnapToGrid, Units, Zoom.
  EXPECT_EQ(b.size(), at + 77 + 1 + 4 + 1 + 1 + 1 + 4);
  EXPECT_EQ(b.back(), 0);
  EXPECT_EQ(b[b.size() - 4], 75);
}

TEST(ReportElements, ExpressionStartsWithItsDataAndShapePenHasNoVisibleByte) {
  MemoryStream m;
  WriteInt32(m, 0);
  WriteStringRecord(m, u"DBQuery1");
  WriteStringRecord(m, u"Amount");
  WriteStringRecord(m, u"#,##0.00");
  WriteByte(m, taRightJustify);  // head
  WriteBool(m, true);
  WriteBool(m, false);
  WriteBool(m, true);  // AutoStretch
  WriteInt32(m, clYellow);
  WriteFontRecord(m, TFont{});
  for (int i = 0; i < 13; ++i) WriteByte(m, 0);  // frame
  WriteBool(m, true);
  WriteBool(m, false);
  m.Seek(0);
  TVoRepExprProps e;
  ReadObjectProps(m, e);
  EXPECT_EQ(m.Remaining(), 0);
  EXPECT_EQ(e.DataSetName, u"DBQuery1");
  EXPECT_EQ(e.DataFieldName, u"Amount");
  EXPECT_EQ(e.Mask, u"#,##0.00");
  EXPECT_EQ(e.Head.Alignment, taRightJustify);
  EXPECT_TRUE(e.Head.AlignToBand);
  EXPECT_FALSE(e.Head.AutoSize);
  EXPECT_TRUE(e.AutoStretch);
  EXPECT_EQ(e.Color, clYellow);
  EXPECT_TRUE(e.Transparent);
  EXPECT_FALSE(e.WordWrap);

  // Shape: version, brush (5), frame (13), short pen (10), shape byte.
  TVoRepShapeProps shape;
  EXPECT_EQ(StreamOf(shape).size(), 4u + 5 + 13 + 10 + 1);
}

}  // namespace
}  // namespace kv::test
