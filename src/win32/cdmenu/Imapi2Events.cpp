/*
 * Turns the burning service's writer actions into the dialog's write status codes and sector
 * counts into a percent, and receives a writer's or eraser's Update events through a small
 * IDispatch sink. Connect finds the source's connection point for the events IID and advises the
 * sink. Invoke reverses the DISPPARAMS arguments and passes them to the handler while holding a
 * recursive mutex. Disconnect clears the handler under that same mutex before unadvising, so an
 * event already inside the handler finishes first and later ones are ignored.
 */
#include "win32/cdmenu/Imapi2Events.h"

#include <vector>

#include "base/Guarded.h"
#include "cdmenu/DiscDrives.h"

namespace kv::cdmenu::win {
namespace {

// The writer's actions as the log tells them.
struct ActionStatus {
  int action;
  int status;
};
// Actions 6 and 7 map to -1, so WriteStatusOfAction answers for them as it does for an action
// missing from the table.
constexpr ActionStatus kWriteActions[] = {
    {0, wsPreparing},     // validating the media
    {1, wsPreparing},     // formatting the media
    {2, wsPreparing},     // initialising the drive
    {3, wsLeadIn},        // calibrating the laser power before the lead-in
    {4, wsProgress},      // writing the data
    {5, wsClosingTrack},  // finalising the track and session
    {6, -1},              // completed: told when the write call returns
    {7, -1},              // verifying
};

}  // namespace

// Linear search of the table; the first matching action gives the status.
int WriteStatusOfAction(int action) {
  for (const ActionStatus& a : kWriteActions)
    if (a.action == action) return a.status;
  return -1;
}

// Example: start 100, 1000 sectors, last written 350 gives done 250, so the result is 250 * 100 /
// 1000 = 25.
int WritePercent(int64_t startLba, int64_t sectorCount, int64_t lastWrittenLba) {
  // Guards the division against a zero or negative sector count.
  if (sectorCount <= 0) return 0;
  const int64_t done = lastWrittenLba - startLba;
  // A last written sector at or before the start counts as nothing written.
  if (done <= 0) return 0;
  // Clamps a position at or past the end to 100.
  if (done >= sectorCount) return 100;
  return static_cast<int>(done * 100 / sectorCount);
}

bool UpdateSink::Connect(IDispatch* source) {
  // A sink already holding a point_ is refused, so one sink is connected to at most one source at
  // a time.
  if (!source || point_) return false;
  IConnectionPointContainer* container = nullptr;
  if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
    return false;
  HRESULT hr = container->FindConnectionPoint(events_, &point_);
  container->Release();
  if (FAILED(hr) || !point_) {
    // point_ is reset so a later Connect is not refused.
    point_ = nullptr;
    return false;
  }
  // cookie_ is kept for the Unadvise in Disconnect.
  if (FAILED(point_->Advise(static_cast<IDispatch*>(this), &cookie_))) {
    point_->Release();
    point_ = nullptr;
    return false;
  }
  return true;
}

void UpdateSink::Disconnect() {
  {
    // Invoke holds this mutex while the handler runs, so this waits for a running handler to
    // return.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    handler_ = nullptr;
  }
  // Nothing to unadvise when the sink was never connected.
  if (!point_) return;
  point_->Unadvise(cookie_);
  point_->Release();
  point_ = nullptr;
}

HRESULT UpdateSink::QueryInterface(REFIID riid, void** object) noexcept {
  if (!object) return E_POINTER;
  // The events IID is accepted as well, so the connection point can ask for the sink as its events
  // interface.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == events_) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG UpdateSink::Release() noexcept {
  const ULONG left = --refs_;
  // refs_ starts at 1 from construction; the Release that brings it to zero deletes the sink.
  if (left == 0) delete this;
  return left;
}

HRESULT UpdateSink::GetTypeInfoCount(UINT* count) noexcept {
  if (count) *count = 0;
  return S_OK;
}

// The dispatch id is ignored: every call is treated as Update.
HRESULT UpdateSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) noexcept {
  // The events interfaces have one method, Update.
  return Guarded("disc burning progress", [&]() -> HRESULT {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!params || !handler_) return S_OK;
    std::vector<VARIANT> args;
    // rgvarg holds the arguments last first. With cArgs 3, args gets rgvarg[2], rgvarg[1],
    // rgvarg[0]. The copies are bitwise, so they share any string or object with params.
    for (UINT i = params->cArgs; i > 0; --i) args.push_back(params->rgvarg[i - 1]);
    handler_(args.data(), static_cast<UINT>(args.size()));
    return S_OK;
  }, E_FAIL);
}

}  // namespace kv::cdmenu::win
