// Property records of the report, its bands and its printable elements.
#pragma once
#include "components/DbGraphicBlocks.h"
#include "components/ReportExtended.h"
#include "components/VisualEnums.h"

namespace kv {

// FirstPageHeader and LastPageFooter.
constexpr uint8_t kDefaultReportOptions = 3;
constexpr uint8_t kQRPaperSizeA4 = 9;

// The page measures are TExtended80, so stored bytes are written back unchanged. Their defaults
// come from FromDouble: a 210 by 297 page with 10 on each margin, in the default units (Units 0).
struct TVoReportProps : ObjectPropsOf<TVoReportProps, otReport, 0> {
  String DataSetName;
  TFont Font{u"Arial", clBlack, 10, 1, 0};
  TReportFrameBlock Frame;
  // Options is visited as a Set over kQuickReportOptionSet, so WriteField refuses bits outside
  // that set.
  uint8_t Options = kDefaultReportOptions;
  // The page, in the report's units (millimetres by default); the ten-byte
  // measures are kept exactly as stored.
  TExtended80 BottomMargin = TExtended80::FromDouble(10.0);
  int32_t Columns = 1;
  TExtended80 ColumnSpace = TExtended80::FromDouble(0.0);
  TExtended80 LeftMargin = TExtended80::FromDouble(10.0);
  TExtended80 Length = TExtended80::FromDouble(297.0);
  uint8_t Orientation = 0;  // poPortrait
  uint8_t PaperSize = kQRPaperSizeA4;
  TExtended80 RightMargin = TExtended80::FromDouble(10.0);
  bool Ruler = true;
  TExtended80 TopMargin = TExtended80::FromDouble(10.0);
  TExtended80 Width = TExtended80::FromDouble(210.0);
  bool PrintIfEmpty = true;
  String ReportTitle;
  bool ShowProgress = true;
  bool SnapToGrid = true;
  uint8_t Units = 0;  // MM
  int32_t Zoom = 100;

  // The visitor sees the fields in this order; Frame is a nested block reached by dotted keys.
  void Visit(FieldVisitor& v) override {
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Record("Frame", Frame);
    v.Set("Options", Options, kQuickReportOptionSet);
    v.Extended("BottomMargin", BottomMargin);
    v.Int32("Columns", Columns);
    v.Extended("ColumnSpace", ColumnSpace);
    v.Extended("LeftMargin", LeftMargin);
    v.Extended("Length", Length);
    v.Enum("Orientation", Orientation, kPrinterOrientationEnum);
    v.Enum("PaperSize", PaperSize, kQRPaperSizeEnum);
    v.Extended("RightMargin", RightMargin);
    v.Bool("Ruler", Ruler);
    v.Extended("TopMargin", TopMargin);
    v.Extended("Width", Width);
    v.Bool("PrintIfEmpty", PrintIfEmpty);
    v.Str("ReportTitle", ReportTitle);
    v.Bool("ShowProgress", ShowProgress);
    v.Bool("SnapToGrid", SnapToGrid);
    v.Enum("Units", Units, kQRUnitEnum);
    v.Int32("Zoom", Zoom);
  }
};

// BandType is checked against kQRBandTypeEnum's names on write. The font default repeats the
// report's own Arial black 10.
struct TVoRepBandProps : ObjectPropsOf<TVoRepBandProps, otRepBand, 0> {
  bool AlignToBottom = false;
  uint8_t BandType = 0;  // rbTitle
  int32_t Color = clWhite;
  TFont Font{u"Arial", clBlack, 10, 1, 0};
  bool ForceNewColumn = false;
  bool ForceNewPage = false;
  TReportFrameBlock Frame;
  bool HasChild = false;
  String LinkBandName;  // the band this one follows

  void Visit(FieldVisitor& v) override {
    v.Bool("AlignToBottom", AlignToBottom);
    v.Enum("BandType", BandType, kQRBandTypeEnum);
    v.Color("Color", Color);
    v.Font("Font", Font);
    v.Bool("ForceNewColumn", ForceNewColumn);
    v.Bool("ForceNewPage", ForceNewPage);
    v.Record("Frame", Frame);
    v.Bool("HasChild", HasChild);
    v.Str("LinkBandName", LinkBandName);
  }
};

// Links to other bands only by name strings: MasterBandName and LinkBandName, plus the DataSetName
// it runs over.
struct TVoRepSubDetailBandProps
    : ObjectPropsOf<TVoRepSubDetailBandProps, otRepSubDetailBand, 0> {
  bool AlignToBottom = false;
  bool HasFooter = false;
  bool HasHeader = false;
  int32_t Color = clWhite;
  String DataSetName;
  TFont Font{u"Arial", clBlack, 10, 1, 0};
  bool ForceNewColumn = false;
  bool ForceNewPage = false;
  TReportFrameBlock Frame;
  bool HasChild = false;
  String LinkBandName;
  String MasterBandName;
  bool PrintBefore = false;

  void Visit(FieldVisitor& v) override {
    v.Bool("AlignToBottom", AlignToBottom);
    v.Bool("HasFooter", HasFooter);
    v.Bool("HasHeader", HasHeader);
    v.Color("Color", Color);
    v.Str("DataSetName", DataSetName);
    v.Font("Font", Font);
    v.Bool("ForceNewColumn", ForceNewColumn);
    v.Bool("ForceNewPage", ForceNewPage);
    v.Record("Frame", Frame);
    v.Bool("HasChild", HasChild);
    v.Str("LinkBandName", LinkBandName);
    v.Str("MasterBandName", MasterBandName);
    v.Bool("PrintBefore", PrintBefore);
  }
};

}  // namespace kv
