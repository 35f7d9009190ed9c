// Golden class streams of the fade objects (fade label, text, fade button,
// shape, balloon, note, slide show) with their fade and font-effect blocks.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// Shared by every case in this file. Fades, text and buttons all read the same font, so a font
// placed wrongly in any class changes its Font entry.
const FontSpec kFont = Font(u"Georgia", 0x00FFFFFF, 14, 0, 1);

// The anti-aliased text effect (no version word).
void FontEffect(Bytes& b) {
  // The block is read inline after the host's own fields, with no version word of its own. It ends
  // with a bitmap picture: the field list shows only the picture's class name and size, while the
  // write-back compares every byte of it.
  b.I32("Alpha", 90)
      .I32("Angle", 45)
      .I32("Blur", 3)
      .Bool("HorzMirror", true)
      .I32("Noise", 4)
      .Bool("Outline", true)
      .I32("Spray", 5)
      .Bool("VertMirror", true)
      .Bool("GradualEnabled", true)
      .Col("GradualEndColor", 0x000000FF)
      .Col("GradualStartColor", 0x00FF0000)
      .Enum("GradualStyle", 2, "gsTopToBottom")
      .I32("ShadowAlpha", 55)
      .I32("ShadowBlur", 6)
      .Col("ShadowColor", 0x00808000)
      .Bool("ShadowEnabled", false)
      .I32("ShadowOffsetX", -3)
      .I32("ShadowOffsetY", 4)
      .Bool("TextureEnabled", false)
      .Enum("TextureMode", 1, "tmStretched")
      .Pic("TexturePicture", u"TBitmap", BmpBytes());
}

// Each chain fixes both the visiting order checked against the field list and the byte layout that
// WriteObjectProps must reproduce.
std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> c;
  // The fade label stores its font, then the font effect, then the fade block. These two shared
  // blocks close most cases in this file.
  c.push_back({otLabel, Bytes()
                            .Ver(0)
                            .Enum("Alignment", 2, "taCenter")
                            .Bool("AutoSize", true)
                            .Enum("Layout", 2, "tlBottom")
                            .Bool("Transparent", false)
                            .I32("Border", 6)
                            .Str("Caption", u"Welcome")
                            .Font("Font", kFont)
                            .With(FontEffect)
                            .With(FadeBlock)});

  // The text object carries a Reserved byte that is read into a local and dropped. The recorder
  // still lists it, because Add always appends a leaf entry and only NoteMember ignores locals.
  // The writer must also emit it as 0 to match the golden bytes.
  c.push_back({otText, Bytes()
                           .Ver(0)
                           .Lines("Lines", u"Line one\r\nLine two\r\n")
                           .Enum("Alignment", 1, "taRightJustify")
                           .Bool("AutoSize", true)
                           .U8("Reserved", 0)  // written 0, skipped on reading
                           .Bool("Transparent", false)
                           .Col("Color", 0x00DEADBE)
                           .Font("Font", kFont)
                           .I32("RowPitch", 4)
                           .I32("Border", 2)
                           .With(FontEffect)
                           .With(FadeBlock)});

  // The fade button has no font-effect block. Its picture is a PNG, so the Picture entry expects
  // that class name together with the data size.
  c.push_back({otFadeButton, Bytes()
                                 .Ver(0)
                                 .Str("Caption", u"Start")
                                 .Font("Font", kFont)
                                 .Pic("Picture", u"TPngImage", PngBytes())
                                 .I32("Margin", 8)
                                 .Enum("ImageLayout", 4, "ilCenter")
                                 .I32("Space", 2)
                                 .Col("BackColor", 0x00204060)
                                 .Col("BorderColor", 0x00A0B0C0)
                                 .With(FadeBlock)});

  // The shape's picture comes after the fade block rather than before it. Its six data bytes are a
  // GIF signature, which is enough for the size check and the byte-for-byte write-back.
  c.push_back({otShape, Bytes()
                            .Ver(0)
                            .Col("Color", 0x0000FF00)
                            .I32("Gradient", 5)
                            .Col("GradientColor", 0x00000080)
                            .I32("Round", 12)
                            .I32("Shape", 34)
                            .I32("BorderWidth", 3)
                            .Col("BorderColor", 0x00112211)
                            .Str("Caption", u"Shape text")
                            .Font("Font", kFont)
                            .Enum("Alignment", 0, "taLeftJustify")
                            .Enum("Layout", 0, "tlTop")
                            .I32("Margin", 4)
                            .With(FadeBlock)
                            .Pic("Picture", u"TGIFImage", {'G', 'I', 'F', '8', '9', 'a'})});

  // Like the shape, the balloon stores Font before Caption, but it has no picture.
  c.push_back({otBalloon, Bytes()
                              .Ver(0)
                              .Font("Font", kFont)
                              .Str("Caption", u"Click here")
                              .Enum("Alignment", 1, "taRightJustify")
                              .Enum("Layout", 0, "tlTop")
                              .I32("Margin", 9)
                              .I32("Arrow", 3)
                              .Col("BorderColor", 0x00334455)
                              .Col("Color", 0x00CCFFCC)
                              .With(FadeBlock)});

  // The note uses BackColor rather than Color, and its two flags, Flat and Shadow, sit just before
  // the fade block.
  c.push_back({otNote, Bytes()
                           .Ver(0)
                           .Font("Font", kFont)
                           .Str("Caption", u"Remember")
                           .Enum("Alignment", 2, "taCenter")
                           .I32("Margin", 15)
                           .I32("Graphic", 4)
                           .I32("Round", 6)
                           .Col("BackColor", 0x00008080)
                           .Bool("Flat", true)
                           .Bool("Shadow", false)
                           .With(FadeBlock)});

  // The slide show alone ends with an event group after its fade block.
  c.push_back({otSlideShow, Bytes()
                                .Ver(0)
                                .Str("Folder", u"\\slides")
                                .I32("Interval", 3500)
                                .Bool("Play", false)
                                .Bool("Loop", false)
                                .With(FadeBlock)
                                .Group("CustomEvents", {{u"OnChange", {{5, u"next"}}}})});
  // These cases run in the order they were added.
  return c;
}

// One test reads and writes back every class above.
TEST(GoldenFades, ClassStreamsReadAndWriteTheStoredLayout) { ExpectGoldenCases(Cases()); }

// The fade block stores FadeOutStep twice; the second one is the value the
// reader keeps.
TEST(GoldenFades, TheSecondFadeOutStepWins) {
  // These are the slide show's own fields written through the builder; the fade block below is
  // written as raw words.
  Bytes b = Bytes().Ver(0).Str("Folder", u"").I32("Interval", 1).Bool("Play", true).Bool("Loop", true);
  // Nine raw values form the fade block. 13 occurs only in the last word, so the final check
  // passes only if the reader keeps that word for FadeOutStep.
  b.RawI32(0).RawI32(100).RawU8(0).RawI32(100).RawU8(1).RawI32(10).RawI32(11).RawI32(50).RawI32(13);
  // Two zero words close the stream where the slide show expects its event group.
  b.RawI32(0).RawI32(0);  // empty group
  // A fresh object of the class under test receives the read.
  std::unique_ptr<ObjectProps> props = NewObjectProps(otSlideShow);
  // This reads only the bytes built above; there is no write-back or field-list comparison here.
  MemoryStream in(b.bytes());
  // The stream goes through the same reader the golden cases use.
  ReadObjectProps(in, *props);
  // The "Fade." prefix in the lookup comes from the record name the visitor opens around the fade
  // block. If the path is absent, At returns "<missing>".
  EXPECT_EQ(ListFields(*props).At("Fade.FadeOutStep"), "13");
}

}  // namespace
}  // namespace kv::golden
