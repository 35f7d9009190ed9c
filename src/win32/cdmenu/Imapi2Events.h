// The progress of the burning service: its writer's and eraser's Update
// events received through a connection point, and the one table that turns
// a write action into the dialog's write status codes.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace kv::cdmenu::win {

// The write status code of a writer's current action (validating,
// formatting, initialising, calibrating, writing, finalising, completed,
// verifying: 0 to 7); -1 for an action the log does not show.
int WriteStatusOfAction(int action);
// Percent of the sectors written.
int WritePercent(int64_t startLba, int64_t sectorCount, int64_t lastWrittenLba);

// A sink for the Update events of one source object: the handler receives
// the event's arguments in their written order (rgvarg reversed).
class UpdateSink : public IDispatch {
 public:
  using Handler = std::function<void(const VARIANT* args, UINT count)>;
  UpdateSink(const IID& events, Handler handler) : events_(events), handler_(std::move(handler)) {}
  virtual ~UpdateSink() = default;

  // Connects to source's connection point of the events; false when the
  // source offers none.
  bool Connect(IDispatch* source);
  // Ends the connection; the handler is not called from then on, even by
  // the service keeping the sink a while longer.
  void Disconnect();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) noexcept override;

 private:
  IID events_;
  std::recursive_mutex mutex_;  // held while the handler runs (which may cause another event)
  Handler handler_;
  std::atomic<ULONG> refs_{1};
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace kv::cdmenu::win
