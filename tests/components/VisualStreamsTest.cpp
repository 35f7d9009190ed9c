// Layout details of the visual property streams that a generic round trip
// cannot see: fields gated by version, bytes the reader skips, the fade
// block's repeated field, the self-sized bitmaps of image lists.
#include <gtest/gtest.h>

#include "components/ObjectStreams.h"
#include "components/SampleProject.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualFades.h"
#include "components/VisualViews.h"

namespace kv {
namespace {

// Writes props at their current version and returns the raw bytes, the form that the layout tests
// index into.
std::vector<uint8_t> Write(ObjectProps& props) {
  MemoryStream m;
  WriteObjectProps(m, props);
  return m.Bytes();
}

// Reads a fresh object of T's type from the start of m and requires every byte to be consumed, so
// a field read too few or too many times fails; the cast relies on NewObjectProps(T::kObjectType)
// making a T.
template <class T>
std::unique_ptr<T> Read(MemoryStream& m) {
  auto props = NewObjectProps(T::kObjectType);
  m.Seek(0);
  ReadObjectProps(m, *props);
  EXPECT_EQ(m.Remaining(), 0);
  return std::unique_ptr<T>(static_cast<T*>(props.release()));
}

// Collects the StringParam of each actions list in the custom events, in order, to show which
// event handlers a read produced.
std::vector<String> EventNames(ObjectProps& p) {
  std::vector<String> names;
  for (auto& list : p.CustomEvents()->ActionsGroup) names.push_back(list->StringParam);
  return names;
}

TEST(VisualStreams, MemoVersionsZeroAndOneLoadWithoutTheNewerFields) {
  // Version 0 has no ReadOnly flag at all, so that byte is written only for version 1 and the rest
  // of the layout is shared.
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    MemoryStream m;
    WriteInt32(m, version);
    if (version >= 1) WriteBool(m, true);  // ReadOnly
    WriteStringRecord(m, u"one\r\ntwo\r\n");
    WriteFontRecord(m, TFont{});
    WriteByte(m, 2);      // Alignment
    WriteBool(m, false);  // WordWrap
    WriteByte(m, 3);      // ScrollBars
    WriteInt32(m, 0x123456);
    WriteByte(m, 0);
    WriteBool(m, true);
    auto memo = Read<TVoMemoProps>(m);
    EXPECT_EQ(memo->ReadOnly, version >= 1);
    EXPECT_EQ(memo->Lines, u"one\r\ntwo\r\n");
    EXPECT_EQ(memo->ScrollBars, 3);
    EXPECT_EQ(memo->Color, 0x123456);
    // No events are in the stream, yet both versions come back with exactly one OnChange event.
    EXPECT_EQ(EventNames(*memo), std::vector<String>{u"OnChange"});
  }
}

TEST(VisualStreams, EditsOfVersionZeroKeepTheirOnChangeEvent) {
  for (TObjectType type : {otEdit, otMaskEdit, otSpinEdit, otComboBox, otDateTimePicker}) {
    SCOPED_TRACE(ToUtf8(ObjectClassName(type)));
    auto sample = NewObjectProps(type);
    FillSampleValues(*sample);  // adds an "OnSample" event, not written at version 0
    MemoryStream m;
    StreamFieldWriter w(m);
    // Passing 0 writes the version-0 layout, whatever the type's current version is.
    w.Top(*sample, 0);
    m.Seek(0);
    auto back = NewObjectProps(type);
    ReadObjectProps(m, *back);
    // Only OnChange remains: the filled sample event never reached the stream.
    EXPECT_EQ(EventNames(*back), std::vector<String>{u"OnChange"});
  }
}

// A version-0 image list has no tray fields, so the reader must supply each tray default checked
// below.
TEST(VisualStreams, ImageListOfVersionZeroHasTheTrayDefaults) {
  MemoryStream m;
  WriteInt32(m, 0);
  WriteInt32(m, 0xFF00FF);
  WriteInt32(m, 24);
  WriteInt32(m, 24);
  WriteInt32(m, 0);
  auto list = Read<TVoImageListProps>(m);
  EXPECT_TRUE(list->Tray_Animate);
  EXPECT_EQ(list->Tray_AnimateInterval, 1000);
  EXPECT_EQ(list->Tray_BalloonTimeout, 10000);
  EXPECT_EQ(list->Tray_IconIndex, 0);
  EXPECT_FALSE(list->Tray_Visible);
  EXPECT_EQ(list->ImageWidth, 24);
}

// Round trips two sample bitmaps, then damages the last one's header: a size larger than what
// remains and a missing BM signature must each throw StreamReadError.
TEST(VisualStreams, ImageListBitmapsCarryTheirOwnSize) {
  TVoImageListProps list;
  FillSampleValues(list);
  ASSERT_EQ(list.Bitmaps.size(), 2u);
  std::vector<uint8_t> bytes = Write(list);
  MemoryStream m(bytes);
  auto back = Read<TVoImageListProps>(m);
  EXPECT_EQ(back->Bitmaps[1].Bmp, list.Bitmaps[1].Bmp);
  // A bitmap whose header claims more bytes than remain, or no "BM".
  for (auto damage : {+1000, -1}) {
    std::vector<uint8_t> bad = bytes;
    // The second bitmap's bytes end the stream, so its header starts this far from the end.
    size_t at = bad.size() - list.Bitmaps[1].Bmp.size();
    // Byte 3 lies inside the little-endian size that follows the BM signature; 0x10 there makes
    // the claimed size exceed the stream.
    if (damage > 0)
      bad[at + 3] = 0x10;
    else
      bad[at] = 'X';
    MemoryStream b(bad);
    auto props = NewObjectProps(otImageList);
    EXPECT_THROW(ReadObjectProps(b, *props), StreamReadError);
  }
}

// Hand-builds a version-1 list view holding one version-0 item; without an ImageIndex field in the
// stream the reader must default it to -1 and still end exactly at the last byte.
TEST(VisualStreams, ListItemOfVersionZeroHasNoImage) {
  MemoryStream m;
  WriteInt32(m, 1);  // list view version 1
  WriteStringRecord(m, u"Images");
  WriteBool(m, false);
  WriteActionsGroupRecord(m, TVoActionsGroup{});
  WriteFontRecord(m, TFont{});
  WriteByte(m, 1);
  WriteInt32(m, 0);
  WriteInt32(m, 32);
  WriteInt32(m, 32);
  WriteBool(m, false);
  WriteByte(m, 0);
  WriteInt32(m, 0);  // columns
  WriteInt32(m, 1);  // items
  WriteInt32(m, 0);  // item version 0: no ImageIndex
  WriteStringRecord(m, u"first");
  WriteStringRecord(m, u"First");
  WritePictureRecord(m, nullptr);
  WriteBool(m, true);
  WriteStringRecord(m, u"");
  WriteActionsRecord(m, TVoActions{});
  WriteActionsRecord(m, TVoActions{});
  WriteInt32(m, 0);
  for (int i = 0; i < 7; ++i) WriteByte(m, i == 0 ? 1 : 0);  // ColumnClick stored on
  WriteByte(m, 0);
  auto view = Read<TVoListViewProps>(m);
  ASSERT_EQ(view->Items.size(), 1u);
  EXPECT_EQ(view->Items[0]->ImageIndex, -1);
  EXPECT_EQ(view->Items[0]->Caption, u"First");
  EXPECT_FALSE(view->ColumnClick);  // the stored byte is skipped
}

// Neither value set here survives: ColumnClick reads back false and ShowColumnHeaders reads back
// true.
TEST(VisualStreams, ListViewSavedWithColumnClickReloadsWithout) {
  TVoListViewProps view;
  view.ColumnClick = true;
  view.ShowColumnHeaders = false;
  MemoryStream m(Write(view));
  auto back = Read<TVoListViewProps>(m);
  EXPECT_FALSE(back->ColumnClick);
  EXPECT_TRUE(back->ShowColumnHeaders);
}

// The fade block writes FadeOutStep earlier and again as its final four bytes; the test checks the
// final copy is the one kept.
TEST(VisualStreams, FadeBlockCarriesFadeOutStepTwice) {
  TFadeParam fade;
  fade.FadeOutStep = 33;
  MemoryStream m;
  StreamFieldWriter w(m);
  w.Top(fade, TFadeParam::kVersion);
  // Version plus six int32s and two one-byte fields: 30 bytes in all.
  ASSERT_EQ(m.Size(), 4 + 4 + 1 + 4 + 1 + 4 + 4 + 4 + 4);
  m.Seek(m.Size() - 4);
  EXPECT_EQ(ReadInt32(m), 33);
  // The reader stores the second copy into FadeOutStep.
  m.Seek(m.Size() - 4);
  // Overwriting only the trailing copy and reading 44 back shows the later copy overrides whatever
  // the earlier one held.
  WriteInt32(m, 44);
  m.Seek(0);
  TFadeParam back;
  StreamFieldReader r(m);
  r.Top(back, TFadeParam::kVersion);
  EXPECT_EQ(back.FadeOutStep, 44);
}

// An image without a picture writes its version, a zero-length picture and one more four-byte
// field: 12 bytes, the middle four all zero.
TEST(VisualStreams, EmptyPictureIsFourZeroBytes) {
  TVoImageProps image;
  std::vector<uint8_t> bytes = Write(image);
  ASSERT_EQ(bytes.size(), 4u + 4u + 4u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), std::vector<uint8_t>(4, 0));
}

TEST(VisualStreams, TextReservedByteIsWrittenZeroAndSkipped) {
  TVoTextProps text;
  std::vector<uint8_t> bytes = Write(text);
  // Lines is UTF-16, two bytes per unit after a four-byte length, and the alignment and auto-size
  // bytes follow; with empty Lines the reserved byte sits at 10.
  size_t at = 4 + 4 + text.Lines.size() * 2 + 2;  // version, lines, alignment, auto-size
  ASSERT_EQ(bytes[at], 0);
  // A nonzero reserved byte must be ignored on read and rewritten as zero, so both writes match.
  bytes[at] = 0x7F;
  MemoryStream m(bytes);
  auto back = Read<TVoTextProps>(m);
  EXPECT_EQ(Write(*back), Write(text));
}

// The header is a version-1 tree view with one top node; 400 levels of single-child nodes follow,
// and the reader must refuse that depth with StreamReadError.
TEST(VisualStreams, TreeNodesNestedTooDeeplyAreRefused) {
  MemoryStream m;
  WriteInt32(m, 1);
  WriteStringRecord(m, u"");
  WriteByte(m, 0);
  WriteActionsGroupRecord(m, TVoActionsGroup{});
  WriteFontRecord(m, TFont{});
  WriteByte(m, 1);
  WriteInt32(m, 0);
  WriteInt32(m, 18);
  WriteInt32(m, 18);
  for (int i = 0; i < 5; ++i) WriteByte(m, 1);
  WriteInt32(m, 1);
  WriteStringRecord(m, u"");
  // 400 nested nodes, one child each.
  WriteInt32(m, 1);
  TListViewItem item;
  for (int depth = 0; depth < 400; ++depth) {
    StreamFieldWriter w(m);
    w.Top(item, TListViewItem::kVersion);
    // Each node is followed by a child count of 1, so every node opens one more level.
    WriteInt32(m, 1);
  }
  m.Seek(0);
  auto tree = NewObjectProps(otTreeView);
  EXPECT_THROW(ReadObjectProps(m, *tree), StreamReadError);
}

}  // namespace
}  // namespace kv
