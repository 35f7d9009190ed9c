// Random bytes from the operating system's secure source (getrandom on
// Linux, RtlGenRandom on Windows), for session ids.
#pragma once
#include <cstddef>
#include <string>

namespace kv::web {

// Fills buffer; false when the system source failed (never a weaker fallback).
bool SecureRandomBytes(void* buffer, size_t size);

// A session id: 128 random bits as 32 lowercase hex digits; empty when the
// system source failed.
std::string NewSessionId();

}  // namespace kv::web
