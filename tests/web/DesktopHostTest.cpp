// A web application runs its sessions in a process whose player installed
// the desktop's host (login dialog, application commands) before the
// server started: nothing of that host is reached from a session.
#include <thread>

#include "WebTestSupport.h"
#include "actions/ActionContext.h"
#include "data/DataObjects.h"
#include "data/DbConnection.h"
#include "player/FormWindow.h"
#include "player/PlayerHost.h"
#include "web/WebApplication.h"

namespace kv::web::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Test fake: the desktop's login dialog, counting what asks it. It answers
// OK with a user, as a person at the server's screen would.
class RecordingDesktopLogin : public ILoginDialog {
 public:
  bool Ask(const TLoginTexts& texts, String& userName, String& password) override {
    ++asked;
    lastTitle = texts.Title;
    userName = u"someone";
    password = u"pw";
    return true;
  }
  int asked = 0;
  String lastTitle;
};

class DesktopHostTest : public WebProjectTest {
 protected:
  void SetUp() override {
    WebProjectTest::SetUp();
    previousHost_ = SetActionHost(nullptr);
    SetActionHost(previousHost_);
    previousLogin_ = SetLoginDialog(&login_);
    // What the player does for a web project: its host first, then the
    // server window with the pages as the runtime windows.
    InstallPlayerActionHost();
    InstallWebRuntimeWindows();
  }
  void TearDown() override {
    SetConnectionLoginPrompt(nullptr);
    SetDataObjectEventRunner(nullptr);
    SetActionHost(previousHost_);
    SetLoginDialog(previousLogin_);
    WebProjectTest::TearDown();
  }

  // The demo's connection made an ODBC one that asks for a login, opened
  // when the project loads.
  void LoadLoginPromptDemo() {
    LoadDemo([](std::string& json) {
      auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
      };
      replace("\"ConnectionString\": \"\\\\web-demo.db\"",
              "\"ConnectionString\": \"Driver={Kestrova Test No Driver};Database=shop;UID=web\"");
      replace("\"ConnectionType\": \"dctAccess\"", "\"ConnectionType\": \"dctString\"");
      replace("\"LoginPrompt\": false", "\"LoginPrompt\": true");
    });
  }

  RecordingDesktopLogin login_;
  IActionHost* previousHost_ = nullptr;
  ILoginDialog* previousLogin_ = nullptr;
};

TEST_F(DesktopHostTest, ASessionsLoginPromptOpensNoWindowAndThePageSaysTheOpenFailed) {
  LoadLoginPromptDemo();
  ASSERT_EQ(ZephraProject().Connections.size(), 1u);
  ASSERT_TRUE(ZephraProject().Connections[0]->LoginPrompt);

  // Sessions start on the server's worker threads.
  std::shared_ptr<TIWUserSession> s;
  std::string html;
  std::thread worker([&] {
    s = NewSession();
    Login(*s, "demo", "secret");
    html = s->WebForm->RenderPageBody();
  });
  worker.join();
  EXPECT_EQ(login_.asked, 0);
  EXPECT_TRUE(s->SessionError);
  EXPECT_TRUE(Has(html, ">Failed to open database connections.</div>")) << html;
  bool active = true;
  ASSERT_TRUE(s->DatabaseActive(u"Shop", active));
  EXPECT_FALSE(active);

  // The process's own connection, opened on the desktop's thread, asks the
  // desktop's dialog: the host above is the one the player installs.
  TDbConnection& desktop = ConnectionOf(*ZephraProject().Connections[0]);
  desktop.DoOpen(0);
  EXPECT_EQ(login_.asked, 1);
  EXPECT_EQ(login_.lastTitle, u"Database: Shop");
}

}  // namespace
}  // namespace kv::web::test
