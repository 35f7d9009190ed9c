// The sessions of a web server by id: creation with a fresh id from the
// system's secure source, a limit on their number, lookup, removal and the
// idle time-out.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "web/WebSession.h"

namespace kv::web {

class SessionTable {
 public:
  explicit SessionTable(size_t maxSessions) : max_(maxSessions) {}

  // A new session with its data loaded and its first page made; nullptr
  // when the table is full or no secure id could be had.
  std::shared_ptr<TIWUserSession> Create(int64_t nowMs);
  // The live session of id (32 lowercase hex digits), or nullptr.
  std::shared_ptr<TIWUserSession> Find(const std::string& id);
  void Remove(const std::string& id);
  // Removes sessions idle for timeoutMs or more that no request holds;
  // answers how many. They are released outside the table's lock.
  size_t Expire(int64_t nowMs, int64_t timeoutMs);
  // Ends every session (server stop).
  void Clear();
  size_t Count() const;

  static bool IsWellFormedId(const std::string& id);

 private:
  mutable std::mutex lock_;
  size_t max_;
  size_t reserved_ = 0;  // sessions being created
  std::unordered_map<std::string, std::shared_ptr<TIWUserSession>> sessions_;
};

}  // namespace kv::web
