// The open and close database commands and the database-active condition:
// on the desktop they reach the project's connections through the player's
// action host; on a page the commands do nothing and the condition reads
// the session's own connection.
#include "WebTestSupport.h"
#include "actions/ActionTestUtil.h"
#include "actions/Interpreter.h"
#include "data/DataObjects.h"
#include "data/DbConnection.h"
#include "player/PlayerHost.h"

namespace kv::web::test {
namespace {

using kv::test::Act;

class DatabaseCommandsTest : public WebProjectTest {
 protected:
  void SetUp() override {
    WebProjectTest::SetUp();
    previousHost_ = SetActionHost(nullptr);
    InstallPlayerActionHost();
  }
  void TearDown() override {
    SetConnectionLoginPrompt(nullptr);
    SetDataObjectEventRunner(nullptr);
    SetActionHost(previousHost_);
    WebProjectTest::TearDown();
  }
  static bool Active(const ActionContext& context, StringView name, bool& evaluable) {
    auto condition = Act(ctIfThenElse, name, {}, {}, 6);
    bool result = false;
    evaluable = CheckIfCondition(*condition, context, result);
    return result;
  }
  static void Run(TCommandType command, StringView name, const ActionContext& context) {
    TVoActions list;
    list.Actions.push_back(Act(command, name));
    DoActions(list, context);
  }
  IActionHost* previousHost_ = nullptr;
};

TEST_F(DatabaseCommandsTest, OpenAndCloseReachTheProjectsConnectionOnTheDesktopOnly) {
  LoadDemo();
  TDbConnection* desktop = FindConnection(u"Shop");
  ASSERT_NE(desktop, nullptr);
  desktop->DoClose();

  // Desktop: an application-level list (no window) through the host.
  ActionContext app;
  bool evaluable = false;
  EXPECT_FALSE(Active(app, u"Shop", evaluable));
  EXPECT_TRUE(evaluable);
  Run(ctOpenDatabase, u"Shop", app);
  EXPECT_TRUE(desktop->Connected());
  EXPECT_TRUE(Active(app, u"Shop", evaluable));
  Run(ctCloseDatabase, u"Shop", app);
  EXPECT_FALSE(desktop->Connected());
  EXPECT_FALSE(Active(app, u"Shop", evaluable));
  Active(app, u"Nowhere", evaluable);  // no such connection: not evaluable
  EXPECT_FALSE(evaluable);
  Run(ctOpenDatabase, u"Nowhere", app);  // nothing, no message
  EXPECT_FALSE(desktop->Connected());

  // Web: the session's connection opened with the session; the page's
  // close command leaves it and the process's connection alone.
  std::shared_ptr<TIWUserSession> s = NewSession();
  Login(*s, "demo", "secret");
  ASSERT_FALSE(s->SessionError);
  ActionContext page = s->WebForm->Context(nullptr);
  EXPECT_TRUE(Active(page, u"Shop", evaluable));
  EXPECT_TRUE(evaluable);
  Run(ctCloseDatabase, u"Shop", page);
  EXPECT_TRUE(Active(page, u"Shop", evaluable));
  Run(ctOpenDatabase, u"Shop", page);
  EXPECT_FALSE(desktop->Connected());
  Active(page, u"Nowhere", evaluable);
  EXPECT_FALSE(evaluable);
}

}  // namespace
}  // namespace kv::web::test
