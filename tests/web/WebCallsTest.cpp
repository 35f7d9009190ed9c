// What a page's action lists call: custom methods (every method of the name
// of the page, else of the session), object methods of the page's objects
// (grid pages, focus) and methods this version does not have yet.
#include "WebTestSupport.h"
#include "components/DbGrid.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "data/DataSet.h"
#include "web/WebData.h"

namespace kv::web::test {
namespace {

using WebCallsTest = WebProjectTest;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::unique_ptr<TVoAction> Action(TCommandType command, StringView p1, StringView p2 = {}, StringView p3 = {}) {
  auto a = std::make_unique<TVoAction>();
  a->Command = command;
  a->Param1 = String(p1);
  a->Param2 = String(p2);
  a->Param3 = String(p3);
  return a;
}

// A custom method named name that adds amount to the session's Counter.
std::unique_ptr<TVoActions> AddMethod(StringView name, int amount) {
  auto m = std::make_unique<TVoActions>();
  m->StringParam = String(name);
  m->Actions.push_back(Action(ctAdd, u"Counter", u"Counter", FromUtf8(std::to_string(amount))));
  return m;
}

class PageCalls : public WebCallsTest {
 protected:
  void Start() {
    LoadDemo();
    s = NewSession();
    Login(*s, "demo", "secret");
    ASSERT_EQ(s->WebForm->FormIndex, 0);
  }
  // Replaces a button's click actions (Hello on the main page) and clicks it.
  std::string ClickRuns(std::vector<std::unique_ptr<TVoAction>> actions, const char* button = "Hello") {
    TVoObject* object = s->WebForm->GetVoObjectFromName(FromUtf8(button));
    if (object == nullptr) {
      ADD_FAILURE() << "no " << button << " on the page";
      return {};
    }
    object->OnClickActions.Actions = std::move(actions);
    return Post(*s, "click", Tag(*s, button));
  }
  std::string ClickRuns(std::unique_ptr<TVoAction> action, const char* button = "Hello") {
    std::vector<std::unique_ptr<TVoAction>> list;
    list.push_back(std::move(action));
    return ClickRuns(std::move(list), button);
  }
  static std::unique_ptr<TVoAction> Method(StringView object, StringView method) {
    return Action(ctCallObjectMethod, object, method, object);
  }
  int32_t Counter() { return s->GetGlobalVariable(u"Counter")->IntValue; }

  std::shared_ptr<TIWUserSession> s;
};

// Every form method of the name runs, in order; the session's method of the
// same name runs only when the page has none.
TEST_F(PageCalls, CustomMethodRunsEveryPageMethodThenOnlyWithoutThemTheSessions) {
  Start();
  auto& page = s->WebForm->CustomMethods.ActionsGroup;
  page.push_back(AddMethod(u"Tick", 1));
  page.push_back(AddMethod(u"Other", 1000));
  page.push_back(AddMethod(u"TICK", 10));  // script mode: names without letter case
  s->CustomMethods.ActionsGroup.push_back(AddMethod(u"Tick", 100));
  s->CustomMethods.ActionsGroup.push_back(AddMethod(u"Solo", 5));
  s->CustomMethods.ActionsGroup.push_back(AddMethod(u"solo", 50));
  const int32_t before = Counter();
  ClickRuns(Action(ctCallCustomMethod, u"tick"));
  EXPECT_EQ(Counter(), before + 11);
  // Only the session has "Solo": both of its methods run.
  ClickRuns(Action(ctCallCustomMethod, u"Solo"));
  EXPECT_EQ(Counter(), before + 11 + 55);
  // A name found nowhere does nothing.
  ClickRuns(Action(ctCallCustomMethod, u"Nowhere"));
  EXPECT_EQ(Counter(), before + 66);
}

// A page change inside the first method stops the second one and the rest
// of the calling list.
TEST_F(PageCalls, PageChangeInAMethodStopsTheOtherMethods) {
  Start();
  auto first = AddMethod(u"Go", 1);
  first->Actions.push_back(Action(ctShowPage, u"Details"));
  s->WebForm->CustomMethods.ActionsGroup.push_back(std::move(first));
  s->WebForm->CustomMethods.ActionsGroup.push_back(AddMethod(u"Go", 10));
  const int32_t before = Counter();
  std::vector<std::unique_ptr<TVoAction>> list;
  list.push_back(Action(ctCallCustomMethod, u"Go"));
  list.push_back(Action(ctAdd, u"Counter", u"Counter", u"100"));
  ClickRuns(std::move(list));
  EXPECT_EQ(s->WebForm->FormIndex, 1);
  EXPECT_EQ(Counter(), before + 1);
}

// Methods calling themselves twice stop at the nesting limit instead of
// running 2^256 times; the session goes on.
TEST_F(PageCalls, SelfCallingMethodsStopAtTheNestingLimit) {
  Start();
  for (int i = 0; i < 2; ++i) {
    auto m = AddMethod(u"Again", 1);
    m->Actions.push_back(Action(ctCallCustomMethod, u"Again"));
    s->WebForm->CustomMethods.ActionsGroup.push_back(std::move(m));
  }
  const int32_t before = Counter();
  ClickRuns(Action(ctCallCustomMethod, u"Again"));
  EXPECT_GT(Counter(), before);
  EXPECT_LE(Counter(), before + 2 * 256);
  EXPECT_FALSE(s->Ended());
}

// The grid's pages by method and by command: the data set moves by the row
// limit; where it cannot, the commands say why and the methods stay silent.
TEST_F(PageCalls, GridPagesByMethodAndByCommand) {
  Start();
  Post(*s, "click", Tag(*s, "Last"));
  ASSERT_EQ(s->WebForm->FormIndex, 2);
  TDbDataSet* ds = WebDataSetByName(*s->WebForm, u"Products");
  ASSERT_TRUE(ds && ds->Active());
  auto* grid = PropsAs<TVoDBGridProps>(*s->WebForm->GetVoObjectFromName(u"Grid"));
  ASSERT_EQ(grid->WebRowLimit, 3);
  ASSERT_EQ(ds->RecNo(), 1);
  std::string answer = ClickRuns(Method(u"Grid", u"NextPage"), "NextRows");
  EXPECT_EQ(ds->RecNo(), 4);
  EXPECT_FALSE(Has(answer, "msgs")) << answer;
  ClickRuns(Method(u"Grid", u"PriorPage"), "NextRows");
  EXPECT_EQ(ds->RecNo(), 1);
  ClickRuns(Action(ctDBGridNextPage, u"Grid"), "NextRows");
  EXPECT_EQ(ds->RecNo(), 4);
  ClickRuns(Action(ctDBGridPriorPage, u"Grid"), "NextRows");
  EXPECT_EQ(ds->RecNo(), 1);

  struct Case {
    bool fromStart;
    int32_t rowLimit;
    const char* commandMessage;
  } cases[] = {
      {true, 3, "For this action, the property \\\"FromStart\\\" of \\\"Grid\\\" should be False."},
      {false, 0, "For this action, the property \\\"RowLimit\\\" of \\\"Grid\\\" should be more than 0."},
      {true, 0, "For this action, the property \\\"FromStart\\\" of \\\"Grid\\\" should be False."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandMessage);
    grid->WebFromStart = c.fromStart;
    grid->WebRowLimit = c.rowLimit;
    answer = ClickRuns(Method(u"Grid", u"NextPage"), "NextRows");
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_FALSE(Has(answer, "msgs")) << answer;
    answer = ClickRuns(Action(ctDBGridNextPage, u"Grid"), "NextRows");
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_TRUE(Has(answer, std::string("\"msgs\":[\"") + c.commandMessage + "\"]")) << answer;
  }
}

// SetFocus in a page: the answer names the element to focus, once; after a
// page change in the same list there is nothing to focus.
TEST_F(PageCalls, SetFocusIsSentWithTheAnswer) {
  Start();
  const std::string id = "\"focus\":\"kv-o" + std::to_string(Tag(*s, "NameEdit")) + "\"";
  std::string answer = ClickRuns(Method(u"NameEdit", u"SetFocus"));
  EXPECT_TRUE(Has(answer, id)) << answer;
  answer = Post(*s, "click", Tag(*s, "Count"));
  EXPECT_FALSE(Has(answer, "focus")) << answer;
  // List boxes, check boxes and combo boxes take it too.
  for (const char* name : {"Fruit", "Agree", "Size", "Notes"}) {
    answer = ClickRuns(Method(FromUtf8(name), u"SetFocus"));
    EXPECT_TRUE(Has(answer, "\"focus\":\"kv-o" + std::to_string(Tag(*s, name)) + "\"")) << name << answer;
  }
  std::vector<std::unique_ptr<TVoAction>> list;
  list.push_back(Method(u"NameEdit", u"SetFocus"));
  list.push_back(Action(ctShowPage, u"Details"));
  answer = ClickRuns(std::move(list));
  EXPECT_EQ(s->WebForm->FormIndex, 1);
  EXPECT_FALSE(Has(answer, "focus")) << answer;
}

// A listed method this version does not have yet is a message on the page,
// never a silent success; the list goes on after it (a web application
// goes on after a failing command).
TEST_F(PageCalls, MethodWithoutImplementationShowsAMessage) {
  Start();
  auto call = Action(ctCallMethod, {}, u"ClearValue", u"Counter");
  call->OptionInt = otDBChart;
  std::vector<std::unique_ptr<TVoAction>> list;
  list.push_back(std::move(call));
  list.push_back(Action(ctAdd, u"Counter", u"Counter", u"1"));
  const int32_t before = Counter();
  std::string answer = ClickRuns(std::move(list));
  EXPECT_TRUE(Has(answer, "\"msgs\":[\"The method is not available in this version: \\\"ClearValue\\\".\"]"))
      << answer;
  EXPECT_EQ(Counter(), before + 1);
}

}  // namespace
}  // namespace kv::web::test
