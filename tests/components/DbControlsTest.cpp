// The grid and the data-aware controls: version 0 streams keep the defaults
// of the newer fields (the web settings of the grid, the check box values,
// the initial custom events), the grid's column state, and the layouts'
// fewest stored bytes.
#include <gtest/gtest.h>

#include "components/DbControls.h"
#include "components/DbFieldRecords.h"
#include "components/DbGrid.h"
#include "model/Records.h"
#include "DbTestFill.h"

namespace kv::test {
namespace {

// The version 0 grid body in stream order: border style, color, data set name, fixed color, font,
// a 16-bit options word, read-only, tab stop and title font. Both grid tests share it because
// version 1 only puts the web settings in front of it.
void WriteGridV0Body(Stream& m) {
  WriteByte(m, bsNone);
  WriteInt32(m, clYellow);
  WriteStringRecord(m, u"DBQuery1");
  WriteInt32(m, clSilver);
  WriteFontRecord(m, TFont{u"Arial", clRed, 9, 0, fsBold});
  WriteUInt16(m, 0x0005);
  WriteBool(m, true);
  WriteBool(m, false);
  WriteFontRecord(m, TFont{u"Arial", clBlue, 10, 0, 0});
}

// Nothing web-related is in a version 0 stream, so every web field must keep its constructor
// default: row limit 10, the three colors clNone, and the flags as checked below.
TEST(DbGridStream, Version0KeepsTheWebDefaultsAndDefaultColumns) {
  MemoryStream m;
  WriteInt32(m, 0);
  WriteGridV0Body(m);
  // The column count is the last field; a count of 0 must leave the grid with its default,
  // uncustomized columns.
  WriteInt32(m, 0);  // no columns
  m.Seek(0);
  auto read = NewObjectProps(otDBGrid);
  ReadObjectProps(m, *read);
  // Nothing remaining shows the reader took the column count and stopped there.
  EXPECT_EQ(m.Remaining(), 0);
  auto& g = static_cast<TVoDBGridProps&>(*read);
  EXPECT_EQ(g.WebRowLimit, 10);
  EXPECT_EQ(g.WebRowCurrentColor, clNone);
  EXPECT_EQ(g.WebRowAlternateColor, clNone);
  EXPECT_EQ(g.WebRollOverColor, clNone);
  EXPECT_FALSE(g.WebRowClick);
  EXPECT_TRUE(g.WebFromStart);
  EXPECT_FALSE(g.WebUseFrame);
  EXPECT_TRUE(g.WebUseSize);
  EXPECT_TRUE(g.WebGridLines);
  EXPECT_EQ(g.BorderStyle, bsNone);
  EXPECT_EQ(g.Color, clYellow);
  EXPECT_EQ(g.DataSetName, u"DBQuery1");
  EXPECT_EQ(g.FixedColor, clSilver);
  EXPECT_EQ(g.Font.Color, clRed);
  EXPECT_EQ(g.Options, 0x0005);
  EXPECT_TRUE(g.ReadOnly);
  EXPECT_FALSE(g.TabStop);
  EXPECT_EQ(g.TitleFont.Size, 10);
  EXPECT_FALSE(g.ColumnsCustomized());
}

TEST(DbGridStream, Version1WebSettingsComeFirstAndColumnsCustomize) {
  MemoryStream m;
  WriteInt32(m, 1);
  // Version 1 head: row limit, three colors (the third is the roll-over color), then five flags,
  // of which the first is WebRowClick, the second WebFromStart and the last WebGridLines.
  WriteInt32(m, 25);
  WriteInt32(m, clRed);
  WriteInt32(m, clLime);
  WriteInt32(m, clBlue);
  for (bool b : {true, false, true, false, false}) WriteBool(m, b);
  WriteGridV0Body(m);
  // One column follows: alignment, color, drop-down rows, field name, font, pick list, read-only,
  // width, title alignment, title caption, title color, title font.
  WriteInt32(m, 1);
  WriteByte(m, taCenter);
  WriteInt32(m, clWhite);
  WriteInt32(m, 12);
  WriteStringRecord(m, u"Name");
  WriteFontRecord(m, TFont{});
  WriteStringRecord(m, u"a\r\nb\r\n");
  WriteBool(m, true);
  WriteInt32(m, 120);
  WriteByte(m, taRightJustify);
  WriteStringRecord(m, u"Customer");
  WriteInt32(m, clGray);
  WriteFontRecord(m, TFont{});
  m.Seek(0);
  TVoDBGridProps g;
  ReadObjectProps(m, g);
  EXPECT_EQ(m.Remaining(), 0);
  EXPECT_EQ(g.WebRowLimit, 25);
  EXPECT_EQ(g.WebRollOverColor, clBlue);
  EXPECT_TRUE(g.WebRowClick);
  EXPECT_FALSE(g.WebFromStart);
  EXPECT_FALSE(g.WebGridLines);
  ASSERT_TRUE(g.ColumnsCustomized());
  const TDBGridColumn& c = g.Columns[0];
  EXPECT_EQ(c.Alignment, taCenter);
  EXPECT_EQ(c.DropDownRows, 12);
  EXPECT_EQ(c.FieldName, u"Name");
  EXPECT_EQ(c.PickList, u"a\r\nb\r\n");
  EXPECT_TRUE(c.ReadOnly);
  EXPECT_EQ(c.Width, 120);
  EXPECT_EQ(c.TitleAlignment, taRightJustify);
  EXPECT_EQ(c.TitleCaption, u"Customer");
  EXPECT_EQ(c.TitleColor, clGray);
}

// Version 0 of the controls whose version 1 added fields at the head.
TEST(DbControlsStream, Version0StreamsKeepTheNewerFieldsDefaults) {
  // A filled record of each type is written at version 0 and read back, so only the pre-version-1
  // fields reach the new record.
  for (TObjectType type : {otDBEdit, otDBMemo, otDBComboBox, otDBCheckBox}) {
    SCOPED_TRACE(int(type));
    auto full = NewObjectProps(type);
    Fill(*full);
    auto fresh = NewObjectProps(type);
    int64_t left = -1;
    auto read = ReadWhole(type, StreamAt(*full, 0), &left);
    EXPECT_EQ(left, 0);
    // For the check box the newer head fields are the checked and unchecked values, which must
    // stay "True" and "False"; for the other three the newer head is the custom events, which
    // default to a single list named OnChange.
    if (type == otDBCheckBox) {
      auto& c = static_cast<TVoDBCheckBoxProps&>(*read);
      EXPECT_EQ(c.ValueChecked, u"True");
      EXPECT_EQ(c.ValueUnchecked, u"False");
      EXPECT_EQ(c.Caption, static_cast<TVoDBCheckBoxProps&>(*full).Caption);
    } else {
      ASSERT_EQ(read->CustomEvents()->ActionsGroup.size(), 1u);
      EXPECT_EQ(read->CustomEvents()->ActionsGroup[0]->StringParam, u"OnChange");
    }
    // Everything after the newer head fields came from the stream: writing
    // the record at version 0 reproduces the version 0 bytes.
    EXPECT_EQ(StreamAt(*read, 0), StreamAt(*full, 0));
    // At the current version the filled head fields differ from the defaults that were read, so
    // the full streams must not match.
    EXPECT_NE(StreamOf(*read), StreamOf(*full));
  }
}

// The fewest bytes each nested record can take guards counts against the
// remaining data; they must never exceed what a real record takes.
template <class T>
int64_t StoredSize(T record, bool versioned) {
  // Top writes the record after a four-byte version word; for records stored without their own
  // version word those four bytes are taken off the count.
  MemoryStream m;
  StreamFieldWriter w(m);
  w.Top(record, 0);
  return m.Size() - (versioned ? 0 : 4);
}

TEST(DbRecordSizes, MinimumStoredSizesMatchEmptyRecords) {
  // A default font carries a name; clearing it lets both column fonts take their fewest bytes,
  // which is what the minimum must equal.
  TFont noName;
  noName.Name.clear();
  TDBGridColumn column;
  column.Font = column.TitleFont = noName;
  EXPECT_EQ(StoredSize(column, false), TDBGridColumn::kMinStoredSize);
  EXPECT_EQ(StoredSize(TTableField{}, true), TTableField::kMinStoredSize);
  EXPECT_EQ(StoredSize(TTableCalField{}, true), TTableCalField::kMinStoredSize);
  EXPECT_EQ(StoredSize(TCalFieldParam{}, false), TCalFieldParam::kMinStoredSize);
  EXPECT_EQ(StoredSize(TSQLParam{}, false), TSQLParam::kMinStoredSize);
  EXPECT_EQ(StoredSize(TFieldFormat{}, false), TFieldFormat::kMinStoredSize);
}

// Navigator version 0: confirm-delete flag, data set name, hints lines, tab stop and the visible
// buttons as a 16-bit set.
TEST(DbControlsStream, NavigatorLayout) {
  MemoryStream m;
  WriteInt32(m, 0);
  WriteBool(m, false);
  WriteStringRecord(m, u"DBTable1");
  WriteStringRecord(m, u"First\r\nPrior\r\n");
  WriteBool(m, true);
  WriteInt16(m, 0x000F);
  m.Seek(0);
  auto read = NewObjectProps(otDBNavigator);
  ReadObjectProps(m, *read);
  EXPECT_EQ(m.Remaining(), 0);
  auto& n = static_cast<TVoDBNavigatorProps&>(*read);
  EXPECT_FALSE(n.ConfirmDelete);
  EXPECT_EQ(n.DataSetName, u"DBTable1");
  EXPECT_EQ(n.Hints, u"First\r\nPrior\r\n");
  EXPECT_TRUE(n.TabStop);
  EXPECT_EQ(n.VisibleButtons, 0x000F);
  // The default button set differs from the 0x000F that was read, so the check above really came
  // from the stream.
  EXPECT_EQ(TVoDBNavigatorProps{}.VisibleButtons, 0x03FF);
}

}  // namespace
}  // namespace kv::test
