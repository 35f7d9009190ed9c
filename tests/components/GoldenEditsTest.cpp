// Golden class streams of the edits, check boxes, radio buttons, list and
// combo boxes, date-time picker, colour box, track bar, progress bar,
// scroll bar and month calendar.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// Shared by every case in this file, so each Font entry in the expected list carries the same
// text. The recorder prints a font through Bytes::FontText from its name, colour, size, charset
// and style, so a font member read into the wrong place shows up as a changed Font entry.
const FontSpec kFont = Font(u"Tahoma", 0x00008000, 10, 1, 2);
// This group has two lists: the first holds one action (5, "typed") and the second is empty. One
// read therefore covers both a list with actions and a list without. The recorder prints a group
// as "[" followed by each list's text, comma-joined, then "]".
const std::vector<ListSpec> kEvents = {{u"OnChange", {{5, u"typed"}}}, {u"OnExtra", {}}};

// Font, AutoSize, CharCase, PasswordChar, MaxLength, Color, BorderStyle,
// TabStop: the fields edit, mask edit and spin edit share.
void EditBox(Bytes& b) {
  // These are the fields the edit, mask edit and spin edit share, applied through With at the
  // point where each class stores them. The Enum and Set entries expect the name at the stored
  // index, so CharCase 1 must print as "ecUpperCase". PasswordChar goes through I16 as the
  // character's code.
  b.Font("Font", kFont)
      .Bool("AutoSize", false)
      .Enum("CharCase", 1, "ecUpperCase")
      .I16("PasswordChar", '*')
      .I32("MaxLength", 12)
      .Col("Color", 0x00CCDDEE)
      .Enum("BorderStyle", 0, "bsNone")
      .Bool("TabStop", false);
}

// ExpectGolden compares the recorded fields with the expected list entry by entry. It then writes
// the object back and compares the result byte by byte. So each chain below fixes both the order
// in which the reader must visit the fields and the exact layout the writer must reproduce.
std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> c;
  // The edit stores its event group right after the version word, then Text, then the shared
  // block. The retry and message fields follow, ending with AccurateText.
  c.push_back({otEdit, Bytes()
                           .Ver(1)
                           .Group("CustomEvents", kEvents)
                           .Str("Text", u"hello")
                           .With(EditBox)
                           .I32("AllowRetry", 3)
                           .Str("ErrorMessage", u"Wrong")
                           .Str("ErrorCaption", u"Check")
                           .Str("CanNotRetryMessage", u"No more")
                           .Str("CanNotRetryCaption", u"Stop")
                           .Str("AccurateText", u"secret")});

  // The mask edit stores EditMask before Text, and both are plain strings. The mask text is not
  // applied on reading, so "123-456" must come back unchanged.
  c.push_back({otMaskEdit, Bytes()
                               .Ver(1)
                               .Group("CustomEvents", kEvents)
                               .Str("EditMask", u"000-000;1;_")
                               .Str("Text", u"123-456")
                               .With(EditBox)});

  // Value 42 agrees with Text "42", but the two are stored separately. MinValue -5 checks that I32
  // fields keep their sign through the read and the write-back.
  c.push_back({otSpinEdit, Bytes()
                               .Ver(1)
                               .Group("CustomEvents", kEvents)
                               .Str("Text", u"42")
                               .With(EditBox)
                               .I32("Value", 42)
                               .I32("MaxValue", 99)
                               .I32("MinValue", -5)});

  // The check box has version word 0 and no event group. State cbGrayed (2) is stored alongside
  // Checked true, so the reader must take each field as stored rather than derive one from the
  // other.
  c.push_back({otCheckBox, Bytes()
                               .Ver(0)
                               .Str("Caption", u"Agree")
                               .Font("Font", kFont)
                               .Enum("Alignment", 0, "taLeftJustify")
                               .Bool("Checked", true)
                               .Bool("WordWrap", true)
                               .Col("Color", 0x00112233)
                               .Bool("TabStop", false)
                               .Bool("AllowGrayed", true)
                               .Enum("State", 2, "cbGrayed")
                               .Str("CheckedValue", u"yes")
                               .Str("UncheckedValue", u"no")
                               .Str("GrayedValue", u"maybe")
                               .Str("ErrorMessage", u"Tick it")
                               .Str("ErrorCaption", u"Missing")
                               .Bool("NeedCheck", false)});

  // The radio button follows the check box order up to TabStop but has no AllowGrayed, State or
  // GrayedValue fields. A reader that took them would consume bytes and leave the stream
  // misaligned.
  c.push_back({otRadioButton, Bytes()
                                  .Ver(0)
                                  .Str("Caption", u"Red")
                                  .Font("Font", kFont)
                                  .Enum("Alignment", 0, "taLeftJustify")
                                  .Bool("Checked", true)
                                  .Bool("WordWrap", true)
                                  .Col("Color", 0x00445566)
                                  .Bool("TabStop", false)
                                  .Str("CheckedValue", u"R")
                                  .Str("UncheckedValue", u"-")
                                  .Str("ErrorMessage", u"Pick one")
                                  .Str("ErrorCaption", u"Colour")
                                  .Bool("NeedCheck", false)});

  // The list box has its own group holding one empty list. Items and Values are CRLF-separated
  // lines with a trailing CRLF, three each. ItemIndex 1 selects the second item.
  c.push_back({otListBox, Bytes()
                              .Ver(1)
                              .Group("CustomEvents", {{u"OnPick", {}}})
                              .Lines("Items", u"one\r\ntwo\r\nthree\r\n")
                              .Lines("Values", u"1\r\n2\r\n3\r\n")
                              .Str("DataSetName", u"Query1")
                              .Str("ItemField", u"Label")
                              .Str("ValueField", u"Id")
                              .Font("Font", kFont)
                              .Bool("MultiSelect", false)
                              .I32("ItemIndex", 1)
                              .Col("Color", 0x00ABCDEF)
                              .Enum("BorderStyle", 0, "bsNone")
                              .Bool("TabStop", false)});

  // The combo box stores DropDownCount where the list box stores MultiSelect, and it has no
  // BorderStyle. ItemIndex 0 is the first of its two items.
  c.push_back({otComboBox, Bytes()
                               .Ver(1)
                               .Group("CustomEvents", kEvents)
                               .Lines("Items", u"north\r\nsouth\r\n")
                               .Lines("Values", u"N\r\nS\r\n")
                               .Str("DataSetName", u"Table1")
                               .Str("ItemField", u"Name")
                               .Str("ValueField", u"Code")
                               .Font("Font", kFont)
                               .I32("DropDownCount", 12)
                               .I32("ItemIndex", 0)
                               .Col("Color", 0x00FEDCBA)
                               .Bool("TabStop", false)});

  // 45000.25 = 1.3732986450195312 * 2^15: exponent 1023 + 15, bits 0x40E5F90800000000.
  c.push_back({otDateTimePicker, Bytes()
                                     .Ver(1)
                                     .Group("CustomEvents", kEvents)
                                     .Col("Color", 0x00F0E0D0)
                                     .Enum("DateFormat", 1, "dfLong")
                                     .Enum("DateMode", 1, "dmUpDown")
                                     .Font("Font", kFont)
                                     .Str("Format", u"yyyy-MM-dd")
                                     .Enum("Kind", 1, "dtkTime")
                                     .Bool("SetNow", false)
                                     .F64("DateTime", 0x40E5F90800000000ull, "45000.25")
                                     .Str("ValueFormat", u"hh:nn")});

  // Style 0x01|0x08|0x20 = 0x29 sets bits 0, 3 and 5. SetText names the set bits from low to high,
  // joined by "|", so the expected text must list them in that order. This class stores its event
  // group last, unlike the edits.
  c.push_back({otColorBox, Bytes()
                               .Ver(0)
                               .Col("Color", 0x00DDEEFF)
                               .I32("DropDownCount", 16)
                               .Font("Font", kFont)
                               .I32("ItemHeight", 18)
                               .Col("Selected", 0x000000FF)
                               .Set("Style", 0x01 | 0x08 | 0x20,
                                    "cbStandardColors|cbIncludeNone|cbCustomColor")
                               .Bool("TabStop", false)
                               .Group("CustomEvents", kEvents)});

  // The track bar fields are stored in name order, with the event group at the end. Min -10 checks
  // a negative bound. SelStart 10, Position 20 and SelEnd 30 all lie inside -10..50.
  c.push_back({otTrackBar, Bytes()
                               .Ver(0)
                               .I32("BorderWidth", 2)
                               .I32("Frequency", 5)
                               .I32("LineSize", 3)
                               .I32("Max", 50)
                               .I32("Min", -10)
                               .Enum("Orientation", 1, "trVertical")
                               .I32("PageSize", 7)
                               .I32("Position", 20)
                               .I32("SelEnd", 30)
                               .I32("SelStart", 10)
                               .Bool("SliderVisible", false)
                               .Bool("TabStop", false)
                               .I32("ThumbLength", 14)
                               .Enum("TickMarks", 2, "tmBoth")
                               .Enum("TickStyle", 2, "tsManual")
                               .Group("CustomEvents", kEvents)});

  // The progress bar has no event group, and it is the only case here with TabStop true. Position
  // 75 lies inside 50..250, and Step 25 divides the 200-wide range evenly.
  c.push_back({otProgressBar, Bytes()
                                  .Ver(0)
                                  .I32("BorderWidth", 1)
                                  .I32("Max", 250)
                                  .I32("Min", 50)
                                  .Enum("Orientation", 1, "pbVertical")
                                  .I32("Position", 75)
                                  .Bool("Smooth", true)
                                  .I32("Step", 25)
                                  .Bool("TabStop", true)});

  // The scroll bar fields are again in name order, followed by the event group. Position 60 lies
  // inside 5..200.
  c.push_back({otScrollBar, Bytes()
                                .Ver(0)
                                .Enum("Kind", 1, "sbVertical")
                                .I32("LargeChange", 10)
                                .I32("Max", 200)
                                .I32("Min", 5)
                                .I32("PageSize", 20)
                                .I32("Position", 60)
                                .I32("SmallChange", 2)
                                .Bool("TabStop", false)
                                .Group("CustomEvents", kEvents)});

  // 44197.0 (1 January 2021) = 1.348785400390625 * 2^15: bits 0x40E594A000000000.
  c.push_back({otMonthCalendar, Bytes()
                                    .Ver(0)
                                    .F64("Date", 0x40E594A000000000ull, "44197")
                                    .Bool("TabStop", false)});
  // The cases run in this order. Because ExpectGoldenCases traces each one by its class name, a
  // failure still identifies its class.
  return c;
}

// One test covers all the classes above. An ASSERT failure inside ExpectGolden ends only that
// case, so the remaining classes are still checked.
TEST(GoldenEdits, ClassStreamsReadAndWriteTheStoredLayout) { ExpectGoldenCases(Cases()); }

}  // namespace
}  // namespace kv::golden
