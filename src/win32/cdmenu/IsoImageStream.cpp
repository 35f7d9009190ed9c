/*
 * Runs the image writer on a thread of its own and serves its bytes to a COM reader through a
 * bounded buffer guarded by one mutex and one condition variable. The writer's Sink calls Put,
 * which waits while 4 MiB or more is still unread. Read waits for bytes or for the writer's end,
 * copies the bytes out and wakes the writer. finished_ marks the writer's end. closed_ marks the
 * stream's destruction and makes Put fail, which ends the writer so the destructor can join it.
 */
#include "win32/cdmenu/IsoImageStream.h"

#include <algorithm>
#include <cstring>

#include "base/Guarded.h"

namespace kv::cdmenu::win {
namespace {
// The limit is checked before inserting, so one Put may push the unread amount past it.
constexpr size_t kBufferLimit = 4u << 20;  // the writer waits beyond this much unread
}

class IsoImageStream::Sink : public iso::IImageSink {
 public:
  explicit Sink(IsoImageStream& stream) : stream_(stream) {}
  // Put fails only once the stream is closed; the error text goes back to WriteImage, ending the
  // image.
  bool Write(const uint8_t* data, size_t count, std::string& error) override {
    if (stream_.Put(data, count)) return true;
    error = "the disc image is no longer read";
    return false;
  }

 private:
  IsoImageStream& stream_;
};

IsoImageStream* IsoImageStream::Create(const iso::IsoLayout& layout, iso::ISourceTree& tree) {
  // The constructor and destructor are private, so the object is made only here and freed only by
  // the last Release.
  return new IsoImageStream(layout, tree);
}

IsoImageStream::IsoImageStream(const iso::IsoLayout& layout, iso::ISourceTree& tree)
    : size_(uint64_t(layout.TotalSectors) * iso::kSector) {
  // layout is captured by copy and tree by reference, so tree must outlive the thread, which the
  // destructor joins.
  writer_ = std::thread([this, layout, &tree]() noexcept {
    Guarded("disc image stream", [&] {
      Sink sink(*this);
      iso::WriteOutcome outcome = iso::WriteImage(layout, tree, sink, nullptr);
      // outcome_ and finished_ are set together under the lock, so a reader that sees the end also
      // sees how it ended.
      std::lock_guard<std::mutex> lock(mutex_);
      outcome_ = outcome;
      finished_ = true;
      changed_.notify_all();
    });
    // An exception ends the image as well: the reader must not wait for it.
    std::lock_guard<std::mutex> lock(mutex_);
    // Set again on every path; when the writer has already finished, this only repeats the
    // wake-up.
    finished_ = true;
    changed_.notify_all();
  });
}

IsoImageStream::~IsoImageStream() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Wakes a Put blocked on the limit; it sees closed_, returns false and the writer stops, which
    // lets the join below return.
    closed_ = true;
    changed_.notify_all();
  }
  if (writer_.joinable()) writer_.join();
}

bool IsoImageStream::Put(const uint8_t* data, size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits for room: with start_ at 1 MiB and buffer_ at 5 MiB, 4 MiB is unread and Put waits.
  changed_.wait(lock, [&] { return closed_ || buffer_.size() - start_ < kBufferLimit; });
  if (closed_) return false;
  // Consumed bytes are erased before appending, so buffer_ holds only unread data and start_
  // returns to 0.
  if (start_ > 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + count);
  // Wakes a Read waiting for bytes.
  changed_.notify_all();
  return true;
}

iso::WriteOutcome IsoImageStream::Outcome() {
  std::lock_guard<std::mutex> lock(mutex_);
  return outcome_;
}

HRESULT IsoImageStream::QueryInterface(REFIID riid, void** object) noexcept {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
    *object = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG IsoImageStream::AddRef() noexcept { return ++refs_; }

ULONG IsoImageStream::Release() noexcept {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Blocks until count bytes are copied or the writer has ended with the buffer drained.
HRESULT IsoImageStream::Read(void* data, ULONG count, ULONG* read) noexcept {
  return Guarded("disc image stream", [&]() -> HRESULT {
    ULONG done = 0;
    auto* out = static_cast<uint8_t*>(data);
    std::unique_lock<std::mutex> lock(mutex_);
    while (done < count) {
      changed_.wait(lock, [&] { return finished_ || buffer_.size() > start_; });
      const size_t available = buffer_.size() - start_;
      // After the wait, an empty buffer can only mean finished_.
      if (available == 0) break;  // the writer has ended
      const size_t n = std::min<size_t>(available, count - done);
      std::memcpy(out + done, buffer_.data() + start_, n);
      start_ += n;
      done += static_cast<ULONG>(n);
      position_ += n;
      // Wakes a Put waiting for the unread amount to fall below the limit.
      changed_.notify_all();
    }
    if (read) *read = done;
    // A writer that failed leaves the image short: the reader must not take
    // it for complete.
    if (done < count && outcome_.kind != iso::WriteOutcome::Done) return E_FAIL;
    return done < count ? S_FALSE : S_OK;
  }, E_FAIL);
}

HRESULT IsoImageStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) noexcept {
  return Guarded("disc image stream", [&]() -> HRESULT {
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown origin leaves -1, which never equals position_, so it is refused.
    int64_t target = -1;
    if (origin == STREAM_SEEK_SET) target = move.QuadPart;
    if (origin == STREAM_SEEK_CUR) target = static_cast<int64_t>(position_) + move.QuadPart;
    if (origin == STREAM_SEEK_END) target = static_cast<int64_t>(size_) + move.QuadPart;
    // Reading runs front to back: only the place it is at can be sought.
    if (target != static_cast<int64_t>(position_)) return STG_E_INVALIDFUNCTION;
    if (position) position->QuadPart = position_;
    return S_OK;
  }, E_FAIL);
}

HRESULT IsoImageStream::Stat(STATSTG* stat, DWORD) noexcept {
  // The flags are ignored and no name is returned; the zeroed STATSTG leaves pwcsName null.
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = size_;
  stat->grfMode = STGM_READ;
  return S_OK;
}

}  // namespace kv::cdmenu::win
