// kestrova-cli serve APP.exe|PROJECT.ksv [--port N] [--bind ADDR]
// [--session-timeout SECONDS] [--max-sessions N] [--action-time-limit SECONDS]:
// serves a web project's pages over HTTP as its built application does. The
// port defaults to the project's; the address to 127.0.0.1, so that a server
// is reachable from other machines only when asked for (--bind 0.0.0.0). The
// action lists of one request stop after 30 seconds unless told otherwise
// (0: no limit). One line per request
// on stderr. SIGINT or SIGTERM stop it: the sessions end, their connections
// close and the port is released. Exit code 0 after a stop; 1 when the
// project cannot be read or is no web project, or the port cannot be bound;
// 2 for a bad command line.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "cli/CliCommands.h"
#include "cli/CliProject.h"
#include "model/Global.h"
#include "web/WebApplication.h"

namespace kv::cli {
namespace {

constexpr char kUsage[] =
    "usage: kestrova-cli serve APP.exe|PROJECT.ksv [--port N] [--bind ADDR] [--session-timeout SECONDS] "
    "[--max-sessions N] [--action-time-limit SECONDS]";

volatile std::sig_atomic_t g_stop = 0;
extern "C" void OnStopSignal(int) { g_stop = 1; }

bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
  if (text.empty() || text.size() > 12) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return false;
  value = v;
  return true;
}

int Serve(const std::vector<std::string>& args) {
  std::string file, bind = "127.0.0.1";
  long long port = -1, timeoutSeconds = -1, maxSessions = -1, actionLimit = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--port" && hasValue) {
      if (!ParseNumber(args[++i], 0, 65535, port)) return UsageError(kUsage);
    } else if (a == "--bind" && hasValue) {
      bind = args[++i];
    } else if (a == "--session-timeout" && hasValue) {
      if (!ParseNumber(args[++i], 1, 7 * 24 * 3600, timeoutSeconds)) return UsageError(kUsage);
    } else if (a == "--max-sessions" && hasValue) {
      if (!ParseNumber(args[++i], 1, 1000000, maxSessions)) return UsageError(kUsage);
    } else if (a == "--action-time-limit" && hasValue) {
      if (!ParseNumber(args[++i], 0, 24 * 3600, actionLimit)) return UsageError(kUsage);
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      return UsageError(kUsage);
    }
  }
  if (file.empty()) return UsageError(kUsage);

  ProcessState& process = Process();
  process.DesignerMode = false;
  process.DesignerPreview = false;
  process.ExitRequested = false;
  if (!ReadPlayedProject(file)) {
    std::fprintf(stderr, "kestrova-cli: cannot read project \"%s\"\n", file.c_str());
    return 1;
  }
  if (ZephraProject().ApplicationType != atWebStandAlone) {
    std::fprintf(stderr, "kestrova-cli: \"%s\" is not a web project\n", file.c_str());
    return 1;
  }
  web::InstallWebRuntimeWindows();
  if (!web::RunWebStartActions()) {
    std::fprintf(stderr, "kestrova-cli: the start actions ended the application\n");
    return 0;
  }

  web::WebServerOptions options = web::ProjectServerOptions();
  options.bind = bind;
  if (port >= 0) options.port = static_cast<int>(port);
  if (timeoutSeconds > 0) options.sessionTimeoutMs = timeoutSeconds * 1000;
  if (maxSessions > 0) options.maxSessions = static_cast<size_t>(maxSessions);
  if (actionLimit >= 0) options.actionTimeLimitMs = actionLimit * 1000;
  auto start = std::chrono::steady_clock::now();
  static std::mutex logLock;
  options.log = [start](const std::string& line) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::lock_guard<std::mutex> guard(logLock);
    std::fprintf(stderr, "[%10.3f] %s\n", seconds, line.c_str());
  };

  web::WebServer server(options);
  std::string error;
  g_stop = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  if (!server.Start(error)) {
    std::fprintf(stderr, "kestrova-cli: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "kestrova-cli: serving \"%s\" on http://%s:%d/\n",
               ToUtf8(ZephraProject().AppTitle).c_str(), bind.c_str(), server.Port());
  std::fflush(stderr);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  std::fprintf(stderr, "kestrova-cli: stopped\n");
  return 0;
}

const CliCommandRegistration registration{
    {"serve", "serve APP.exe|PROJECT.ksv [--port N] [--bind ADDR] [--session-timeout S] [--max-sessions N] "
     "[--action-time-limit S]  web server",
     &Serve}};

}  // namespace
}  // namespace kv::cli
