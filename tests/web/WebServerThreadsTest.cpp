// The server's own threads: a request log that throws is reported at the
// log's boundary (not further out, where the request's thread would lose
// its connection) and every request is still answered.
#include <mutex>
#include <stdexcept>
#include <vector>

#include "WebTestSupport.h"
#include "base/Guarded.h"
#define CPPHTTPLIB_HEADER_MAX_LENGTH 8192
#include <httplib.h>

namespace kv::web::test {
namespace {

std::mutex g_lock;
std::vector<std::string> g_reports;
void Record(const char* where, const char* what) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  g_reports.push_back(std::string(where) + ": " + what);
}

class WebServerThreadsTest : public WebProjectTest {};

TEST_F(WebServerThreadsTest, AFailingRequestLogIsReportedAndTheRequestsAreAnswered) {
  LoadDemo();
  BoundaryReporter previous = SetBoundaryReporter(Record);
  {
    std::lock_guard<std::mutex> hold(g_lock);
    g_reports.clear();
  }
  WebServerOptions options;
  options.port = 0;
  options.log = [](const std::string&) { throw std::runtime_error("log failed"); };
  WebServer server(options);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  httplib::Client c("127.0.0.1", server.Port());
  c.set_read_timeout(10, 0);
  for (int i = 0; i < 3; ++i) {  // on one kept-alive connection
    auto r = c.Get("/kv.css");
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->status, 200);
  }
  server.Stop();
  SetBoundaryReporter(previous);
  std::lock_guard<std::mutex> hold(g_lock);
  EXPECT_EQ(g_reports, std::vector<std::string>(3, "web request log: log failed"));
}

}  // namespace
}  // namespace kv::web::test
