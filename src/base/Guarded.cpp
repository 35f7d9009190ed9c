/*
 * Counts and reports exceptions caught at boundaries. ReportCaughtException increments a
 * process-wide counter, rethrows the current exception to read its text, and passes that text to
 * the installed reporter. When no reporter is set, a one-line writer to stderr is used.
 */
#include "base/Guarded.h"

#include <atomic>
#include <cstdio>

namespace kv {
namespace {

void ToStderr(const char* where, const char* what) noexcept {
  std::fprintf(stderr, "%s: exception caught: %s\n", where, what);
}

std::atomic<BoundaryReporter> g_reporter{nullptr};
std::atomic<uint64_t> g_caught{0};

}  // namespace

BoundaryReporter SetBoundaryReporter(BoundaryReporter reporter) noexcept { return g_reporter.exchange(reporter); }

void ReportCaughtException(const char* where) noexcept {
  ++g_caught;
  BoundaryReporter report = g_reporter.load();
  if (!report) report = ToStderr;
  if (!where) where = "callback";
  std::exception_ptr caught = std::current_exception();
  if (!caught) {
    report(where, "unknown exception");
    return;
  }
  // Rethrowing inside this try is the only way to reach what() of the exception being handled.
  try {
    std::rethrow_exception(caught);
  } catch (const std::exception& e) {
    const char* what = e.what();
    report(where, what ? what : "");
  } catch (...) {
    report(where, "unknown exception");
  }
}

uint64_t CaughtAtBoundaries() noexcept { return g_caught.load(); }

}  // namespace kv
