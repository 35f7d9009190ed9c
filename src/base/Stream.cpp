/*
 * Implements the exact-transfer, skip and copy helpers of Stream on top of each stream's own Read,
 * Write, Seek and Size, plus an in-memory stream over a byte vector and the little-endian readers
 * and writers built on ReadExact and WriteExact. Short transfers become StreamReadError or
 * StreamWriteError, so a caller reads a record field by field and lets one exception end the whole
 * record. Counts taken from the data pass through CheckAvailable before anything is allocated.
 * NestingGuard counts recursion depth in an int the caller owns and gives the level back in its
 * destructor.
 */
#include "base/Stream.h"

#include <algorithm>
#include <cstring>

namespace kv {

void Stream::ReadExact(void* buffer, size_t count) {
  // A zero count returns before calling Read, so a stream is never asked for an empty transfer and
  // an empty read succeeds even at the end.
  if (count == 0) return;
  if (Read(buffer, count) != count) throw StreamReadError("Stream read error");
}

void Stream::WriteExact(const void* buffer, size_t count) {
  if (count == 0) return;
  if (Write(buffer, count) != count) throw StreamWriteError("Stream write error");
}

void Stream::Skip(int64_t count) {
  // Negative counts and counts past Remaining throw instead of seeking past the end; skipping
  // exactly Remaining bytes lands on the end.
  if (count < 0 || count > Remaining()) throw StreamReadError("Stream read error");
  Seek(Position() + count);
}

void Stream::CopyFrom(Stream& source, int64_t count) {
  if (count < 0) throw StreamReadError("Stream read error");
  // The buffer holds at most 1 MiB (1 << 20) whatever count is, so copying 5 MiB takes five passes
  // of the loop; a count of 0 allocates nothing and copies nothing.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count, 1 << 20)));
  while (count > 0) {
    size_t n = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(buf.size())));
    source.ReadExact(buf.data(), n);
    WriteExact(buf.data(), n);
    count -= static_cast<int64_t>(n);
  }
}

size_t MemoryStream::Read(void* buffer, size_t count) {
  // Reading at or past the end answers 0 rather than throwing (pos_ may lie past the end after a
  // Seek); ReadExact turns that 0 into an error.
  int64_t avail = Size() - pos_;
  if (avail <= 0) return 0;
  size_t n = static_cast<size_t>(std::min<int64_t>(avail, static_cast<int64_t>(count)));
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += static_cast<int64_t>(n);
  return n;
}

size_t MemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  // Writing past the end grows the vector, and resize fills any gap left by an earlier Seek past
  // the end with zero bytes.
  size_t end = static_cast<size_t>(pos_) + count;
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + pos_, buffer, count);
  pos_ = static_cast<int64_t>(end);
  return count;
}

void MemoryStream::Seek(int64_t position) {
  // Only negative positions are refused; past the end, a later Read answers 0 while a Write
  // extends the data.
  if (position < 0) throw StreamReadError("Stream seek error");
  pos_ = position;
}

namespace {
template <typename T>
T ReadLe(Stream& s) {
  uint8_t b[sizeof(T)];
  s.ReadExact(b, sizeof(T));
  std::make_unsigned_t<T> v = 0;
  // Byte i supplies bits 8*i and up of the unsigned form, so the bytes 34 12 read as 0x1234; the
  // cast back to T gives signed types two's-complement values, e.g. FF FF as int16 is -1.
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
  return static_cast<T>(v);
}
template <typename T>
void WriteLe(Stream& s, T value) {
  uint8_t b[sizeof(T)];
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  s.WriteExact(b, sizeof(T));
}
}  // namespace

int32_t ReadInt32(Stream& s) { return ReadLe<int32_t>(s); }
uint32_t ReadUInt32(Stream& s) { return ReadLe<uint32_t>(s); }
int16_t ReadInt16(Stream& s) { return ReadLe<int16_t>(s); }
uint16_t ReadUInt16(Stream& s) { return ReadLe<uint16_t>(s); }
uint8_t ReadByte(Stream& s) { return ReadLe<uint8_t>(s); }
bool ReadBool(Stream& s) { return ReadByte(s) != 0; }
double ReadDouble(Stream& s) {
  uint64_t bits = ReadLe<uint64_t>(s);
  double d;
  // memcpy reinterprets the 64 bits as a double without breaking aliasing rules.
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
void WriteInt32(Stream& s, int32_t v) { WriteLe(s, v); }
void WriteUInt32(Stream& s, uint32_t v) { WriteLe(s, v); }
void WriteInt16(Stream& s, int16_t v) { WriteLe(s, v); }
void WriteUInt16(Stream& s, uint16_t v) { WriteLe(s, v); }
void WriteByte(Stream& s, uint8_t v) { WriteLe(s, v); }
void WriteBool(Stream& s, bool v) { WriteByte(s, v ? 1 : 0); }
void WriteDouble(Stream& s, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteLe(s, bits);
}

void CheckAvailable(const Stream& s, int64_t count, int64_t elementSize) {
  // Dividing Remaining by elementSize instead of multiplying count cannot overflow: with 10 bytes
  // left and 4-byte elements, 2 passes and 3 throws. An elementSize of 0 or less checks only the
  // sign.
  if (count < 0 || (elementSize > 0 && count > s.Remaining() / elementSize))
    throw StreamReadError("Stream read error");
}

int32_t ReadCount(Stream& s, int64_t minElementSize) {
  int32_t n = ReadInt32(s);
  CheckAvailable(s, n, minElementSize);
  return n;
}

String ReadStringRecord(Stream& s) {
  // Each unit takes two bytes, so the count is checked against Remaining / 2 before the string and
  // the raw buffer are sized.
  int32_t n = ReadCount(s, 2);
  String out(static_cast<size_t>(n), u'\0');
  if (n > 0) {
    std::vector<uint8_t> raw(static_cast<size_t>(n) * 2);
    s.ReadExact(raw.data(), raw.size());
    for (int32_t i = 0; i < n; ++i)
      out[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  }
  return out;
}

void WriteStringRecord(Stream& s, StringView text) {
  // The count goes out first, so an empty text is just the four bytes of a zero count.
  WriteInt32(s, static_cast<int32_t>(text.size()));
  if (text.empty()) return;
  std::vector<uint8_t> raw(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    raw[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    raw[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  s.WriteExact(raw.data(), raw.size());
}

NestingGuard::NestingGuard(int& depth) : depth_(depth) {
  // The counter is stepped back before throwing because the destructor of a guard whose
  // constructor threw never runs; this keeps depth balanced when the limit is hit.
  if (++depth_ > kMaxDepth) {
    --depth_;
    throw NestingTooDeepError();
  }
}

}  // namespace kv
