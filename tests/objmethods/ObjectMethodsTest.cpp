// The methods of placed objects act on the record, tell the view, and read
// what the user sees first.
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "objmethods/ObjectMethodTestSupport.h"

namespace kv::test {
namespace {

class ObjectMethodsTest : public ObjectMethodTest {};

// Calls each family's method on an edit. The button and label families raise "The object is not …
// object." The memo family's SetText and the check box family's SetValue end without an error. The
// edit's Text stays empty, so neither call wrote into the edit record.
TEST_F(ObjectMethodsTest, WrongClassRaisesForButtonAndLabelOnly) {
  TVoObject& edit = Place(otEdit);
  // ErrorOn returns the ActionError's message, or an empty string when the call raised nothing.
  EXPECT_EQ(ErrorOn(otStandardButton, edit, u"SetCaption", {u"'x'"}), u"The object is not button object.");
  EXPECT_EQ(ErrorOn(otSimpleText, edit, u"GetCaption", {u"~"}), u"The object is not label object.");
  EXPECT_EQ(ErrorOn(otMemo, edit, u"SetText", {u"'x'"}), u"");
  EXPECT_EQ(ErrorOn(otCheckBox, edit, u"SetValue", {u"true"}), u"");
  EXPECT_EQ(Props<TVoEditProps>(edit).Text, u"");
}

TEST_F(ObjectMethodsTest, ButtonAndLabel) {
  TVoObject& button = Place(otStandardButton);
  CallOn(button, u"SetCaption", {u"'OK'"});
  EXPECT_EQ(Props<TVoStandardButtonProps>(button).Caption, u"OK");
  // Each test gets a fresh fixture, so View(0) is the view of the first object placed here, the
  // button.
  EXPECT_EQ(View(0).applied, std::vector<String>{u"Caption"});
  CallOn(button, u"Click", {});
  EXPECT_EQ(View(0).clicks, 1);
  // The trailing true is the web flag; the click count staying at 1 shows the web call did
  // nothing.
  CallOn(button, u"Click", {}, true);
  EXPECT_EQ(View(0).clicks, 1) << "Click acts on the desktop only";
  TVoObject& label = Place(otSimpleText);
  // "~" skips a position. The fourth line sets bold and the seventh sets strikeout, giving fsBold
  // | fsStrikeOut.
  CallOn(label, u"SetFontProperties", {u"'Arial'", u"~", u"12", u"true", u"~", u"~", u"true"});
  const TFont& f = Props<TVoSimpleTextProps>(label).Font;
  EXPECT_EQ(f.Name, u"Arial");
  EXPECT_EQ(f.Size, 12);
  EXPECT_EQ(f.Style, fsBold | fsStrikeOut);
  TVariable* size = Var(u"size", vtNil);
  TVariable* italic = Var(u"italic", vtNil);
  // The size is read at the third position and italic at the fifth; italic comes back as integer 0
  // because the style lacks it.
  CallOn(label, u"GetFontProperties", {u"~", u"~", u"size", u"~", u"italic"});
  EXPECT_EQ(size->IntValue, 12);
  EXPECT_EQ(italic->IntValue, 0);
}

TEST_F(ObjectMethodsTest, EditAndMemoReadWhatTheUserTyped) {
  TVoObject& edit = Place(otEdit);
  // ReadLiveState runs this closure before GetText reads the record, so "typed" is returned
  // although the record held empty text.
  View(0).live = [](ObjectProps& p) { static_cast<TVoEditProps&>(p).Text = u"typed"; };
  TVariable* s = Var(u"s", vtNil);
  CallOn(edit, u"GetText", {u"s"});
  EXPECT_EQ(s->StringValue, u"typed");

  TVoObject& memo = Place(otMemo);
  CallOn(memo, u"SetText", {u"'one'"});
  CallOn(memo, u"AddLine", {u"'two'"});
  // Each line is stored with a trailing CRLF, including the last one.
  EXPECT_EQ(Props<TVoMemoProps>(memo).Lines, u"one\r\ntwo\r\n");
  TVariable* n = Var(u"n", vtNil);
  CallOn(memo, u"GetLineCount", {u"n"});
  EXPECT_EQ(n->IntValue, 2);
  s->StringValue = u"before";
  CallOn(memo, u"GetLine", {u"s", u"2"});  // index equal to the count writes nothing
  EXPECT_EQ(s->StringValue, u"before");
  CallOn(memo, u"GetLine", {u"s", u"1"});
  EXPECT_EQ(s->StringValue, u"two");
  CallOn(memo, u"DeleteLine", {u"0"});
  // An index past the end deletes nothing.
  CallOn(memo, u"DeleteLine", {u"7"});
  EXPECT_EQ(Props<TVoMemoProps>(memo).Lines, u"two\r\n");
  TempDir dir;
  String file = u"'" + dir.FileW("memo.txt") + u"'";
  CallOn(memo, u"SaveToFile", {file});
  CallOn(memo, u"Clear", {});
  EXPECT_EQ(Props<TVoMemoProps>(memo).Lines, u"");
  // Clearing first proves the lines come back from the saved file.
  CallOn(memo, u"LoadFromFile", {file});
  EXPECT_EQ(Props<TVoMemoProps>(memo).Lines, u"two\r\n");
  EXPECT_EQ(ErrorOn(otMemo, memo, u"LoadFromFile", {u"'" + dir.FileW("missing.txt") + u"'"}),
            u"Cannot open file \"" + dir.FileW("missing.txt") + u"\".");
}

TEST_F(ObjectMethodsTest, RichTextTextAndFiles) {
  TVoObject& rich = Place(otRichText);
  auto& props = Props<TVoRichTextProps>(rich);
  props.Font.Name = u"Arial";
  props.Font.Size = 10;
  Str(u"text", u"a{b}\r\nCaf\u00e9");
  CallOn(rich, u"SetText", {u"text"});
  const std::string expected = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\{b\\}\\par Caf\\u233?}";
  EXPECT_EQ(std::string(props.Document.begin(), props.Document.end()), expected);
  ASSERT_FALSE(View(0).applied.empty());
  EXPECT_EQ(View(0).applied.back(), u"Document");
  TVariable* out = Var(u"out", vtNil);
  CallOn(rich, u"GetText", {u"out"});
  EXPECT_EQ(out->StringValue, u"a{b}\r\nCaf\u00e9\r\n");  // lines, as a memo's

  // What the user typed is read from the control first.
  View(0).live = [](ObjectProps& p) {
    const std::string doc = "{\\rtf1 typed\\par}";
    static_cast<TVoRichTextProps&>(p).Document.assign(doc.begin(), doc.end());
  };
  // The closure writes into Document itself, so the record keeps "{\rtf1 typed\par}" after this
  // read. That is why the file saved below holds it.
  CallOn(rich, u"GetText", {u"out"});
  EXPECT_EQ(out->StringValue, u"typed\r\n");
  View(0).live = nullptr;

  // The file holds the document as stored; loading it back gives the same bytes.
  TempDir dir;
  String file = u"'" + dir.FileW("doc.rtf") + u"'";
  CallOn(rich, u"SaveToFile", {file});
  // Emptying Document shows the bytes after LoadFromFile come from the file.
  props.Document.clear();
  CallOn(rich, u"LoadFromFile", {file});
  const std::string typed = "{\\rtf1 typed\\par}";
  EXPECT_EQ(std::string(props.Document.begin(), props.Document.end()), typed);
  EXPECT_EQ(ErrorOn(otRichText, rich, u"LoadFromFile", {u"'" + dir.FileW("missing.rtf") + u"'"}),
            u"Cannot open file \"" + dir.FileW("missing.rtf") + u"\".");
  // A plain-text object keeps plain text.
  props.PlainText = true;
  CallOn(rich, u"SetText", {u"text"});
  // With PlainText the text is stored without RTF wrapping, as UTF-8, so é takes the two bytes C3
  // A9.
  EXPECT_EQ(std::string(props.Document.begin(), props.Document.end()), "a{b}\r\nCaf\xC3\xA9");
}

TEST_F(ObjectMethodsTest, PanelBoundsColourAndCommonMethods) {
  TVoObject& panel = Place(otPanel);
  panel.Left = 10, panel.Top = 20, panel.Width = 30, panel.Height = 40;
  // Only the third position, Width, is given; "~" leaves Left, Top and Height as they were.
  CallOn(panel, u"SetBounds", {u"~", u"~", u"99"});  // only Width
  EXPECT_EQ(panel.Left, 10);
  EXPECT_EQ(panel.Top, 20);
  EXPECT_EQ(panel.Width, 99);
  EXPECT_EQ(panel.Height, 40);
  CallOn(panel, u"SetBackColor", {u"$00FF00"});
  EXPECT_EQ(Props<TVoPanelProps>(panel).Color, 0x00FF00);
  TVariable* b = Var(u"b", vtNil);
  CallOn(panel, u"SetEnabled", {u"false"});
  CallOn(panel, u"GetEnabled", {u"b"});
  // GetEnabled turns the Nil variable into a Boolean and stores false as IntValue 0.
  EXPECT_EQ(b->VarType, vtBoolean);
  EXPECT_EQ(b->IntValue, 0);
  CallOn(panel, u"SetVisible", {u"false"});
  EXPECT_FALSE(dynamic_cast<TVoControl*>(panel.ObjectControl.get())->Shown);
  // SetBounds, SetEnabled and SetVisible go through ApplyCommon, hence at least three calls.
  EXPECT_GE(View(0).commons, 3);
  // The common methods do not apply to timers: the Timer's own SetEnabled does.
  TVoObject& timer = Place(otTimer);
  CallOn(timer, u"SetEnabled", {u"false"});
  EXPECT_FALSE(Props<TVoTimerProps>(timer).Enabled);
  // A negative interval is refused and the interval stays at 1000.
  CallOn(timer, u"SetInterval", {u"-5"});
  EXPECT_EQ(Props<TVoTimerProps>(timer).Interval, 1000);
}

TEST_F(ObjectMethodsTest, ChoiceControls) {
  TVoObject& list = Place(otListBox);
  CallOn(list, u"SetItemsText", {u"'a'"});
  CallOn(list, u"AddItem", {u"'b'"});
  EXPECT_EQ(Props<TVoListBoxProps>(list).Items, u"a\r\nb\r\n");
  TVariable* s = Str(u"s", u"x");
  TVariable* n = Var(u"n", vtNil);
  CallOn(list, u"GetText", {u"s"});
  // With no item selected the variable is overwritten with an empty string, replacing "x".
  EXPECT_EQ(s->StringValue, u"") << "no item selected";
  CallOn(list, u"SetItemIndex", {u"1"});
  CallOn(list, u"GetText", {u"s"});
  EXPECT_EQ(s->StringValue, u"b");
  // Index 9 is past the two items and is ignored, so the selection stays at 1.
  CallOn(list, u"SetItemIndex", {u"9"});
  CallOn(list, u"GetItemIndex", {u"n"});
  EXPECT_EQ(n->IntValue, 1);

  TVoObject& combo = Place(otComboBox);
  CallOn(combo, u"SetItemsText", {u"'red'"});
  CallOn(combo, u"AddItem", {u"'green'"});
  // SetText selects the item whose text matches; "green" is item 1.
  CallOn(combo, u"SetText", {u"'green'"});
  EXPECT_EQ(Props<TVoComboBoxProps>(combo).ItemIndex, 1);
  CallOn(combo, u"SetText", {u"'blue'"});
  EXPECT_EQ(Props<TVoComboBoxProps>(combo).ItemIndex, 1) << "no match keeps the selection";

  TVoObject& check = Place(otCheckBox);
  CallOn(check, u"SetValue", {u"true"});
  EXPECT_TRUE(Props<TVoCheckBoxProps>(check).Checked);
  TVoObject& track = Place(otTrackBar);  // 0..10
  CallOn(track, u"SetPosition", {u"50"});
  // Fifty is clamped to the maximum, 10.
  EXPECT_EQ(Props<TVoTrackBarProps>(track).Position, 10);
  CallOn(track, u"SetPosition", {u"3"}, true);
  EXPECT_EQ(Props<TVoTrackBarProps>(track).Position, 10) << "desktop only";
  TVoObject& picker = Place(otDateTimePicker);
  CallOn(picker, u"SetDateTime", {u"45351.5"});
  EXPECT_EQ(Props<TVoDateTimePickerProps>(picker).DateTime, 45351.5);
  // 1e300 is refused and the earlier date-time is kept.
  CallOn(picker, u"SetDateTime", {u"1e300"});
  EXPECT_EQ(Props<TVoDateTimePickerProps>(picker).DateTime, 45351.5);
  TVoObject& color = Place(otColorBox);
  CallOn(color, u"SetSelectedColor", {u"255"});
  EXPECT_EQ(Props<TVoColorBoxProps>(color).Selected, 255);
}

TEST_F(ObjectMethodsTest, VariableListAndSubLists) {
  TVoObject& vl = Place(otVariableList);
  TVariable* i = Int(u"i", 42);
  TVariable* at = Var(u"at", vtNil);
  // Add appends i and writes its position, 0, into at.
  CallOn(vl, u"Add", {u"i", u"at"});
  EXPECT_EQ(at->IntValue, 0);
  TVariable* sub = Var(u"sub", vtNil);
  CallOn(vl, u"AddSubList", {u"sub"});
  ASSERT_EQ(sub->VarType, vtPointer);
  // A sub-list answers the same methods.
  TVoAction a;
  a.Command = ctCallMethod;
  a.OptionInt = otVariableList;
  a.Param2 = u"Add";
  a.Param3 = u"sub\r\ni";
  DoCallMethod(a, context);
  EXPECT_EQ(Props<TVoVariableListProps>(vl).List.GetSubList(0)->GetCount(), 1);
  i->IntValue = 0;
  // Read copies element 0, the 42 added earlier, back into i.
  CallOn(vl, u"Read", {u"i", u"0"});
  EXPECT_EQ(i->IntValue, 42);
  // An index past the last element raises an error naming that index.
  EXPECT_EQ(ErrorOn(otVariableList, vl, u"Read", {u"i", u"5"}), u"List index out of bounds (5).");
  // A file in a missing folder fails with a message that does not name the file.
  EXPECT_EQ(ErrorOn(otVariableList, vl, u"LoadFromFile", {u"'/no/such/folder/x.kvl'"}), u"Failed to read file.");
}

}  // namespace
}  // namespace kv::test
