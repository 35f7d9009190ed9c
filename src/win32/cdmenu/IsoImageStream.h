// The disc image of a layout as a COM stream, for the burning service to
// read: our image writer runs on a thread of its own and hands its bytes
// over through a bounded buffer, so the image is made once, as it is read.
// The stream reads front to back; it tells its size (Stat) and its
// position, and refuses any other seek. Releasing it stops the writer.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "cdmenu/IsoWriter.h"

namespace kv::cdmenu::win {

class IsoImageStream final : public IStream {
 public:
  // A stream with one reference; the writer starts at once. tree must
  // outlive the stream.
  static IsoImageStream* Create(const iso::IsoLayout& layout, iso::ISourceTree& tree);

  // How the writer ended (Done while it still runs).
  iso::WriteOutcome Outcome();
  uint64_t Size() const { return size_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  // ISequentialStream
  HRESULT STDMETHODCALLTYPE Read(void* data, ULONG count, ULONG* read) noexcept override;
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) noexcept override { return STG_E_ACCESSDENIED; }
  // IStream
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) noexcept override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) noexcept override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) noexcept override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) noexcept override;
  HRESULT STDMETHODCALLTYPE Clone(IStream**) noexcept override { return E_NOTIMPL; }

 private:
  class Sink;
  IsoImageStream(const iso::IsoLayout& layout, iso::ISourceTree& tree);
  ~IsoImageStream();
  bool Put(const uint8_t* data, size_t count);  // the writer's side; false once closed

  std::atomic<ULONG> refs_{1};
  const uint64_t size_;
  uint64_t position_ = 0;  // bytes read
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;  // first unread byte of buffer_
  bool finished_ = false, closed_ = false;
  iso::WriteOutcome outcome_;
  std::thread writer_;
};

}  // namespace kv::cdmenu::win
