// Every caller that opens a project form in a new window (the show-page
// commands and the App methods) opens it the same way: the kind, the key
// closing and the closing time it asks for, a modal window released after
// it closed, and nothing in the designer.
#include "FormTestSupport.h"
#include "actions/Interpreter.h"
#include "methods/MethodFamilies.h"
#include "player/CoreServices.h"

namespace kv::test {
namespace {

class PageOpeningTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    InstallCoreServices();  // the App methods
    UseNaming(apstScript);
    AddForm(u"Main", [](TFormModel&) {});
    AddForm(u"Other", [](TFormModel&) {});
  }
  static std::unique_ptr<TVoAction> Method(StringView name, StringView arguments) {
    auto a = Act(ctCallMethod, {}, name, arguments);
    a->OptionInt = mfApp;
    return a;
  }
  // What the opened window looked like, read while it was the newest one.
  struct Seen {
    int formIndex = -1;
    bool modal = false;
    bool anyKeyClose = false;
    int32_t closeAfterMs = -1;
    bool background = false;
    bool inModalLoop = false;
  };
  static Seen Look(TZephraForm& f) {
    return {f.FormIndex, f.IsModal, f.AnyKeyClose, f.CloseAfterMs, f.IsFullScreenBackground,
            HeadlessOf(f).InModalLoop};
  }
};

TEST_F(PageOpeningTest, CommandsAndMethodsOpenTheSameKindTheSameWay) {
  struct Case {
    const char* caller;
    std::function<std::unique_ptr<TVoAction>()> action;
    Seen expected;
    bool staysOpen;  // modal windows are released once closed
  };
  auto command = [](TCommandType c, bool anyKey, int32_t after) {
    return [=] {
      auto a = Act(c, u"Other");
      a->OptionBool = anyKey;
      a->OptionInt = after;
      return a;
    };
  };
  auto method = [](StringView name, StringView args) {
    return [=] { return Method(name, args); };
  };
  const Case cases[] = {
      {"ShowPage command", command(ctShowPage, true, 500), {1, false, true, 500, false, false}, true},
      {"App.ShowForm", method(u"ShowForm", u"'other'"), {1, false, false, 1, false, false}, true},
      {"ShowPageModal command", command(ctShowPageModal, false, 0), {1, true, false, 0, false, true}, false},
      {"App.ShowModal", method(u"ShowModal", u"'OTHER'"), {1, true, false, 1, false, true}, false},
      {"App.ShowSplashScreen", method(u"ShowSplashScreen", u"'Other'\r\n2000"), {1, true, true, 2000, false, true},
       false},
      {"background command", command(ctShowFullScreenBackground, false, 0), {1, false, false, 0, true, false},
       true},
      {"App.ShowBackground", method(u"ShowBackground", u"'Other'"), {1, false, false, 0, true, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    TZephraForm& main = OpenMain();
    const size_t before = LiveZephraForms().size();
    Seen seen;
    bool looked = false;
    // A modal window is looked at inside its loop, then closed by the user.
    HeadlessEvents().PostInput([&] {
      TZephraForm& top = *LiveZephraForms().back();
      seen = Look(top);
      looked = true;
      top.Close();
    });
    TVoActions list;
    list.Actions.push_back(c.action());
    DoActions(list, &main, nullptr, &list.Variables);
    if (!looked) seen = Look(*LiveZephraForms().back());
    EXPECT_EQ(seen.formIndex, c.expected.formIndex);
    EXPECT_EQ(seen.modal, c.expected.modal);
    EXPECT_EQ(seen.anyKeyClose, c.expected.anyKeyClose);
    EXPECT_EQ(seen.closeAfterMs, c.expected.closeAfterMs);
    EXPECT_EQ(seen.background, c.expected.background);
    EXPECT_EQ(seen.inModalLoop, c.expected.inModalLoop);
    HeadlessEvents().Advance(10);  // a release is taken up
    EXPECT_EQ(LiveZephraForms().size(), before + (c.staysOpen ? 1 : 0));
    DestroyAllZephraForms();
    HeadlessEvents().Reset();
  }
}

TEST_F(PageOpeningTest, NamesAndTheDesignerOpenNothing) {
  struct Case {
    const char* caller;
    std::unique_ptr<TVoAction> (*action)();
    bool designer;
  };
  const Case cases[] = {
      // Commands name forms exactly, letter case counting.
      {"command in other case", [] { return Act(ctShowPage, u"other"); }, false},
      {"modal command in other case", [] { return Act(ctShowPageModal, u"OTHER"); }, false},
      {"no such form", [] { return Method(u"ShowForm", u"'Nowhere'"); }, false},
      // A preview in the designer opens no other forms.
      {"command in the designer", [] { return Act(ctShowPage, u"Other"); }, true},
      {"modal command in the designer", [] { return Act(ctShowPageModal, u"Other"); }, true},
      {"background command in the designer", [] { return Act(ctShowFullScreenBackground, u"Other"); }, true},
      {"method in the designer", [] { return Method(u"ShowModal", u"'Other'"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    TZephraForm& main = OpenMain();
    Process().DesignerMode = c.designer;
    TVoActions list;
    list.Actions.push_back(c.action());
    // Would the result actions of a modal command run, they would say so.
    list.Actions.back()->Actions1.Actions.push_back(Act(ctMessage, u"result"));
    DoActions(list, &main, nullptr, &list.Variables);
    Process().DesignerMode = false;
    EXPECT_EQ(LiveZephraForms().size(), 1u);
    EXPECT_TRUE(ui_.shown().empty());
    DestroyAllZephraForms();
    HeadlessEvents().Reset();
  }
}

}  // namespace
}  // namespace kv::test
