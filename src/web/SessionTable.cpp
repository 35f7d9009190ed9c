/*
 * Keeps the live sessions by id under one mutex. Create reserves a place under the lock, builds
 * and initialises the session outside it, and then inserts it. reserved_ counts creations under
 * way, so the limit holds while they run. Remove, Expire and Clear move sessions out of the map
 * and let them be destroyed after the lock is released.
 */
#include "web/SessionTable.h"

#include "web/SecureRandom.h"

namespace kv::web {

bool SessionTable::IsWellFormedId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::shared_ptr<TIWUserSession> SessionTable::Create(int64_t nowMs) {
  std::string id;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Creations under way count against the limit, so concurrent calls cannot go past max_.
    if (sessions_.size() + reserved_ >= max_) return nullptr;
    do {
      id = NewSessionId();
      if (id.empty()) return nullptr;
    } while (sessions_.count(id) != 0);
    ++reserved_;
  }
  auto session = std::make_shared<TIWUserSession>(id);
  session->Touch(nowMs);
  try {
    std::lock_guard<std::mutex> busy(session->Lock);
    session->Create();
  } catch (...) {
    std::lock_guard<std::mutex> guard(lock_);
    --reserved_;
    throw;
  }
  std::lock_guard<std::mutex> guard(lock_);
  --reserved_;
  sessions_.emplace(id, session);
  return session;
}

std::shared_ptr<TIWUserSession> SessionTable::Find(const std::string& id) {
  // Malformed ids are rejected before the table lock is taken.
  if (!IsWellFormedId(id)) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second;
}

void SessionTable::Remove(const std::string& id) {
  std::shared_ptr<TIWUserSession> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    // gone keeps the session alive until the guard is released, so its destructor runs outside the
    // table lock.
    gone = std::move(it->second);
    sessions_.erase(it);
  }
}

size_t SessionTable::Expire(int64_t nowMs, int64_t timeoutMs) {
  std::vector<std::shared_ptr<TIWUserSession>> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      TIWUserSession& s = *it->second;
      // A session a request holds is in use, whatever its clock says.
      if (nowMs - s.LastAccess() >= timeoutMs && s.Lock.try_lock()) {
        s.Lock.unlock();
        gone.push_back(std::move(it->second));
        it = sessions_.erase(it);
      } else {
        ++it;
      }
    }
  }
  return gone.size();  // released here, outside the lock
}

void SessionTable::Clear() {
  std::unordered_map<std::string, std::shared_ptr<TIWUserSession>> gone;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Swapping empties the table under the lock; the old sessions are destroyed when gone leaves
    // scope, after the lock is released.
    gone.swap(sessions_);
  }
}

size_t SessionTable::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return sessions_.size();
}

}  // namespace kv::web
