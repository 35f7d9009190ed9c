// Property records of the fade objects: fade label, text, fade button,
// shape, balloon, note and slide show.
#pragma once
#include "components/VisualContainers.h"

namespace kv {

// Effect goes through Record and Fade through Versioned, with Fade last. Alignment and Layout
// default to ordinals 0 (taLeftJustify) and 1 (tlCenter).
struct TVoLabelProps : ObjectPropsOf<TVoLabelProps, otLabel, 0> {
  uint8_t Alignment = taLeftJustify;
  bool AutoSize = false;
  uint8_t Layout = tlCenter;
  bool Transparent = true;
  int32_t Border = 0;
  String Caption = u"New Label";
  TFont Font;
  TFontEffect Effect;
  TFadeParam Fade;
  void Visit(FieldVisitor& v) override {
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoSize", AutoSize);
    v.Enum("Layout", Layout, kTextLayoutEnum);
    v.Bool("Transparent", Transparent);
    v.Int32("Border", Border);
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Record("Effect", Effect);
    v.Versioned("Fade", Fade);
  }
};

struct TVoTextProps : ObjectPropsOf<TVoTextProps, otText, 0> {
  // The default holds one line, ending in a CR LF pair.
  String Lines = u"New Text\r\n";
  uint8_t Alignment = taLeftJustify;
  bool AutoSize = false;
  bool Transparent = true;
  int32_t Color = clBtnFace;
  TFont Font;
  int32_t RowPitch = 0;
  int32_t Border = 0;
  TFontEffect Effect;
  TFadeParam Fade;
  void Visit(FieldVisitor& v) override {
    v.Lines("Lines", Lines);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoSize", AutoSize);
    // The reserved byte exists only for stream visitors and lives in a local, so reading it
    // changes no field. It sits between AutoSize and Transparent, and dropping it would shift
    // every later field by one byte.
    if (v.IsStream()) {
      uint8_t reserved = 0;  // written 0, skipped on reading
      v.Byte("Reserved", reserved);
    }
    v.Bool("Transparent", Transparent);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Int32("RowPitch", RowPitch);
    v.Int32("Border", Border);
    v.Record("Effect", Effect);
    v.Versioned("Fade", Fade);
  }
};

struct TVoFadeButtonProps : ObjectPropsOf<TVoFadeButtonProps, otFadeButton, 0> {
  String Caption;
  // Unlike the label and text records, the font starts from BoldFont() instead of a default TFont.
  TFont Font = BoldFont();
  TPicture Picture;
  int32_t Margin = 5;
  uint8_t ImageLayout = ilLeft;
  int32_t Space = 5;
  int32_t BackColor = 0xFFC080;
  int32_t BorderColor = 0xFFEEDD;
  // Built by a lambda from a default TFadeParam with its alpha values changed; FadeTarget and
  // FadeAlpha are set equal to NormalAlpha, 10.
  TFadeParam Fade = [] {
    TFadeParam f;
    f.NormalAlpha = 10;
    f.MouseAlphaEnabled = true;
    f.MouseOverAlpha = 50;
    f.MouseDownAlpha = 30;
    f.FadeTarget = f.FadeAlpha = 10;
    return f;
  }();
  void Visit(FieldVisitor& v) override {
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Picture("Picture", Picture);
    v.Int32("Margin", Margin);
    v.Enum("ImageLayout", ImageLayout, kImageLayoutEnum);
    v.Int32("Space", Space);
    v.Color("BackColor", BackColor);
    v.Color("BorderColor", BorderColor);
    v.Versioned("Fade", Fade);
  }
};

struct TVoShapeProps : ObjectPropsOf<TVoShapeProps, otShape, 0> {
  int32_t Color = clYellow;
  int32_t Gradient = 0;
  int32_t GradientColor = clWhite;
  int32_t Round = 30;
  // A plain 32-bit integer, not an enumeration with a name table.
  int32_t Shape = 0;
  int32_t BorderWidth = 4;
  int32_t BorderColor = 0x02C5FD;
  String Caption;
  TFont Font = BoldFont();
  uint8_t Alignment = taCenter;
  uint8_t Layout = tlCenter;
  int32_t Margin = 10;
  TFadeParam Fade;
  TPicture Picture;
  void Visit(FieldVisitor& v) override {
    v.Color("Color", Color);
    v.Int32("Gradient", Gradient);
    v.Color("GradientColor", GradientColor);
    v.Int32("Round", Round);
    v.Int32("Shape", Shape);
    v.Int32("BorderWidth", BorderWidth);
    v.Color("BorderColor", BorderColor);
    v.Str("Caption", Caption);
    v.Font("Font", Font);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Enum("Layout", Layout, kTextLayoutEnum);
    v.Int32("Margin", Margin);
    v.Versioned("Fade", Fade);
    // Picture comes after Fade here, while the fade button visits Picture before Fade.
    v.Picture("Picture", Picture);
  }
};

struct TVoBalloonProps : ObjectPropsOf<TVoBalloonProps, otBalloon, 0> {
  TFont Font = BoldFont();
  String Caption = u"New Balloon";
  uint8_t Alignment = taCenter;
  uint8_t Layout = tlCenter;
  int32_t Margin = 12;
  int32_t Arrow = 7;
  int32_t BorderColor = clBlack;
  int32_t Color = 0x02C5FD;
  TFadeParam Fade;
  void Visit(FieldVisitor& v) override {
    // Font leads, before Caption, as it does in the note record.
    v.Font("Font", Font);
    v.Str("Caption", Caption);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Enum("Layout", Layout, kTextLayoutEnum);
    v.Int32("Margin", Margin);
    v.Int32("Arrow", Arrow);
    v.Color("BorderColor", BorderColor);
    v.Color("Color", Color);
    v.Versioned("Fade", Fade);
  }
};

struct TVoNoteProps : ObjectPropsOf<TVoNoteProps, otNote, 0> {
  // BoldFont is given a colour here, while the other records call it with no argument.
  TFont Font = BoldFont(clWhite);
  String Caption;
  uint8_t Alignment = taLeftJustify;
  int32_t Margin = 20;
  int32_t Graphic = 13;
  int32_t Round = 3;
  int32_t BackColor = 0xFF3E00;
  bool Flat = false;
  bool Shadow = true;
  TFadeParam Fade;
  void Visit(FieldVisitor& v) override {
    v.Font("Font", Font);
    v.Str("Caption", Caption);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Int32("Margin", Margin);
    v.Int32("Graphic", Graphic);
    v.Int32("Round", Round);
    v.Color("BackColor", BackColor);
    v.Bool("Flat", Flat);
    v.Bool("Shadow", Shadow);
    v.Versioned("Fade", Fade);
  }
};

// The only record in this file with events; as in the colour box, track bar and scroll bar, the
// group is visited last and without a version check.
struct TVoSlideShowProps : ObjectPropsWithEvents<TVoSlideShowProps, otSlideShow, 0> {
  String Folder;
  int32_t Interval = 2000;
  bool Play = true;
  bool Loop = true;
  TFadeParam Fade;
  void Visit(FieldVisitor& v) override {
    v.Str("Folder", Folder);
    v.Int32("Interval", Interval);
    v.Bool("Play", Play);
    v.Bool("Loop", Loop);
    v.Versioned("Fade", Fade);
    v.Group("CustomEvents", Events);
  }
};

}  // namespace kv
