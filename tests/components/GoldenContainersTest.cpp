// Golden class streams of the containers and simple controls: panel, tab
// notebook and sheet, group box, scroll box, splitter, buttons, image,
// label, memo, rich text and bevel.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// Builds one expected class stream per object type, each opening with a version field. The two
// fonts differ in every argument, so writing one in place of the other changes the bytes.
std::vector<GoldenCase> Cases() {
  const FontSpec verdana = Font(u"Verdana", 0x00102030, 11, 0, 1 | 4);
  const FontSpec courier = Font(u"Courier New", 0x00FF0080, 9, 204, 2);
  std::vector<GoldenCase> c;

  // The panel stream has two version fields, the second one opening the background block.
  // BorderStyle appears twice, first as the panel border style and later as the plain border
  // style, and both must keep their places.
  c.push_back({otPanel, Bytes()
                            .Ver(0)
                            .Ver(0)  // panel background block
                            .Pic("Picture", u"TPngImage", PngBytes())
                            .Str("Caption", u"Main panel")
                            .Enum("Alignment", 1, "taRightJustify")
                            .Enum("Layout", 2, "tlBottom")
                            .Enum("BackImageStyle", 3, "psTile")
                            .Enum("GradientStyle", 1, "gsTopBottom")
                            .Col("GradientColor", 0x00ABCDEF)
                            .Enum("Border", 2, "pbbFrame")
                            .Enum("BorderStyle", 1, "pbbsLowered")
                            .Col("HighlightColor", 0x00EEDDCC)
                            .Col("ShadowColor", 0x00332211)
                            .Col("Color", 0x00C0FFEE)
                            .Enum("BorderStyle", 1, "bsSingle")
                            .Font("Font", verdana)});

  // Tab notebook: font, color, icon size, default page and tab stop.
  c.push_back({otTabNotebook, Bytes()
                                  .Ver(0)
                                  .Font("Font", verdana)
                                  .Col("Color", 0x00010203)
                                  .I32("TabIconWidth", 24)
                                  .I32("TabIconHeight", 20)
                                  .I32("DefaultActivePageIndex", 2)
                                  .Bool("TabStop", false)});

  // The sheet icon is stored with its class name and four bytes of picture data.
  c.push_back({otTabSheet, Bytes().Ver(0).Str("Caption", u"Page two").Pic("Icon", u"TIcon", {0, 0, 1, 0})});

  // Group box using the second font.
  c.push_back({otGroupBox, Bytes()
                               .Ver(0)
                               .Str("Caption", u"Options")
                               .Font("Font", courier)
                               .Col("Color", 0x00445566)});

  // Scroll box with no border.
  c.push_back({otScrollBox, Bytes()
                                .Ver(0)
                                .Col("Color", 0x00778899)
                                .Enum("BorderStyle", 0, "bsNone")
                                .Font("Font", verdana)});

  // Splitter: snap, bevel, color, minimum size and resize style.
  c.push_back({otSplitter, Bytes()
                               .Ver(0)
                               .Bool("AutoSnap", false)
                               .Bool("Beveled", true)
                               .Col("Color", 0x00123456)
                               .I32("MinSize", 44)
                               .Enum("ResizeStyle", 2, "rsUpdate")});

  // Button with an accelerator caption and both Cancel and Default set.
  c.push_back({otStandardButton, Bytes()
                                     .Ver(0)
                                     .Str("Caption", u"&OK")
                                     .Font("Font", verdana)
                                     .Bool("Cancel", true)
                                     .Bool("Default", false)
                                     .Bool("TabStop", false)
                                     .Bool("WordWrap", true)});

  // Two pictures with different class names and two different fonts, so normal and hover data that
  // were swapped would show up.
  c.push_back({otImageButton, Bytes()
                                  .Ver(0)
                                  .Str("Caption", u"Next page")
                                  .Font("Font", verdana)
                                  .Font("FontOver", courier)
                                  .Pic("Image", u"TPngImage", PngBytes())
                                  .Pic("ImageOver", u"TBitmap", BmpBytes())
                                  .Str("Hint", u"Go on")
                                  .I16("Cursor", -21)
                                  .Enum("ButtonStyle", 3, "bsThemesFlat")
                                  .I32("Margin", 6)
                                  .Enum("ImageLayout", 2, "ilRight")
                                  .I32("Space", 3)
                                  .Bool("Slide", false)});

  // JPEG picture with four bytes of data, followed by the sizing flags.
  c.push_back({otImage, Bytes()
                            .Ver(0)
                            .Pic("Picture", u"TJPEGImage", {0xFF, 0xD8, 0xFF, 0xE0})
                            .Bool("AutoSize", true)
                            .Bool("Center", false)
                            .Bool("Stretch", true)
                            .Bool("Transparent", false)});

  // The color has its top byte set, so the stored 32-bit value must survive unchanged.
  c.push_back({otSimpleText, Bytes()
                                 .Ver(0)
                                 .Str("Caption", u"Name:")
                                 .Font("Font", courier)
                                 .Enum("Alignment", 2, "taCenter")
                                 .Enum("Layout", 1, "tlCenter")
                                 .Col("Color", 0xFF00000F)
                                 .Bool("Transparent", true)});

  // Version 2 memo with a custom event group: one event with an entry and one with none, so both a
  // filled and an empty list are covered.
  c.push_back({otMemo, Bytes()
                           .Ver(2)
                           .Group("CustomEvents", {{u"OnChange", {{5, u"changed"}}}, {u"OnMine", {}}})
                           .Bool("ReadOnly", true)
                           .Lines("Lines", u"first\r\nsecond\r\n")
                           .Font("Font", verdana)
                           .Enum("Alignment", 1, "taRightJustify")
                           .Bool("WordWrap", false)
                           .Enum("ScrollBars", 3, "ssBoth")
                           .Col("Color", 0x00FAFBFC)
                           .Enum("BorderStyle", 0, "bsNone")
                           .Bool("TabStop", false)});

  // The rich text document is stored as a blob holding RTF text.
  c.push_back({otRichText, Bytes()
                               .Ver(0)
                               .Blob("Document", "{\\rtf1 Hello}")
                               .Font("Font", courier)
                               .Enum("Alignment", 2, "taCenter")
                               .Bool("WordWrap", false)
                               .Bool("PlainText", true)
                               .Enum("ScrollBars", 2, "ssVertical")
                               .Col("Color", 0x00010101)
                               .Enum("BorderStyle", 0, "bsNone")
                               .Bool("TabStop", false)});

  // Bevel: style, shape and the two edge colors.
  c.push_back({otBevel, Bytes()
                            .Ver(0)
                            .Enum("Style", 1, "bsRaised")
                            .Enum("Shape", 3, "bsBottomLine")
                            .Col("HighlightColor", 0x00F0F0F0)
                            .Col("ShadowColor", 0x00202020)});
  // Cases are checked in the order they were pushed.
  return c;
}

// Runs the read and write check for each container and control case.
TEST(GoldenContainers, ClassStreamsReadAndWriteTheStoredLayout) {
  ExpectGoldenCases(Cases());
}

}  // namespace
}  // namespace kv::golden
