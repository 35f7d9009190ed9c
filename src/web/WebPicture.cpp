/*
 * Reads the type and pixel size of PNG, JPEG, GIF and BMP pictures from their first bytes, and
 * works out where a picture lies in a box. PictureMime and PictureSize test the same leading
 * signatures, though PictureSize wants all eight PNG signature bytes. PictureSize reads fixed
 * header offsets, big-endian for PNG and JPEG and little-endian for GIF and BMP. Every size it
 * reads goes through Take, which refuses a zero side or a side above 65536.
 */
#include "web/WebPicture.h"

#include <algorithm>

namespace kv::web {
namespace {

bool Starts(const std::vector<uint8_t>& d, std::initializer_list<uint8_t> sig) {
  return d.size() >= sig.size() && std::equal(sig.begin(), sig.end(), d.begin());
}

// None of these readers checks bounds; each caller first makes sure the bytes exist. For example,
// the bytes {0x01, 0x02} give 258 through Be16 and 513 through Le16.
uint32_t Be16(const std::vector<uint8_t>& d, size_t at) { return uint32_t(d[at]) << 8 | d[at + 1]; }
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) { return Be16(d, at) << 16 | Be16(d, at + 2); }
uint32_t Le16(const std::vector<uint8_t>& d, size_t at) { return uint32_t(d[at + 1]) << 8 | d[at]; }
uint32_t Le32(const std::vector<uint8_t>& d, size_t at) { return Le16(d, at + 2) << 16 | Le16(d, at); }

constexpr uint32_t kMaxSide = 1u << 16;

bool Take(uint32_t w, uint32_t h, int32_t& width, int32_t& height) {
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// JPEG: the first start-of-frame segment (not DHT C4, JPG C8 or DAC CC).
bool JpegSize(const std::vector<uint8_t>& d, int32_t& width, int32_t& height) {
  // The scan starts after the two-byte start marker. Each step needs a 0xFF byte, a marker byte
  // and a two-byte length, hence at + 4.
  size_t at = 2;
  while (at + 4 <= d.size()) {
    if (d[at] != 0xFF) return false;
    const uint8_t marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These standalone markers carry no length field, so the scan steps over just their two bytes.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const size_t length = Be16(d, at + 2);
    if (length < 2) return false;
    // After the 0xFF of a frame header the height sits at offset 5 and the width at offset 7, so
    // the bytes up to at + 8 must exist.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (at + 9 > d.size()) return false;
      return Take(Be16(d, at + 7), Be16(d, at + 5), width, height);
    }
    // The length counts its own two bytes but not the marker's, so the next segment starts 2 +
    // length further on.
    at += 2 + length;
  }
  return false;
}

}  // namespace

std::string PictureMime(const std::vector<uint8_t>& d) {
  if (Starts(d, {0x89, 'P', 'N', 'G'})) return "image/png";
  if (Starts(d, {0xFF, 0xD8, 0xFF})) return "image/jpeg";
  if (Starts(d, {'G', 'I', 'F', '8'})) return "image/gif";
  if (Starts(d, {'B', 'M'})) return "image/bmp";
  return {};
}

bool PictureSize(const std::vector<uint8_t>& d, int32_t& width, int32_t& height) {
  if (Starts(d, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
    // Width and height are the first two fields of the IHDR chunk, big-endian at bytes 16 and 20.
    if (d.size() < 24 || !std::equal(d.begin() + 12, d.begin() + 16, "IHDR")) return false;
    return Take(Be32(d, 16), Be32(d, 20), width, height);
  }
  if (Starts(d, {'G', 'I', 'F', '8'})) {
    if (d.size() < 10) return false;
    return Take(Le16(d, 6), Le16(d, 8), width, height);
  }
  if (Starts(d, {'B', 'M'})) {
    if (d.size() < 26) return false;
    const uint32_t header = Le32(d, 14);
    // A 12-byte header holds 16-bit sides at bytes 18 and 20. Headers of 40 bytes or more hold
    // 32-bit sides at bytes 18 and 22; any other size is refused.
    if (header == 12) return Take(Le16(d, 18), Le16(d, 20), width, height);
    if (header < 40 || d.size() < 26) return false;
    const int32_t h = static_cast<int32_t>(Le32(d, 22));  // negative: stored top-down
    // The height is widened to 64 bits before it is negated, so even the lowest int32 value
    // negates without overflow; Take then refuses it as too large. For example, -100 gives a
    // height of 100.
    return Take(Le32(d, 18), static_cast<uint32_t>(h < 0 ? -int64_t(h) : h), width, height);
  }
  if (Starts(d, {0xFF, 0xD8, 0xFF})) return JpegSize(d, width, height);
  return false;
}

PicturePlace PlacePicture(int32_t w, int32_t h, int32_t pw, int32_t ph, bool stretch, bool center) {
  // Stretching ignores the picture's own size and fills the box.
  if (stretch) return {0, 0, w, h};
  // For example, a 100-wide box holding a 151-wide picture gives left = (100 - 151) / 2 = -25, so
  // the picture overhangs both sides.
  if (center) return {(w - pw) / 2, (h - ph) / 2, pw, ph};  // C++ division rounds toward zero
  return {0, 0, pw, ph};
}

}  // namespace kv::web
