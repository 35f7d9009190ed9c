// The web tests' project: examples/web-demo.json written to a temporary
// project file (and its SQLite database beside it), read back as the server
// reads it, with helpers that drive a session as a browser would.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestSupport.h"
#include "web/WebForm.h"
#include "web/WebServer.h"
#include "web/WebSession.h"

namespace kv::web::test {

class WebProjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads examples/web-demo.json, lets edit change the JSON text first,
  // writes it beside a fresh database and reads it back as the server does.
  void LoadDemo(const std::function<void(std::string& json)>& edit = nullptr);

  // A new session with its first page.
  std::shared_ptr<TIWUserSession> NewSession();
  // One event as the browser posts it, at the page's current sequence number.
  std::string Post(TIWUserSession& s, const std::string& kind, int tag = -1, const WebInput& input = {},
                   const std::string& arg = {});
  std::string Login(TIWUserSession& s, const std::string& user, const std::string& password);
  // The tag of the page's object of that name (-1 when none).
  static int Tag(TIWUserSession& s, const std::string& name);

  // Statements run on the demo's database after its products table.
  std::string extraSql_;
  std::unique_ptr<kv::test::TempDir> dir_;
  std::string projectFile_;
};

}  // namespace kv::web::test
