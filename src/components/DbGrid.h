// Property record of the data grid, with its column records and the
// settings of its web twin.
#pragma once
#include "components/DbGraphicBlocks.h"
#include "components/VisualEnums.h"

namespace kv {

// dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
// dgTabs, dgConfirmDelete, dgCancelOnExit, dgTitleClick, dgTitleHotTrack.
constexpr uint16_t kDefaultDBGridOptions = 0x6CFD;

// One grid column (no version word).
struct TDBGridColumn {
  static constexpr int64_t kMinStoredSize =
      1 + 4 + 4 + 4 + kMinFontRecordSize + 4 + 1 + 4 + 1 + 4 + 4 + kMinFontRecordSize;
  uint8_t Alignment = taLeftJustify;
  int32_t Color = clWindow;
  int32_t DropDownRows = 7;
  String FieldName;
  TFont Font;
  String PickList;  // lines
  bool ReadOnly = false;
  int32_t Width = 64;
  uint8_t TitleAlignment = taLeftJustify;
  String TitleCaption;
  int32_t TitleColor = clBtnFace;
  TFont TitleFont;

  void Visit(FieldVisitor& v) {
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Color("Color", Color);
    v.Int32("DropDownRows", DropDownRows);
    v.Str("FieldName", FieldName);
    v.Font("Font", Font);
    v.Lines("PickList", PickList);
    v.Bool("ReadOnly", ReadOnly);
    v.Int32("Width", Width);
    v.Enum("TitleAlignment", TitleAlignment, kAlignmentEnum);
    v.Str("TitleCaption", TitleCaption);
    v.Color("TitleColor", TitleColor);
    v.Font("TitleFont", TitleFont);
  }
};

struct TVoDBGridProps : ObjectPropsOf<TVoDBGridProps, otDBGrid, 1> {
  // [v 1] settings of the web grid.
  int32_t WebRowLimit = 10;
  int32_t WebRowCurrentColor = clNone;
  int32_t WebRowAlternateColor = clNone;
  int32_t WebRollOverColor = clNone;
  bool WebRowClick = false;
  bool WebFromStart = true;
  bool WebUseFrame = false;
  bool WebUseSize = true;
  bool WebGridLines = true;

  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  String DataSetName;
  int32_t FixedColor = clBtnFace;
  TFont Font;
  uint16_t Options = kDefaultDBGridOptions;
  bool ReadOnly = false;
  bool TabStop = true;
  TFont TitleFont;
  // One entry per stored column. With none the grid shows the columns of
  // its data set (default state); with some it shows exactly these
  // (customized state).
  std::vector<TDBGridColumn> Columns;

  bool ColumnsCustomized() const { return !Columns.empty(); }

  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) {
      v.Int32("WebRowLimit", WebRowLimit);
      v.Color("WebRowCurrentColor", WebRowCurrentColor);
      v.Color("WebRowAlternateColor", WebRowAlternateColor);
      v.Color("WebRollOverColor", WebRollOverColor);
      v.Bool("WebRowClick", WebRowClick);
      v.Bool("WebFromStart", WebFromStart);
      v.Bool("WebUseFrame", WebUseFrame);
      v.Bool("WebUseSize", WebUseSize);
      v.Bool("WebGridLines", WebGridLines);
    }
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Str("DataSetName", DataSetName);
    v.Color("FixedColor", FixedColor);
    v.Font("Font", Font);
    v.Set16("Options", Options, kDBGridOptionSet);
    v.Bool("ReadOnly", ReadOnly);
    v.Bool("TabStop", TabStop);
    v.Font("TitleFont", TitleFont);
    v.List("Columns", Columns, TDBGridColumn::kMinStoredSize);
  }
};

}  // namespace kv
