// The plumbing between the disc writer dialog and a burning service: the
// stream the service reads our disc image from, and the events a service
// sends from its own threads, which reach the dialog on its thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "Win32FormTestSupport.h"
#include "cdmenu/FakeDiscDrives.h"
#include "cdmenu/IsoDate.h"
#include "cdmenu/IsoMemoryTree.h"
#include "cdmenu/IsoWriter.h"
#include "win32/cdmenu/Imapi2Events.h"
#include "win32/cdmenu/IsoImageStream.h"
#include "win32/cdmenu/PostedDrives.h"
#include "win32/cdmenu/WindowWork.h"
#include "win32/ui/DialogParts.h"

namespace kv::test {
namespace {

using cdmenu::win::IsoImageStream;

class MemorySink : public iso::IImageSink {
 public:
  std::vector<uint8_t> bytes;
  bool Write(const uint8_t* data, size_t count, std::string&) override {
    bytes.insert(bytes.end(), data, data + count);
    return true;
  }
};

// A folder whose image is larger than the stream's buffer (4 MiB), so the
// writer has to wait for the reader.
struct Source {
  iso::MemoryTree tree;
  iso::IsoLayout layout;
  explicit Source(size_t bigSize = 6u << 20) {
    std::vector<uint8_t> big(bigSize);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    tree.AddFolder(u"media");
    tree.AddFile(u"media/big.bin", std::move(big));
    tree.AddFile(u"readme.txt", std::string("hello"));
    iso::IsoOptions options;
    options.label = u"STREAM";
    options.date = iso::DateAt(1700000000, 0);
    std::string error;
    EXPECT_TRUE(layout.Build(tree, options, [](const iso::LogLine&) {}, error)) << error;
  }
};

// Everything the stream gives, in pieces of an odd size; hr is the last answer.
std::vector<uint8_t> ReadAll(IStream* stream, HRESULT& hr) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> piece(65537);
  for (;;) {
    ULONG got = 0;
    hr = stream->Read(piece.data(), static_cast<ULONG>(piece.size()), &got);
    out.insert(out.end(), piece.begin(), piece.begin() + got);
    if (hr != S_OK || got == 0) return out;
  }
}

// The stream holds the very bytes the image writer gives a file, tells
// their size, and seeks only where it is.
TEST(CdMenuImageStream, ReadsTheImageTheWriterMakes) {
  Source source;
  MemorySink expected;
  ASSERT_EQ(iso::WriteImage(source.layout, source.tree, expected, nullptr).kind, iso::WriteOutcome::Done);
  ASSERT_EQ(expected.bytes.size(), uint64_t(source.layout.TotalSectors) * 2048);

  IsoImageStream* stream = IsoImageStream::Create(source.layout, source.tree);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, expected.bytes.size());
  LARGE_INTEGER zero{}, back{};
  back.QuadPart = -2048;
  ULARGE_INTEGER at{};
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_SET, &at), S_OK);  // where it is: the start
  HRESULT last = S_OK;
  std::vector<uint8_t> read = ReadAll(stream, last);
  EXPECT_EQ(last, S_FALSE);
  EXPECT_TRUE(read == expected.bytes) << read.size() << " bytes read of " << expected.bytes.size();
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_CUR, &at), S_OK);
  EXPECT_EQ(at.QuadPart, expected.bytes.size());
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(stream->Seek(zero, STREAM_SEEK_SET, &at), STG_E_INVALIDFUNCTION);  // no going back
  EXPECT_EQ(stream->Seek(back, STREAM_SEEK_CUR, &at), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Outcome().kind, iso::WriteOutcome::Done);
  stream->Release();
}

// A file that can no longer be read ends the image short, and the reader is
// told it failed rather than given a short image as complete; a stream let
// go half-way stops its writer.
TEST(CdMenuImageStream, FailedSourceAndEarlyRelease) {
  {
    Source source;
    source.tree.Find(u"media/big.bin")->unreadable = true;
    IsoImageStream* stream = IsoImageStream::Create(source.layout, source.tree);
    HRESULT last = S_OK;
    std::vector<uint8_t> read = ReadAll(stream, last);
    EXPECT_EQ(last, E_FAIL);
    EXPECT_LT(read.size(), uint64_t(source.layout.TotalSectors) * 2048);
    EXPECT_EQ(stream->Outcome().kind, iso::WriteOutcome::SourceError);
    stream->Release();
  }
  {
    Source source(12u << 20);
    IsoImageStream* stream = IsoImageStream::Create(source.layout, source.tree);
    std::vector<uint8_t> piece(1u << 20);
    ULONG got = 0;
    ASSERT_EQ(stream->Read(piece.data(), static_cast<ULONG>(piece.size()), &got), S_OK);
    EXPECT_EQ(got, piece.size());
    const DWORD start = GetTickCount();
    stream->Release();  // the writer waits on a full buffer: it must end now
    EXPECT_LT(GetTickCount() - start, 5000u);
  }
}

// The service calls Update with its arguments last to first; the handler
// gets them in their written order (sender, elapsed, expected), and nothing
// once the sink is disconnected.
TEST(CdMenuUpdateSink, ArgumentsInWrittenOrderUntilDisconnected) {
  std::vector<int64_t> got;
  auto* sink = new cdmenu::win::UpdateSink(IID_IUnknown, [&got](const VARIANT* args, UINT count) {
    for (UINT i = 0; i < count; ++i) got.push_back(args[i].vt == VT_I4 ? args[i].lVal : -1);
  });
  VARIANT rgvarg[3];
  for (VARIANT& v : rgvarg) v.vt = VT_I4;
  rgvarg[0].lVal = 90;  // expected seconds: the last argument comes first
  rgvarg[1].lVal = 30;  // elapsed seconds
  rgvarg[2].lVal = 7;   // stands for the sender
  DISPPARAMS params{rgvarg, nullptr, 3, 0};
  EXPECT_EQ(sink->Invoke(0x200, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(got, (std::vector<int64_t>{7, 30, 90}));
  sink->Disconnect();
  EXPECT_EQ(sink->Invoke(0x200, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(sink->Release(), 0u);
}

// A test recording of the events as the dialog would get them, with the
// thread each came on.
class RecordingEvents : public cdmenu::IBurnEvents {
 public:
  std::vector<std::string> got;
  std::vector<DWORD> threads;
  void WriteStatusEvent(int status, int progress) override {
    Add("write " + std::to_string(status) + " " + std::to_string(progress));
  }
  void WriteErrorEvent(int kind, const std::vector<String>& texts) override {
    std::string s = "write error " + std::to_string(kind);
    for (const String& t : texts) s += " " + ToUtf8(t);
    Add(s);
  }
  void EraseStatusEvent(int status, int progress) override {
    Add("erase " + std::to_string(status) + " " + std::to_string(progress));
  }
  void EraseErrorEvent(const std::vector<String>& texts) override { Add("erase error " + ToUtf8(texts.at(0))); }
  void FileWarningEvent(const String& text, const String& detail) override {
    Add("warning " + ToUtf8(text) + " " + ToUtf8(detail));
  }

 private:
  void Add(std::string s) {
    got.push_back(std::move(s));
    threads.push_back(GetCurrentThreadId());
  }
};

class CdMenuServiceEvents : public Win32FormTest {};

// Events a service sends from its thread arrive on the window's thread, in
// order and whole, only once its messages are handled; after the window is
// detached they are dropped.
TEST_F(CdMenuServiceEvents, ArriveOnTheWindowThread) {
  cdmenu::win::WindowWork work;
  auto frame = std::make_shared<ui::DialogFrame>();
  frame->OnMessage = [&work](UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message != cdmenu::win::WindowWork::kMessage) return false;
    work.RunPosted();
    return true;
  };
  ASSERT_TRUE(frame->CreateFrame(L"Events Probe", 100, 100));
  work.Attach(frame->Handle());
  cdmenu::test::FakeDrives fake;
  fake.drives.resize(1);
  cdmenu::win::PostedDrives posted(fake, work);
  RecordingEvents events;
  Source source(1000);
  ASSERT_TRUE(posted.Drive(0)->StartWrite(source.layout, source.tree, 0, events));
  ASSERT_TRUE(posted.Drive(0)->StartQuickErase(events));
  cdmenu::IBurnEvents* service = fake.drives[0].events;
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service, &events);  // the facility never holds the dialog's own sink

  std::thread([service] {
    service->WriteStatusEvent(cdmenu::wsPreparing, 0);
    service->WriteStatusEvent(cdmenu::wsProgress, 50);
    service->WriteErrorEvent(cdmenu::wekDevice, {u"a", u"b", u"c"});
    service->FileWarningEvent(u"f.txt", u"skipped");
    service->EraseStatusEvent(cdmenu::esProgress, 30);
    service->EraseErrorEvent({u"e"});
  }).join();
  EXPECT_TRUE(events.got.empty());  // nothing before the window's messages
  PumpUntil([&] { return events.got.size() >= 6; });
  EXPECT_EQ(events.got, (std::vector<std::string>{"write 0 0", "write 2 50", "write error 1 a b c",
                                                  "warning f.txt skipped", "erase 1 30", "erase error e"}));
  for (DWORD t : events.threads) EXPECT_EQ(t, GetCurrentThreadId());

  work.Attach(nullptr);
  std::thread([service] { service->WriteStatusEvent(cdmenu::wsFinished, 0); }).join();
  Pump(100);
  EXPECT_EQ(events.got.size(), 6u);
  frame->Destroy();
}

}  // namespace
}  // namespace kv::test
