// Chart streams: one series of every type round-trips in order; the type
// block layouts differ where they should; a series type byte outside 0..5
// is refused when reading and writing, with "Unknown chart series type!"
// shown when a form holds such a chart.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/ChartProps.h"
#include "components/ObjectJson.h"
#include "model/Records.h"
#include "support/TestSupport.h"
#include "DbTestFill.h"

namespace kv::test {
namespace {

TVoDBChartProps ChartWithEverySeries() {
  TVoDBChartProps chart;
  for (uint8_t t = 0; t < kSeriesTypeCount; ++t) {
    TChartSeries s = TChartSeries::New(t);
    s.Common.Title = u"Series " + String(1, char16_t(u'1' + t));
    s.DataString = u"0,10,Label0\r\n1,20,Label1\r\n";
    s.DataSourceType = dstDataString;
    chart.Series.push_back(s);
  }
  return chart;
}

size_t SeriesEntrySize(uint8_t type) {
  TVoDBChartProps none, one;
  one.Series.push_back(TChartSeries::New(type));
  return StreamOf(one).size() - StreamOf(none).size();
}

TEST(ChartStream, OneSeriesOfEachTypeRoundTrips) {
  TVoDBChartProps chart = ChartWithEverySeries();
  chart.Series[stLine].Line.Stairs = true;
  chart.Series[stBar].Bar.CustomBarWidth = 33;
  chart.Series[stHBar].Bar.BarWidthPercent = 55;
  chart.Series[stArea].Area.MultiArea = 2;
  chart.Series[stPoint].Pointer.Style = 7;
  chart.Series[stPie].Pie.OtherText = u"Rest";
  std::vector<uint8_t> bytes = StreamOf(chart);

  int64_t left = -1;
  auto read = ReadWhole(otDBChart, bytes, &left);
  EXPECT_EQ(left, 0);
  auto& c = static_cast<TVoDBChartProps&>(*read);
  ASSERT_EQ(c.Series.size(), 6u);
  for (uint8_t t = 0; t < kSeriesTypeCount; ++t) {
    EXPECT_EQ(c.Series[t].SeriesType, t);
    EXPECT_EQ(c.Series[t].Common.Title, chart.Series[t].Common.Title);
    EXPECT_EQ(c.Series[t].DataString, chart.Series[t].DataString);
  }
  EXPECT_TRUE(c.Series[stLine].Line.Stairs);
  EXPECT_EQ(c.Series[stBar].Bar.CustomBarWidth, 33);
  EXPECT_EQ(c.Series[stHBar].Bar.BarWidthPercent, 55);
  EXPECT_EQ(c.Series[stArea].Area.MultiArea, 2);
  EXPECT_EQ(c.Series[stPoint].Pointer.Style, 7);
  EXPECT_EQ(c.Series[stPie].Pie.OtherText, u"Rest");
  EXPECT_EQ(StreamOf(c), bytes);

  auto fromJson = NewObjectProps(otDBChart);
  PropsFromJson(PropsToJson(c), *fromJson);
  EXPECT_EQ(StreamOf(*fromJson), bytes);
}

TEST(ChartStream, TypeBlocksDifferWhereTheLayoutSays) {
  // The horizontal bar stores no CustomBarWidth.
  EXPECT_EQ(SeriesEntrySize(stBar) - SeriesEntrySize(stHBar), 4u);
  // Type byte, three empty strings, source byte, type block version; the
  // point block is the pointer sub-block and the common block alone.
  const size_t head = 1 + 3 * 4 + 1 + 4;
  const size_t pointer = 4 + 1 + 1 + 1 + 4 + 1 + 11 + 1 + 4 + 1;
  TChartSeries point = TChartSeries::New(stPoint);
  MemoryStream common;
  StreamFieldWriter w(common);
  w.Top(point.Common, 0);
  EXPECT_EQ(SeriesEntrySize(stPoint), head + pointer + size_t(common.Size()));
  // Line and area carry the pointer too; bar and pie do not.
  EXPECT_EQ(SeriesEntrySize(stLine), head + 1 + 11 + 3 + pointer + size_t(common.Size()));
  EXPECT_GE(int64_t(SeriesEntrySize(stPoint)), TChartSeries::kMinStoredSize);
}

TEST(ChartStream, SeriesTypeByte6IsRefused) {
  TVoDBChartProps empty;
  const size_t typeOffset = StreamOf(empty).size();  // right after the series count
  TVoDBChartProps chart;
  chart.Series.push_back(TChartSeries::New(stPie));
  std::vector<uint8_t> bytes = StreamOf(chart);
  ASSERT_EQ(bytes[typeOffset], stPie);
  bytes[typeOffset] = 6;
  try {
    ReadWhole(otDBChart, bytes);
    ADD_FAILURE() << "series type 6 accepted";
  } catch (const ObjectDataError& e) {
    EXPECT_STREQ(e.what(), "Unknown chart series type!");
  }

  chart.Series[0].SeriesType = 6;
  MemoryStream out;
  EXPECT_THROW(WriteObjectProps(out, chart), ObjectDataError);
  EXPECT_THROW(TChartSeries::New(6), ObjectDataError);
}

TEST(ChartStream, FormWithUnknownSeriesTypeShowsTheMessageAndFails) {
  ScopedRecordingUi ui;
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& chartObject = AddObject(form, otDBChart, u"DBChart1");
  auto* chart = PropsAs<TVoDBChartProps>(chartObject);
  ASSERT_TRUE(chart);
  chart->Series.push_back(TChartSeries::New(stArea));
  MemoryStream block;
  ASSERT_TRUE(form.SaveToStream(block));

  // Patch the series type byte inside the form block.
  std::vector<uint8_t> classStream = StreamOf(*chart);
  TVoDBChartProps empty;
  size_t at = FindBytes(block.Bytes(), classStream);
  ASSERT_NE(at, std::string::npos);
  std::vector<uint8_t> damaged = block.Bytes();
  damaged[at + StreamOf(empty).size()] = 6;

  TFormModel loaded;
  MemoryStream in(damaged);
  EXPECT_FALSE(loaded.LoadFromStream(in, false));
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().front().text, u"Unknown chart series type!");
  EXPECT_EQ(ui.shown().front().caption, u"Error");
  EXPECT_EQ(ui.shown().front().icon, MsgIcon::Error);

  // Writing such a chart fails with the same message.
  ui.ui().shown.clear();
  chart->Series[0].SeriesType = 6;
  MemoryStream out;
  EXPECT_FALSE(form.SaveToStream(out));
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().front().text, u"Unknown chart series type!");
}

}  // namespace
}  // namespace kv::test
