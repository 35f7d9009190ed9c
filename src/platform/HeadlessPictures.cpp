// Pictures without the platform's codecs: an uncompressed Windows bitmap
// written as PNG (its image data in stored deflate blocks, no compressor
// needed). Every size is checked against the bytes before anything is
// allocated.
#include <algorithm>
#include <array>

#include "platform/Platform.h"

namespace kv {
namespace {

// Limits on each side and on the pixel count. They are checked before rows are reserved.
constexpr int64_t kMaxSide = 32768;
constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // Reads a little-endian value. The caller makes sure that at+3 is inside b.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Table-driven CRC-32 as PNG chunks need it. The table is built once, on the first call.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Layout is length, type, data, then a CRC. start is taken after the length, so the CRC covers the
// type and the data only.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  // Starts with the two-byte zlib header.
  std::vector<uint8_t> z = {0x78, 0x01};
  // Adler-32 of the raw bytes, appended big-endian after the last block.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  // do-while, so empty input still writes one final, empty block.
  do {
    // A stored block holds at most 65535 bytes. For example, 100000 bytes become blocks of 65535
    // and 34465.
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // LEN is followed by its one's complement NLEN, both little-endian.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  Be32(z, (b << 16) | a);
  return z;
}

// The rows of an uncompressed 24- or 32-bit bitmap as PNG scan lines (filter
// byte 0, then R G B per pixel, top row first); false for anything else.
bool BitmapRows(const std::vector<uint8_t>& bmp, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rows) {
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return false;
  const uint32_t offset = Le32(bmp, 10), header = Le32(bmp, 14);
  // The info header must be at least 40 bytes and must fit inside the file.
  if (header < 40 || header > bmp.size() - 14) return false;
  // Read as signed, so a negative height (top-down rows) survives.
  const int64_t w = static_cast<int32_t>(Le32(bmp, 18)), h = static_cast<int32_t>(Le32(bmp, 22));
  const uint16_t bits = Le16(bmp, 28);
  if (Le32(bmp, 30) != 0 || (bits != 24 && bits != 32)) return false;  // BI_RGB only
  const int64_t rowsCount = h < 0 ? -h : h;
  if (w <= 0 || w > kMaxSide || rowsCount == 0 || rowsCount > kMaxSide || w * rowsCount > kMaxPixels) return false;
  // Rows are padded to 4 bytes. A 3-pixel, 24-bit row gives (72+31)/32*4 = 12.
  const int64_t stride = (w * bits + 31) / 32 * 4;
  // All rows, counted from offset, must lie inside the file before any row is read.
  if (offset > bmp.size() || stride * rowsCount > static_cast<int64_t>(bmp.size() - offset)) return false;
  width = static_cast<uint32_t>(w);
  height = static_cast<uint32_t>(rowsCount);
  rows.clear();
  rows.reserve(static_cast<size_t>(rowsCount * (1 + w * 3)));
  const size_t step = bits / 8;
  for (int64_t y = 0; y < rowsCount; ++y) {
    const int64_t source = h < 0 ? y : rowsCount - 1 - y;  // bottom-up unless the height is negative
    const uint8_t* row = bmp.data() + offset + source * stride;
    rows.push_back(0);
    for (int64_t x = 0; x < w; ++x) {
      const uint8_t* px = row + x * static_cast<int64_t>(step);
      // Bitmap bytes are blue, green, red. They are written red, green, blue, and a 32-bit pixel's
      // fourth byte is dropped.
      rows.insert(rows.end(), {px[2], px[1], px[0]});
    }
  }
  return true;
}

}  // namespace

// Only PNG from a bitmap BitmapRows accepts. out is cleared first, so a false result leaves it
// empty.
bool HeadlessPictures::Encode(const std::vector<uint8_t>& picture, PictureFormat format, std::vector<uint8_t>& out) {
  out.clear();
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rows;
  if (format != PictureFormat::Png || !BitmapRows(picture, width, height, rows)) return false;
  out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, width);
  Be32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", StoredZlib(rows));
  Chunk(out, "IEND", {});
  return true;
}

// Without installed codecs, a static HeadlessPictures made on first use is returned.
IPictures& Pictures() {
  static HeadlessPictures headless;
  IPictures* p = Platform().pictures;
  return p != nullptr ? *p : headless;
}

}  // namespace kv
