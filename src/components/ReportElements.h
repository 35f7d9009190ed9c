// Property records of the printable report elements: texts (label, data
// text, memo, system data, expression), shape, rich texts and images.
#pragma once
#include "components/DbGraphicBlocks.h"
#include "components/VisualEnums.h"

namespace kv {

// The head every printable text element starts with (no version word).
struct TRepTextHead {
  uint8_t Alignment = taLeftJustify;
  bool AlignToBand = false;
  bool AutoSize = true;
  // The Record calls below make these fields a nested block. Keys for them are "Head.Alignment",
  // "Head.AlignToBand" and "Head.AutoSize", and the view hears "Head".
  void Visit(FieldVisitor& v) {
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AlignToBand", AlignToBand);
    v.Bool("AutoSize", AutoSize);
  }
};

// The look shared by text elements: colour, font, frame.
inline TFont DefaultReportFont() { return TFont{u"Arial", clBlack, 10, 1, 0}; }

// A static text element. Colour defaults to white and the font to Arial black 10 through
// DefaultReportFont, matching the other text elements.
struct TVoRepLabelProps : ObjectPropsOf<TVoRepLabelProps, otRepLabel, 0> {
  TRepTextHead Head;
  bool AutoStretch = false;
  String Caption;
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  bool Transparent = false;
  bool WordWrap = true;
  // The fields are visited in the order listed. Frame, like Head, is a nested block, so its fields
  // are set through dotted keys.
  void Visit(FieldVisitor& v) override {
    v.Record("Head", Head);
    v.Bool("AutoStretch", AutoStretch);
    v.Str("Caption", Caption);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Bool("Transparent", Transparent);
    v.Bool("WordWrap", WordWrap);
  }
};

// Holds both a fixed Caption and the DataSetName/DataField pair the text is bound to.
struct TVoRepDBTextProps : ObjectPropsOf<TVoRepDBTextProps, otRepDBText, 0> {
  TRepTextHead Head;
  bool AutoStretch = false;
  String Caption;
  String DataField;
  String DataSetName;
  String Mask;  // applied before the caption when loading
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  bool Transparent = false;
  bool WordWrap = true;
  void Visit(FieldVisitor& v) override {
    v.Record("Head", Head);
    v.Bool("AutoStretch", AutoStretch);
    v.Str("Caption", Caption);
    v.Str("DataField", DataField);
    v.Str("DataSetName", DataSetName);
    v.Str("Mask", Mask);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Bool("Transparent", Transparent);
    v.Bool("WordWrap", WordWrap);
  }
};

// The lines are held in one String but visited as Lines, so FieldAs<String> and a String
// PropertyValue both reach them.
struct TVoRepMemoProps : ObjectPropsOf<TVoRepMemoProps, otRepMemo, 0> {
  TRepTextHead Head;
  bool AutoStretch = false;
  String Lines;  // lines
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  bool Transparent = false;
  bool WordWrap = true;
  void Visit(FieldVisitor& v) override {
    v.Record("Head", Head);
    v.Bool("AutoStretch", AutoStretch);
    v.Lines("Lines", Lines);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Bool("Transparent", Transparent);
    v.Bool("WordWrap", WordWrap);
  }
};

// Unlike the other text elements, it has no AutoStretch or WordWrap. Data is an enumeration, so a
// write outside kQRSysDataTypeEnum's names is refused.
struct TVoRepSysDataProps : ObjectPropsOf<TVoRepSysDataProps, otRepSysData, 0> {
  TRepTextHead Head;
  uint8_t Data = 0;  // qrsTime
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  String Text;
  bool Transparent = false;
  void Visit(FieldVisitor& v) override {
    v.Record("Head", Head);
    v.Enum("Data", Data, kQRSysDataTypeEnum);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Str("Text", Text);
    v.Bool("Transparent", Transparent);
  }
};

// An expression over one data field, built at run time from DataFieldName.
struct TVoRepExprProps : ObjectPropsOf<TVoRepExprProps, otRepExpr, 0> {
  // This record visits its data-source strings before Head, while the other text elements visit
  // Head first.
  String DataSetName;
  String DataFieldName;
  String Mask;
  TRepTextHead Head;
  bool AutoStretch = false;
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  bool Transparent = false;
  bool WordWrap = true;
  void Visit(FieldVisitor& v) override {
    v.Str("DataSetName", DataSetName);
    v.Str("DataFieldName", DataFieldName);
    v.Str("Mask", Mask);
    v.Record("Head", Head);
    v.Bool("AutoStretch", AutoStretch);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Bool("Transparent", Transparent);
    v.Bool("WordWrap", WordWrap);
  }
};

// Apart from Shape, every field is a nested block, so most keys are dotted paths such as "Pen."
// followed by a field name.
struct TVoRepShapeProps : ObjectPropsOf<TVoRepShapeProps, otRepShape, 0> {
  TBrushBlock Brush;
  TReportFrameBlock Frame;
  TShortPenBlock Pen;
  uint8_t Shape = 0;  // qrsRectangle
  void Visit(FieldVisitor& v) override {
    v.Record("Brush", Brush);
    v.Record("Frame", Frame);
    v.Record("Pen", Pen);
    v.Enum("Shape", Shape, kQRShapeTypeEnum);
  }
};

struct TVoRepRichTextProps : ObjectPropsOf<TVoRepRichTextProps, otRepRichText, 0> {
  // Read and written as a byte vector through PropertyValue, with no text decoding.
  std::vector<uint8_t> RichText;  // the document's own bytes
  // Alignment is a direct field here, not part of a Head block, so its key is just "Alignment".
  uint8_t Alignment = taLeftJustify;
  bool AutoStretch = false;
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  void Visit(FieldVisitor& v) override {
    v.Blob("RichText", RichText);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoStretch", AutoStretch);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
  }
};

struct TVoRepDBRichTextProps : ObjectPropsOf<TVoRepDBRichTextProps, otRepDBRichText, 0> {
  String DataSetName;
  String DataField;
  uint8_t Alignment = taLeftJustify;
  bool AutoStretch = false;
  int32_t Color = clWhite;
  TFont Font = DefaultReportFont();
  TReportFrameBlock Frame;
  void Visit(FieldVisitor& v) override {
    v.Str("DataSetName", DataSetName);
    v.Str("DataField", DataField);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoStretch", AutoStretch);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
  }
};

// Center defaults to true here, while TVoRepImageProps defaults it to false.
struct TVoRepDBImageProps : ObjectPropsOf<TVoRepDBImageProps, otRepDBImage, 0> {
  String DataSetName;
  String DataField;
  bool Center = true;
  bool Stretch = false;
  TReportFrameBlock Frame;
  void Visit(FieldVisitor& v) override {
    v.Str("DataSetName", DataSetName);
    v.Str("DataField", DataField);
    v.Bool("Center", Center);
    v.Bool("Stretch", Stretch);
    v.Record("Frame", Frame);
  }
};

struct TVoRepImageProps : ObjectPropsOf<TVoRepImageProps, otRepImage, 0> {
  // Holds its picture in the record, unlike the data-bound image, which names a data set and
  // field.
  TPicture Picture;
  bool AutoSize = false;
  bool Center = false;
  bool Stretch = false;
  void Visit(FieldVisitor& v) override {
    v.Picture("Picture", Picture);
    v.Bool("AutoSize", AutoSize);
    v.Bool("Center", Center);
    v.Bool("Stretch", Stretch);
  }
};

// Prints the image of another object of the form (a chart, an image...).
struct TVoRepContainerProps : ObjectPropsOf<TVoRepContainerProps, otRepContainer, 0> {
  // Names another object of the form by a string; nothing in this record checks that the name
  // exists.
  String ContainedObject;
  bool AutoSize = false;
  bool Center = false;
  bool Stretch = false;
  void Visit(FieldVisitor& v) override {
    v.Str("ContainedObject", ContainedObject);
    v.Bool("AutoSize", AutoSize);
    v.Bool("Center", Center);
    v.Bool("Stretch", Stretch);
  }
};

}  // namespace kv
