// Data on web pages: the query and table methods act on the session's own
// data sets.
#include <thread>

#include "WebTestSupport.h"
#include "data/DataSet.h"

namespace kv::web::test {
namespace {

class WebDataTest : public WebProjectTest {
 protected:
  // A session on the page of products (form 2) after the login.
  std::shared_ptr<TIWUserSession> OnProducts() {
    auto s = NewSession();
    Login(*s, "demo", "secret");
    Post(*s, "click", Tag(*s, "Last"));
    EXPECT_EQ(s->WebForm->FormIndex, 2);
    return s;
  }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Replaces the click actions of the page's button with calls of methods of
// the object: each entry is a method and its argument lines after the object.
void SetMethodCalls(TIWUserSession& s, const std::string& button, const char16_t* object,
                    std::vector<std::pair<const char16_t*, const char16_t*>> calls) {
  TVoObject* b = s.WebForm->GetVoObjectFromName(FromUtf8(button));
  ASSERT_NE(b, nullptr);
  b->OnClickActions.Actions.clear();
  for (auto& [method, args] : calls) {
    auto a = std::make_unique<TVoAction>();
    a->Command = ctCallObjectMethod;
    a->Param1 = object;
    a->Param2 = method;
    a->Param3 = String(object) + (args[0] ? u"\r\n" + String(args) : String());
    b->OnClickActions.Actions.push_back(std::move(a));
  }
}

TDbDataSet& Products(TIWUserSession& s) {
  TDbDataSet* ds = s.WebForm->OwnDataSetOf(*s.WebForm->GetVoObjectFromName(u"Products"));
  EXPECT_NE(ds, nullptr);
  return *ds;
}

TEST_F(WebDataTest, TableMethodsMoveAndFilterOnlyTheSessionsOwnDataSet) {
  LoadDemo();
  auto a = OnProducts();
  auto b = OnProducts();
  SetMethodCalls(*a, "NextRows", u"Products", {{u"Next", u""}, {u"Next", u""}});
  SetMethodCalls(*b, "NextRows", u"Products", {{u"Last", u""}});
  Post(*a, "click", Tag(*a, "NextRows"));
  Post(*b, "click", Tag(*b, "NextRows"));
  EXPECT_EQ(Products(*a).RecNo(), 3);
  EXPECT_EQ(Products(*b).RecNo(), 7);
  EXPECT_TRUE(Has(a->WebForm->RenderPageBody(), ">Cherry</div>"));

  // A filter in one session: ids 5, 6 and 7 there, all seven in the other.
  SetMethodCalls(*a, "PriorRows", u"Products", {{u"SetFilter", u"\"id > 4\""}, {u"First", u""}});
  Post(*a, "click", Tag(*a, "PriorRows"));
  EXPECT_EQ(Products(*a).RecordCount(), 3);
  EXPECT_EQ(Products(*a).FieldByName(u"name").AsString(), u"Elderberry");
  EXPECT_EQ(Products(*b).RecordCount(), 7);
  EXPECT_EQ(Products(*b).RecNo(), 7);

  // Close and Open through the methods use the session's connection.
  SetMethodCalls(*b, "PriorRows", u"Products", {{u"Close", u""}});
  Post(*b, "click", Tag(*b, "PriorRows"));
  EXPECT_FALSE(Products(*b).Active());
  EXPECT_TRUE(Products(*a).Active());
  SetMethodCalls(*b, "PriorRows", u"Products", {{u"Open", u""}, {u"Next", u""}});
  Post(*b, "click", Tag(*b, "PriorRows"));
  EXPECT_TRUE(Products(*b).Active());
  EXPECT_EQ(Products(*b).RecNo(), 2);
}

// Sessions on worker threads at the same time (the ThreadSanitizer build
// checks that nothing is shared).
TEST_F(WebDataTest, ConcurrentSessionsMoveTheirOwnTables) {
  LoadDemo();
  constexpr int kSessions = 4;
  std::vector<std::shared_ptr<TIWUserSession>> sessions;
  for (int i = 0; i < kSessions; ++i) sessions.push_back(OnProducts());
  std::vector<int64_t> seen(kSessions, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kSessions; ++t) {
    threads.emplace_back([&, t] {
      TIWUserSession& s = *sessions[static_cast<size_t>(t)];
      std::lock_guard<std::mutex> busy(s.Lock);
      SetMethodCalls(s, "NextRows", u"Products", {{u"Next", u""}});
      SetMethodCalls(s, "PriorRows", u"Products", {{u"First", u""}});
      for (int round = 0; round < 20; ++round) {
        Post(s, "click", Tag(s, "PriorRows"));
        for (int i = 0; i < t; ++i) Post(s, "click", Tag(s, "NextRows"));
      }
      seen[static_cast<size_t>(t)] = Products(s).RecNo();
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kSessions; ++t) EXPECT_EQ(seen[static_cast<size_t>(t)], t + 1) << t;
}

}  // namespace
}  // namespace kv::web::test
