/*
 * Provides the disc-drive facility over the Windows IMAPI2 disc service, reached late-bound
 * through IDispatch. All its COM objects live on one ComThread inside Service, which Imapi2Drives
 * and every Recorder share. Each Recorder method hands its work to that thread with Call and waits
 * for the answer. Writing and erasing are posted instead: the caller waits only until the
 * operation has started, and the progress, error and finish events then come from the COM thread.
 * Initialize must succeed before Count or Drive report any drive.
 */
#include "win32/cdmenu/Imapi2Drives.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>

#include "platform/Platform.h"
#include "win32/cdmenu/ComThread.h"
#include "win32/cdmenu/Imapi2Dispatch.h"
#include "win32/cdmenu/Imapi2Events.h"
#include "win32/cdmenu/IsoImageStream.h"

namespace kv::cdmenu::win {
namespace {

constexpr const wchar_t* kMaster = L"IMAPI2.MsftDiscMaster2";
constexpr const wchar_t* kRecorder = L"IMAPI2.MsftDiscRecorder2";
constexpr const wchar_t* kDataWriter = L"IMAPI2.MsftDiscFormat2Data";
constexpr const wchar_t* kEraser = L"IMAPI2.MsftDiscFormat2Erase";
constexpr char16_t kClientName[] = u"Kestrova";

// The events interfaces of the writer and the eraser.
const IID kDataEvents = {0x2735413C, 0x7F64, 0x5B0F, {0x8F, 0x00, 0x5D, 0x77, 0xAF, 0xBE, 0x26, 0x1E}};
const IID kEraseEvents = {0x2735413A, 0x7F64, 0x5B0F, {0x8F, 0x00, 0x5D, 0x77, 0xAF, 0xBE, 0x26, 0x1E}};

// The writer's verification setting (not a dispatch interface).
const IID kBurnVerification = {0xD2FFD834, 0x958B, 0x426D, {0x84, 0x70, 0x2A, 0x13, 0x87, 0x9C, 0x6A, 0x91}};
// The methods are called through the vtable, so they must stay declared in this order.
struct IBurnVerificationLevel : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE put_BurnVerificationLevel(int level) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_BurnVerificationLevel(int* level) = 0;
};
constexpr int kQuickVerification = 1;

// Physical media types: CD-RW, DVD-RAM, DVD+RW, DVD-RW, DVD+RW DL, HD DVD-RAM, BD-RE.
bool Rewritable(int type) {
  constexpr int kinds[] = {3, 5, 7, 10, 13, 16, 19};
  return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

// Sectors per second of the base speed ("1x") of a media type: CD, HD DVD
// and Blu-ray, DVD.
double BaseSpeed(int type) {
  if (type >= 1 && type <= 3) return 75.0;
  if (type >= 14 && type <= 19) return 2195.0;
  return 676.0;
}

// Event arguments may come by reference or wrapped in a variant; these are unwrapped until a
// dispatch pointer is found, otherwise null.
IDispatch* DispatchOf(const VARIANT& v) {
  if (v.vt == VT_DISPATCH) return v.pdispVal;
  if (v.vt == (VT_DISPATCH | VT_BYREF) && v.ppdispVal) return *v.ppdispVal;
  if (v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal) return DispatchOf(*v.pvarVal);
  return nullptr;
}

// VariantCopyInd dereferences by-reference arguments before the conversion; failure gives 0.
int64_t IntOf(const VARIANT& v) {
  Var copy;
  if (FAILED(VariantCopyInd(&copy.v, const_cast<VARIANT*>(&v)))) return 0;
  return copy.AsInt();
}

// Formats the code as eight upper-case hex digits, for example 0x00000001.
String HexCode(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return FromUtf8(text);
}

String ErrorTextOf(HRESULT hr) {
  return Platform().system ? Trim(Platform().system->ErrorText(static_cast<uint32_t>(hr))) : String();
}

}  // namespace

// Shared by the facility and each Recorder, so the COM objects stay alive as long as any of them
// holds it.
struct Imapi2Drives::Service {
  ComThread thread;
  Var master;                  // the service's drive list (COM thread)
  std::vector<Var> recorders;  // one per drive (COM thread)
  // Atomic because the caller's thread sets abort and reads verified while the COM thread writes
  // them.
  std::atomic<bool> abort{false}, verified{false};
};

class Imapi2Drives::Recorder : public IDiscDrive {
 public:
  Recorder(std::shared_ptr<Service> service, size_t index) : s_(std::move(service)), index_(index) {}

  String DisplayName() override {
    return s_->thread.Call([this] { return Name(); });
  }
  bool CanWrite() override {
    return s_->thread.Call([this] { return Ask(kDataWriter, L"IsRecorderSupported"); });
  }
  std::vector<int> Speeds() override {
    return s_->thread.Call([this] {
      std::vector<int> speeds;
      Var writer = Writer(kDataWriter);
      if (!writer.Dispatch()) return speeds;
      // The media type is kept for SpeedFactor, which runs off the COM thread and so reads it from
      // an atomic.
      mediaType_ = static_cast<int>(Get(writer.Dispatch(), L"CurrentPhysicalMediaType").AsInt());
      for (const Var& v : Get(writer.Dispatch(), L"SupportedWriteSpeeds").AsArray())
        speeds.push_back(static_cast<int>(v.AsInt()));
      return speeds;
    });
  }
  // Uses the type recorded by the last Speeds call. For example, a speed of 750 on a CD type gives
  // 750 / 75 = 10. Before any Speeds call the type is 0, which divides by 676.
  double SpeedFactor(int speed) override { return speed / BaseSpeed(mediaType_); }
  DiscMedia Media() override {
    return s_->thread.Call([this] {
      DiscMedia media;
      Var writer = Writer(kDataWriter);
      if (!writer.Dispatch()) return media;
      Var type;
      if (FAILED(Invoke(writer.Dispatch(), L"CurrentPhysicalMediaType", DISPATCH_PROPERTYGET, {}, &type)))
        return media;
      media.type = static_cast<int>(type.AsInt());
      // In this code a reported type of 0 means no disc is present.
      media.present = media.type != 0;
      media.rewritable = Rewritable(media.type);
      // A negative free-sector count is clamped to 0; blocks are always taken as 2048 bytes.
      media.freeBlocks = static_cast<uint64_t>(std::max<int64_t>(0, Get(writer.Dispatch(), L"FreeSectorsOnMedia").AsInt()));
      media.blockSize = 2048;
      return media;
    });
  }
  bool CanErase(int) override {
    return s_->thread.Call([this] { return Ask(kEraser, L"IsCurrentMediaSupported"); });
  }
  void Eject() override {
    // The HRESULT is returned only so that Call has a value; it is discarded.
    s_->thread.Call([this] { return Invoke(Drive(), L"EjectMedia", DISPATCH_METHOD, {}, nullptr); });
  }
  void CloseTray() override {
    s_->thread.Call([this] { return Invoke(Drive(), L"CloseTray", DISPATCH_METHOD, {}, nullptr); });
  }
  bool StartQuickErase(IBurnEvents& events) override {
    auto started = std::make_shared<std::promise<bool>>();
    auto answer = started->get_future();
    // events is held by reference on the COM thread, so the caller must keep it alive until the
    // finished or failed event.
    s_->thread.Post([this, started, &events] { Erase(*started, events); });
    return answer.get();
  }
  bool StartWrite(const iso::IsoLayout& layout, iso::ISourceTree& tree, int speed, IBurnEvents& events) override {
    // Both flags are reset before the write is posted, so an abort or verification left over from
    // an earlier write does not carry over.
    s_->abort = false;
    s_->verified = false;
    auto started = std::make_shared<std::promise<bool>>();
    auto answer = started->get_future();
    s_->thread.Post([this, started, layout, &tree, speed, &events] { Write(*started, layout, tree, speed, events); });
    return answer.get();
  }
  // The writer cancels at its next progress event.
  void Abort() override { s_->abort = true; }
  bool Verified() override { return s_->verified; }

 private:
  // ---- on the COM thread ----
  IDispatch* Drive() const { return index_ < s_->recorders.size() ? s_->recorders[index_].Dispatch() : nullptr; }

  String Name() {
    String name;
    std::vector<Var> paths = Get(Drive(), L"VolumePathNames").AsArray();
    // The name starts with the drive's first volume path and a space when it has one, then the
    // trimmed vendor and product.
    if (!paths.empty()) name = paths[0].AsText() + u" ";
    return name + Trim(Get(Drive(), L"VendorId").AsText()) + u" " + Trim(Get(Drive(), L"ProductId").AsText());
  }

  // A writer or eraser for this drive.
  Var Writer(const wchar_t* progId) {
    Var writer = CreateByProgId(progId);
    if (!writer.Dispatch()) return writer;
    Var drive = Var::Object(Drive());
    // A writer that will not take this drive is dropped and an empty Var is returned.
    if (!Put(writer.Dispatch(), L"Recorder", drive)) return Var();
    Put(writer.Dispatch(), L"ClientName", Var::Text(kClientName));
    return writer;
  }

  // A yes-or-no question of a writer or eraser about this drive.
  bool Ask(const wchar_t* progId, const wchar_t* question) {
    Var writer = CreateByProgId(progId);
    Var drive = Var::Object(Drive()), answer;
    return writer.Dispatch() && SUCCEEDED(Invoke(writer.Dispatch(), question, DISPATCH_METHOD, {&drive}, &answer)) &&
           answer.AsBool();
  }

  void Erase(std::promise<bool>& started, IBurnEvents& events) {
    Var eraser = Writer(kEraser);
    if (!eraser.Dispatch()) return started.set_value(false);
    // False selects the quick erase.
    Put(eraser.Dispatch(), L"FullErase", Var::Bool(false));
    // Update(sender, elapsed seconds, expected seconds)
    auto* sink = new UpdateSink(kEraseEvents, [&events](const VARIANT* args, UINT count) {
      if (count < 3) return;
      const int64_t elapsed = IntOf(args[1]), expected = IntOf(args[2]);
      // For example, 30 seconds elapsed of 120 expected gives 25. The percent is capped at 100,
      // and 0 is reported while the expected time is unknown.
      events.EraseStatusEvent(esProgress, expected > 0 ? static_cast<int>(std::min<int64_t>(100, elapsed * 100 / expected)) : 0);
    });
    sink->Connect(eraser.Dispatch());
    // The start is signalled before EraseMedia, which blocks this thread until the erase ends;
    // StartQuickErase returns at this point.
    started.set_value(true);
    events.EraseStatusEvent(esStarted, 0);
    const HRESULT hr = Invoke(eraser.Dispatch(), L"EraseMedia", DISPATCH_METHOD, {}, nullptr);
    sink->Disconnect();
    // The sink was made with new and is released by reference count, not deleted.
    sink->Release();
    if (SUCCEEDED(hr)) return events.EraseStatusEvent(esFinished, 0);
    events.EraseErrorEvent({HexCode(hr), ErrorTextOf(hr), Name()});
    events.EraseStatusEvent(esFailed, 0);
  }

  void Write(std::promise<bool>& started, const iso::IsoLayout& layout, iso::ISourceTree& tree, int speed,
             IBurnEvents& events) {
    Var writer = Writer(kDataWriter);
    IDispatch* w = writer.Dispatch();
    if (!w) return started.set_value(false);
    Put(w, L"ForceMediaToBeClosed", Var::Bool(true));
    // A speed of zero or less asks for -1.
    Var requested = Var::Long(speed > 0 ? speed : -1), pureCav = Var::Bool(false);  // -1: the fastest
    Invoke(w, L"SetWriteSpeed", DISPATCH_METHOD, {&requested, &pureCav}, nullptr);
    bool verify = false;
    IBurnVerificationLevel* verification = nullptr;
    // Verification is optional; if the writer lacks the interface or refuses the level, verify
    // stays false and Verified reports false after the write.
    if (SUCCEEDED(w->QueryInterface(kBurnVerification, reinterpret_cast<void**>(&verification)))) {
      verify = SUCCEEDED(verification->put_BurnVerificationLevel(kQuickVerification));
      verification->Release();
    }
    IsoImageStream* stream = IsoImageStream::Create(layout, tree);
    Var image = Var::Object(static_cast<IStream*>(stream));
    // stream stays valid after this Release because image still holds a reference, which the
    // Outcome call below relies on.
    stream->Release();  // image holds it now
    // Update(sender, progress): the action, and the sectors written of it.
    int lastStatus = -2, lastPercent = -1;
    auto* sink = new UpdateSink(kDataEvents, [&, this](const VARIANT* args, UINT count) {
      if (count < 2) return;
      IDispatch* sender = DispatchOf(args[0]);
      IDispatch* progress = DispatchOf(args[1]);
      // Abort only sets a flag; the write is cancelled through the sender at the next progress
      // event.
      if (s_->abort && sender) Invoke(sender, L"CancelWrite", DISPATCH_METHOD, {}, nullptr);
      if (!progress) return;
      const int status = WriteStatusOfAction(static_cast<int>(Get(progress, L"CurrentAction").AsInt()));
      if (status == wsProgress) {
        const int percent = WritePercent(Get(progress, L"StartLba").AsInt(), Get(progress, L"SectorCount").AsInt(),
                                         Get(progress, L"LastWrittenLba").AsInt());
        // A percent is sent only when it changes, which keeps repeated events with the same
        // progress from flooding the listener.
        if (percent != lastPercent) events.WriteStatusEvent(wsProgress, percent);
        lastPercent = percent;
      } else if (status >= 0 && status != lastStatus) {
        events.WriteStatusEvent(status, 0);
      }
      lastStatus = status;
    });
    const bool connected = sink->Connect(w);
    started.set_value(true);
    // Without the progress events only the start and the end are told.
    if (!connected) events.WriteStatusEvent(wsPreparing, 0);
    const HRESULT hr = Invoke(w, L"Write", DISPATCH_METHOD, {&image}, nullptr);
    sink->Disconnect();
    sink->Release();
    if (SUCCEEDED(hr)) {
      // Verified becomes true only for a successful write whose quick verification could be set.
      s_->verified = verify;
      return events.WriteStatusEvent(wsFinished, 0);
    }
    // Any failure after Abort is reported as a cancel, not as an error.
    if (s_->abort) return events.WriteStatusEvent(wsCancelled, 0);
    // The stream records whether reading a source file failed; that case is reported as a source
    // error, and anything else as a device error with the code and drive name.
    const iso::WriteOutcome outcome = stream->Outcome();
    if (outcome.kind == iso::WriteOutcome::SourceError)
      events.WriteErrorEvent(wekSourceFile, {outcome.detail});
    else
      events.WriteErrorEvent(wekDevice, {HexCode(hr), ErrorTextOf(hr), Name()});
    events.WriteStatusEvent(wsFailed, 0);
  }

  std::shared_ptr<Service> s_;
  size_t index_;
  std::atomic<int> mediaType_{0};
};

Imapi2Drives::Imapi2Drives() : service_(std::make_shared<Service>()) {}

Imapi2Drives::~Imapi2Drives() {
  // Setting abort first lets a running write cancel at its next progress event, so the Call below
  // is not stuck behind a long write.
  service_->abort = true;
  // After the tasks before it (a running write ends first).
  service_->thread.Call([s = service_.get()] {
    s->recorders.clear();
    s->master = Var();
    return 0;
  });
}

bool Imapi2Drives::Initialize() {
  drives_.clear();
  if (!service_->thread.Ready()) return false;
  // Drive objects are created on the COM thread, and only their count comes back here.
  const size_t count = service_->thread.Call([s = service_.get()]() -> size_t {
    s->recorders.clear();
    s->master = CreateByProgId(kMaster);
    // SIZE_MAX marks that the service could not be created, as opposed to a list of zero drives.
    if (!s->master.Dispatch()) return SIZE_MAX;
    const int64_t n = Get(s->master.Dispatch(), L"Count").AsInt();
    for (int64_t i = 0; i < n; ++i) {
      Var index = Var::Long(static_cast<int32_t>(i)), id;
      // A drive whose ID or recorder fails is skipped, so the list may be shorter than Count
      // reported and its indexes run without gaps.
      if (FAILED(Invoke(s->master.Dispatch(), L"Item", DISPATCH_PROPERTYGET, {&index}, &id))) continue;
      Var recorder = CreateByProgId(kRecorder);
      if (!recorder.Dispatch() ||
          FAILED(Invoke(recorder.Dispatch(), L"InitializeDiscRecorder", DISPATCH_METHOD, {&id}, nullptr)))
        continue;
      s->recorders.push_back(std::move(recorder));
    }
    return s->recorders.size();
  });
  if (count == SIZE_MAX) return false;
  // Each Recorder's index points at the matching entry in recorders, in the same order.
  for (size_t i = 0; i < count; ++i) drives_.push_back(std::make_unique<Recorder>(service_, i));
  return true;
}

size_t Imapi2Drives::Count() { return drives_.size(); }

IDiscDrive* Imapi2Drives::Drive(size_t index) { return index < drives_.size() ? drives_[index].get() : nullptr; }

}  // namespace kv::cdmenu::win
