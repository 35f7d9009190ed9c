// Byte streams and the little-endian primitives every record reader and
// writer uses. Readers never trust the bytes: a read past the end throws
// StreamReadError, and counts are checked with Remaining() before anything
// is allocated.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/Strings.h"

namespace kv {

// Raised by the primitives when a stream ends early or a count is absurd.
// Top-level readers catch it and report the failure the way the format's
// routines do (error box with a site code).
class StreamReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class StreamWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A read the operating system refused (a device or network error, not the
// end of the data); the system's last error tells why.
class StreamOsError : public StreamReadError {
 public:
  using StreamReadError::StreamReadError;
};
// Records nested past NestingGuard::kMaxDepth.
class NestingTooDeepError : public StreamReadError {
 public:
  NestingTooDeepError() : StreamReadError("Nesting too deep") {}
};

class Stream {
 public:
  virtual ~Stream() = default;
  // Reads up to count bytes; answers how many were read.
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Writes count bytes; answers how many were written.
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual int64_t Position() const = 0;
  virtual void Seek(int64_t position) = 0;
  virtual int64_t Size() const = 0;

  int64_t Remaining() const {
    int64_t r = Size() - Position();
    return r < 0 ? 0 : r;
  }
  // Exact reads and writes: throw on a short transfer.
  void ReadExact(void* buffer, size_t count);
  void WriteExact(const void* buffer, size_t count);
  void Skip(int64_t count);
  // Copies count bytes from source's current position.
  void CopyFrom(Stream& source, int64_t count);
};

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Position() const override { return pos_; }
  void Seek(int64_t position) override;
  int64_t Size() const override { return static_cast<int64_t>(data_.size()); }

  const std::vector<uint8_t>& Bytes() const { return data_; }
  std::vector<uint8_t>& Bytes() { return data_; }
  void Clear() {
    data_.clear();
    pos_ = 0;
  }

 private:
  std::vector<uint8_t> data_;
  int64_t pos_ = 0;
};

// Little-endian primitives.
int32_t ReadInt32(Stream& s);
uint32_t ReadUInt32(Stream& s);
int16_t ReadInt16(Stream& s);
uint16_t ReadUInt16(Stream& s);
uint8_t ReadByte(Stream& s);
bool ReadBool(Stream& s);
double ReadDouble(Stream& s);
void WriteInt32(Stream& s, int32_t v);
void WriteUInt32(Stream& s, uint32_t v);
void WriteInt16(Stream& s, int16_t v);
void WriteUInt16(Stream& s, uint16_t v);
void WriteByte(Stream& s, uint8_t v);
void WriteBool(Stream& s, bool v);
void WriteDouble(Stream& s, double v);

// String record: int32 count of UTF-16 units, then the units.
String ReadStringRecord(Stream& s);
void WriteStringRecord(Stream& s, StringView text);

// Reads a count for elements of at least minElementSize bytes each; throws
// when it is negative or more than the remaining bytes could hold.
int32_t ReadCount(Stream& s, int64_t minElementSize);
// Throws unless count elements of elementSize bytes can still be read.
void CheckAvailable(const Stream& s, int64_t count, int64_t elementSize);

// Nesting guard for recursive readers (action lists in actions, menu items,
// object records, sub-lists): throws NestingTooDeepError past the limit.
// Action lists nested kMaxDepth - 8 levels deep still read inside a few
// levels of objects; the readers stay within a 1 MB stack at this depth.
class NestingGuard {
 public:
  static constexpr int kMaxDepth = 320;
  explicit NestingGuard(int& depth);
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace kv
