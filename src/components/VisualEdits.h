// Property records of the edits, check boxes, radio buttons, list and combo
// boxes, date-time picker, colour box, track bar, progress bar, scroll bar
// and month calendar.
#pragma once
#include "components/VisualBlocks.h"

namespace kv {

// The text-box fields shared by edit, mask edit and spin edit, in stream
// order after their own leading fields.
struct TEditBoxFields {
  TFont Font;
  bool AutoSize = true;
  uint8_t CharCase = 0;
  int16_t PasswordChar = 0;
  int32_t MaxLength = 0;
  int32_t Color = clWindow;
  uint8_t BorderStyle = bsSingle;
  bool TabStop = true;
  // Not an override: each owner calls it from its own Visit at the point where these fields sit.
  // Adding or moving a call here changes the layout of the edit, mask edit and spin edit records
  // at once.
  void Visit(FieldVisitor& v) {
    v.Font("Font", Font);
    v.Bool("AutoSize", AutoSize);
    // Holds an ordinal of kEditCharCaseEnum: 0 ecNormal, 1 ecUpperCase, 2 ecLowerCase.
    v.Enum("CharCase", CharCase, kEditCharCaseEnum);
    // Stored as a 16-bit integer, not as a string.
    v.Int16("PasswordChar", PasswordChar);
    v.Int32("MaxLength", MaxLength);
    v.Color("Color", Color);
    // The default bsSingle is ordinal 1, the second name in the border-style table.
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("TabStop", TabStop);
  }
};

// The events group is visited first, and only when the visitor reports Since(1); otherwise Events
// is left as the base holds it. Box follows Text, and the retry settings and their four message
// strings come after Box.
struct TVoEditProps : ObjectPropsWithEvents<TVoEditProps, otEdit, 1> {
  String Text;
  TEditBoxFields Box;
  // Stored as a 32-bit integer even though it reads like a flag.
  int32_t AllowRetry = 0;
  String ErrorMessage = u"Invalid text, please retry.";
  String ErrorCaption = u"Invalid";
  String CanNotRetryMessage = u"Invalid text, can not retry.";
  String CanNotRetryCaption = u"Invalid";
  String AccurateText;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Str("Text", Text);
    Box.Visit(v);
    v.Int32("AllowRetry", AllowRetry);
    v.Str("ErrorMessage", ErrorMessage);
    v.Str("ErrorCaption", ErrorCaption);
    v.Str("CanNotRetryMessage", CanNotRetryMessage);
    v.Str("CanNotRetryCaption", CanNotRetryCaption);
    v.Str("AccurateText", AccurateText);
  }
};

// Unlike the plain edit, EditMask comes before Text, so swapping the two Str calls changes the
// layout.
struct TVoMaskEditProps : ObjectPropsWithEvents<TVoMaskEditProps, otMaskEdit, 1> {
  String EditMask;
  String Text;
  TEditBoxFields Box;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Str("EditMask", EditMask);
    v.Str("Text", Text);
    Box.Visit(v);
  }
};

struct TVoSpinEditProps : ObjectPropsWithEvents<TVoSpinEditProps, otSpinEdit, 1> {
  // Text defaults to "0", while Value, MaxValue and MinValue all default to 0; nothing here keeps
  // Text and Value in step.
  String Text = u"0";
  TEditBoxFields Box;
  int32_t Value = 0;
  int32_t MaxValue = 0;
  int32_t MinValue = 0;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Str("Text", Text);
    Box.Visit(v);
    v.Int32("Value", Value);
    v.Int32("MaxValue", MaxValue);
    v.Int32("MinValue", MinValue);
  }
};

// No CustomEvents group is visited. Alignment uses kLeftRightEnum, which covers only ordinals 0
// and 1, so the default taRightJustify (1) is its last valid value.
struct TVoCheckBoxProps : ObjectPropsOf<TVoCheckBoxProps, otCheckBox, 0> {
  String Caption;
  TFont Font;
  uint8_t Alignment = taRightJustify;
  bool Checked = false;
  bool WordWrap = false;
  int32_t Color = clBtnFace;
  bool TabStop = true;
  bool AllowGrayed = false;
  // Holds a kCheckBoxStateEnum ordinal (0 cbUnchecked, 1 cbChecked, 2 cbGrayed). It is stored
  // apart from Checked, and no code here keeps the two consistent.
  uint8_t State = 0;
  String CheckedValue = u"true";
  String UncheckedValue = u"false";
  String GrayedValue = u"null";
  String ErrorMessage = u"Please select the check box.";
  String ErrorCaption = u"Invalid";
  bool NeedCheck = true;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Enum("Alignment", Alignment, kLeftRightEnum);
    v.Bool("Checked", Checked);
    v.Bool("WordWrap", WordWrap);
    v.Color("Color", Color);
    v.Bool("TabStop", TabStop);
    v.Bool("AllowGrayed", AllowGrayed);
    v.Enum("State", State, kCheckBoxStateEnum);
    v.Str("CheckedValue", CheckedValue);
    v.Str("UncheckedValue", UncheckedValue);
    v.Str("GrayedValue", GrayedValue);
    v.Str("ErrorMessage", ErrorMessage);
    v.Str("ErrorCaption", ErrorCaption);
    v.Bool("NeedCheck", NeedCheck);
  }
};

// Same order as the check box up to TabStop, but without AllowGrayed, State and GrayedValue, so
// the two records cannot share one Visit.
struct TVoRadioButtonProps : ObjectPropsOf<TVoRadioButtonProps, otRadioButton, 0> {
  String Caption;
  TFont Font;
  uint8_t Alignment = taRightJustify;
  bool Checked = false;
  bool WordWrap = false;
  int32_t Color = clBtnFace;
  bool TabStop = true;
  String CheckedValue = u"true";
  String UncheckedValue = u"false";
  String ErrorMessage = u"Please select the radio button.";
  String ErrorCaption = u"Invalid";
  bool NeedCheck = true;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Enum("Alignment", Alignment, kLeftRightEnum);
    v.Bool("Checked", Checked);
    v.Bool("WordWrap", WordWrap);
    v.Color("Color", Color);
    v.Bool("TabStop", TabStop);
    v.Str("CheckedValue", CheckedValue);
    v.Str("UncheckedValue", UncheckedValue);
    v.Str("ErrorMessage", ErrorMessage);
    v.Str("ErrorCaption", ErrorCaption);
    v.Bool("NeedCheck", NeedCheck);
  }
};

// List box: its group starts empty (no initial custom events).
struct TVoListBoxProps : ObjectPropsWithEvents<TVoListBoxProps, otListBox, 1> {
  // Items and Values go through Lines, so each list is held as a single String rather than as
  // separate entries.
  String Items;
  String Values;
  String DataSetName;
  String ItemField;
  String ValueField;
  TFont Font;
  bool MultiSelect = false;
  int32_t ItemIndex = -1;
  int32_t Color = clWindow;
  uint8_t BorderStyle = bsSingle;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Lines("Items", Items);
    v.Lines("Values", Values);
    v.Str("DataSetName", DataSetName);
    v.Str("ItemField", ItemField);
    v.Str("ValueField", ValueField);
    v.Font("Font", Font);
    v.Bool("MultiSelect", MultiSelect);
    v.Int32("ItemIndex", ItemIndex);
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("TabStop", TabStop);
  }
};

// Same leading fields as the list box. DropDownCount takes the place of MultiSelect and there is
// no BorderStyle, so the two layouts differ after Font.
struct TVoComboBoxProps : ObjectPropsWithEvents<TVoComboBoxProps, otComboBox, 1> {
  String Items;
  String Values;
  String DataSetName;
  String ItemField;
  String ValueField;
  TFont Font;
  int32_t DropDownCount = 8;
  int32_t ItemIndex = -1;
  int32_t Color = clWindow;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Lines("Items", Items);
    v.Lines("Values", Values);
    v.Str("DataSetName", DataSetName);
    v.Str("ItemField", ItemField);
    v.Str("ValueField", ValueField);
    v.Font("Font", Font);
    v.Int32("DropDownCount", DropDownCount);
    v.Int32("ItemIndex", ItemIndex);
    v.Color("Color", Color);
    v.Bool("TabStop", TabStop);
  }
};

// The stored DateTime is kept as read; with SetNow the view shows the
// loading time instead.
struct TVoDateTimePickerProps : ObjectPropsWithEvents<TVoDateTimePickerProps, otDateTimePicker, 1> {
  int32_t Color = clWindow;
  // DateFormat, DateMode and Kind each default to ordinal 0: dfShort, dmComboBox and dtkDate.
  uint8_t DateFormat = 0;
  uint8_t DateMode = 0;
  TFont Font;
  String Format;
  uint8_t Kind = 0;
  bool SetNow = false;
  double DateTime = 0.0;
  String ValueFormat;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Color("Color", Color);
    v.Enum("DateFormat", DateFormat, kDTDateFormatEnum);
    v.Enum("DateMode", DateMode, kDTDateModeEnum);
    v.Font("Font", Font);
    v.Str("Format", Format);
    v.Enum("Kind", Kind, kDateTimeKindEnum);
    v.Bool("SetNow", SetNow);
    v.Double("DateTime", DateTime);
    v.Str("ValueFormat", ValueFormat);
  }
};

// Unlike the edit records, the events group is visited last and without a Since check, so every
// visitor reaches it.
struct TVoColorBoxProps : ObjectPropsWithEvents<TVoColorBoxProps, otColorBox, 0> {
  int32_t Color = clWindow;
  int32_t DropDownCount = 8;
  TFont Font;
  int32_t ItemHeight = 16;
  int32_t Selected = clBlack;
  // Standard, extended and system colours; the factory adds custom colour
  // and pretty names.
  uint8_t Style = 0x07 | 0x20 | 0x40;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Color("Color", Color);
    v.Int32("DropDownCount", DropDownCount);
    v.Font("Font", Font);
    v.Int32("ItemHeight", ItemHeight);
    v.Color("Selected", Selected);
    // Style goes through Set, so bit n is ordinal n of kColorBoxStylesSet. The default 0x07 | 0x20
    // | 0x40 sets bits 0, 1, 2, 5 and 6: cbStandardColors, cbExtendedColors, cbSystemColors,
    // cbCustomColor and cbPrettyNames.
    v.Set("Style", Style, kColorBoxStylesSet);
    v.Bool("TabStop", TabStop);
    v.Group("CustomEvents", Events);
  }
};

// The enum defaults are ordinals: Orientation 0 is trHorizontal, TickMarks 0 is tmBottomRight and
// TickStyle 1 is tsAuto. The events group closes the record, after TickStyle.
struct TVoTrackBarProps : ObjectPropsWithEvents<TVoTrackBarProps, otTrackBar, 0> {
  int32_t BorderWidth = 0;
  int32_t Frequency = 1;
  int32_t LineSize = 1;
  int32_t Max = 10;
  int32_t Min = 0;
  uint8_t Orientation = 0;
  int32_t PageSize = 2;
  int32_t Position = 0;
  int32_t SelEnd = 0;
  int32_t SelStart = 0;
  bool SliderVisible = true;
  bool TabStop = true;
  int32_t ThumbLength = 20;
  uint8_t TickMarks = 0;
  uint8_t TickStyle = 1;
  void Visit(FieldVisitor& v) override {
    v.Int32("BorderWidth", BorderWidth);
    v.Int32("Frequency", Frequency);
    v.Int32("LineSize", LineSize);
    v.Int32("Max", Max);
    v.Int32("Min", Min);
    v.Enum("Orientation", Orientation, kTrackBarOrientationEnum);
    v.Int32("PageSize", PageSize);
    v.Int32("Position", Position);
    v.Int32("SelEnd", SelEnd);
    v.Int32("SelStart", SelStart);
    v.Bool("SliderVisible", SliderVisible);
    v.Bool("TabStop", TabStop);
    v.Int32("ThumbLength", ThumbLength);
    v.Enum("TickMarks", TickMarks, kTickMarkEnum);
    v.Enum("TickStyle", TickStyle, kTickStyleEnum);
    v.Group("CustomEvents", Events);
  }
};

// No events group; TabStop defaults to false here, unlike every other TabStop default in this
// header. Orientation 0 is pbHorizontal.
struct TVoProgressBarProps : ObjectPropsOf<TVoProgressBarProps, otProgressBar, 0> {
  int32_t BorderWidth = 0;
  int32_t Max = 100;
  int32_t Min = 0;
  uint8_t Orientation = 0;
  int32_t Position = 0;
  bool Smooth = false;
  int32_t Step = 10;
  bool TabStop = false;
  void Visit(FieldVisitor& v) override {
    v.Int32("BorderWidth", BorderWidth);
    v.Int32("Max", Max);
    v.Int32("Min", Min);
    v.Enum("Orientation", Orientation, kProgressBarOrientationEnum);
    v.Int32("Position", Position);
    v.Bool("Smooth", Smooth);
    v.Int32("Step", Step);
    v.Bool("TabStop", TabStop);
  }
};

// Kind 0 is sbHorizontal; as with the track bar and colour box, the events group is visited last
// and unconditionally.
struct TVoScrollBarProps : ObjectPropsWithEvents<TVoScrollBarProps, otScrollBar, 0> {
  uint8_t Kind = 0;
  int32_t LargeChange = 1;
  int32_t Max = 100;
  int32_t Min = 0;
  int32_t PageSize = 0;
  int32_t Position = 0;
  int32_t SmallChange = 1;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Enum("Kind", Kind, kScrollBarKindEnum);
    v.Int32("LargeChange", LargeChange);
    v.Int32("Max", Max);
    v.Int32("Min", Min);
    v.Int32("PageSize", PageSize);
    v.Int32("Position", Position);
    v.Int32("SmallChange", SmallChange);
    v.Bool("TabStop", TabStop);
    v.Group("CustomEvents", Events);
  }
};

// Date is a double visited before TabStop, and the record has no events group.
struct TVoMonthCalendarProps : ObjectPropsOf<TVoMonthCalendarProps, otMonthCalendar, 0> {
  double Date = 0.0;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Double("Date", Date);
    v.Bool("TabStop", TabStop);
  }
};

}  // namespace kv
