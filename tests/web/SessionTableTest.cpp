// Session ids, the session table's limit, forged ids and the idle time-out.
#include <set>
#include <thread>

#include "WebTestSupport.h"
#include "web/SecureRandom.h"
#include "web/SessionTable.h"

namespace kv::web::test {
namespace {

// Over 2000 ids, each must be well formed and none may repeat.
TEST(SessionIdTest, IdsAre128RandomBitsInHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string id = NewSessionId();
    ASSERT_TRUE(SessionTable::IsWellFormedId(id)) << id;
    EXPECT_TRUE(seen.insert(id).second) << "repeated id " << id;
  }
  // Every hex digit appears at every position over 2000 ids (a constant or
  // counter-like id would not).
  for (size_t pos = 0; pos < 32; ++pos) {
    std::set<char> digits;
    for (const auto& id : seen) digits.insert(id[pos]);
    EXPECT_EQ(digits.size(), 16u) << "position " << pos;
  }
}

// Each of these fails: empty, 31 or 33 characters, uppercase digits, a non-hex letter, a path, or
// an embedded space. Only exactly 32 lowercase hex digits pass.
TEST(SessionIdTest, ForgedIdsAreNotWellFormed) {
  for (const char* id : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                         "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg",
                         "../../../../etc/passwd..........", "0123456789abcdef 123456789abcdef"})
    EXPECT_FALSE(SessionTable::IsWellFormedId(id)) << id;
}

using SessionTableTest = WebProjectTest;

TEST_F(SessionTableTest, FullTableRefusesNewSessionsAndFindsOnlyRealIds) {
  LoadDemo();
  SessionTable table(2);
  auto a = table.Create(0), b = table.Create(0);
  ASSERT_TRUE(a && b);
  // A full table refuses the new session and returns null; it does not evict an existing one.
  EXPECT_EQ(table.Create(0), nullptr);
  EXPECT_EQ(table.Count(), 2u);
  EXPECT_EQ(table.Find(a->Id()), a);
  std::string forged = a->Id();
  // Changing the last digit keeps the id well formed but unknown, so Find must match whole ids.
  forged[31] = forged[31] == '0' ? '1' : '0';
  EXPECT_EQ(table.Find(forged), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
  table.Remove(a->Id());
  EXPECT_EQ(table.Find(a->Id()), nullptr);
  EXPECT_NE(table.Create(0), nullptr);  // room again
}

TEST_F(SessionTableTest, IdleSessionsExpireButNotOneInUse) {
  LoadDemo();
  SessionTable table(10);
  // All three sessions are created with a last use at time 1000.
  auto idle = table.Create(1000), busy = table.Create(1000), fresh = table.Create(1000);
  fresh->Touch(60000);
  busy->Lock.lock();  // a request holds it
  // At 61000 with a 30000 limit, idle has been unused for 60000 and expires. Busy is skipped while
  // its lock is held, and fresh has been idle only 1000.
  EXPECT_EQ(table.Expire(61000, 30000), 1u);
  EXPECT_EQ(table.Find(idle->Id()), nullptr);
  EXPECT_EQ(table.Find(busy->Id()), busy);
  EXPECT_EQ(table.Find(fresh->Id()), fresh);
  busy->Lock.unlock();
  EXPECT_EQ(table.Expire(61000, 30000), 1u);
  EXPECT_EQ(table.Find(busy->Id()), nullptr);
  // Fresh was last used at 60000. At 89999 it has been idle 29999, short of the limit, but at
  // 90000 exactly 30000 is enough to expire it.
  EXPECT_EQ(table.Expire(89999, 30000), 0u);
  EXPECT_EQ(table.Expire(90000, 30000), 1u);
  EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
}  // namespace kv::web::test
