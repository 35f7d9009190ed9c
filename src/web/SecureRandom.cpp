/*
 * Fills buffers from the operating system's random source, picked at compile time, and turns 16
 * such bytes into a session id. Both paths loop until the whole buffer is filled or the source
 * reports failure.
 */
#include "web/SecureRandom.h"

#include <cerrno>
#include <cstdint>

#if defined(_WIN32)
// RtlGenRandom, exported by advapi32 as SystemFunction036; declared here so
// that the portable core does not pull in the Windows headers.
extern "C" __declspec(dllimport) unsigned char __stdcall SystemFunction036(void* buffer,
                                                                           unsigned long length);
#else
#include <sys/random.h>
#endif

namespace kv::web {

bool SecureRandomBytes(void* buffer, size_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
#if defined(_WIN32)
  while (size > 0) {
    // RtlGenRandom takes an unsigned long length, so large buffers go in chunks of 0x10000 bytes.
    unsigned long chunk = size > 0x10000 ? 0x10000 : static_cast<unsigned long>(size);
    if (!SystemFunction036(p, chunk)) return false;
    p += chunk;
    size -= chunk;
  }
  return true;
#else
  while (size > 0) {
    // getrandom may return fewer bytes than asked for, so the loop advances by what it got. An
    // interrupted call (EINTR) is simply retried.
    ssize_t got = getrandom(p, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += got;
    size -= static_cast<size_t>(got);
  }
  return true;
#endif
}

std::string NewSessionId() {
  uint8_t bytes[16];
  if (!SecureRandomBytes(bytes, sizeof bytes)) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (uint8_t b : bytes) {
    // The high nibble comes first, so the byte 0x3C becomes "3c".
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

}  // namespace kv::web
