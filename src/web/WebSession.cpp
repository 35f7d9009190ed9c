#include "web/WebSession.h"

#include "actions/Interpreter.h"
#include "actions/Variables.h"
#include "data/DataSet.h"
#include "data/DbConnection.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "web/WebForm.h"

namespace kv::web {

TIWUserSession::TIWUserSession(std::string id) : id_(std::move(id)) {}

TIWUserSession::~TIWUserSession() {
  WebForm.reset();  // the page's data sets close before their connections
  CloseConnections();
}

namespace {
std::atomic<int64_t> g_actionTimeLimitMs{30000};

// The login prompt of the session's connections. A browser session has
// nobody at the server to ask, and the desktop's login dialog is not its to
// open (it would appear on the server's screen, from a worker thread): a
// connection that asks for a login does not open, as if it were cancelled.
bool SessionLoginPrompt(StringView, String&, String&) { return false; }
}  // namespace

void SetActionTimeLimitMs(int64_t ms) { g_actionTimeLimitMs.store(ms, std::memory_order_relaxed); }
int64_t ActionTimeLimitMs() { return g_actionTimeLimitMs.load(std::memory_order_relaxed); }

void TIWUserSession::BeginRequest() {
  const int64_t limit = ActionTimeLimitMs();
  deadline_ = ActionDeadline{};
  if (limit > 0) deadline_.atMs = DeadlineClockMs() + limit;
  limitReported_ = false;
}

void TIWUserSession::EndRequest() { deadline_ = ActionDeadline{}; }

void TIWUserSession::Create() {
  SessionError = false;
  SessionErrorMessage.clear();
  LoadSessionData();
  CurrentHisIndex = -1;
  HisRecords.clear();
  WebForm = std::make_unique<TWebForm>(*this);
  WebForm->IWAppFormCreate();
  WebForm->DropRetired();
}

void TIWUserSession::LoadSessionData() {
  const TZephraProject& project = ZephraProject();
  bool failed = false;
  try {
    std::unique_ptr<Stream> file = OpenSharedWithRetries(Process().ProjectFileName, kPlayerOpenRetries);
    if (!file) {
      failed = true;
    } else {
      auto& methods = CustomMethods;
      auto& events = CustomEvents;
      if (project.ProjectVariablesPosition >= 0)
        ReadProjectVariablesAt(*file, project.ProjectVariablesPosition, Variables, methods, events);
      if (project.ProjectConnectionsPosition >= 0) {
        try {
          ReadProjectConnectionsAt(*file, project.ProjectConnectionsPosition, ConnectionRecords);
        } catch (...) {
          SessionErrorMessage = u"Failed to load database connections";
          throw;
        }
        for (auto& record : ConnectionRecords) {
          DBConnections.push_back(std::make_unique<TDbConnection>(*record));
          DBConnections.back()->SetLoginPrompt(&SessionLoginPrompt);
          deferred_.push_back(false);
          if (!record->Connected) continue;
          if (!DBConnections.back()->DoOpen(0)) {
            SessionErrorMessage = u"Failed to open database connections.";
            failed = true;
            break;
          }
          // It opens: it counts as connected from now on, and holds its
          // memory only once a data set of a page uses it.
          DBConnections.back()->DoClose();
          deferred_.back() = true;
        }
      }
    }
  } catch (...) {
    failed = true;
  }
  if (failed) {
    SessionError = true;
    if (SessionErrorMessage.empty()) SessionErrorMessage = u"Init database connections failed.";
  }
}

void TIWUserSession::CloseConnections() {
  while (!DBConnections.empty()) {
    DBConnections.back()->DoClose();
    DBConnections.pop_back();
  }
  deferred_.clear();
  ConnectionRecords.clear();
}

PVariable TIWUserSession::GetGlobalVariable(StringView name) {
  return FindVariableInList(Variables, name, u"~~");
}

TVoActions* TIWUserSession::FindCustomMethod(StringView name) {
  return FindActionsByName(CustomMethods, name);
}

int TIWUserSession::ConnectionIndex(StringView name) const {
  for (size_t i = 0; i < DBConnections.size(); ++i)
    if (DBConnections[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

bool TIWUserSession::DatabaseActive(StringView name, bool& result) {
  const int i = ConnectionIndex(name);
  if (i < 0) return false;
  result = DBConnections[static_cast<size_t>(i)]->Connected() || deferred_[static_cast<size_t>(i)];
  return true;
}

TDbConnection* TIWUserSession::FindDbConnection(StringView name) {
  const int i = ConnectionIndex(name);
  if (i < 0) return nullptr;
  TDbConnection* c = DBConnections[static_cast<size_t>(i)].get();
  if (deferred_[static_cast<size_t>(i)]) {
    deferred_[static_cast<size_t>(i)] = false;
    c->DoOpen(0);  // a failure now leaves it closed: its data sets stay closed, silently
  }
  return c;
}

void TIWUserSession::AddHisRecord(int32_t parentFormIndex) {
  if (CurrentHisIndex + 1 < static_cast<int32_t>(HisRecords.size()))
    HisRecords.resize(static_cast<size_t>(CurrentHisIndex + 1));
  HisRecords.push_back({parentFormIndex});
  CurrentHisIndex = static_cast<int32_t>(HisRecords.size()) - 1;
}

void TIWUserSession::GoBack() {
  if (CurrentHisIndex < 0) return;
  if (CurrentHisIndex < static_cast<int32_t>(HisRecords.size()))
    HisRecords.resize(static_cast<size_t>(CurrentHisIndex));
  --CurrentHisIndex;
}

int32_t TIWUserSession::LastFormIndex() const {
  if (CurrentHisIndex < 0 || CurrentHisIndex >= static_cast<int32_t>(HisRecords.size())) return -1;
  return HisRecords[static_cast<size_t>(CurrentHisIndex)].ParentFormIndex;
}

void TIWUserSession::Terminate(StringView message) {
  if (Ended()) return;
  endMessage_ = String(message);
  exit_ = true;  // the running list stops
  ended_.store(true, std::memory_order_release);
}

}  // namespace kv::web
