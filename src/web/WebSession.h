// One browser session of a web application (TIWUserSession): its own copy of
// the project variables, custom methods and events, its own database
// connections, its page history and its page. Nothing here is shared with
// another session; the project record and the project file are only read.
// A session is entered by one request at a time (Lock).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actions/ActionContext.h"
#include "model/Project.h"

namespace kv {

class TDbConnection;

namespace web {

class TWebForm;

struct THisRecord {
  int32_t ParentFormIndex = -1;
};

class TIWUserSession : public IActionSession {
 public:
  explicit TIWUserSession(std::string id);
  ~TIWUserSession() override;
  TIWUserSession(const TIWUserSession&) = delete;
  TIWUserSession& operator=(const TIWUserSession&) = delete;

  // IWUserSessionBaseCreate: the session data from the project file at the
  // offsets the reader remembered, then the page (IWAppFormCreate).
  void Create();

  const std::string& Id() const { return id_; }

  // ---- IActionSession
  // The first session variable that name refers to ("~~" + name in list mode).
  PVariable GetGlobalVariable(StringView name) override;
  // GetGlodalCustomMethod, by the project's naming rule.
  TVoActions* FindCustomMethod(StringView name) override;
  void FindCustomMethods(StringView name, std::vector<TVoActions*>& out) override;
  bool& ExitRequest() override { return exit_; }
  bool DatabaseActive(StringView name, bool& result) override;
  ActionDeadline* Deadline() override { return &deadline_; }

  // The time limit of the action lists of one request starts (BeginRequest)
  // and ends (EndRequest); TimeLimitReported tells the page to say it once.
  void BeginRequest();
  void EndRequest();
  bool TimeLimitPassed() const { return deadline_.expired; }
  bool& TimeLimitReported() { return limitReported_; }

  // ---- page history
  void AddHisRecord(int32_t parentFormIndex);
  void GoBack();
  int32_t LastFormIndex() const;

  // The session's live connection of that exact name, or nullptr. A
  // connection marked connected opened once when the session began (to
  // report a failure on the first page) and is opened again here, when a
  // data set first needs it; until then it counts as connected. An ODBC
  // connection whose record asks for a login prompt never opens in a
  // session: nobody is there to answer (the page says the open failed).
  TDbConnection* FindDbConnection(StringView name);

  // Ends the session with a message to the browser (WebAppExit); the session
  // table releases it after the request.
  void Terminate(StringView message);
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  const String& EndMessage() const { return endMessage_; }

  // Idle time: the last request's time in milliseconds of a steady clock.
  void Touch(int64_t nowMs) { lastAccess_.store(nowMs, std::memory_order_relaxed); }
  int64_t LastAccess() const { return lastAccess_.load(std::memory_order_relaxed); }

  std::mutex Lock;  // held while a request of this session is processed

  std::unique_ptr<TWebForm> WebForm;
  bool SessionError = false;
  String SessionErrorMessage;
  int32_t CurrentHisIndex = -1;
  std::vector<THisRecord> HisRecords;
  std::vector<std::unique_ptr<TConnectionData>> ConnectionRecords;
  std::vector<std::unique_ptr<TDbConnection>> DBConnections;
  std::vector<std::unique_ptr<TVariable>> Variables;
  TVoActionsGroup CustomMethods;
  TVoActionsGroup CustomEvents;

 private:
  void LoadSessionData();
  void CloseConnections();
  int ConnectionIndex(StringView name) const;

  std::string id_;
  bool exit_ = false;
  std::atomic<bool> ended_{false};
  String endMessage_;
  std::atomic<int64_t> lastAccess_{0};
  std::vector<bool> deferred_;  // per connection: connected, opened on first use
  ActionDeadline deadline_;
  bool limitReported_ = false;
};

// The time limit of the action lists run by one request of any session
// (30 s unless set; 0 or less: none).
void SetActionTimeLimitMs(int64_t ms);
int64_t ActionTimeLimitMs();

}  // namespace web
}  // namespace kv
