// Golden class streams of the tree and list views (with their item, node and
// column records), the players, the web browser and the non-visual image
// list, timer and variable list.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// The font for every font field in these streams, expected as "Segoe UI/0x00303030/9/1/0".
const FontSpec kFont = Font(u"Segoe UI", 0x00303030, 9, 1, 0);

// A list item record (version 1) with `children` items in its sub-list,
// each a leaf.
void Item(Bytes& b, const std::u16string& name, int32_t image, int children) {
  // Selected is true only for image 0. The five-byte icon is expected as "TIcon<5>".
  // OnSelectActions is an unnamed list with one command-5 action whose parameter is the item's
  // name, e.g. "{5:docs}". SelectActions is the empty "{}".
  b.Ver(1)
      .I32("ImageIndex", image)
      .Str("Name", name)
      .Str("Caption", u"Caption of " + name)
      .Pic("Icon", u"TIcon", {0, 0, 1, 0, 1})
      .Bool("Selected", image == 0)
      .Lines("SubItems", u"12 KB\r\n" + name + u".txt\r\n")
      .Actions("OnSelectActions", {u"", {{5, name}}})
      .Actions("SelectActions", {u"", {}})
      .Count("ListViewItems", children);
  // Each child is a full version-1 item named after its parent plus a letter, with image -1 and no
  // children. For example, Item(b, u"docs", 0, 2) adds docs.a and docs.b, neither of them
  // selected.
  for (int i = 0; i < children; ++i) Item(b, name + u"." + char16_t(u'a' + i), -1, 0);
}

// A list column record (version 0).
void Column(Bytes& b, const std::u16string& caption, uint8_t alignment, const char* alignmentName) {
  // AutoSize is true only for alignment 2, so the "Size" column with taCenter auto-sizes and
  // "Name" does not. The other values are the same in both columns.
  b.Ver(0)
      .Enum("Alignment", alignment, alignmentName)
      .Bool("AutoSize", alignment == 2)
      .Str("Caption", caption)
      .I32("ImageIndex", 3)
      .I32("MaxWidth", 300)
      .I32("MinWidth", 20)
      .I32("Tag", 77)
      .I32("Width", 120);
}

// A whole 1 x 1 24-bit BMP file: file header (size 58, pixels at 54),
// info header, one pixel padded to 4 bytes.
std::vector<uint8_t> TinyBmp(uint8_t blue) {
  // A 14-byte file header, a 40-byte info header (width 1, height 1, 24 bits, 4 pixel bytes), then
  // the caller's blue byte, two fixed colour bytes and a pad byte. So 14 + 40 = 54 is the pixel
  // offset and 54 + 4 = 58 the stored size.
  return {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,             //
          40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  //
          4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    //
          blue, 0x40, 0x80, 0};
}

// Each case pairs a class with a stream in that class's field order. Every expectation is checked
// on reading, and the write-back must match the bytes.
std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> c;
  // ImageListName and SortType lead the version-1 stream. Nodes follow depth first: an item
  // record, a Children count, then the child nodes. Node 1 is docs, whose item holds docs.a and
  // docs.b in its own sub-list, with the single child letters. Node 2 is the leaf music.
  c.push_back({otTreeView, Bytes()
                               .Ver(1)
                               .Str("ImageListName", u"ImageList1")
                               .Enum("SortType", 2, "stText")
                               .Group("CustomEvents", {{u"OnChange", {}}})
                               .Font("Font", kFont)
                               .Enum("BorderStyle", 0, "bsNone")
                               .Col("Color", 0x00E0F0FF)
                               .I32("IconWidth", 20)
                               .I32("IconHeight", 22)
                               .Bool("HotTrack", false)
                               .Bool("ShowRoot", false)
                               .Bool("ShowButtons", false)
                               .Bool("ShowLines", false)
                               .Bool("TabStop", false)
                               .I32("ExpandLevels", 2)
                               .Str("AssociatedListView", u"ListView1")
                               .Count("Nodes", 2)
                               // node 1: item with a sub-list of two, one child node
                               .With([](Bytes& b) { Item(b, u"docs", 0, 2); })
                               .Count("Children", 1)
                               .With([](Bytes& b) { Item(b, u"letters", 1, 0); })
                               .Count("Children", 0)
                               // node 2: a leaf
                               .With([](Bytes& b) { Item(b, u"music", 2, 0); })
                               .Count("Children", 0)});

  // Column records follow their count, then the item records, then the display flags. Item b
  // carries the sub-list item b.a. The group is expected as "[OnChange{5:picked}]".
  c.push_back({otListView, Bytes()
                               .Ver(1)
                               .Str("ImageListName", u"Icons")
                               .Bool("Checkboxes", true)
                               .Group("CustomEvents", {{u"OnChange", {{5, u"picked"}}}})
                               .Font("Font", kFont)
                               .Enum("BorderStyle", 0, "bsNone")
                               .Col("Color", 0x00FFF0E0)
                               .I32("IconWidth", 48)
                               .I32("IconHeight", 40)
                               .Bool("HotTrack", true)
                               .Set("HotTrackStyles", 0x02, "htUnderlineCold")
                               .Count("Columns", 2)
                               .With([](Bytes& b) { Column(b, u"Name", 0, "taLeftJustify"); })
                               .With([](Bytes& b) { Column(b, u"Size", 2, "taCenter"); })
                               .Count("Items", 2)
                               .With([](Bytes& b) { Item(b, u"a", 4, 0); })
                               .With([](Bytes& b) { Item(b, u"b", -1, 1); })
                               // column clicks stay off and headers keep the default:
                               // both bytes are skipped on reading and written as such
                               .Bool("ColumnClick", false)
                               .Bool("GridLines", true)
                               .Bool("HideSelection", true)
                               .Bool("RowSelect", true)
                               .Bool("ShowColumnHeaders", true)
                               .Enum("SortType", 3, "stBoth")
                               .Enum("ViewStyle", 3, "vsReport")
                               .Bool("TabStop", false)});

  // The backslashes are single characters, so the URL is 16 UTF-16 units, written as 4 + 32 bytes.
  c.push_back({otWebBrowser, Bytes().Ver(0).Str("URL", u"\\help\\index.html")});

  // Four flags and then the media file name.
  c.push_back({otMediaPlayer, Bytes()
                                  .Ver(0)
                                  .Bool("Active", false)
                                  .Bool("ControlBar", false)
                                  .Bool("Border", true)
                                  .Bool("IsRepeat", false)
                                  .Str("MediaFile", u"\\media\\intro.avi")});

  // A colour, a border style, two flags and the movie file.
  c.push_back({otFlashPlayer, Bytes()
                                  .Ver(0)
                                  .Col("Color", 0x00102030)
                                  .Enum("BorderStyle", 1, "bsSingle")
                                  .Bool("Loop", false)
                                  .Bool("ContextMenu", false)
                                  .Str("MovieFile", u"\\intro.swf")});

  // A colour, a border style and the file name.
  c.push_back({otPDFReader, Bytes()
                                .Ver(0)
                                .Col("Color", 0x00405060)
                                .Enum("BorderStyle", 1, "bsSingle")
                                .Str("FileName", u"\\manual.pdf")});

  // The seven Tray_ fields come ahead of TransparentColor. BmpFile appends each file with no
  // length prefix, so each bitmap's only length in the stream is the size in its own header (58).
  // Both are expected as "Bitmap=<58>".
  c.push_back({otImageList, Bytes()
                                .Ver(1)
                                .Bool("Tray_Animate", false)
                                .I32("Tray_AnimateInterval", 250)
                                .Str("Tray_BalloonHint", u"Still running")
                                .I32("Tray_BalloonTimeout", 3000)
                                .Str("Tray_BalloonTitle", u"Player")
                                .I32("Tray_IconIndex", 1)
                                .Bool("Tray_Visible", true)
                                .Col("TransparentColor", 0x00FF00FF)
                                .I32("ImageWidth", 1)
                                .I32("ImageHeight", 1)
                                .Count("Bitmaps", 2)
                                .BmpFile("Bitmap", TinyBmp(0x11))
                                .BmpFile("Bitmap", TinyBmp(0x22))});

  // Here CustomEvents comes after Interval and Enabled and closes the stream. It is expected as
  // "[OnTimer{5:tick}]".
  c.push_back({otTimer, Bytes()
                            .Ver(0)
                            .I32("Interval", 250)
                            .Bool("Enabled", false)
                            .Group("CustomEvents", {{u"OnTimer", {{5, u"tick"}}}})});

  // Just the four version bytes, expected as "version=0".
  c.push_back({otVariableList, Bytes().Ver(0)});
  return c;
}

// All nine cases run in a single test.
TEST(GoldenViews, ClassStreamsReadAndWriteTheStoredLayout) { ExpectGoldenCases(Cases()); }

}  // namespace
}  // namespace kv::golden
