/*
 * Checks that MemoryStream primitives are written little-endian and read back unchanged. String
 * records whose lengths are cut short, negative or larger than the data must throw StreamReadError
 * rather than allocate. NestingGuard must end unbounded recursion and leave its counter at zero.
 */
#include "base/Stream.h"

#include <gtest/gtest.h>

#include <functional>

namespace kv {
namespace {

TEST(Stream, PrimitivesAreLittleEndianAndRoundTrip) {
  MemoryStream s;
  WriteInt32(s, 2138442);
  WriteInt16(s, -2);
  WriteDouble(s, 1.5);
  WriteStringRecord(s, u"Zé");
  // 2138442 is 0x0020A14A, so its bytes are 4A A1 20 00. The int16 -2 follows as FE FF.
  const std::vector<uint8_t> head = {0x4A, 0xA1, 0x20, 0x00, 0xFE, 0xFF};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), s.Bytes().begin()));
  s.Seek(0);
  EXPECT_EQ(ReadInt32(s), 2138442);
  EXPECT_EQ(ReadInt16(s), -2);
  EXPECT_EQ(ReadDouble(s), 1.5);
  EXPECT_EQ(ReadStringRecord(s), u"Zé");
  EXPECT_EQ(s.Remaining(), 0);
}

TEST(Stream, ShortOrAbsurdInputThrowsInsteadOfAllocating) {
  struct Case {
    std::vector<uint8_t> bytes;
  } cases[] = {
      {{0x01, 0x02}},                          // int32 cut short
      {{0xFF, 0xFF, 0xFF, 0x7F}},              // string of 2^31-1 units, no data
      {{0xFE, 0xFF, 0xFF, 0xFF}},              // negative length
      {{0x02, 0x00, 0x00, 0x00, 0x41, 0x00}},  // two units announced, one present
  };
  for (const auto& c : cases) {
    MemoryStream s(c.bytes);
    EXPECT_THROW(ReadStringRecord(s), StreamReadError);
  }
}

TEST(Stream, NestingGuardStopsRunawayRecursion) {
  int depth = 0;
  std::function<void(int)> dive = [&](int n) {
    // Each level guards the shared counter. The throw must come after a bounded number of levels,
    // and unwinding must bring depth back to zero.
    NestingGuard g(depth);
    dive(n + 1);
  };
  EXPECT_THROW(dive(0), StreamReadError);
  EXPECT_EQ(depth, 0);
}

}  // namespace
}  // namespace kv
