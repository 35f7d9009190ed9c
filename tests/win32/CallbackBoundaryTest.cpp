// Callbacks handed to Windows (run under Wine): a throw inside a window
// procedure, a timer, the modal loop, an enumeration, a rich-edit stream
// and a thread body is caught at its boundary, reported once with the
// boundary's name, and the program goes on: the window answers the next
// message, the next timer fires, the windows the modal loop disabled are
// enabled again, the enumeration and the stream stop as their callbacks
// asked, the thread ends normally.
#include "Win32FormTestSupport.h"

#include <richedit.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/Guarded.h"
#include "win32/ui/Control.h"
#include "win32/ui/Timers.h"

namespace kv::test {
namespace {

// Records the reports (they may come from any thread).
std::mutex g_lock;
std::vector<std::string> g_reports;
void Record(const char* where, const char* what) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  g_reports.push_back(std::string(where) + ": " + what);
}

class CallbackBoundaryTest : public Win32FormTest {
 protected:
  void SetUp() override {
    Win32FormTest::SetUp();
    previous_ = SetBoundaryReporter(Record);
    std::lock_guard<std::mutex> hold(g_lock);
    g_reports.clear();
  }
  void TearDown() override {
    SetBoundaryReporter(previous_);
    Win32FormTest::TearDown();
  }
  static std::vector<std::string> Reports() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_reports;
  }
  BoundaryReporter previous_ = nullptr;
};

class Throwing : public ui::InputHandler {
 public:
  int answered = 0;
  bool Message(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message == WM_USER + 1) throw std::runtime_error("handler failed");
    if (message == WM_USER + 2) {
      result = ++answered;
      return true;
    }
    return false;
  }
};

TEST_F(CallbackBoundaryTest, WindowProcedureAndTimer) {
  auto window = std::make_shared<ui::Container>();
  ASSERT_TRUE(window->Create(0, L"", WS_POPUP, 0, 0, 50, 50, nullptr));
  Throwing handler;
  window->Input = &handler;
  EXPECT_EQ(SendMessageW(window->Handle(), WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(SendMessageW(window->Handle(), WM_USER + 2, 0, 0), 1);  // goes on
  window->Input = nullptr;

  int fired = 0;
  ui::CallOnce(0, [] { throw std::runtime_error("timer failed"); });
  ui::CallOnce(20, [&] { ++fired; });
  EXPECT_TRUE(PumpUntil([&] { return fired == 1; }));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"window procedure: handler failed",
                                                 "window procedure: timer failed"}));
}

TEST_F(CallbackBoundaryTest, ModalLoopEndsAndEnablesWhatItDisabled) {
  auto other = std::make_shared<ui::Container>();
  ASSERT_TRUE(other->Create(0, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr));
  auto modal = std::make_shared<ui::Container>();
  ASSERT_TRUE(modal->Create(0, L"", WS_POPUP | WS_VISIBLE, 60, 0, 50, 50, nullptr));
  bool otherDisabledInside = false;
  int checks = 0;
  const bool notQuit = ui::RunModalLoop(modal->Handle(), [&]() -> bool {
    otherDisabledInside = !IsWindowEnabled(other->Handle());
    if (++checks == 1) PostMessageW(modal->Handle(), WM_NULL, 0, 0);  // one message, then the throw
    if (checks == 2) throw std::runtime_error("done failed");
    return false;
  });
  EXPECT_TRUE(notQuit);
  EXPECT_EQ(checks, 2);
  EXPECT_TRUE(otherDisabledInside);
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
  EXPECT_EQ(Reports(), std::vector<std::string>{"modal loop: done failed"});
}

// The enumeration stops at the window whose callback failed.
struct Enumeration {
  int seen = 0;
};
BOOL CALLBACK FailOnSecond(HWND, LPARAM data) noexcept {
  return Guarded("window enumeration", [&]() -> BOOL {
    auto* e = reinterpret_cast<Enumeration*>(data);
    if (++e->seen == 2) throw std::runtime_error("enumeration failed");
    return TRUE;
  }, FALSE);
}

// A stream that fails on its second chunk: the control keeps what it read.
struct Feed {
  int calls = 0;
};
DWORD CALLBACK FailingFeed(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) noexcept {
  *done = 0;
  return Guarded("rich text stream", [&]() -> DWORD {
    auto* f = reinterpret_cast<Feed*>(cookie);
    if (++f->calls == 2) throw std::runtime_error("stream failed");
    if (f->calls > 2 || count < 3) return 0;
    std::memcpy(buffer, "abc", 3);
    *done = 3;
    return 0;
  }, DWORD{1});
}

TEST_F(CallbackBoundaryTest, EnumerationStreamAndThreadStopAsTheirCallbacksSay) {
  std::vector<std::shared_ptr<ui::Container>> windows;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(std::make_shared<ui::Container>());
    ASSERT_TRUE(windows.back()->Create(0, L"", WS_POPUP, 0, 0, 10, 10, nullptr));
  }
  Enumeration e;
  EnumThreadWindows(GetCurrentThreadId(), FailOnSecond, reinterpret_cast<LPARAM>(&e));
  EXPECT_EQ(e.seen, 2);

  LoadLibraryW(L"riched20.dll");
  auto rich = std::make_shared<ui::Control>();
  ASSERT_TRUE(rich->CreateControl(L"RichEdit20W", 0, L"", WS_POPUP | ES_MULTILINE, 0, 0, 100, 50, nullptr));
  Feed feed;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&feed), 0, FailingFeed};
  SendMessageW(rich->Handle(), EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&es));
  EXPECT_EQ(feed.calls, 2);  // no third call after the failure
  EXPECT_NE(es.dwError, 0u);
  SetWindowTextW(rich->Handle(), L"still usable");
  EXPECT_EQ(TextOf(rich->Handle()), L"still usable");

  bool after = false;
  std::thread worker([&]() noexcept {
    Guarded("worker thread", [] { throw std::runtime_error("thread failed"); });
    after = true;
  });
  worker.join();
  EXPECT_TRUE(after);

  EXPECT_EQ(Reports(), (std::vector<std::string>{"window enumeration: enumeration failed",
                                                 "rich text stream: stream failed",
                                                 "worker thread: thread failed"}));
}

}  // namespace
}  // namespace kv::test
