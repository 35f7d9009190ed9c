// The HTTP side: headers and cookie, limits on headers, bodies and
// sessions, forged and missing session ids, no file of the server
// reachable, errors without internals; concurrent sessions on the pool.
#include <atomic>
#include <thread>

#include "WebTestSupport.h"
// httplib takes this header size limit only if the macro is defined before the include. The
// 9000-byte header sent in the limits test is larger than it.
#define CPPHTTPLIB_HEADER_MAX_LENGTH 8192
#include <httplib.h>

namespace kv::web::test {
namespace {

class WebServerTest : public WebProjectTest {
 protected:
  // Port 0 lets the system pick a free port, which Port() reads back. The 16 KiB body limit is
  // what the 20000-byte body below exceeds. If Start fails, the test stops with the server's error
  // text.
  void StartServer(size_t maxSessions = 100) {
    LoadDemo();
    WebServerOptions options;
    options.port = 0;
    options.maxSessions = maxSessions;
    options.maxBodyBytes = 16 * 1024;
    server_ = std::make_unique<WebServer>(options);
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
  }
  // The server is stopped and freed before the base teardown runs.
  void TearDown() override {
    if (server_) server_->Stop();
    server_.reset();
    WebProjectTest::TearDown();
  }
  httplib::Client Client() {
    httplib::Client c("127.0.0.1", server_->Port());
    c.set_read_timeout(10, 0);
    return c;
  }
  // Keeps only the name=value pair before the first ';' of Set-Cookie, ready to send back as a
  // Cookie header. A reply without that header gives an empty string.
  static std::string CookieOf(const httplib::Result& r) {
    std::string set = r->get_header_value("Set-Cookie");
    return set.substr(0, set.find(';'));
  }
  // Every event post carries the session cookie and the X-Kv-Event header. Without that header the
  // server answers 403.
  static httplib::Headers Event(const std::string& cookie) {
    return {{"Cookie", cookie}, {"X-Kv-Event", "1"}};
  }
  std::unique_ptr<WebServer> server_;
};

TEST_F(WebServerTest, PageComesWithItsSessionCookieAndStrictHeaders) {
  StartServer();
  auto c = Client();
  auto r = c.Get("/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  const std::string cookie = r->get_header_value("Set-Cookie");
  // The cookie is this fixed text with a 32-character session id after kvsid=.
  EXPECT_EQ(cookie.size(), std::string("kvsid=; Path=/; HttpOnly; SameSite=Strict").size() + 32) << cookie;
  EXPECT_NE(cookie.find("; HttpOnly; SameSite=Strict"), std::string::npos);
  EXPECT_NE(r->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
  EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(r->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_EQ(server_->Sessions().Count(), 1u);
  // The same cookie gets the same session.
  auto again = c.Get("/", {{"Cookie", CookieOf(r)}});
  EXPECT_TRUE(again->get_header_value("Set-Cookie").empty());
  EXPECT_EQ(server_->Sessions().Count(), 1u);
}

TEST_F(WebServerTest, EventsNeedTheirHeaderAndALiveSession) {
  StartServer();
  auto c = Client();
  auto page = c.Get("/");
  const std::string cookie = CookieOf(page);
  auto noHeader = c.Post("/event", {{"Cookie", cookie}}, "seq=1&ev=cancel", "application/x-www-form-urlencoded");
  EXPECT_EQ(noHeader->status, 403);
  // An id the server never issued gets the ended-session answer, and no session is added or
  // removed.
  auto forged = c.Post("/event", Event("kvsid=00000000000000000000000000000000"), "seq=1&ev=cancel",
                       "application/x-www-form-urlencoded");
  EXPECT_EQ(forged->body, "{\"end\":\"The session has ended.\"}");
  EXPECT_EQ(server_->Sessions().Count(), 1u);  // the forged id touched nothing
  auto login = c.Post("/event", Event(cookie), "seq=1&ev=login&user=demo&pass=secret",
                      "application/x-www-form-urlencoded");
  EXPECT_NE(login->body.find("\"title\":\"Kestrova web demo\""), std::string::npos) << login->body;
  // Each answer carries the next sequence number. A click that ends the session also removes it
  // from the pool, so the count drops to 0.
  auto quit = c.Post("/event", Event(cookie), "seq=2&ev=click&tag=20", "application/x-www-form-urlencoded");
  EXPECT_EQ(quit->body, "{\"seq\":3,\"end\":\"Good bye.\"}");
  EXPECT_EQ(server_->Sessions().Count(), 0u);
}

// The pool holds two sessions. The cookieless Gets after the oversized request fill it, so the
// last one gets 503. The 20000-byte body is over the 16 KiB limit set in StartServer.
TEST_F(WebServerTest, LimitsOnHeadersBodiesAndSessions) {
  StartServer(2);
  auto c = Client();
  auto big = c.Get("/", {{"X-Big", std::string(9000, 'a')}});
  ASSERT_TRUE(big);
  EXPECT_GE(big->status, 400);
  const std::string cookie = CookieOf(c.Get("/"));
  auto body = c.Post("/event", Event(cookie), std::string(20000, 'a'), "application/x-www-form-urlencoded");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->status, 413);
  EXPECT_EQ(body->body, "The request is too large.");
  c.Get("/");
  auto full = c.Get("/");
  EXPECT_EQ(full->status, 503);
  EXPECT_NE(full->body.find("The server is busy. Please try again later."), std::string::npos);
}

// Server files, path escapes and picture tags that name no picture all get 404, and no body
// reveals a /tmp path. Only /kv.js is served.
TEST_F(WebServerTest, NoFileOfTheServerIsReachable) {
  StartServer();
  auto c = Client();
  const std::string cookie = CookieOf(c.Get("/"));
  for (const char* path : {"/etc/passwd", "/../../etc/passwd", "/web-demo.ksv", "/web-demo.db", "/kv.js/../x",
                           "/pic?t=0", "/pic?t=../../etc/passwd", "/pic?t=999999"}) {
    auto r = c.Get(path, {{"Cookie", cookie}});
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body.find("/tmp"), std::string::npos) << path;
  }
  EXPECT_EQ(c.Get("/kv.js")->status, 200);
}

// Eight threads each open their own session and click the counter a different number of times,
// from 40 to 47. Click i must show i + 1 in its answer, so a shared or crossed counter counts as a
// failure. Stop then empties the pool.
TEST_F(WebServerTest, ConcurrentSessionsEachSeeTheirOwnCounter) {
  StartServer();
  constexpr int kSessions = 8, kClicks = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kSessions; ++t) {
    threads.emplace_back([&, t] {
      auto c = Client();
      const std::string cookie = CookieOf(c.Get("/"));
      auto r = c.Post("/event", Event(cookie), "seq=1&ev=login&user=demo&pass=secret",
                      "application/x-www-form-urlencoded");
      if (!r || r->status != 200) ++failures;
      const int clicks = kClicks + t;  // a different count per session
      for (int i = 0; i < clicks; ++i) {
        // seq starts at 2 because the login used 1, and each post takes the next number.
        r = c.Post("/event", Event(cookie), "seq=" + std::to_string(i + 2) + "&ev=click&tag=2",
                   "application/x-www-form-urlencoded");
        const std::string expected = "\\u003e" + std::to_string(i + 1) + "\\u003c/div";
        if (!r || r->body.find(expected) == std::string::npos) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(server_->Sessions().Count(), static_cast<size_t>(kSessions));
  server_->Stop();
  EXPECT_EQ(server_->Sessions().Count(), 0u);
}

}  // namespace
}  // namespace kv::web::test
