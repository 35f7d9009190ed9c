// Property record of the data-aware chart: look, 3-D view, legend, title
// and foot, the three walls, the four axes and the series. The chart's own
// data-set name is not stored.
#pragma once
#include "components/ChartSeries.h"

namespace kv {

// Visit writes the plain view fields first, then ten versioned blocks (legend, title, foot, three
// walls, four axes), each carrying its block's kVersion, and the series list last; this order is
// the stored chart record.
struct TVoDBChartProps : ObjectPropsOf<TVoDBChartProps, otDBChart, 0> {
  bool View3DWalls = true;
  bool AxisVisible = true;
  int32_t Color = clBtnFace;
  bool GradientVisible = false;
  uint8_t GradientDirection = 0;  // gdTopBottom
  int32_t GradientStartColor = clWhite;
  int32_t GradientEndColor = clYellow;
  uint8_t BorderStyle = bsNone;
  bool View3D = true;
  bool View3DOrthogonal = true;
  bool View3DZoomText = true;
  int32_t Chart3DPercent = 15;
  int32_t View3DZoom = 100;
  int32_t View3DRotation = 345;
  int32_t View3DElevation = 345;
  int32_t View3DHorizOffset = 0;
  int32_t View3DVertOffset = 0;
  int32_t View3DPerspective = 15;
  int32_t View3DTilt = 0;
  TChartLegendBlock Legend;
  TChartTitleBlock Title;
  TChartTitleBlock Foot;
  TChartWallBlock LeftWall;
  TChartWallBlock BottomWall;
  TChartWallBlock BackWall;
  // The vertical axes get title angles 90 and 270 and the horizontal ones 0; apart from that the
  // four axes start identical.
  TChartAxisBlock LeftAxis{90};
  TChartAxisBlock RightAxis{270};
  TChartAxisBlock TopAxis{0};
  TChartAxisBlock BottomAxis{0};
  std::vector<TChartSeries> Series;

  void Visit(FieldVisitor& v) override {
    v.Bool("View3DWalls", View3DWalls);
    v.Bool("AxisVisible", AxisVisible);
    v.Color("Color", Color);
    v.Bool("GradientVisible", GradientVisible);
    v.Enum("GradientDirection", GradientDirection, kGradientDirectionEnum);
    v.Color("GradientStartColor", GradientStartColor);
    v.Color("GradientEndColor", GradientEndColor);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("View3D", View3D);
    v.Bool("View3DOrthogonal", View3DOrthogonal);
    v.Bool("View3DZoomText", View3DZoomText);
    v.Int32("Chart3DPercent", Chart3DPercent);
    v.Int32("View3DZoom", View3DZoom);
    v.Int32("View3DRotation", View3DRotation);
    v.Int32("View3DElevation", View3DElevation);
    v.Int32("View3DHorizOffset", View3DHorizOffset);
    v.Int32("View3DVertOffset", View3DVertOffset);
    v.Int32("View3DPerspective", View3DPerspective);
    v.Int32("View3DTilt", View3DTilt);
    // Title and Foot share TChartTitleBlock and the walls share TChartWallBlock; only the stored
    // names tell them apart.
    v.Versioned("Legend", Legend);
    v.Versioned("Title", Title);
    v.Versioned("Foot", Foot);
    v.Versioned("LeftWall", LeftWall);
    v.Versioned("BottomWall", BottomWall);
    v.Versioned("BackWall", BackWall);
    v.Versioned("LeftAxis", LeftAxis);
    v.Versioned("RightAxis", RightAxis);
    v.Versioned("TopAxis", TopAxis);
    v.Versioned("BottomAxis", BottomAxis);
    // With 100 bytes as the smallest entry, 1,000 remaining bytes can hold at most 10 series; List
    // is given this size to check the stored count against.
    v.List("Series", Series, TChartSeries::kMinStoredSize);
  }
};

}  // namespace kv
