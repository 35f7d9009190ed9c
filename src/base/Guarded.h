// Boundaries no exception may cross: the procedures, callbacks and thread
// bodies handed to the operating system or to a library. An exception that
// reaches such a frame ends the program (the 32-bit build cannot unwind
// through a Windows frame at all; a thread body ends in std::terminate), so
// each of them is noexcept and runs its work through Guarded, which catches
// everything and reports it.
#pragma once
#include <cstdint>
#include <exception>
#include <type_traits>

namespace kv {

// Where the report of a caught exception goes: where names the boundary
// ("window procedure", "web listener"), what the exception's text. The
// default writes one line to stderr; the Windows programs send it to the
// debugger output. Called on the thread that caught it.
using BoundaryReporter = void (*)(const char* where, const char* what) noexcept;
// Installs reporter (nullptr: the default); answers the previous one.
BoundaryReporter SetBoundaryReporter(BoundaryReporter reporter) noexcept;
// Reports the exception being handled (call from a catch block).
void ReportCaughtException(const char* where) noexcept;
// Exceptions caught at boundaries since the process started (all threads).
uint64_t CaughtAtBoundaries() noexcept;

// Runs work(); an exception it throws is reported and fallback answered.
template <class F, class R = std::invoke_result_t<F&>>
R Guarded(const char* where, F&& work, R fallback = R{}) noexcept {
  try {
    return work();
  } catch (...) {
    ReportCaughtException(where);
  }
  return fallback;
}

// The same for work that answers nothing.
template <class F>
  requires std::is_void_v<std::invoke_result_t<F&>>
void Guarded(const char* where, F&& work) noexcept {
  try {
    work();
  } catch (...) {
    ReportCaughtException(where);
  }
}

}  // namespace kv
