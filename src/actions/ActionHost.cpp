#include "actions/ActionContext.h"

namespace kv {
namespace {
IActionHost g_defaultHost;  // headless: no windows, no databases, no shell
IActionHost* g_host = &g_defaultHost;
}  // namespace

IActionHost& ActionHost() { return *g_host; }

IActionHost* SetActionHost(IActionHost* host) {
  IActionHost* previous = g_host == &g_defaultHost ? nullptr : g_host;
  g_host = host != nullptr ? host : &g_defaultHost;
  return previous;
}

}  // namespace kv
