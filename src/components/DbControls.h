// Property records of the data-aware controls (all but the grid). Each
// stores the name of its data-set object and its data field; the binding to
// the live data source is made after the form has loaded.
#pragma once
#include "components/DbEnums.h"
#include "components/VisualEnums.h"

namespace kv {

// Ten low bits are set, bits 0 to 9, one for each name from nbFirst to nbRefresh in the
// navigate-button table, since a set stores bit n for ordinal n. It is the default of
// VisibleButtons.
constexpr uint16_t kAllNavigateButtons = 0x03FF;  // nbFirst .. nbRefresh

// The last template argument matches the highest version Visit tests with Since; the navigator
// tests none and stays at 0. Visit names each field in stored order, so moving or inserting a call
// changes how existing streams are read.
struct TVoDBNavigatorProps : ObjectPropsOf<TVoDBNavigatorProps, otDBNavigator, 0> {
  bool ConfirmDelete = true;
  String DataSetName;
  String Hints;  // lines
  bool TabStop = false;
  uint16_t VisibleButtons = kAllNavigateButtons;
  void Visit(FieldVisitor& v) override {
    v.Bool("ConfirmDelete", ConfirmDelete);
    v.Str("DataSetName", DataSetName);
    v.Lines("Hints", Hints);
    v.Bool("TabStop", TabStop);
    // Set16 stores the buttons as a 16-bit mask against the navigate-button names, e.g. 0x0003
    // holds only nbFirst and nbPrior.
    v.Set16("VisibleButtons", VisibleButtons, kNavigateBtnSet);
  }
};

// Version 0 with no event group: every call in Visit runs for every stream, in the order written.
struct TVoDBTextProps : ObjectPropsOf<TVoDBTextProps, otDBText, 0> {
  uint8_t Alignment = taLeftJustify;
  bool AutoSize = false;
  int32_t Color = clBtnFace;
  String DataField;
  String DataSetName;
  TFont Font;
  bool Transparent = false;
  bool WordWrap = false;
  void Visit(FieldVisitor& v) override {
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoSize", AutoSize);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Bool("Transparent", Transparent);
    v.Bool("WordWrap", WordWrap);
  }
};

// Derives from ObjectPropsWithEvents at version 1, which supplies Events. Only a stream of version
// 1 or later holds the CustomEvents group, and it comes before every other field.
struct TVoDBEditProps : ObjectPropsWithEvents<TVoDBEditProps, otDBEdit, 1> {
  bool AutoSize = true;
  uint8_t BorderStyle = bsSingle;
  uint8_t CharCase = 0;  // ecNormal
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  TFont Font;
  int32_t MaxLength = 0;
  bool ReadOnly = false;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    // For a version-0 stream Since(1) is false, so Events keeps whatever it held and reading goes
    // straight to AutoSize.
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Bool("AutoSize", AutoSize);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Enum("CharCase", CharCase, kEditCharCaseEnum);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Int32("MaxLength", MaxLength);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
  }
};

// Follows the edit record's layout: the event group first from version 1, then the fields in name
// order. It adds alignment, scroll bars and word wrap.
struct TVoDBMemoProps : ObjectPropsWithEvents<TVoDBMemoProps, otDBMemo, 1> {
  uint8_t Alignment = taLeftJustify;
  bool AutoDisplay = true;
  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  TFont Font;
  int32_t MaxLength = 0;
  bool ReadOnly = false;
  uint8_t ScrollBars = ssNone;
  bool TabStop = true;
  bool WordWrap = true;
  // The Since check must stay the first call so the event group keeps its place at the head of a
  // version-1 stream.
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoDisplay", AutoDisplay);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Int32("MaxLength", MaxLength);
    v.Bool("ReadOnly", ReadOnly);
    v.Enum("ScrollBars", ScrollBars, kScrollStyleEnum);
    v.Bool("TabStop", TabStop);
    v.Bool("WordWrap", WordWrap);
  }
};

// Version 1 added the checked and unchecked values at the head of the stream instead of an event
// group. A version-0 stream leaves them at "True" and "False".
struct TVoDBCheckBoxProps : ObjectPropsOf<TVoDBCheckBoxProps, otDBCheckBox, 1> {
  String ValueChecked = u"True";     // [v 1]
  String ValueUnchecked = u"False";  // [v 1]
  // Stored against kLeftRightEnum rather than the alignment table the text controls use.
  uint8_t Alignment = taRightJustify;  // TLeftRight
  String Caption;
  int32_t Color = clBtnFace;
  String DataField;
  String DataSetName;
  TFont Font;
  bool ReadOnly = false;
  bool TabStop = true;
  bool WordWrap = false;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) {
      v.Str("ValueChecked", ValueChecked);
      v.Str("ValueUnchecked", ValueUnchecked);
    }
    v.Enum("Alignment", Alignment, kLeftRightEnum);
    v.Str("Caption", Caption);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
    v.Bool("WordWrap", WordWrap);
  }
};

// Items is a multi-line string handled by v.Lines. This is version 0 with no events, so every call
// runs for every stream.
struct TVoDBListBoxProps : ObjectPropsOf<TVoDBListBoxProps, otDBListBox, 0> {
  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  TFont Font;
  String Items;  // lines
  bool ReadOnly = false;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Lines("Items", Items);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
  }
};

// As with the edit, version 1 brings the event group to the head of the stream.
struct TVoDBComboBoxProps : ObjectPropsWithEvents<TVoDBComboBoxProps, otDBComboBox, 1> {
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  int32_t DropDownCount = 8;
  TFont Font;
  String Items;  // lines
  bool ReadOnly = false;
  uint8_t Style = 0;  // csDropDown
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Group("CustomEvents", Events);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Int32("DropDownCount", DropDownCount);
    v.Font("Font", Font);
    v.Lines("Items", Items);
    v.Bool("ReadOnly", ReadOnly);
    v.Enum("Style", Style, kComboBoxStyleEnum);
    v.Bool("TabStop", TabStop);
  }
};

// Items and Values are two separate line lists; nothing in this record ties the nth item to the
// nth value.
struct TVoDBRadioGroupProps : ObjectPropsOf<TVoDBRadioGroupProps, otDBRadioGroup, 0> {
  String Caption;
  int32_t Color = clBtnFace;
  String DataField;
  String DataSetName;
  TFont Font;
  String Items;  // lines
  bool ReadOnly = false;
  bool TabStop = true;
  String Values;  // lines
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Lines("Items", Items);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
    v.Lines("Values", Values);
  }
};

// Two data sets are named: DataSetName for the bound field and ListDataSetName for the list
// source. ListDataSetName is stored after ListFieldIndex rather than beside DataSetName, so the
// call order does not follow the names alone.
struct TVoDBLookupListBoxProps : ObjectPropsOf<TVoDBLookupListBoxProps, otDBLookupListBox, 0> {
  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  TFont Font;
  String KeyField;
  String ListField;
  int32_t ListFieldIndex = 0;
  String ListDataSetName;  // the data-set object supplying the list
  // Kept as int16_t and visited with Int16, unlike the other integers here, which use Int32.
  int16_t NullValueKey = 0;
  bool ReadOnly = false;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Str("KeyField", KeyField);
    v.Str("ListField", ListField);
    v.Int32("ListFieldIndex", ListFieldIndex);
    v.Str("ListDataSetName", ListDataSetName);
    v.Int16("NullValueKey", NullValueKey);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
  }
};

// Has the same fields as the lookup list box, with the drop-down settings in place of BorderStyle.
// Version 0, no events.
struct TVoDBLookupComboBoxProps
    : ObjectPropsOf<TVoDBLookupComboBoxProps, otDBLookupComboBox, 0> {
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  uint8_t DropDownAlign = 0;  // daLeft
  int32_t DropDownRows = 7;
  int32_t DropDownWidth = 0;
  TFont Font;
  String KeyField;
  String ListField;
  int32_t ListFieldIndex = 0;
  String ListDataSetName;
  int16_t NullValueKey = 0;
  bool ReadOnly = false;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Enum("DropDownAlign", DropDownAlign, kDropDownAlignEnum);
    v.Int32("DropDownRows", DropDownRows);
    v.Int32("DropDownWidth", DropDownWidth);
    v.Font("Font", Font);
    v.Str("KeyField", KeyField);
    v.Str("ListField", ListField);
    v.Int32("ListFieldIndex", ListFieldIndex);
    v.Str("ListDataSetName", ListDataSetName);
    v.Int16("NullValueKey", NullValueKey);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
  }
};

// Unlike the memo, the rich-text record has no Font field, so its Visit has no Font call.
struct TVoDBRichTextProps : ObjectPropsOf<TVoDBRichTextProps, otDBRichText, 0> {
  uint8_t Alignment = taLeftJustify;
  bool AutoDisplay = true;
  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  bool HideScrollBars = true;
  bool HideSelection = true;
  bool ReadOnly = false;
  uint8_t ScrollBars = ssNone;
  bool TabStop = true;
  bool WordWrap = true;
  void Visit(FieldVisitor& v) override {
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoDisplay", AutoDisplay);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Bool("HideScrollBars", HideScrollBars);
    v.Bool("HideSelection", HideSelection);
    v.Bool("ReadOnly", ReadOnly);
    v.Enum("ScrollBars", ScrollBars, kScrollStyleEnum);
    v.Bool("TabStop", TabStop);
    v.Bool("WordWrap", WordWrap);
  }
};

// Version 0: the image flags Center, QuickDraw and Stretch are stored among the other fields in
// name order.
struct TVoDBImageProps : ObjectPropsOf<TVoDBImageProps, otDBImage, 0> {
  bool AutoDisplay = true;
  uint8_t BorderStyle = bsSingle;
  bool Center = true;
  int32_t Color = clWindow;
  String DataField;
  String DataSetName;
  TFont Font;
  bool QuickDraw = true;
  bool ReadOnly = false;
  bool Stretch = false;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Bool("AutoDisplay", AutoDisplay);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("Center", Center);
    v.Color("Color", Color);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Bool("QuickDraw", QuickDraw);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("Stretch", Stretch);
    v.Bool("TabStop", TabStop);
  }
};

}  // namespace kv
