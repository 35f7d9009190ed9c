// Pages of a session: login, buttons, page changes and history, messages,
// stale events, escaping of what is shown, session data failures.
#include <chrono>

#include "WebTestSupport.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "methods/MethodFamilies.h"

namespace kv::web::test {
namespace {

using WebPageTest = WebProjectTest;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(WebPageTest, LoginTwoWrongThenRightShowsFormZero) {
  LoadDemo();
  auto s = NewSession();
  EXPECT_TRUE(s->WebForm->LoginShown());
  EXPECT_TRUE(Has(s->WebForm->RenderDocument(), "<title>Kestrova Web Demo</title>"));
  for (int i = 0; i < 2; ++i) {
    std::string answer = Login(*s, "demo", "Secret");
    EXPECT_TRUE(Has(answer, "\"msgs\":[\"Invalid user name or password.\"]")) << answer;
  }
  std::string answer = Login(*s, "demo", "secret");
  EXPECT_FALSE(s->WebForm->LoginShown());
  EXPECT_TRUE(Has(answer, "\"title\":\"Kestrova web demo\"")) << answer;
  EXPECT_EQ(s->WebForm->FormIndex, 0);
  EXPECT_EQ(s->CurrentHisIndex, 0);
  EXPECT_EQ(s->LastFormIndex(), -1);
}

TEST_F(WebPageTest, ThreeWrongLoginsOrCancelEndTheSession) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "x");
  Login(*s, "", "");
  EXPECT_FALSE(s->Ended());
  std::string answer = Login(*s, "demo", "secret ");
  EXPECT_TRUE(s->Ended());
  EXPECT_TRUE(Has(answer, "\"end\":\"Good bye.\"")) << answer;
  // Nothing more happens in an ended session, even the right login.
  Login(*s, "demo", "secret");
  EXPECT_EQ(s->WebForm->FormIndex, -1);

  auto t = NewSession();
  EXPECT_TRUE(Has(Post(*t, "cancel"), "\"end\":\"Good bye.\""));
}

TEST_F(WebPageTest, WithoutUserNameFormZeroComesFirst) {
  LoadDemo([](std::string& json) {
    json.replace(json.find("\"UserName\": \"demo\""), 18, "\"UserName\": \"\"");
  });
  auto s = NewSession();
  EXPECT_FALSE(s->WebForm->LoginShown());
  EXPECT_EQ(s->WebForm->FormIndex, 0);
}

TEST_F(WebPageTest, StaleAndReplayedEventsAreIgnored) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  const int count = Tag(*s, "Count");
  WebEvent click;
  click.kind = "click";
  click.tag = count;
  click.seq = s->WebForm->Seq();
  std::string first = WebServer::HandleEvent(*s, click, {});
  EXPECT_TRUE(Has(first, "\\u003e1\\u003c/div")) << first;
  std::string replay = WebServer::HandleEvent(*s, click, {});  // the same request again
  EXPECT_TRUE(Has(replay, "\"stale\":true")) << replay;
  click.seq = 0;  // a page older than the login
  EXPECT_TRUE(Has(WebServer::HandleEvent(*s, click, {}), "\"stale\":true"));
  EXPECT_EQ(s->GetGlobalVariable(u"Counter")->IntValue, 1);
}

TEST_F(WebPageTest, ShowPageStopsTheListAndClosePageReturns) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  const int echo = Tag(*s, "Echo");
  std::string answer = Post(*s, "click", Tag(*s, "Details"));
  EXPECT_TRUE(Has(answer, "\"title\":\"Details page\"")) << answer;
  EXPECT_EQ(s->WebForm->FormIndex, 1);
  EXPECT_EQ(s->LastFormIndex(), 0);
  answer = Post(*s, "click", Tag(*s, "Back"));
  EXPECT_EQ(s->WebForm->FormIndex, 0);
  EXPECT_EQ(s->CurrentHisIndex, 0);
  // The caption set after the page change in the same list never ran.
  EXPECT_EQ(PropsAs<TVoSimpleTextProps>(*s->WebForm->WebObjects->Objects[echo])->Caption, u"");
  // Next and previous replace the page without touching the history.
  Post(*s, "click", Tag(*s, "Next"));
  EXPECT_EQ(s->WebForm->FormIndex, 1);
  EXPECT_EQ(s->CurrentHisIndex, 0);
  // Closing the page now goes back to the first page's parent: none, the end.
  answer = Post(*s, "click", Tag(*s, "Back"));
  EXPECT_TRUE(s->Ended());
  EXPECT_TRUE(Has(answer, "\"end\":\"Good bye.\"")) << answer;
}

// App and Form methods in a page act on that page: the title, a page shown
// by name without letter case, and the end of the session.
TEST_F(WebPageTest, AppAndFormMethodsActOnThePage) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  auto clickRuns = [&](const char16_t* object, const char16_t* method, const char16_t* lines) {
    TVoObject& hello = *s->WebForm->WebObjects->Objects[static_cast<size_t>(Tag(*s, "Hello"))];
    hello.OnClickActions.Actions.clear();
    auto call = std::make_unique<TVoAction>();
    call->Command = ctCallObjectMethod;
    call->Param1 = object;
    call->Param2 = method;
    call->Param3 = lines;
    hello.OnClickActions.Actions.push_back(std::move(call));
    return Post(*s, "click", Tag(*s, "Hello"));
  };
  std::string answer = clickRuns(u"form", u"SetCaption", u"form\r\n\"<b>Renamed</b>\"");
  EXPECT_EQ(s->WebForm->Title, u"<b>Renamed</b>");
  EXPECT_TRUE(Has(answer, "\"title\":\"\\u003cb\\u003eRenamed\\u003c/b\\u003e\"")) << answer;
  // ShowModal shows a sub-page (its Back returns); ShowForm a page of its own.
  answer = clickRuns(u"app", u"ShowModal", u"app\r\n\"DETAILS\"");
  EXPECT_EQ(s->WebForm->FormIndex, 1);
  EXPECT_EQ(s->LastFormIndex(), 0);
  EXPECT_TRUE(Has(answer, "\"title\":\"Details page\"")) << answer;
  // Back on the first page, Dialogs.MessageDialog shows its text to the
  // browser (no buttons) and App.Exit ends the session.
  Post(*s, "click", Tag(*s, "Back"));
  ASSERT_EQ(s->WebForm->FormIndex, 0);
  {
    TVoObject& hello = *s->WebForm->WebObjects->Objects[static_cast<size_t>(Tag(*s, "Hello"))];
    hello.OnClickActions.Actions.clear();
    auto call = std::make_unique<TVoAction>();
    call->Command = ctCallMethod;
    call->OptionInt = mfDialogs;
    call->Param2 = u"MessageDialog";
    call->Param3 = u"\"Saved <now>\"";
    hello.OnClickActions.Actions.push_back(std::move(call));
    answer = Post(*s, "click", Tag(*s, "Hello"));
    EXPECT_TRUE(Has(answer, "\"msgs\":[\"Saved \\u003cnow\\u003e\"]")) << answer;
  }
  answer = clickRuns(u"app", u"Exit", u"app");
  EXPECT_TRUE(s->Ended());
  EXPECT_TRUE(Has(answer, "\"end\":\"Good bye.\"")) << answer;
}

TEST_F(WebPageTest, MessageIsSentAsDataAndRunsNoBranch) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  std::string answer = Post(*s, "click", Tag(*s, "Hello"));
  EXPECT_TRUE(Has(answer, "\"msgs\":[\"Hello \\u003ci\\u003ethere\\u003c/i\\u003e\"]")) << answer;
  EXPECT_FALSE(Has(answer, "yes branch ran"));
}

TEST_F(WebPageTest, EveryTextOfThePageIsEscaped) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  WebInput input;
  input.text[Tag(*s, "NameEdit")] = "\"><script>alert(1)</script>";
  Post(*s, "click", Tag(*s, "Copy"), input);
  Post(*s, "click", Tag(*s, "Xss"));
  const std::string html = s->WebForm->RenderPageBody();
  EXPECT_FALSE(Has(html, "<script")) << html;
  EXPECT_FALSE(Has(html, "<img src=x"));
  EXPECT_FALSE(Has(html, "</textarea><script"));
  EXPECT_TRUE(Has(html, "value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""));
  EXPECT_TRUE(Has(html, "&lt;img src=x onerror=alert(1)&gt;"));
  EXPECT_TRUE(Has(html, "Welcome &lt;b&gt;bold&lt;/b&gt; &amp; &lt;script&gt;"));
}

TEST_F(WebPageTest, TwoSessionsKeepTheirOwnVariables) {
  LoadDemo();
  auto a = NewSession(), b = NewSession();
  Login(*a, "demo", "secret");
  Login(*b, "demo", "secret");
  for (int i = 0; i < 3; ++i) Post(*a, "click", Tag(*a, "Count"));
  Post(*b, "click", Tag(*b, "Count"));
  EXPECT_EQ(a->GetGlobalVariable(u"Counter")->IntValue, 3);
  EXPECT_EQ(b->GetGlobalVariable(u"Counter")->IntValue, 1);
  EXPECT_EQ(ZephraProject().Variables[0]->IntValue, 0);  // the project's own copy is untouched
}

TEST_F(WebPageTest, ConnectionThatCannotOpenShowsOnlyTheMessage) {
  LoadDemo([](std::string& json) {
    const std::string stored = "\\\\web-demo.db";
    json.replace(json.find(stored), stored.size(), "\\\\missing.db");
  });
  auto s = NewSession();
  Login(*s, "demo", "secret");
  EXPECT_TRUE(s->SessionError);
  const std::string html = s->WebForm->RenderPageBody();
  EXPECT_TRUE(Has(html, ">Failed to open database connections.</div>")) << html;
  EXPECT_FALSE(Has(html, "Count"));
}

TEST_F(WebPageTest, DataGridPagesOverTheSessionConnection) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  ASSERT_FALSE(s->SessionError) << ToUtf8(s->SessionErrorMessage);
  Post(*s, "click", Tag(*s, "Last"));
  ASSERT_EQ(s->WebForm->FormIndex, 2);
  ASSERT_EQ(s->WebForm->WebObjects->Objects.size(), 9u);
  std::string html = s->WebForm->RenderPageBody();
  EXPECT_TRUE(Has(html, ">Cherry<") && !Has(html, ">Elderberry<")) << html;
  Post(*s, "click", Tag(*s, "NextRows"));
  html = s->WebForm->RenderPageBody();
  EXPECT_TRUE(Has(html, "&lt;b&gt;Date&lt;/b&gt;") && Has(html, ">Fig<") && !Has(html, ">Cherry<")) << html;
  // The bound text follows the current record (the grid's first row).
  EXPECT_TRUE(Has(html, ">&lt;b&gt;Date&lt;/b&gt;</div>")) << html;
  Post(*s, "row", Tag(*s, "Grid"), {}, "6");
  EXPECT_TRUE(Has(s->WebForm->RenderPageBody(), ">Fig</div>"));
}

TEST_F(WebPageTest, PageStopsLoadingAtAnObjectOfAnotherType) {
  // A panel after the first two objects of the main page: those two remain.
  LoadDemo([](std::string& json) {
    const std::string panel =
        "{\"Name\": \"Box\", \"Type\": \"otPanel\", \"Enable\": true, \"Visible\": true, \"Align\": \"alNone\", "
        "\"Left\": 0, \"Top\": 0, \"Width\": 10, \"Height\": 10, \"Properties\": {}},";
    size_t count = json.find("\"Name\": \"Count\"");
    json.insert(json.rfind('{', count), panel);
  });
  auto s = NewSession();
  Login(*s, "demo", "secret");
  ASSERT_EQ(s->WebForm->WebObjects->Objects.size(), 2u);
  EXPECT_EQ(s->WebForm->WebObjects->Objects[1]->ObjectName, u"CountLabel");
}

// An endless While in a page stops at the time limit with one message; the
// session goes on.
TEST_F(WebPageTest, EndlessLoopStopsAtTheTimeLimitAndTheSessionGoesOn) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  TVoObject& hello = *s->WebForm->GetVoObjectFromName(u"Hello");
  hello.OnClickActions.Actions.clear();
  auto forever = std::make_unique<TVariable>();
  forever->VarName = u"forever";
  forever->VarType = vtBoolean;
  forever->IntValue = 1;
  hello.OnClickActions.Variables.ArrayValue.push_back(std::move(forever));
  auto loop = std::make_unique<TVoAction>();
  loop->Command = ctWhileDo;
  loop->Param1 = u"forever";
  auto add = std::make_unique<TVoAction>();
  add->Command = ctAdd;
  add->Param1 = u"Counter";
  add->Param2 = u"Counter";
  add->Param3 = u"1";
  loop->Actions1.Actions.push_back(std::move(add));
  hello.OnClickActions.Actions.push_back(std::move(loop));

  struct Limit {
    ~Limit() { SetActionTimeLimitMs(30000); }
  } restore;
  SetActionTimeLimitMs(1000);
  const auto started = std::chrono::steady_clock::now();
  std::string answer = Post(*s, "click", Tag(*s, "Hello"));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(ms, 990);  // the limit counts from inside the request
  EXPECT_LT(ms, 5000);
  EXPECT_TRUE(Has(answer, "\"msgs\":[\"The actions of this page ran longer than 1 seconds and were stopped.\"]"))
      << answer;
  EXPECT_GT(s->GetGlobalVariable(u"Counter")->IntValue, 0);
  EXPECT_FALSE(s->Ended());
  // The next request has its own time: the counter button works.
  const int32_t counted = s->GetGlobalVariable(u"Counter")->IntValue;
  answer = Post(*s, "click", Tag(*s, "Count"));
  EXPECT_EQ(s->GetGlobalVariable(u"Counter")->IntValue, counted + 1);
  EXPECT_FALSE(Has(answer, "msgs")) << answer;
}

}  // namespace
}  // namespace kv::web::test
