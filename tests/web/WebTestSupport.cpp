/*
 * Gives the web tests their fixture: SetUp installs the platform, core services, web runtime
 * windows and a fresh temporary directory, and TearDown resets the project and process flags and
 * clears the runtime windows before deleting that directory. LoadDemo must run before the session
 * helpers. NewSession, Post and Login drive a session by building events at the page's current
 * sequence number and handing them to WebServer::HandleEvent.
 */
#include "WebTestSupport.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "components/ProjectJson.h"
#include "methods/RuntimeWindows.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "platform/Platform.h"
#include "player/CoreServices.h"
#include "web/WebApplication.h"

namespace kv::web::test {

void WebProjectTest::SetUp() {
  InstallDefaultPlatform();
  InstallCoreServices();
  InstallWebRuntimeWindows();
  dir_ = std::make_unique<kv::test::TempDir>();
}

void WebProjectTest::TearDown() {
  ResetProject(false, false, apstNone, 0);
  Process().ExitRequested = false;
  SetRuntimeWindows(nullptr);
  dir_.reset();
}

void WebProjectTest::LoadDemo(const std::function<void(std::string& json)>& edit) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/examples/web-demo.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string json = text.str();
  if (edit) edit(json);
  ResetProject(false, false, apstNone, 0);
  ProjectFromJson(nlohmann::json::parse(json), ZephraProject());
  projectFile_ = dir_->File("web-demo.ksv");
  // A failed ASSERT here returns only from LoadDemo, so the calling test keeps running unless it
  // checks for the failure.
  ASSERT_TRUE(WriteProjectFile(FromUtf8(projectFile_)));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir_->File("web-demo.db").c_str(), &db), SQLITE_OK);
  // Seven rows; row 4's name holds HTML markup.
  const char* sql =
      "create table products(id integer primary key, name text, price real);"
      "insert into products values (1,'Apple',1.5),(2,'Banana',0.5),(3,'Cherry',3.0),"
      "(4,'<b>Date</b>',2.0),(5,'Elderberry',4.0),(6,'Fig',2.5),(7,'Grape',1.0);";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  // Runs only when a test set extraSql_, and after the products table exists, so it may refer to
  // that table.
  if (!extraSql_.empty()) ASSERT_EQ(sqlite3_exec(db, extraSql_.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  Process().DesignerMode = false;
  Process().ExitRequested = false;
  ASSERT_TRUE(ReadProjectFile(FromUtf8(projectFile_)));
  Process().ProjectFileName = FromUtf8(projectFile_);
  Process().AppDir = FromUtf8(dir_->path());
}

std::shared_ptr<TIWUserSession> WebProjectTest::NewSession() {
  // Every session made here gets this same fixed 32-character id.
  auto s = std::make_shared<TIWUserSession>("0123456789abcdef0123456789abcdef");
  s->Create();
  s->WebForm->RenderDocument();  // the browser has the page
  return s;
}

std::string WebProjectTest::Post(TIWUserSession& s, const std::string& kind, int tag, const WebInput& input,
                                 const std::string& arg) {
  WebEvent event;
  // Taking the sequence number from the page makes the event match the page the browser last
  // received.
  event.seq = s.WebForm->Seq();
  event.kind = kind;
  event.tag = tag;
  event.arg = arg;
  return WebServer::HandleEvent(s, event, input);
}

std::string WebProjectTest::Login(TIWUserSession& s, const std::string& user, const std::string& password) {
  WebInput input;
  input.user = user;
  input.password = password;
  return Post(s, "login", -1, input);
}

int WebProjectTest::Tag(TIWUserSession& s, const std::string& name) {
  TWebForm& page = *s.WebForm;
  if (!page.WebObjects) return -1;
  // An object's tag is its index in Objects; the first object with a matching name wins.
  for (size_t i = 0; i < page.WebObjects->Objects.size(); ++i)
    if (page.WebObjects->Objects[i]->ObjectName == FromUtf8(name)) return static_cast<int>(i);
  return -1;
}

}  // namespace kv::web::test
