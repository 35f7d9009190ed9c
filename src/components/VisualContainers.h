// Property records of the containers and simple controls: panel, tab
// notebook and sheet, group box, scroll box, splitter, buttons, image,
// label, memo, rich text and bevel.
#pragma once
#include "components/VisualBlocks.h"

namespace kv {

// Returns a default TFont with the bold style and the given colour; the colour is black when none
// is passed.
inline TFont BoldFont(int32_t color = clBlack) {
  TFont f;
  f.Style = fsBold;
  f.Color = color;
  return f;
}

// Visit names every stored field in the order the visitor handles them, so adding, removing or
// moving a call changes which values a stream maps to which fields.
struct TVoPanelProps : ObjectPropsOf<TVoPanelProps, otPanel, 0> {
  TPanelBackProps Back;
  int32_t Color = clBtnFace;
  uint8_t BorderStyle = bsNone;
  TFont Font;
  void Visit(FieldVisitor& v) override {
    // The background is a nested versioned block using TPanelBackProps::kVersion, visited before
    // the panel's own fields.
    v.Versioned("Background", Back);
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Font("Font", Font);
  }
};

struct TVoTabNotebookProps : ObjectPropsOf<TVoTabNotebookProps, otTabNotebook, 0> {
  TFont Font;
  int32_t Color = clBtnFace;
  // Tab icons default to 16 by 16; they are stored as plain integers with no range check here.
  int32_t TabIconWidth = 16;
  int32_t TabIconHeight = 16;
  int32_t DefaultActivePageIndex = 0;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Font("Font", Font);
    v.Color("Color", Color);
    v.Int32("TabIconWidth", TabIconWidth);
    v.Int32("TabIconHeight", TabIconHeight);
    v.Int32("DefaultActivePageIndex", DefaultActivePageIndex);
    v.Bool("TabStop", TabStop);
  }
};

struct TVoTabSheetProps : ObjectPropsOf<TVoTabSheetProps, otTabSheet, 0> {
  String Caption;
  TPicture Icon;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Picture("Icon", Icon);
  }
};

struct TVoGroupBoxProps : ObjectPropsOf<TVoGroupBoxProps, otGroupBox, 0> {
  String Caption;
  TFont Font;
  int32_t Color = clBtnFace;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Color("Color", Color);
  }
};

struct TVoScrollBoxProps : ObjectPropsOf<TVoScrollBoxProps, otScrollBox, 0> {
  int32_t Color = clBtnFace;
  uint8_t BorderStyle = bsSingle;
  TFont Font;
  void Visit(FieldVisitor& v) override {
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Font("Font", Font);
  }
};

struct TVoSplitterProps : ObjectPropsOf<TVoSplitterProps, otSplitter, 0> {
  bool AutoSnap = true;
  bool Beveled = false;
  int32_t Color = clBtnFace;
  int32_t MinSize = 30;
  uint8_t ResizeStyle = rsPattern;
  void Visit(FieldVisitor& v) override {
    v.Bool("AutoSnap", AutoSnap);
    v.Bool("Beveled", Beveled);
    v.Color("Color", Color);
    v.Int32("MinSize", MinSize);
    v.Enum("ResizeStyle", ResizeStyle, kResizeStyleEnum);
  }
};

struct TVoStandardButtonProps : ObjectPropsOf<TVoStandardButtonProps, otStandardButton, 0> {
  String Caption;
  TFont Font;
  bool Cancel = false;
  bool Default = false;
  bool TabStop = true;
  bool WordWrap = false;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Bool("Cancel", Cancel);
    v.Bool("Default", Default);
    v.Bool("TabStop", TabStop);
    v.Bool("WordWrap", WordWrap);
  }
};

struct TVoImageButtonProps : ObjectPropsOf<TVoImageButtonProps, otImageButton, 0> {
  String Caption = u"New ImageButton";
  TFont Font;
  // An immediately invoked lambda gives the hover font its own default: a default TFont whose
  // colour is blue, while Font keeps the plain default.
  TFont FontOver = [] {
    TFont f;
    f.Color = clBlue;
    return f;
  }();
  TPicture Image;
  TPicture ImageOver;
  String Hint;
  // Stored as a 16-bit field through Int16, unlike the 32-bit integers around it.
  int16_t Cursor = 0;
  uint8_t ButtonStyle = bsThemes;
  int32_t Margin = 10;
  uint8_t ImageLayout = ilLeft;
  int32_t Space = 5;
  bool Slide = true;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Font("FontOver", FontOver);
    v.Picture("Image", Image);
    v.Picture("ImageOver", ImageOver);
    v.Str("Hint", Hint);
    v.Int16("Cursor", Cursor);
    v.Enum("ButtonStyle", ButtonStyle, kButtonStyleEnum);
    v.Int32("Margin", Margin);
    v.Enum("ImageLayout", ImageLayout, kImageLayoutEnum);
    v.Int32("Space", Space);
    v.Bool("Slide", Slide);
  }
};

struct TVoImageProps : ObjectPropsOf<TVoImageProps, otImage, 0> {
  TPicture Picture;
  bool AutoSize = false;
  bool Center = false;
  bool Stretch = false;
  bool Transparent = false;
  void Visit(FieldVisitor& v) override {
    v.Picture("Picture", Picture);
    v.Bool("AutoSize", AutoSize);
    v.Bool("Center", Center);
    v.Bool("Stretch", Stretch);
    v.Bool("Transparent", Transparent);
  }
};

struct TVoSimpleTextProps : ObjectPropsOf<TVoSimpleTextProps, otSimpleText, 0> {
  String Caption;
  TFont Font;
  uint8_t Alignment = taLeftJustify;
  uint8_t Layout = tlTop;
  int32_t Color = clBtnFace;
  bool Transparent = false;
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Enum("Layout", Layout, kTextLayoutEnum);
    v.Color("Color", Color);
    v.Bool("Transparent", Transparent);
  }
};

struct TVoMemoProps : ObjectPropsWithEvents<TVoMemoProps, otMemo, 2> {
  bool ReadOnly = false;
  String Lines;
  TFont Font;
  uint8_t Alignment = taLeftJustify;
  bool WordWrap = true;
  uint8_t ScrollBars = ssNone;
  int32_t Color = clWindow;
  uint8_t BorderStyle = bsSingle;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    // The fields guarded by Since are visited only when it answers true for that number; otherwise
    // they keep their current values, which for a new record are the defaults above.
    if (v.Since(2)) v.Group("CustomEvents", Events);
    if (v.Since(1)) v.Bool("ReadOnly", ReadOnly);
    v.Lines("Lines", Lines);
    v.Font("Font", Font);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("WordWrap", WordWrap);
    v.Enum("ScrollBars", ScrollBars, kScrollStyleEnum);
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("TabStop", TabStop);
  }
};

struct TVoRichTextProps : ObjectPropsOf<TVoRichTextProps, otRichText, 0> {
  // Raw bytes visited as a blob; PlainText says whether they hold rich or plain text.
  std::vector<uint8_t> Document;  // rich text (or plain text when PlainText)
  TFont Font;
  uint8_t Alignment = taLeftJustify;
  bool WordWrap = true;
  bool PlainText = false;
  uint8_t ScrollBars = ssNone;
  int32_t Color = clWindow;
  uint8_t BorderStyle = bsSingle;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    v.Blob("Document", Document);
    v.Font("Font", Font);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("WordWrap", WordWrap);
    v.Bool("PlainText", PlainText);
    v.Enum("ScrollBars", ScrollBars, kScrollStyleEnum);
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("TabStop", TabStop);
  }
};

struct TVoBevelProps : ObjectPropsOf<TVoBevelProps, otBevel, 0> {
  uint8_t Style = 0;
  uint8_t Shape = 0;
  int32_t HighlightColor = clBtnHighlight;
  int32_t ShadowColor = clBtnShadow;
  void Visit(FieldVisitor& v) override {
    // Style and Shape are single bytes mapped through the kBevelStyleEnum and kBevelShapeEnum
    // tables.
    v.Enum("Style", Style, kBevelStyleEnum);
    v.Enum("Shape", Shape, kBevelShapeEnum);
    v.Color("HighlightColor", HighlightColor);
    v.Color("ShadowColor", ShadowColor);
  }
};

}  // namespace kv
