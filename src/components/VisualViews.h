// Property records of the tree and list views, the media and document
// players, the web browser, and the non-visual image list, timer and
// variable list.
#pragma once
#include "actions/SubVariableList.h"
#include "components/VisualBlocks.h"

namespace kv {

struct TVoTreeViewProps : ObjectPropsWithEvents<TVoTreeViewProps, otTreeView, 1> {
  String ImageListName;
  uint8_t TmpSort = 0;  // stored sort type, kept and not applied
  TFont Font;
  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  int32_t IconWidth = 18;
  int32_t IconHeight = 18;
  bool HotTrack = true;
  bool ShowRoot = true;
  bool ShowButtons = true;
  bool ShowLines = true;
  bool TabStop = true;
  int32_t ExpandLevels = 1;
  String AssociatedListView;
  std::vector<std::unique_ptr<TTreeNodeRecord>> Nodes;
  TVoObject* Object = nullptr;  // run time: the object this record belongs to (set by its view)
  ObjectRef NamedImages;         // run time: the image-list object that shows the icons
  void AfterRead() override;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Str("ImageListName", ImageListName);
    if (v.Since(1)) v.Enum("SortType", TmpSort, kSortTypeEnum);
    v.Group("CustomEvents", Events);
    v.Font("Font", Font);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Int32("IconWidth", IconWidth);
    v.Int32("IconHeight", IconHeight);
    v.Bool("HotTrack", HotTrack);
    v.Bool("ShowRoot", ShowRoot);
    v.Bool("ShowButtons", ShowButtons);
    v.Bool("ShowLines", ShowLines);
    v.Bool("TabStop", TabStop);
    v.Int32("ExpandLevels", ExpandLevels);
    v.Str("AssociatedListView", AssociatedListView);
    v.List("Nodes", Nodes, TListViewItem::kMinStoredSize + 4);
  }
  void NamedActionLists(std::vector<std::pair<String, TVoActions*>>& out) override;
};

// Column clicks stay off and column headers keep the platform default: the
// reader skips both stored bytes.
struct TVoListViewProps : ObjectPropsWithEvents<TVoListViewProps, otListView, 1> {
  String ImageListName;
  bool Checkboxes = false;
  TFont Font;
  uint8_t BorderStyle = bsSingle;
  int32_t Color = clWindow;
  int32_t IconWidth = 32;
  int32_t IconHeight = 32;
  bool HotTrack = false;
  uint8_t HotTrackStyles = 1 | 4;  // hand point, underline hot
  std::vector<TListColumnRecord> Columns;
  std::vector<std::unique_ptr<TListViewItem>> Items;
  TVoObject* Object = nullptr;  // run time: the object this record belongs to (set by its view)
  const TListViewItem* LastItem = nullptr;  // run time: the item whose select actions ran last
  ObjectRef NamedImages;                    // run time: the image-list object that shows the icons
  void AfterRead() override;
  bool ColumnClick = false;
  bool GridLines = false;
  bool HideSelection = false;
  bool RowSelect = false;
  bool ShowColumnHeaders = true;
  uint8_t TmpSort = 0;
  uint8_t TmpViewStyle = 0;
  bool TabStop = true;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) v.Str("ImageListName", ImageListName);
    if (v.Since(1)) v.Bool("Checkboxes", Checkboxes);
    v.Group("CustomEvents", Events);
    v.Font("Font", Font);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Color("Color", Color);
    v.Int32("IconWidth", IconWidth);
    v.Int32("IconHeight", IconHeight);
    v.Bool("HotTrack", HotTrack);
    v.Set("HotTrackStyles", HotTrackStyles, kListHotTrackStylesSet);
    v.VersionedList("Columns", Columns, 30);
    v.VersionedList("Items", Items, TListViewItem::kMinStoredSize);
    if (v.IsStream()) {
      bool stored = ColumnClick;
      v.Bool("ColumnClick", stored);  // skipped on reading
    }
    v.Bool("GridLines", GridLines);
    v.Bool("HideSelection", HideSelection);
    v.Bool("RowSelect", RowSelect);
    if (v.IsStream()) {
      bool stored = ShowColumnHeaders;
      v.Bool("ShowColumnHeaders", stored);  // skipped on reading
    }
    v.Enum("SortType", TmpSort, kSortTypeEnum);
    v.Enum("ViewStyle", TmpViewStyle, kViewStyleEnum);
    v.Bool("TabStop", TabStop);
  }
  void NamedActionLists(std::vector<std::pair<String, TVoActions*>>& out) override;
};

struct TVoWebBrowserProps : ObjectPropsOf<TVoWebBrowserProps, otWebBrowser, 0> {
  String URL;
  void Visit(FieldVisitor& v) override { v.Str("URL", URL); }
};

struct TVoMediaPlayerProps : ObjectPropsOf<TVoMediaPlayerProps, otMediaPlayer, 0> {
  bool Active = true;  // play once the form is shown
  bool ControlBar = true;
  bool Border = true;
  bool IsRepeat = true;  // play again when the medium ends
  String MediaFile;
  void Visit(FieldVisitor& v) override {
    v.Bool("Active", Active);
    v.Bool("ControlBar", ControlBar);
    v.Bool("Border", Border);
    v.Bool("IsRepeat", IsRepeat);
    v.Str("MediaFile", MediaFile);
  }
};

struct TVoFlashPlayerProps : ObjectPropsOf<TVoFlashPlayerProps, otFlashPlayer, 0> {
  int32_t Color = clWhite;
  uint8_t BorderStyle = bsNone;
  bool Loop = true;
  bool ContextMenu = true;
  String MovieFile;
  void Visit(FieldVisitor& v) override {
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Bool("Loop", Loop);
    v.Bool("ContextMenu", ContextMenu);
    v.Str("MovieFile", MovieFile);
  }
};

struct TVoPDFReaderProps : ObjectPropsOf<TVoPDFReaderProps, otPDFReader, 0> {
  int32_t Color = clWhite;
  uint8_t BorderStyle = bsNone;
  String FileName;
  void Visit(FieldVisitor& v) override {
    v.Color("Color", Color);
    v.Enum("BorderStyle", BorderStyle, kBorderStyleEnum);
    v.Str("FileName", FileName);
  }
};

// One image of an image list: a whole BMP file, which carries its own size.
struct TImageListBitmap {
  std::vector<uint8_t> Bmp;
  void Visit(FieldVisitor& v) { v.BmpFile("Bitmap", Bmp); }
};

struct TVoImageListProps : ObjectPropsOf<TVoImageListProps, otImageList, 1> {
  bool Tray_Animate = true;
  int32_t Tray_AnimateInterval = 1000;
  String Tray_BalloonHint;
  int32_t Tray_BalloonTimeout = 10000;
  String Tray_BalloonTitle;
  int32_t Tray_IconIndex = 0;
  bool Tray_Visible = false;
  int32_t TransparentColor = clWhite;
  int32_t ImageWidth = 16;
  int32_t ImageHeight = 16;
  std::vector<TImageListBitmap> Bitmaps;
  void Visit(FieldVisitor& v) override {
    if (v.Since(1)) {
      v.Bool("Tray_Animate", Tray_Animate);
      v.Int32("Tray_AnimateInterval", Tray_AnimateInterval);
      v.Str("Tray_BalloonHint", Tray_BalloonHint);
      v.Int32("Tray_BalloonTimeout", Tray_BalloonTimeout);
      v.Str("Tray_BalloonTitle", Tray_BalloonTitle);
      v.Int32("Tray_IconIndex", Tray_IconIndex);
      v.Bool("Tray_Visible", Tray_Visible);
    }
    v.Color("TransparentColor", TransparentColor);
    v.Int32("ImageWidth", ImageWidth);
    v.Int32("ImageHeight", ImageHeight);
    v.List("Bitmaps", Bitmaps, 54);
  }
};

struct TVoTimerProps : ObjectPropsWithEvents<TVoTimerProps, otTimer, 0> {
  int32_t Interval = 1000;
  bool Enabled = true;
  void Visit(FieldVisitor& v) override {
    v.Int32("Interval", Interval);
    v.Bool("Enabled", Enabled);
    v.Group("CustomEvents", Events);
  }
};

// The variables a variable list holds at run time are not part of the
// project: nothing follows the version word. List holds them while the
// object lives (the VariableList methods work on it).
struct TVoVariableListProps : ObjectPropsOf<TVoVariableListProps, otVariableList, 0> {
  TSubVariableList List;
  void Visit(FieldVisitor&) override {}
};

}  // namespace kv
