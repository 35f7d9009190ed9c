/*
 * Supplies the shared setup of the data-layer tests. It finds or starts a PostgreSQL test server
 * through a shell script and caches its ODBC string. It registers a project connection named "DB"
 * to a fresh SQLite file or that server and opens it, and it adds objects to a form panel. It
 * installs the platform and core services once before any test runs. DbFixture::Open must succeed
 * before Connection or Session are used, and its destructor closes the connections and empties the
 * project's connection list.
 */
#include "DataTestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "data/DbSchema.h"
#include "model/Global.h"
#include "player/CoreServices.h"

namespace kv::test {

// On Windows this always returns false. Elsewhere it reads the script's merged stdout and stderr
// to the end, trims trailing CR and LF characters, and returns true only when the script's exit
// status is 0.
bool RunPgScript(const std::string& arguments, std::string* output) {
#ifdef _WIN32
  (void)arguments; (void)output;
  return false;
#else
  // "2>&1" sends the script's error text into the output, so a failed start's message can be
  // printed by PostgresConnectionString.
  std::string command = "bash '" KV_SOURCE_DIR "/scripts/pg-test-server.sh' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  std::string text;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  int rc = pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (output) *output = text;
  return rc == 0;
#endif
}

std::string PostgresConnectionString() {
  // The lambda runs once per test program. A failed start is cached as the empty string, so later
  // calls do not rerun the script.
  static std::string cached = [] {
    if (const char* env = std::getenv("KV_PG_ODBC")) return std::string(env);
    std::string out;
    // rfind at position 0 is a prefix test: output that does not begin with "Driver=" is treated
    // as a failure message.
    if (RunPgScript("start", &out) && out.rfind("Driver=", 0) == 0) return out;
    std::fprintf(stderr, "PostgreSQL test server unavailable: %s\n", out.c_str());
    return std::string();
  }();
  return cached;
}

bool PostgresRequired() {
  const char* env = std::getenv("KV_PG_REQUIRED");
  // Only the exact value "1" counts; "yes", "0" or an unset variable give false.
  return env && std::string(env) == "1";
}

std::string UniqueSuffix() {
  static std::atomic<int> n{0};
  // The process id and a per-process counter, e.g. "4711_0" then "4711_1". The counter is atomic,
  // so concurrent calls in one process differ.
  return std::to_string(getpid()) + "_" + std::to_string(n++);
}

void RunSql(IDbSession& session, const std::string& sql) {
  // The statement is executed but no rows are fetched.
  auto st = session.Prepare(FromUtf8(sql));
  st->Execute();
}

bool DbFixture::Open(Backend b, std::string& reason) {
  backend = b;
  auto record = std::make_unique<TConnectionData>();
  record->Name = u"DB";
  record->ConnectionType = dctString;
  record->Timeout = 5;
  if (b == Backend::Sqlite) {
    String file = dir.FileW("test.db");
    if (!CreateEmptyDatabase(file)) {
      reason = "cannot create a SQLite file";
      return false;
    }
    record->ConnectionString = file;
  } else {
    std::string odbc = PostgresConnectionString();
    if (odbc.empty()) {
      reason = "no PostgreSQL test server (scripts/pg-test-server.sh)";
      return false;
    }
    record->ConnectionString = FromUtf8(odbc);
  }
  // The record is added to the global project and then found again by the name just given.
  ZephraProject().Connections.push_back(std::move(record));
  connection_ = FindConnection(u"DB");
  // When the open fails, connection_ stays set, and IsOpen then reports Connected().
  if (!connection_->DoOpen(0)) {
    reason = "the connection did not open";
    return false;
  }
  return true;
}

DbFixture::~DbFixture() {
  auto& list = ZephraProject().Connections;
  // This runs even after a failed Open, and it clears the whole list, not only "DB".
  CloseAllConnections();
  list.clear();
}

TVoObject& AddObject(TFormModel& form, TObjectType type, StringView name) {
  auto object = std::make_unique<TVoObject>();
  object->ObjectType = type;
  object->ObjectName = String(name);
  object->Parent = form.PanelObject.get();
  // A failed control creation is recorded as a test failure, but the object is still added and
  // returned.
  EXPECT_TRUE(CreateObjectControl(*object, form.PanelObject.get(), &form, nullptr, form.Mode));
  form.PanelObject->Objects.push_back(std::move(object));
  return *form.PanelObject->Objects.back();
}

namespace {
class DataEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A platform that is already installed is kept; only a missing file service brings in the
    // default.
    if (!Platform().files) InstallDefaultPlatform();
    InstallCoreServices();
  }
};
// Registering during static initialisation makes gtest run SetUp once before the first test; gtest
// owns the environment object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DataEnvironment);
}  // namespace

}  // namespace kv::test
