// A small picture written out by hand for the picture tests: a 24-bit
// Windows bitmap of 3 by 2 pixels (rows padded to 12 bytes, stored bottom
// row first). Top row: red, green, blue; bottom row: white, black and
// (10, 20, 30).
#pragma once
#include <cstdint>
#include <vector>

namespace kv::test {

struct TestPixel {
  uint8_t r, g, b;
};

inline const TestPixel kTestPixels[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                            {{255, 255, 255}, {0, 0, 0}, {10, 20, 30}}};

inline std::vector<uint8_t> TestBitmap24() {
  std::vector<uint8_t> b = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                            40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
                            0, 0, 0, 0, 24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int row = 1; row >= 0; --row) {  // bottom row first
    for (const TestPixel& p : kTestPixels[row]) b.insert(b.end(), {p.b, p.g, p.r});
    b.insert(b.end(), {0, 0, 0});  // 9 bytes padded to 12
  }
  return b;
}

// The rows as PNG scan lines: filter byte 0, then R G B, top row first.
inline std::vector<uint8_t> TestBitmapRowsRgb() {
  std::vector<uint8_t> rows;
  for (const auto& row : kTestPixels) {
    rows.push_back(0);
    for (const TestPixel& p : row) rows.insert(rows.end(), {p.r, p.g, p.b});
  }
  return rows;
}

}  // namespace kv::test
