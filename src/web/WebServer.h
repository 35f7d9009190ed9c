// The HTTP server of a web application: serves the pages of the current
// project to browser sessions on a pool of worker threads.
//
// Routes: GET / (the session's page; a new session when the request carries
// none), POST /event (an event of the page: answered as JSON), GET /pic (a
// picture of the page), GET /kv.js and /kv.css (the client). Nothing else,
// in particular no file of the server, is reachable.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "web/SessionTable.h"

namespace kv::web {

struct WebServerOptions {
  std::string bind = "127.0.0.1";
  int port = 8888;
  int threads = 32;
  int64_t sessionTimeoutMs = 10 * 60 * 1000;
  size_t maxSessions = 10000;
  size_t maxBodyBytes = 64 * 1024;
  int readTimeoutSeconds = 10;
  int writeTimeoutSeconds = 10;
  // The time limit of the action lists of one request (0: none).
  int64_t actionTimeLimitMs = 30 * 1000;
  // One line per request ("GET / 200 1.2 ms"); nullptr: no log.
  std::function<void(const std::string& line)> log;
};

// What one event request carries, parsed (tests use it directly).
struct WebEvent {
  uint64_t seq = 0;
  std::string kind;  // click, change, login, cancel, nav, row
  int tag = -1;
  std::string arg;
};

class WebServer {
 public:
  explicit WebServer(WebServerOptions options);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds and starts serving on its own threads; false (with a reason) when
  // the address cannot be bound.
  bool Start(std::string& error);
  // Stops accepting, waits for the requests under way, ends every session.
  void Stop();
  int Port() const { return port_; }
  SessionTable& Sessions() { return sessions_; }

  // The answer to an event of session (locked by the caller): applies the
  // inputs, runs the event and renders the changes as JSON.
  static std::string HandleEvent(TIWUserSession& session, const WebEvent& event, const struct WebInput& input);

  static int64_t NowMs();

 private:
  struct Impl;
  void ExpiryLoop();

  WebServerOptions options_;
  SessionTable sessions_;
  std::unique_ptr<Impl> impl_;
  std::thread listener_, expiry_;
  std::mutex stopLock_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  int port_ = 0;
};

}  // namespace kv::web
