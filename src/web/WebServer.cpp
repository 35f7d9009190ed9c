/*
 * Serves a browser front end for per-user sessions over HTTP: "/" renders a session's page,
 * "/event" applies one posted event and returns a JSON answer, "/pic" returns a picture by tag,
 * and two fixed routes deliver the client script and style. A session is found by the id in its
 * cookie, and every route locks that session's mutex before touching its form, so requests of one
 * session run one at a time. Start configures the server, binds, then runs a listener thread and
 * an expiry thread. Stop wakes the expiry loop, stops the server, joins both threads and clears
 * the sessions; the destructor calls it.
 */
#include "web/WebServer.h"

#include <chrono>
#include <cstdio>

// Limits of the HTTP layer: request line and each header line, url-encoded
// bodies (the values of a page's inputs).
#define CPPHTTPLIB_REQUEST_URI_MAX_LENGTH 4096
#define CPPHTTPLIB_HEADER_MAX_LENGTH 8192
#define CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH (64 * 1024)
#define CPPHTTPLIB_THREAD_POOL_COUNT 32
// Answers go out at once (no wait for the peer's acknowledgement).
#define CPPHTTPLIB_TCP_NODELAY true
#include <httplib.h>

#include "base/Guarded.h"
#include "web/WebClient.h"
#include "web/WebForm.h"
#include "web/WebSession.h"

namespace kv::web {
namespace {

constexpr char kCookieName[] = "kvsid";
constexpr char kBusyText[] = "The server is busy. Please try again later.";
constexpr char kEndedText[] = "The session has ended.";
constexpr char kFailureText[] = "The server could not process the request.";

// Headers of every answer: nothing but our own script and styles run, the
// page is never framed, the address is never sent on, nothing is cached.
void SecurityHeaders(httplib::Response& res) {
  res.set_header("Content-Security-Policy",
                 "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self'; "
                 "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Cache-Control", "no-store");
}

// Splits the Cookie header at ';' and skips spaces, returning the value of the first pair named
// exactly "kvsid". For example "a=1; kvsid=abc; b=2" yields "abc". Because the key includes '=', a
// cookie such as "kvsidx" does not match. The result is empty when no such cookie exists.
std::string SessionIdOf(const httplib::Request& req) {
  const std::string cookies = req.get_header_value("Cookie");
  const std::string key = std::string(kCookieName) + "=";
  size_t pos = 0;
  while (pos < cookies.size()) {
    while (pos < cookies.size() && (cookies[pos] == ' ' || cookies[pos] == ';')) ++pos;
    size_t end = cookies.find(';', pos);
    if (end == std::string::npos) end = cookies.size();
    // compare fails when fewer than key.size() characters remain, so a short trailing fragment
    // never matches.
    if (cookies.compare(pos, key.size(), key) == 0) return cookies.substr(pos + key.size(), end - pos - key.size());
    pos = end;
  }
  return {};
}

void SetSessionCookie(httplib::Response& res, const std::string& id) {
  // With no Expires or Max-Age this is a browser-session cookie. HttpOnly keeps it away from
  // scripts, and SameSite=Strict keeps it off cross-site requests.
  res.set_header("Set-Cookie", std::string(kCookieName) + "=" + id + "; Path=/; HttpOnly; SameSite=Strict");
}

// text goes unescaped into both the title and the body; the callers pass only the fixed messages
// above.
void PlainPage(httplib::Response& res, int status, const char* text) {
  res.status = status;
  res.set_content(std::string("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>") + text +
                      "</title></head><body><p>" + text + "</p></body></html>",
                  "text/html; charset=utf-8");
}

// The request threads: a task that throws (outside the routes, whose
// exceptions the server answers itself) is reported; the thread goes on.
class GuardedPool : public httplib::ThreadPool {
 public:
  using ThreadPool::ThreadPool;
  void enqueue(std::function<void()> task) override {
    // The wrapper is noexcept, so whatever escapes the task must stop inside Guarded.
    ThreadPool::enqueue([task = std::move(task)]() noexcept { Guarded("web request", task); });
  }
};

// Accepts only 1 to 18 decimal digits, with no sign, so v stays below 10^18 and cannot overflow a
// long long. For example, "0042" gives 42. On failure value is left untouched, so callers keep
// their defaults.
bool ParseInt(const std::string& text, long long max, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  value = v;
  return true;
}

}  // namespace

struct WebServer::Impl {
  httplib::Server http;
};

// Steady-clock milliseconds: monotonic, so only differences between two readings mean anything.
int64_t WebServer::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

WebServer::WebServer(WebServerOptions options)
    : options_(std::move(options)), sessions_(options_.maxSessions), impl_(std::make_unique<Impl>()) {
  SetActionTimeLimitMs(options_.actionTimeLimitMs);
}

WebServer::~WebServer() { Stop(); }

// The caller holds session.Lock. An event whose seq differs from the page's runs nothing. For
// example, a page at 7 and an event carrying 6 give {"stale":true,"seq":7}, so the client can
// resynchronise.
std::string WebServer::HandleEvent(TIWUserSession& session, const WebEvent& event, const WebInput& input) {
  TWebForm& page = *session.WebForm;
  if (session.Ended()) return page.RenderAnswer();
  if (event.seq != page.Seq()) return "{\"stale\":true,\"seq\":" + std::to_string(page.Seq()) + "}";
  // The action lists of this request run under its time limit.
  struct Request {
    TIWUserSession& s;
    explicit Request(TIWUserSession& session) : s(session) { s.BeginRequest(); }
    ~Request() { s.EndRequest(); }
  } request(session);
  // Login and cancel run while the login is shown; every other event is ignored until it is gone.
  if (event.kind == "login") {
    page.IWButton1Click(FromUtf8(input.user), FromUtf8(input.password));
  } else if (event.kind == "cancel") {
    page.IWButton2Click();
  } else if (!page.LoginShown()) {
    // The navigator's cancel drops what was typed instead of assigning it.
    const bool cancel = event.kind == "nav" && event.arg == "8";
    // Passing false drops the typed values instead of assigning them.
    if (!page.ApplyInput(input, !cancel)) {
      // A refused value: the event waits until it is corrected.
    } else if (event.kind == "click") {
      page.WebObjectClick(event.tag);
    } else if (event.kind == "nav") {
      long long button = -1;
      // Only buttons 0 to 9 reach the navigator; anything else is ignored.
      if (ParseInt(event.arg, 9, button)) page.NavigatorClick(event.tag, static_cast<int>(button));
    } else if (event.kind == "row") {
      long long row = 0;
      if (ParseInt(event.arg, 1LL << 40, row)) page.GridRowClick(event.tag, row);
    }
    // "change": the values themselves were the event (their change events ran).
  }
  // Retired objects are dropped before rendering so the answer no longer lists them.
  page.DropRetired();
  return page.RenderAnswer();
}

bool WebServer::Start(std::string& error) {
  httplib::Server& http = impl_->http;
  const int threads = options_.threads;
  // The server calls this factory for its request queue, so every request task runs inside
  // GuardedPool.
  http.new_task_queue = [threads] { return new GuardedPool(static_cast<size_t>(threads)); };
  http.set_payload_max_length(options_.maxBodyBytes);
  http.set_read_timeout(options_.readTimeoutSeconds, 0);
  http.set_write_timeout(options_.writeTimeoutSeconds, 0);
  // Idle keep-alive connections close after 5 seconds, and one connection serves at most 1000
  // requests.
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(1000);

  http.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
    SecurityHeaders(res);
    std::shared_ptr<TIWUserSession> session = sessions_.Find(SessionIdOf(req));
    // A live session is re-rendered under the same cookie; a missing or ended one is replaced by a
    // new session below.
    if (session) {
      std::lock_guard<std::mutex> busy(session->Lock);
      if (!session->Ended()) {
        session->Touch(NowMs());
        session->WebForm->DropRetired();
        res.set_content(session->WebForm->RenderDocument(), "text/html; charset=utf-8");
        return;
      }
    }
    // The lock of the ended session is already released here, so removing it does not wait on
    // itself.
    if (session) sessions_.Remove(session->Id());
    session = sessions_.Create(NowMs());
    // A null result from Create is answered with 503; the error handler then keeps this page
    // because its body is set.
    if (!session) {
      PlainPage(res, 503, kBusyText);
      return;
    }
    std::lock_guard<std::mutex> busy(session->Lock);
    SetSessionCookie(res, session->Id());
    if (session->Ended()) {
      // Ended while it started (a failed start): the end message only.
      PlainPage(res, 200, kEndedText);
      // The cookie still goes out, but the id is removed, so the next visit starts a new session.
      sessions_.Remove(session->Id());
      return;
    }
    res.set_content(session->WebForm->RenderDocument(), "text/html; charset=utf-8");
  });

  http.Post("/event", [this](const httplib::Request& req, httplib::Response& res) {
    SecurityHeaders(res);
    // Only our script sends this header; a cross-site form cannot.
    if (req.get_header_value("X-Kv-Event") != "1") {
      res.status = 403;
      res.set_content("{}", "application/json");
      return;
    }
    std::shared_ptr<TIWUserSession> session = sessions_.Find(SessionIdOf(req));
    if (!session) {
      // An unknown or expired id gets status 200 with an "end" message rather than an error
      // status.
      res.set_content(std::string("{\"end\":\"") + kEndedText + "\"}", "application/json");
      return;
    }
    WebEvent event;
    WebInput input;
    long long number = 0;
    // seq, ev, tag and arg fill the event, and user and pass the login. Keys of the form t<n>,
    // c<n> and s<n> carry the text, checked and selected values of the input with tag n. Numbers
    // out of range or unparsable are skipped, and later duplicates of a scalar field overwrite
    // earlier ones.
    for (const auto& [key, value] : req.params) {
      if (key == "seq") {
        if (ParseInt(value, 1LL << 50, number)) event.seq = static_cast<uint64_t>(number);
      } else if (key == "ev") {
        event.kind = value;
      } else if (key == "tag") {
        if (ParseInt(value, 1 << 20, number)) event.tag = static_cast<int>(number);
      } else if (key == "arg") {
        event.arg = value;
      } else if (key == "user") {
        input.user = value;
      } else if (key == "pass") {
        input.password = value;
      } else if (key.size() > 1 && ParseInt(key.substr(1), 1 << 20, number)) {
        const int tag = static_cast<int>(number);
        if (key[0] == 't') input.text[tag] = value;
        else if (key[0] == 'c') input.checked[tag] = value;
        else if (key[0] == 's') input.selected[tag] = value;
      }
    }
    std::string answer;
    {
      std::lock_guard<std::mutex> busy(session->Lock);
      session->Touch(NowMs());
      answer = HandleEvent(*session, event, input);
    }
    // Ended is read after the lock is released, and the session is removed outside it.
    if (session->Ended()) sessions_.Remove(session->Id());
    res.set_content(answer, "application/json");
  });

  http.Get("/pic", [this](const httplib::Request& req, httplib::Response& res) {
    SecurityHeaders(res);
    std::shared_ptr<TIWUserSession> session = sessions_.Find(SessionIdOf(req));
    long long tag = -1;
    std::string mime, bytes;
    // Every failure, whether no session, a bad t parameter, an ended session or no picture for the
    // tag, falls through to the same 404.
    if (session && ParseInt(req.get_param_value("t"), 1 << 20, tag)) {
      std::lock_guard<std::mutex> busy(session->Lock);
      if (!session->Ended() && session->WebForm->Picture(static_cast<int>(tag), mime, bytes)) {
        res.set_content(std::move(bytes), mime.c_str());
        return;
      }
    }
    res.status = 404;
    res.set_content("Not found.", "text/plain; charset=utf-8");
  });

  http.Get("/kv.js", [](const httplib::Request&, httplib::Response& res) {
    SecurityHeaders(res);
    res.set_content(kWebClientScript, "text/javascript; charset=utf-8");
  });
  http.Get("/kv.css", [](const httplib::Request&, httplib::Response& res) {
    SecurityHeaders(res);
    res.set_content(kWebClientStyle, "text/css; charset=utf-8");
  });

  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Only empty bodies get the generic text: 404, 413 (body over maxBodyBytes), or the failure
    // message for other statuses.
    if (!res.body.empty()) return;  // a page of ours (busy, ended)
    SecurityHeaders(res);
    const int status = res.status;
    const char* text = status == 404 ? "Not found." : status == 413 ? "The request is too large." : kFailureText;
    res.set_content(text, "text/plain; charset=utf-8");
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    SecurityHeaders(res);
    res.status = 500;
    res.set_content(kFailureText, "text/plain; charset=utf-8");
  });
  if (options_.log) {
    auto log = options_.log;
    // The logger must not throw, so a failing log callback is reported through Guarded and
    // swallowed there.
    http.set_logger([log](const httplib::Request& req, const httplib::Response& res) noexcept {
      Guarded("web request log", [&] { log(req.method + " " + req.path + " " + std::to_string(res.status)); });
    });
  }

  // Port 0 binds any free port, and the port actually chosen is stored in port_.
  if (options_.port == 0) {
    port_ = http.bind_to_any_port(options_.bind);
    if (port_ <= 0) {
      error = "cannot listen on " + options_.bind;
      return false;
    }
  } else {
    if (!http.bind_to_port(options_.bind, options_.port)) {
      error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
      return false;
    }
    port_ = options_.port;
  }
  // Binding already succeeded, so listen_after_bind only serves; bind failures are reported
  // synchronously above.
  listener_ = std::thread([this]() noexcept { Guarded("web listener", [this] { impl_->http.listen_after_bind(); }); });
  expiry_ = std::thread([this]() noexcept { Guarded("web session expiry", [this] { ExpiryLoop(); }); });
  return true;
}

void WebServer::ExpiryLoop() {
  // The step is a tenth of the timeout, clamped to between 100 ms and 5 s. For example, 30000
  // gives 3000, 600000 gives 5000, and 500 gives 100.
  const int64_t step = std::max<int64_t>(100, std::min<int64_t>(5000, options_.sessionTimeoutMs / 10));
  std::unique_lock<std::mutex> guard(stopLock_);
  while (!stopping_) {
    // The wait wakes on Stop's notify or after the step; stopping_ is rechecked either way.
    stopSignal_.wait_for(guard, std::chrono::milliseconds(step));
    if (stopping_) break;
    // Expire runs without stopLock_, so Stop can set stopping_ while a round is in progress.
    guard.unlock();
    // A session that fails to end is reported; the next round goes on.
    Guarded("web session expiry", [this] { sessions_.Expire(NowMs(), options_.sessionTimeoutMs); });
    guard.lock();
  }
}

void WebServer::Stop() {
  {
    std::lock_guard<std::mutex> guard(stopLock_);
    // A repeated Stop returns once both threads are joined; the first call still stops the server
    // even if Start never ran.
    if (stopping_ && !listener_.joinable() && !expiry_.joinable()) return;
    stopping_ = true;
  }
  // notify_all comes after the lock is released and stopping_ is set, so the woken loop sees it
  // and exits.
  stopSignal_.notify_all();
  impl_->http.stop();
  if (listener_.joinable()) listener_.join();
  if (expiry_.joinable()) expiry_.join();
  // Sessions are cleared only after both threads have been joined.
  sessions_.Clear();
}

}  // namespace kv::web
