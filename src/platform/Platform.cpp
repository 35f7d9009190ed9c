/*
 * A single process-wide services record, made on first use and returned by reference.
 */
#include "platform/Platform.h"

namespace kv {

PlatformServices& Platform() {
  static PlatformServices services;
  return services;
}

}  // namespace kv
