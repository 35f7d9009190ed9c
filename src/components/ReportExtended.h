// Ten-byte x87 extended-precision numbers, as the report page stores its
// measures. The bytes read are kept as they are, so a page survives load and
// save cycles bit-exactly even for values a double cannot hold; the
// conversions below are for display, editing and layout only.
#pragma once
#include <array>
#include <cstdint>

#include "base/Stream.h"

namespace kv {

struct TExtended80 {
  // Little-endian: bytes 0-7 the significand (explicit integer bit in bit 63),
  // bytes 8-9 the 15-bit exponent (bias 16383) and the sign in the top bit.
  std::array<uint8_t, 10> Bytes{};

  static TExtended80 FromDouble(double value);
  // Nearest double (round to nearest even); infinities and NaNs carry over,
  // unnormal and pseudo encodings read as NaN.
  double ToDouble() const;
  friend bool operator==(const TExtended80&, const TExtended80&) = default;
};

TExtended80 ReadExtended80(Stream& s);
void WriteExtended80(Stream& s, const TExtended80& value);

}  // namespace kv
