#include "components/ReportExtended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kv {

TExtended80 TExtended80::FromDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  const uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  const int exp = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  uint64_t mantissa = 0;
  uint16_t exponent = 0;
  // The explicit integer bit is set and the 52 fraction bits move to the top, so a NaN payload is
  // kept.
  if (exp == 0x7FF) {  // infinity or NaN
    exponent = 0x7FFF;
    mantissa = (uint64_t{1} << 63) | (frac << 11);
  } else if (exp == 0) {
    // The value is shifted until bit 52 is set. For frac 1 the shift is 52, giving exponent
    // 1-1023-52+16383 = 15309. A zero (frac 0) keeps mantissa and exponent 0, and only the sign
    // survives.
    if (frac != 0) {  // subnormal double: normalise, the extended range holds it
      int shift = 0;
      while ((frac & (uint64_t{1} << 52)) == 0) {
        frac <<= 1;
        ++shift;
      }
      exponent = static_cast<uint16_t>(1 - 1023 - shift + 16383);
      mantissa = frac << 11;
    }
  } else {
    // Rebias, for example 1.0: exp 1023 becomes 16383, and the mantissa is 1 shifted left by 63.
    exponent = static_cast<uint16_t>(exp - 1023 + 16383);
    mantissa = (uint64_t{1} << 63) | (frac << 11);
  }
  exponent |= sign;
  TExtended80 r;
  for (int i = 0; i < 8; ++i) r.Bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  r.Bytes[8] = static_cast<uint8_t>(exponent);
  r.Bytes[9] = static_cast<uint8_t>(exponent >> 8);
  return r;
}

double TExtended80::ToDouble() const {
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= uint64_t{Bytes[i]} << (8 * i);
  const uint16_t se = static_cast<uint16_t>(Bytes[8] | (Bytes[9] << 8));
  const bool negative = (se & 0x8000) != 0;
  const int exponent = se & 0x7FFF;
  double result;
  if (exponent == 0x7FFF) {
    // Infinity needs the integer bit set and all other significand bits clear; anything else with
    // the top exponent reads as NaN.
    if ((mantissa << 1) == 0 && (mantissa >> 63))
      result = std::numeric_limits<double>::infinity();
    else
      result = std::numeric_limits<double>::quiet_NaN();
  } else if (exponent != 0 && (mantissa >> 63) == 0) {
    result = std::numeric_limits<double>::quiet_NaN();  // unnormal
  } else if (mantissa == 0) {
    result = 0.0;
  } else {
    // value = mantissa * 2^(exponent - 16383 - 63); a denormal uses exponent 1.
    const int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    // Round the 64-bit significand to 53 bits first (ties to even), then scale;
    // ldexp is exact unless the result falls into the double's subnormal range.
    int lead = 63;
    while (((mantissa >> lead) & 1) == 0) --lead;
    uint64_t m = mantissa;
    int scale = e;
    if (lead > 52) {
      const int drop = lead - 52;
      const uint64_t rest = m & ((uint64_t{1} << drop) - 1);
      const uint64_t half = uint64_t{1} << (drop - 1);
      m >>= drop;
      // Ties go to the even value. An increment can carry m up to 2^53, which is still exact as a
      // double.
      if (rest > half || (rest == half && (m & 1))) ++m;
      scale += drop;
    }
    result = std::ldexp(static_cast<double>(m), scale);
  }
  return negative ? -result : result;
}

TExtended80 ReadExtended80(Stream& s) {
  TExtended80 v;
  s.ReadExact(v.Bytes.data(), v.Bytes.size());
  return v;
}

void WriteExtended80(Stream& s, const TExtended80& value) {
  s.WriteExact(value.Bytes.data(), value.Bytes.size());
}

}  // namespace kv
