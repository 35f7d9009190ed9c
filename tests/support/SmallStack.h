// Runs a function on a new thread with a stack of the given size (the 1 MB
// a Windows program's threads get by default), to show that recursive
// readers, writers and the interpreter stay within it. Exceptions thrown by
// body are caught and answered as failure text.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace kv::test {

constexpr size_t kWindowsDefaultStack = size_t{1} << 20;

// "" when body returned, else what it threw or why the thread did not start.
std::string RunOnStack(size_t stackBytes, const std::function<void()>& body);

}  // namespace kv::test
