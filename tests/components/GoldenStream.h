// Golden class streams: the bytes of a property stream written out by hand,
// field by field, each field with the value the reader must give it.
//
//   Bytes().Ver(0).Str("Caption", u"Go").Font("Font", Font(u"Arial", 0x123456, 12, 1, 3))
//          .Enum("Alignment", 2, "taCenter").I32("Margin", 7)
//
// writes the little-endian encodings itself (none of the product's record
// writers is used) and records "Caption=Go", "Font=Arial/0x00123456/12/1/3",
// "Alignment=taCenter", "Margin=7". ExpectGolden reads the bytes with the
// class reader, lists the fields of the record it got (name and value, in
// stream order) against those expectations, and writes the record back,
// which must give the same bytes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "components/ObjectClass.h"
#include "components/ObjectTypes.h"

namespace kv::golden {

struct FontSpec {
  std::u16string name;
  uint32_t color;
  int32_t size;
  uint8_t charset;
  uint8_t style;
};
inline FontSpec Font(std::u16string name, uint32_t color, int32_t size, uint8_t charset,
                     uint8_t style) {
  return FontSpec{std::move(name), color, size, charset, style};
}

// One action of an action list, in the action record's own layout.
struct ActionSpec {
  uint8_t command;
  std::u16string param1;
};
// An action list: its StringParam and its actions (no locals).
struct ListSpec {
  std::u16string name;
  std::vector<ActionSpec> actions;
};

class Bytes {
 public:
  // ---- raw encodings ----
  Bytes& RawU8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Bytes& RawI16(int16_t v) { return RawLE(static_cast<uint16_t>(v), 2); }
  Bytes& RawI32(int32_t v) { return RawLE(static_cast<uint32_t>(v), 4); }
  Bytes& RawStr(const std::u16string& s) {
    RawI32(static_cast<int32_t>(s.size()));
    for (char16_t c : s) RawLE(c, 2);
    return *this;
  }
  Bytes& RawList(const ListSpec& list) {
    RawI32(-1).RawI32(1);  // marker, list version
    // Locals container: version 0, empty name, type 8 (array), 0, 0.0, "", no elements.
    RawI32(0).RawStr(u"").RawU8(8).RawI32(0);
    for (int i = 0; i < 8; ++i) RawU8(0);
    RawStr(u"").RawI32(0);
    RawStr(list.name).RawI32(static_cast<int32_t>(list.actions.size()));
    for (const ActionSpec& a : list.actions) {
      RawI32(0).RawU8(a.command).RawStr(a.param1).RawStr(u"").RawStr(u"");
      RawU8(0).RawI32(0);   // OptionBool, OptionInt
      RawI32(0).RawI32(0);  // no picture, no font
      RawList({}).RawList({});
    }
    return *this;
  }

  // ---- fields ----
  Bytes& Ver(int32_t v) {
    Expect("version", std::to_string(v));
    return RawI32(v);
  }
  Bytes& Count(const char* name, int32_t n) {
    expected_.push_back(std::string(name) + "#" + std::to_string(n));
    return RawI32(n);
  }
  Bytes& U8(const char* name, uint8_t v) {
    Expect(name, std::to_string(v));
    return RawU8(v);
  }
  Bytes& Bool(const char* name, bool v) {
    Expect(name, v ? "true" : "false");
    return RawU8(v ? 1 : 0);
  }
  Bytes& Enum(const char* name, uint8_t v, const char* text) {
    Expect(name, text);
    return RawU8(v);
  }
  Bytes& Set(const char* name, uint8_t mask, const char* text) {
    Expect(name, text);
    return RawU8(mask);
  }
  Bytes& Set16(const char* name, uint16_t mask, const char* text) {
    Expect(name, text);
    return RawI16(static_cast<int16_t>(mask));
  }
  Bytes& I16(const char* name, int16_t v) {
    Expect(name, std::to_string(v));
    return RawI16(v);
  }
  Bytes& I32(const char* name, int32_t v) {
    Expect(name, std::to_string(v));
    return RawI32(v);
  }
  Bytes& Col(const char* name, uint32_t v) {
    Expect(name, Hex32(v));
    return RawI32(static_cast<int32_t>(v));
  }
  // A double given by its bit pattern, so that the bytes are exact.
  Bytes& F64(const char* name, uint64_t bits, const char* text) {
    Expect(name, text);
    return RawLE(bits, 8);
  }
  // A ten-byte extended number: 64-bit significand, then sign and exponent.
  Bytes& F80(const char* name, uint64_t significand, uint16_t signExponent) {
    Expect(name, F80Text(significand, signExponent));
    return RawLE(significand, 8).RawLE(signExponent, 2);
  }
  Bytes& Str(const char* name, const std::u16string& s) {
    Expect(name, Utf8(s));
    return RawStr(s);
  }
  Bytes& Lines(const char* name, const std::u16string& s) { return Str(name, s); }
  Bytes& Font(const char* name, const FontSpec& f) {
    Expect(name, FontText(f.name, f.color, f.size, f.charset, f.style));
    RawStr(f.name).RawI32(static_cast<int32_t>(f.color)).RawI32(f.size);
    return RawU8(f.charset).RawU8(f.style);
  }
  Bytes& Pic(const char* name, const std::u16string& className, const std::vector<uint8_t>& data) {
    Expect(name, PictureText(Utf8(className), data.size()));
    RawStr(className).RawI32(static_cast<int32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  Bytes& NoPic(const char* name) {
    Expect(name, "none");
    return RawI32(0);
  }
  Bytes& Blob(const char* name, const std::string& data) {
    Expect(name, "<" + std::to_string(data.size()) + ">");
    RawI32(static_cast<int32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  Bytes& BmpFile(const char* name, const std::vector<uint8_t>& bmp) {
    Expect(name, "<" + std::to_string(bmp.size()) + ">");
    bytes_.insert(bytes_.end(), bmp.begin(), bmp.end());
    return *this;
  }
  Bytes& Actions(const char* name, const ListSpec& list) {
    Expect(name, ListText(Utf8(list.name), list.actions));
    return RawList(list);
  }
  Bytes& Group(const char* name, const std::vector<ListSpec>& lists) {
    std::string text = "[";
    for (size_t i = 0; i < lists.size(); ++i)
      text += (i ? "," : "") + ListText(Utf8(lists[i].name), lists[i].actions);
    Expect(name, text + "]");
    RawI32(0).RawI32(static_cast<int32_t>(lists.size()));
    for (const ListSpec& l : lists) RawList(l);
    return *this;
  }
  // Appends a block written by a helper (pen, fade block...).
  template <class F>
  Bytes& With(F&& write) {
    write(*this);
    return *this;
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const std::vector<std::string>& expected() const { return expected_; }

  // ---- value texts, shared with the recorder ----
  static std::string Hex32(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
  }
  static std::string FontText(const std::u16string& name, uint32_t color, int32_t size,
                              uint8_t charset, uint8_t style) {
    return Utf8(name) + "/" + Hex32(color) + "/" + std::to_string(size) + "/" +
           std::to_string(charset) + "/" + std::to_string(style);
  }
  static std::string PictureText(const std::string& className, size_t size) {
    return className + "<" + std::to_string(size) + ">";
  }
  static std::string F80Text(uint64_t significand, uint16_t signExponent) {
    char b[40];
    std::snprintf(b, sizeof b, "%04X:%016llX", signExponent,
                  static_cast<unsigned long long>(significand));
    return b;
  }
  static std::string ListText(const std::string& name, const std::vector<ActionSpec>& actions) {
    std::string text = name + "{";
    for (size_t i = 0; i < actions.size(); ++i)
      text += (i ? ";" : "") + std::to_string(actions[i].command) + ":" + Utf8(actions[i].param1);
    return text + "}";
  }
  static std::string Utf8(const std::u16string& s) { return ToUtf8(s); }

 private:
  template <class T>
  Bytes& RawLE(T v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * i)));
    return *this;
  }
  void Expect(const char* name, const std::string& value) {
    expected_.push_back(std::string(name) + "=" + value);
  }

  std::vector<uint8_t> bytes_;
  std::vector<std::string> expected_;
};

// Reads `golden` as the class stream of `type`, checks the fields against
// its expectations and the write-back against its bytes.
void ExpectGolden(TObjectType type, const Bytes& golden);

// Reads `golden`, a stream of an older version of the class, which lacks the
// fields named in `absent` (top-level names): the fields it holds must read
// as its table says, the absent ones keep the values of a new object.
void ExpectOlderGolden(TObjectType type, const Bytes& golden, const std::vector<std::string>& absent);

struct GoldenCase {
  TObjectType type;
  Bytes bytes;
};
// ExpectGolden for each case, traced with the class name.
void ExpectGoldenCases(const std::vector<GoldenCase>& cases);

// The fields of a record as "name=value" (stream order, leaf names) and
// with their paths ("Fade.NormalAlpha") for lookups.
struct FieldList {
  std::vector<std::string> leaf;
  std::vector<std::pair<std::string, std::string>> byPath;
  // Pairs of names visited with the same member ("Margin and Space").
  std::vector<std::string> aliased;
  // The value at `path`; "<missing>" when the record has no such field.
  std::string At(const std::string& path) const;
};
FieldList ListFields(ObjectProps& props);

}  // namespace kv::golden

namespace kv::golden {

// Distinctive contents for picture records.
inline std::vector<uint8_t> PngBytes() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 7}; }
inline std::vector<uint8_t> BmpBytes() { return {'B', 'M', 1, 2, 3}; }

// The fade block with distinctive values (FadeOutStep stored twice).
inline void FadeBlock(Bytes& b) {
  b.Ver(0)
      .I32("NormalAlpha", 85)
      .Bool("MouseAlphaEnabled", true)
      .I32("MouseOverAlpha", 65)
      .Bool("Fade", false)
      .I32("FadeInStep", 7)
      .I32("FadeOutStep", 9)
      .I32("MouseDownAlpha", 45)
      .I32("FadeOutStep", 9);
}

// A pen block: colour, mode, style, visibility, width.
inline void Pen(Bytes& b, uint32_t color, uint8_t mode, const char* modeName, uint8_t style,
                const char* styleName, bool visible, int32_t width) {
  b.Col("Color", color)
      .Enum("Mode", mode, modeName)
      .Enum("Style", style, styleName)
      .Bool("Visible", visible)
      .I32("Width", width);
}
inline void Brush(Bytes& b, uint32_t color, uint8_t style, const char* styleName) {
  b.Col("Color", color).Enum("Style", style, styleName);
}
// A report frame: colour, bottom, left, right, top, pen style, width.
inline void Frame(Bytes& b) {
  b.Col("Color", 0x000000FF)
      .Bool("DrawBottom", true)
      .Bool("DrawLeft", false)
      .Bool("DrawRight", true)
      .Bool("DrawTop", false)
      .Enum("Style", 1, "psDash")
      .I32("Width", 3);
}

}  // namespace kv::golden
