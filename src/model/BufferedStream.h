// A buffer in front of a file stream: the record readers and writers move a
// few bytes at a time, and each would otherwise be one system call. Large
// transfers bypass the buffer. Seek and a change of direction flush. The
// inner stream must not change size behind this one's back while it is used.
#pragma once
#include "base/Stream.h"

namespace kv {

class BufferedStream : public Stream {
 public:
  explicit BufferedStream(Stream& inner, size_t capacity = 64 * 1024);
  ~BufferedStream() override;  // flushes pending writes (errors are lost: call Flush)
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Position() const override;
  void Seek(int64_t position) override;
  int64_t Size() const override;
  // Writes pending bytes; throws StreamWriteError on a short write.
  void Flush();

 private:
  void DropReadAhead();
  Stream& inner_;
  size_t capacity_;
  std::vector<uint8_t> buf_;
  size_t readPos_ = 0;   // next unread byte in buf_ (read mode)
  bool writing_ = false;  // buf_ holds pending writes
  int64_t base_ = 0;      // inner position of buf_[0]
  int64_t size_ = 0;      // the inner size, asked once (a system call each time otherwise)
};

}  // namespace kv
