/*
 * Wraps another Stream with one buffer, used either as read-ahead or for pending writes but never
 * both at once, as writing_ shows. base_ is the inner offset where the buffer starts, readPos_ the
 * read cursor inside it, and size_ the largest known end. Writing after reading drops the
 * read-ahead and seeks the inner stream back, and reading after writing flushes first. The
 * destructor flushes but swallows errors, so a caller who must know of a failed write calls Flush.
 */
#include "model/BufferedStream.h"

#include <algorithm>
#include <cstring>

namespace kv {

BufferedStream::BufferedStream(Stream& inner, size_t capacity)
    : inner_(inner), capacity_(capacity), base_(inner.Position()), size_(inner.Size()) {
  buf_.reserve(capacity_);
}

BufferedStream::~BufferedStream() {
  try {
    Flush();
  } catch (...) {
  }
}

void BufferedStream::Flush() {
  if (writing_ && !buf_.empty()) {
    inner_.WriteExact(buf_.data(), buf_.size());
    base_ += static_cast<int64_t>(buf_.size());
    size_ = std::max(size_, base_);
    buf_.clear();
  }
  writing_ = false;
}

void BufferedStream::DropReadAhead() {
  if (!writing_ && !buf_.empty()) {
    base_ += static_cast<int64_t>(readPos_);
    // The inner stream is already past the whole read-ahead, so it is moved back to the logical
    // position. With base_ 100 and readPos_ 10, base_ becomes 110 and the inner stream seeks to
    // 110.
    inner_.Seek(base_);
    buf_.clear();
    readPos_ = 0;
  }
}

size_t BufferedStream::Read(void* buffer, size_t count) {
  if (writing_) Flush();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (readPos_ < buf_.size()) {
      size_t n = std::min(count - done, buf_.size() - readPos_);
      std::memcpy(out + done, buf_.data() + readPos_, n);
      readPos_ += n;
      done += n;
      continue;
    }
    // The buffer is spent, and base_ moves past it so that it again equals the inner stream's
    // position.
    base_ += static_cast<int64_t>(buf_.size());
    buf_.clear();
    readPos_ = 0;
    // A request of at least capacity_ bytes bypasses the buffer and leaves it empty.
    if (count - done >= capacity_) {  // large read: straight through
      size_t n = inner_.Read(out + done, count - done);
      base_ += static_cast<int64_t>(n);
      return done + n;
    }
    buf_.resize(capacity_);
    size_t n = inner_.Read(buf_.data(), capacity_);
    buf_.resize(n);
    // At the end of the inner stream, only what was already copied is returned.
    if (n == 0) break;
  }
  return done;
}

size_t BufferedStream::Write(const void* buffer, size_t count) {
  DropReadAhead();
  // When the new bytes do not fit, the pending bytes go out first so that their order is kept.
  if (buf_.size() + count > capacity_) Flush();
  writing_ = true;
  // The buffer is always empty here, because any pending bytes were flushed just above.
  if (count >= capacity_) {  // large write: straight through
    size_t n = inner_.Write(buffer, count);
    base_ += static_cast<int64_t>(n);
    size_ = std::max(size_, base_);
    return n;
  }
  const auto* in = static_cast<const uint8_t*>(buffer);
  buf_.insert(buf_.end(), in, in + count);
  return count;
}

int64_t BufferedStream::Position() const {
  return base_ + static_cast<int64_t>(writing_ ? buf_.size() : readPos_);
}

void BufferedStream::Seek(int64_t position) {
  if (writing_) Flush();
  if (position < 0) throw StreamReadError("Stream seek error");
  // Within the read-ahead: move inside it.
  if (!buf_.empty() && position >= base_ && position <= base_ + static_cast<int64_t>(buf_.size())) {
    readPos_ = static_cast<size_t>(position - base_);
    return;
  }
  buf_.clear();
  readPos_ = 0;
  base_ = position;
  inner_.Seek(position);
}

// Position can run past size_ while writes wait in the buffer, so the larger of the two is
// reported.
int64_t BufferedStream::Size() const { return std::max(size_, Position()); }

}  // namespace kv
