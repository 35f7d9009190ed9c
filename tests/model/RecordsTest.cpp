// The shared records: exact bytes where the format fixes them, round trips,
// version words and the site codes of the failure boxes.
#include "model/Records.h"

#include <gtest/gtest.h>

#include "ModelSamples.h"
#include "model/Global.h"
#include "support/AllocationCap.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Runs a writer against an empty memory stream and returns everything it wrote, so a record can be
// compared byte for byte.
std::vector<uint8_t> Bytes(const std::function<void(Stream&)>& write) {
  MemoryStream s;
  write(s);
  return s.Bytes();
}

TEST(Records, EmptyActionListIs45Bytes) {
  TVoActions empty;
  auto b = Bytes([&](Stream& s) { WriteActionsRecord(s, empty); });
  const std::vector<uint8_t> expected = {
      0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0,      // marker -1, list version 1
      0, 0, 0, 0, 0, 0, 0, 0, 8,               // container: version 0, empty name, vtArray
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // integer 0, float 0
      0, 0, 0, 0, 0, 0, 0, 0,                  // empty string, 0 elements
      0, 0, 0, 0, 0, 0, 0, 0};                 // empty StringParam, 0 actions
  EXPECT_EQ(b.size(), 45u);
  // The groups add up to 8 + 9 + 12 + 8 + 8 = 45; each count, length and version is a
  // little-endian int32.
  EXPECT_EQ(b, expected);
}

TEST(Records, LegacyActionListReadsActionsWithoutLocals) {
  TVoAction one;
  one.Command = ctMessage;
  one.Param1 = u"hi";
  MemoryStream s;
  // The older list form has no -1 marker: the first int32 is the action count itself, here 3,
  // followed by the actions.
  WriteInt32(s, 3);
  for (int i = 0; i < 3; ++i) WriteActionRecord(s, one);
  s.Seek(0);
  TVoActions list;
  list.StringParam = u"stale";
  list.Variables.ArrayValue.push_back(test::SampleVariable(u"x", vtInteger));
  // The stale StringParam and local variable set before the read must be cleared, since the older
  // form has no place for either.
  ReadActionsRecord(s, list);
  ASSERT_EQ(list.Actions.size(), 3u);
  EXPECT_EQ(list.Actions[2]->Param1, u"hi");
  EXPECT_TRUE(list.Variables.ArrayValue.empty());
  EXPECT_TRUE(list.StringParam.empty());
  // Nothing remains, so the reader consumed exactly the three action records.
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(Records, EveryRecordRewritesIdentically) {
  struct Case {
    const char* name;
    std::function<void(Stream&)> write;
    std::function<void(Stream&, Stream&)> readAndWrite;
  };
  TVoActions actions;
  test::FillSampleActions(actions, 3);
  TVoActionsGroup group;
  group.ActionsGroup.push_back(std::make_unique<TVoActions>());
  test::FillSampleActions(*group.ActionsGroup.back(), 1);
  group.ActionsGroup.back()->StringParam = u"Method";
  auto variable = test::SampleVariable(u"arr", vtArray, 3);
  TConnectionData connection{u"Db", u"File=x", dctFile, 5, true, true, {}};
  TObjectInfo info;
  info.ObjectName = u"Root";
  info.Objects.push_back(std::make_unique<TObjectInfo>());
  info.Objects.back()->ObjectName = u"Child";
  info.Objects.back()->ObjectType = otVariableList;
  TFormData entry;
  entry.FormName = u"Main";
  entry.WebFormCaption = u"Caption";
  entry.WebFormColor = -16777201;
  entry.WebFormDataPosition = 4;
  entry.WebFormObjectsPosition = 321;
  entry.Position = 1000;
  entry.Length = 77;
  Case cases[] = {
      {"actions", [&](Stream& s) { WriteActionsRecord(s, actions); },
       [](Stream& in, Stream& out) { TVoActions a; ReadActionsRecord(in, a); WriteActionsRecord(out, a); }},
      {"group", [&](Stream& s) { WriteActionsGroupRecord(s, group); },
       [](Stream& in, Stream& out) { TVoActionsGroup g; ReadActionsGroupRecord(in, g); WriteActionsGroupRecord(out, g); }},
      {"variable", [&](Stream& s) { WriteVariableRecord(s, *variable); },
       [](Stream& in, Stream& out) { TVariable v; ReadVariableRecord(in, v); WriteVariableRecord(out, v); }},
      {"connection", [&](Stream& s) { WriteConnectionRecord(s, connection); },
       [](Stream& in, Stream& out) { TConnectionData c; ReadConnectionRecord(in, c); WriteConnectionRecord(out, c); }},
      {"object-info", [&](Stream& s) { WriteObjectInfoRecord(s, info); },
       [](Stream& in, Stream& out) { TObjectInfo i; ReadObjectInfoRecord(in, i); WriteObjectInfoRecord(out, i); }},
      {"form entry", [&](Stream& s) { WriteFormTableEntry(s, entry); },
       [](Stream& in, Stream& out) { TFormData f; ReadFormTableEntry(in, f); WriteFormTableEntry(out, f); }},
      {"form block", [](Stream& s) { auto b = test::SampleFormBlock(0); s.WriteExact(b.data(), b.size()); },
       [](Stream& in, Stream& out) {
         // The block's own records, in the order they were written.
         EXPECT_EQ(ReadInt32(in), 1);
         WriteInt32(out, 1);
         std::vector<std::unique_ptr<TVariable>> vars;
         ReadVariableList(in, vars);
         WriteVariableList(out, vars);
         for (int i = 0; i < 2; ++i) {
           TVoActionsGroup g;
           ReadActionsGroupRecord(in, g);
           WriteActionsGroupRecord(out, g);
         }
         WriteStringRec(out, ReadStringRec(in));
         std::vector<std::unique_ptr<TMenuItemData>> menu;
         ReadMenuItems(in, &menu);
         WriteMenuItems(out, menu);
         TStatusPanelData panel;
         ReadStatusPanelRecord(in, panel);
         WriteStatusPanelRecord(out, panel);
         TVoObject root;
         ReadObjectRecord(in, root, nullptr, ObjectRecordIo{});
         WriteObjectRecord(out, root, ObjectRecordIo{});
       }},
  };
  test::ScopedRecordingUi ui;
  // Each case writes a sample, reads it into a fresh record and writes it again; a fully consumed
  // input catches a reader that stops short, and equal bytes catch a field that is lost, altered
  // or added.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream first;
    c.write(first);
    first.Seek(0);
    MemoryStream second;
    c.readAndWrite(first, second);
    EXPECT_EQ(first.Remaining(), 0);
    EXPECT_EQ(first.Bytes(), second.Bytes());
  }
  // A round trip of valid data must not show any box.
  EXPECT_TRUE(ui.shown().empty());
}

TEST(Records, PictureAndFontFlagsOfAnAction) {
  TVoAction a;
  a.Picture = std::make_unique<TPicture>();  // empty: flag 0, no record
  // Bytes 22 to 29 are the picture flag and the font flag as two int32 zeros; the present but
  // empty picture must not raise the first.
  auto b = Bytes([&](Stream& s) { WriteActionRecord(s, a); });
  // header 4 + command 1 + three empty strings 12 + bool 1 + int 4 = 22
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 22, b.begin() + 30), std::vector<uint8_t>(8, 0));
  // A picture record without class name has no byte count.
  auto p = Bytes([&](Stream& s) { WritePictureRecord(s, nullptr); });
  // A null picture writes only the empty class name, a single int32 zero.
  EXPECT_EQ(p, std::vector<uint8_t>(4, 0));
  // Class names match without case and come back canonical.
  MemoryStream s;
  WriteStringRecord(s, u"tgifimage");
  WriteInt32(s, 2);
  WriteByte(s, 'G');
  WriteByte(s, 'I');
  s.Seek(0);
  // The record is a lower-case class name, a byte count of 2 and the two data bytes; reading
  // restores the registered spelling of the name.
  TPicture read = ReadPictureRecord(s);
  EXPECT_EQ(read.ClassName, u"TGIFImage");
  EXPECT_EQ(read.Data.size(), 2u);
}

TEST(Records, MenuHintPacksTheActionListIntoAsManyCharactersAsBytes) {
  TVoActions list;
  list.Actions.push_back(std::make_unique<TVoAction>());
  list.Actions.back()->Param1 = u"x";
  MemoryStream record;
  WriteActionsRecord(record, list);
  const size_t n = record.Bytes().size();
  // An odd size leaves the last byte alone in its character. For n = 101: the name fills
  // characters 0 to 6, the separator is 7, characters 8 to 58 hold two bytes each, 58 holds byte
  // 100 alone, and 59 to 108 are zero, 109 in all.
  ASSERT_EQ(n % 2, 1u) << "fixture must be odd";
  String hint = PackMenuItemHint(u"mnuSave", list);
  ASSERT_EQ(hint.size(), 7 + 1 + n);
  EXPECT_EQ(hint[7], u'\x0001');
  const size_t lastData = 8 + n / 2;  // the character holding the last byte alone
  EXPECT_EQ(hint[lastData], record.Bytes()[n - 1]);
  for (size_t i = lastData + 1; i < hint.size(); ++i) EXPECT_EQ(hint[i], 0) << i;
  // The name is the text before the separator, and unpacking rebuilds the action list from the
  // paired bytes.
  EXPECT_EQ(MenuItemNameFromHint(hint), u"mnuSave");
  TVoActions back;
  UnpackMenuItemActions(hint, back);
  ASSERT_EQ(back.Actions.size(), 1u);
  EXPECT_EQ(back.Actions[0]->Param1, u"x");
}

TEST(Records, MenuItemsReadWithoutAMenuAreDiscarded) {
  TMenuItemData item;
  item.Hint = u"top";
  item.Items.push_back(std::make_unique<TMenuItemData>());
  MemoryStream s;
  WriteMenuItemRecord(s, item);
  WriteInt32(s, 12345);
  s.Seek(0);
  // With no menu to receive it, the item and its child are read and dropped; 12345 comes next only
  // if exactly the item's bytes were consumed.
  ReadMenuItemRecord(s, nullptr);
  EXPECT_EQ(ReadInt32(s), 12345);
}

TEST(Records, VersionOutOfRangeShowsTheDataError) {
  test::ScopedRecordingUi ui;
  MemoryStream s;
  WriteInt32(s, -1);
  WriteInt32(s, 2);  // action list version 2 is unknown
  s.Seek(0);
  TVoActions list;
  EXPECT_THROW(ReadActionsRecord(s, list), RecordError);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, u"Invalid data, maybe software version problem.");
  // The reader shows the single "Data Error" box itself and then throws, so callers only need to
  // catch.
  EXPECT_EQ(ui.shown()[0].caption, u"Data Error");
}

TEST(Records, TruncationIsReportedOnceByTheInnermostRecord) {
  struct Case {
    const char* name;
    int cut;      // bytes removed from the end
    const char16_t* site;
  };
  TVoActions list;
  list.Actions.push_back(std::make_unique<TVoAction>());
  list.Actions[0]->Font = std::make_unique<TFont>();
  MemoryStream full;
  WriteActionsRecord(full, list);
  // The font ends 90 bytes before the end (two empty lists of 45 bytes).
  Case cases[] = {{"inside the font's size", 90 + 3, u"/5208)."},
                  {"inside Actions2's count", 3, u"/5512)."},
                  {"inside Actions2's locals", 10, u"/0)."},
                  {"inside the font name", 90 + 6 + 8 + 1, u"/5210)."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedRecordingUi ui;
    std::vector<uint8_t> bytes = full.Bytes();
    // Cuts count from the end: 93 removes the last 3 bytes of the font's size field, and 105 falls
    // inside the font name.
    bytes.resize(bytes.size() - c.cut);
    MemoryStream s(bytes);
    TVoActions out;
    EXPECT_THROW(ReadActionsRecord(s, out), RecordError);
    ASSERT_EQ(ui.shown().size(), 1u);
    // Only the innermost record that ran out shows a box with its site code; the records around it
    // pass the error on without a second box.
    EXPECT_NE(ui.shown()[0].text.find(c.site), String::npos) << ToUtf8(ui.shown()[0].text);
    EXPECT_EQ(ui.shown()[0].caption, u"Error");
  }
}

// An action record written out by hand: version 0, the command byte, three
// empty strings, OptionBool 0, OptionInt 0, no picture, no font, two legacy
// empty lists.
std::vector<uint8_t> ActionBytes(uint8_t command) {
  std::vector<uint8_t> b = {0, 0, 0, 0, command};
  for (int i = 0; i < 3; ++i) b.insert(b.end(), {0, 0, 0, 0});
  b.push_back(0);
  // Version and command byte, three empty strings as zero lengths, the OptionBool byte, then five
  // zero int32s: OptionInt, the picture and font flags, and the counts of the two legacy lists, 30
  // bytes in all.
  for (int i = 0; i < 5; ++i) b.insert(b.end(), {0, 0, 0, 0});
  return b;
}

TEST(Records, CommandsOfLaterVersionsReadAndWriteBack) {
  // Command numbers beyond those known are kept as read, up to the top byte value 255, so that
  // newer files read and write back.
  for (int command : {81, 82, 200, 255}) {
    test::ScopedRecordingUi ui;
    const std::vector<uint8_t> bytes = ActionBytes(static_cast<uint8_t>(command));
    ASSERT_EQ(bytes.size(), 4u + 1 + 12 + 1 + 4 + 4 + 4 + 8);
    MemoryStream s(bytes);
    TVoAction a;
    ReadActionRecord(s, a);
    EXPECT_EQ(int(a.Command), command);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_TRUE(ui.shown().empty());
    // Written back: the same 30 bytes of fields, then two empty lists of the
    // current form (45 bytes each).
    const std::vector<uint8_t> out = Bytes([&](Stream& o) { WriteActionRecord(o, a); });
    ASSERT_EQ(out.size(), 30u + 45 + 45);
    // The output is 2 × (45 − 4) = 82 bytes longer, since each 4-byte legacy count comes back as a
    // full current list.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 30), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30));
  }
}

TEST(Records, ObjectTypesOfLaterVersionsReadInTheNameTree) {
  // Version 0, name "X", type byte 200, one child: version 0, empty name,
  // type 72, no children.
  const std::vector<uint8_t> bytes = {0, 0, 0, 0, 1, 0, 0, 0, 'X', 0, 200, 1, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 72, 0, 0, 0, 0};
  test::ScopedRecordingUi ui;
  MemoryStream s(bytes);
  TObjectInfo info;
  ReadObjectInfoRecord(s, info);
  EXPECT_EQ(info.ObjectName, u"X");
  EXPECT_EQ(int(info.ObjectType), 200);
  ASSERT_EQ(info.Objects.size(), 1u);
  EXPECT_EQ(int(info.Objects[0]->ObjectType), 72);
  EXPECT_TRUE(ui.shown().empty());
  // Writing back gives the same 28 bytes, so both type bytes are kept as read.
  EXPECT_EQ(Bytes([&](Stream& out) { WriteObjectInfoRecord(out, info); }), bytes);
}

// Damaged data is named in plain words with the site code; the operating
// system's text is kept for the system's own failures.
TEST(Records, DamageIsReportedInPlainWords) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* text;
  } cases[] = {
      {"cut inside the command's first text", {0, 0, 0, 0, 5, 9, 0, 0, 0, 'a'},
       "The file is damaged or is not a Kestrova project. (Error Code: 0/5210)."},
      {"a text longer than the data", {0, 0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},
       "The file is damaged or is not a Kestrova project. (Error Code: 0/5210)."},
      {"an unknown picture class", {0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                    1, 0, 0, 0, 'Z', 0},
       "The file is damaged or is not a Kestrova project. (Error Code: 0/5206)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedRecordingUi ui;
    MemoryStream s(c.bytes);
    TVoAction a;
    // The reader shows one box and throws; the site code in the text tells which record failed.
    EXPECT_THROW(ReadActionRecord(s, a), RecordError);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ToUtf8(ui.shown()[0].text), c.text);
    EXPECT_EQ(ui.shown()[0].caption, u"Error");
  }
  // A read the system refused keeps the system's text and number.
  test::ScopedRecordingUi ui;
  // StreamOsError is the system refusing a read: GuardRecord turns it into RecordError, keeping
  // the system's text with the site code of siteActionRead instead of the damage wording.
  EXPECT_THROW(GuardRecord(siteActionRead, []() -> int { throw StreamOsError("read failed"); }), RecordError);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].text).find("The file is damaged"), std::string::npos);
  EXPECT_NE(ToUtf8(ui.shown()[0].text).find("/5510)."), std::string::npos);
}

TEST(Records, RobustAgainstAbsurdCountsAndNesting) {
  test::ScopedRecordingUi ui;
  MemoryStream s;
  WriteInt32(s, -1);
  WriteInt32(s, 0);
  WriteStringRecord(s, u"");
  WriteInt32(s, 0x7FFFFFFF);  // two billion actions announced
  s.Seek(0);
  TVoActions list;
  {
    test::ScopedAllocationCap cap(1 << 16);
    EXPECT_THROW(ReadActionsRecord(s, list), RecordError);
    // A count of 0x7FFFFFFF must fail on the missing data without reserving room for it; under a
    // 64 KB cap, refused 0 shows no request of that size was made.
    EXPECT_EQ(cap.refused(), 0u);
  }
  // Nesting deeper than the cap fails with its own message instead of
  // overflowing the stack.
  MemoryStream deep;
  // Each pass writes a variable header typed vtArray with a count of 1, whose one element is the
  // next pass, so kMaxDepth + 10 passes nest past the limit before the data ends.
  for (int i = 0; i < NestingGuard::kMaxDepth + 10; ++i) {
    WriteInt32(deep, 0);
    WriteStringRecord(deep, u"");
    WriteByte(deep, vtArray);
    WriteInt32(deep, 0);
    WriteDouble(deep, 0);
    WriteStringRecord(deep, u"");
    WriteInt32(deep, 1);
  }
  deep.Seek(0);
  TVariable v;
  // The box from the count test above is cleared so only the nesting message is counted.
  ui.ui().shown.clear();
  EXPECT_THROW(ReadVariableRecord(deep, v), RecordError);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui.shown()[0].text), "The data is nested too deeply (more than " +
                                            std::to_string(NestingGuard::kMaxDepth) + " levels). (Error Code: 0/0).");
  // The depth counter is back at 0 after the throw, so a failed read leaves no level counted
  // against the next read.
  EXPECT_EQ(RecordNestingDepth(), 0);
}

}  // namespace
}  // namespace kv
