// Golden class streams of the report, its bands and its printable elements.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// Shared by every report case here. Its style argument combines two bits.
const FontSpec kFont = Font(u"Times New Roman", 0x00000040, 12, 0, 1 | 2);

// Alignment, AlignToBand, AutoSize: the head of every printable text.
void Head(Bytes& b) {
  // Every printable text stores these three fields first. The rich-text elements instead store a
  // lone Alignment and skip the rest.
  b.Enum("Alignment", 2, "taCenter").Bool("AlignToBand", true).Bool("AutoSize", false);
}

// The chains fix both the order in which the reader visits the fields and the exact bytes that the
// write-back must reproduce.
std::vector<GoldenCase> Cases() {
  // In the report case below, ColumnSpace needs all 64 significand bits, so a reader or writer
  // that passed the value through a double would lose the low bit. The byte-for-byte write-back
  // would then fail. The recorder prints each F80 through Bytes::F80Text from the significand and
  // the exponent word. The Options set 0x02|0x04 names bits 1 and 2.
  std::vector<GoldenCase> c;
  // Page measures as ten-byte extended numbers (significand with explicit
  // integer bit, then sign and exponent with bias 16383):
  // 12.5 = 1.5625 * 2^3, 1 + 2^-63 (no double holds it), 15 = 1.875 * 2^3,
  // 297 = 1.16015625 * 2^8, 20 = 1.25 * 2^4, 7.5 = 1.875 * 2^2,
  // 210 = 1.640625 * 2^7.
  c.push_back({otReport, Bytes()
                             .Ver(0)
                             .Str("DataSetName", u"Orders")
                             .Font("Font", kFont)
                             .With(Frame)
                             .Set("Options", 0x02 | 0x04, "LastPageFooter|Compression")
                             .F80("BottomMargin", 0xC800000000000000ull, 0x4002)
                             .I32("Columns", 2)
                             .F80("ColumnSpace", 0x8000000000000001ull, 0x3FFF)
                             .F80("LeftMargin", 0xF000000000000000ull, 0x4002)
                             .F80("Length", 0x9480000000000000ull, 0x4007)
                             .Enum("Orientation", 1, "poLandscape")
                             .Enum("PaperSize", 8, "A3")
                             .F80("RightMargin", 0xA000000000000000ull, 0x4003)
                             .Bool("Ruler", false)
                             .F80("TopMargin", 0xF000000000000000ull, 0x4001)
                             .F80("Width", 0xD200000000000000ull, 0x4006)
                             .Bool("PrintIfEmpty", false)
                             .Str("ReportTitle", u"Orders of the month")
                             .Bool("ShowProgress", false)
                             .Bool("SnapToGrid", false)
                             .Enum("Units", 1, "Inches")
                             .I32("Zoom", 75)});

  // The band's fields sit in name order, except that Frame follows ForceNewPage and HasChild comes
  // after Frame.
  c.push_back({otRepBand, Bytes()
                              .Ver(0)
                              .Bool("AlignToBottom", true)
                              .Enum("BandType", 2, "rbDetail")
                              .Col("Color", 0x00F0F0F0)
                              .Font("Font", kFont)
                              .Bool("ForceNewColumn", true)
                              .Bool("ForceNewPage", true)
                              .With(Frame)
                              .Bool("HasChild", true)
                              .Str("LinkBandName", u"Band1")});

  // The sub-detail band adds the header and footer flags, a DataSetName, a master band name and
  // PrintBefore. Its ForceNewPage is false where the plain band's is true.
  c.push_back({otRepSubDetailBand, Bytes()
                                       .Ver(0)
                                       .Bool("AlignToBottom", true)
                                       .Bool("HasFooter", true)
                                       .Bool("HasHeader", true)
                                       .Col("Color", 0x00E8E8E8)
                                       .Str("DataSetName", u"Lines")
                                       .Font("Font", kFont)
                                       .Bool("ForceNewColumn", true)
                                       .Bool("ForceNewPage", false)
                                       .With(Frame)
                                       .Bool("HasChild", false)
                                       .Str("LinkBandName", u"Band2")
                                       .Str("MasterBandName", u"Band1")
                                       .Bool("PrintBefore", true)});

  // The label stores the shared head, then AutoStretch and Caption, then its colour, font, frame
  // and two trailing flags.
  c.push_back({otRepLabel, Bytes()
                               .Ver(0)
                               .With(Head)
                               .Bool("AutoStretch", true)
                               .Str("Caption", u"Total:")
                               .Col("Color", 0x00FFFFE0)
                               .Font("Font", kFont)
                               .With(Frame)
                               .Bool("Transparent", true)
                               .Bool("WordWrap", false)});

  // The data-bound text stores the same head and tail as the label, with DataField, DataSetName
  // and Mask between Caption and Color.
  c.push_back({otRepDBText, Bytes()
                                .Ver(0)
                                .With(Head)
                                .Bool("AutoStretch", true)
                                .Str("Caption", u"Amount")
                                .Str("DataField", u"Amount")
                                .Str("DataSetName", u"Orders")
                                .Str("Mask", u"#,##0.00")
                                .Col("Color", 0x00E0FFFF)
                                .Font("Font", kFont)
                                .With(Frame)
                                .Bool("Transparent", true)
                                .Bool("WordWrap", false)});

  // For the system-data field, Data 3 must print as "qrsPageNumber". Its Text comes after the
  // frame, and it has no WordWrap.
  c.push_back({otRepSysData, Bytes()
                                 .Ver(0)
                                 .With(Head)
                                 .Enum("Data", 3, "qrsPageNumber")
                                 .Col("Color", 0x00FFE0FF)
                                 .Font("Font", kFont)
                                 .With(Frame)
                                 .Str("Text", u"Page ")
                                 .Bool("Transparent", true)});

  // The brush is written through a lambda because Brush takes a colour, a style value and its name
  // besides the stream. After the frame comes a pen whose fields begin directly with its colour.
  c.push_back({otRepShape, Bytes()
                               .Ver(0)
                               .With([](Bytes& p) { Brush(p, 0x00C0C0FF, 1, "bsClear"); })
                               .With(Frame)
                               .Col("Color", 0x00800000)  // the short pen: no visibility byte
                               .Enum("Mode", 4, "pmCopy")
                               .Enum("Style", 2, "psDot")
                               .I32("Width", 2)
                               .Enum("Shape", 1, "qrsCircle")});

  // Unlike the data-bound text, the expression element stores its data source, field and mask
  // before the head.
  c.push_back({otRepExpr, Bytes()
                              .Ver(0)
                              .Str("DataSetName", u"Orders")
                              .Str("DataFieldName", u"Amount")
                              .Str("Mask", u"0.00")
                              .With(Head)
                              .Bool("AutoStretch", true)
                              .Col("Color", 0x00F0FFF0)
                              .Font("Font", kFont)
                              .With(Frame)
                              .Bool("Transparent", true)
                              .Bool("WordWrap", false)});

  // The memo carries its text as CRLF-separated Lines with a trailing CRLF. The rest matches the
  // label.
  c.push_back({otRepMemo, Bytes()
                              .Ver(0)
                              .With(Head)
                              .Bool("AutoStretch", true)
                              .Lines("Lines", u"Thank you\r\nfor your order\r\n")
                              .Col("Color", 0x00FFF0F0)
                              .Font("Font", kFont)
                              .With(Frame)
                              .Bool("Transparent", true)
                              .Bool("WordWrap", false)});

  // The data-bound rich text stores only Alignment from the head, then AutoStretch, colour, font
  // and frame.
  c.push_back({otRepDBRichText, Bytes()
                                    .Ver(0)
                                    .Str("DataSetName", u"Orders")
                                    .Str("DataField", u"Remarks")
                                    .Enum("Alignment", 1, "taRightJustify")
                                    .Bool("AutoStretch", true)
                                    .Col("Color", 0x00DDEEDD)
                                    .Font("Font", kFont)
                                    .With(Frame)});

  // The rich text is a blob, which the recorder lists only by its byte count. Its content is
  // therefore checked only by the written-byte comparison.
  c.push_back({otRepRichText, Bytes()
                                  .Ver(0)
                                  .Blob("RichText", "{\\rtf1 Terms}")
                                  .Enum("Alignment", 2, "taCenter")
                                  .Bool("AutoStretch", true)
                                  .Col("Color", 0x00EEDDEE)
                                  .Font("Font", kFont)
                                  .With(Frame)});

  // The data-bound image has no version-dependent head: just its data source, field, two layout
  // flags and the frame.
  c.push_back({otRepDBImage, Bytes()
                                 .Ver(0)
                                 .Str("DataSetName", u"Products")
                                 .Str("DataField", u"Photo")
                                 .Bool("Center", false)
                                 .Bool("Stretch", true)
                                 .With(Frame)});

  // The image's picture data is five bytes under the metafile class name. The image has no frame.
  c.push_back({otRepImage, Bytes()
                               .Ver(0)
                               .Pic("Picture", u"TMetafile", {1, 0, 0, 0, 0x6C})
                               .Bool("AutoSize", true)
                               .Bool("Center", true)
                               .Bool("Stretch", true)});

  // The container stores the name of the contained object as a string, followed by the image's
  // three flags.
  c.push_back({otRepContainer, Bytes()
                                   .Ver(0)
                                   .Str("ContainedObject", u"DBChart1")
                                   .Bool("AutoSize", true)
                                   .Bool("Center", true)
                                   .Bool("Stretch", true)});
  // The cases run in the order they were added.
  return c;
}

// One test reads and writes back every report class above.
TEST(GoldenReport, ClassStreamsReadAndWriteTheStoredLayout) { ExpectGoldenCases(Cases()); }

}  // namespace
}  // namespace kv::golden
