// Pen, brush and report-frame blocks shared by the chart and report
// property streams (no version words).
#pragma once
#include "components/DbEnums.h"

namespace kv {

// TPenMode pmCopy, TPenStyle psSolid, TBrushStyle bsSolid / bsClear.
constexpr uint8_t kPenModeCopy = 4;
constexpr uint8_t kPenStyleSolid = 0;
constexpr uint8_t kPenStyleDot = 2;
constexpr uint8_t kBrushStyleSolid = 0;
constexpr uint8_t kBrushStyleClear = 1;

// A platform pen: colour, mode, style, visibility, width.
struct TPenBlock {
  int32_t Color = clBlack;
  uint8_t Mode = kPenModeCopy;
  uint8_t Style = kPenStyleSolid;
  bool Visible = true;
  int32_t Width = 1;

  TPenBlock() = default;
  TPenBlock(int32_t color, int32_t width, bool visible = true, uint8_t style = kPenStyleSolid)
      : Color(color), Style(style), Visible(visible), Width(width) {}

  void Visit(FieldVisitor& v) {
    v.Color("Color", Color);
    v.Enum("Mode", Mode, kPenModeEnum);
    v.Enum("Style", Style, kPenStyleEnum);
    v.Bool("Visible", Visible);
    v.Int32("Width", Width);
  }
  friend bool operator==(const TPenBlock&, const TPenBlock&) = default;
};

// The pen of a report shape, stored without the visibility byte.
struct TShortPenBlock {
  int32_t Color = clBlack;
  uint8_t Mode = kPenModeCopy;
  uint8_t Style = kPenStyleSolid;
  int32_t Width = 1;

  void Visit(FieldVisitor& v) {
    v.Color("Color", Color);
    v.Enum("Mode", Mode, kPenModeEnum);
    v.Enum("Style", Style, kPenStyleEnum);
    v.Int32("Width", Width);
  }
  friend bool operator==(const TShortPenBlock&, const TShortPenBlock&) = default;
};

struct TBrushBlock {
  int32_t Color = clWhite;
  uint8_t Style = kBrushStyleSolid;

  void Visit(FieldVisitor& v) {
    v.Color("Color", Color);
    v.Enum("Style", Style, kBrushStyleEnum);
  }
  friend bool operator==(const TBrushBlock&, const TBrushBlock&) = default;
};

// The frame of a report component: which sides are drawn and with what pen.
struct TReportFrameBlock {
  int32_t Color = clBlack;
  bool DrawBottom = false;
  bool DrawLeft = false;
  bool DrawRight = false;
  bool DrawTop = false;
  uint8_t Style = kPenStyleSolid;
  int32_t Width = 1;

  void Visit(FieldVisitor& v) {
    v.Color("Color", Color);
    v.Bool("DrawBottom", DrawBottom);
    v.Bool("DrawLeft", DrawLeft);
    v.Bool("DrawRight", DrawRight);
    v.Bool("DrawTop", DrawTop);
    v.Enum("Style", Style, kPenStyleEnum);
    v.Int32("Width", Width);
  }
  friend bool operator==(const TReportFrameBlock&, const TReportFrameBlock&) = default;
};

// Fewest bytes a stored font record takes: empty name, colour, size,
// charset, style.
constexpr int64_t kMinFontRecordSize = 4 + 4 + 4 + 1 + 1;

}  // namespace kv
