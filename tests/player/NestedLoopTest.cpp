// Releases held by nested loops, on the headless backend: while a message
// box, dialog or popup menu is open (a NestedLoopGuard), a page change or a
// close falling due on a timer frees no object tree and no window; each is
// carried out once the last loop holding it has ended. A modal window's own
// loop lets that window, and the windows opened inside it, change pages. The suite's name puts it in the
// sanitizer run: a tree freed too early is a use after free there.
#include <gtest/gtest.h>

#include "FormTestSupport.h"
#include "platform/NestedLoop.h"

namespace kv::test {
namespace {

class NestedLoopRobustTest : public FormTest {
 protected:
  // Forms "P0" and "P1", each with a button named after its page.
  void TwoPages() {
    AddForm(u"P0", [](TFormModel& m) { AddObject(m, *m.PanelObject, otStandardButton, u"OnP0"); });
    AddForm(u"P1", [](TFormModel& m) { AddObject(m, *m.PanelObject, otStandardButton, u"OnP1"); });
  }
  static intptr_t HandleOf(TZephraForm& form) { return form.Window().NativeHandle(); }
};

TEST_F(NestedLoopRobustTest, PageChangeDueInsideALoopWaitsForItsEnd) {
  TwoPages();
  TZephraForm& form = OpenMain(0);
  TVoObject* button = form.GetVoObjectFromName(u"OnP0");
  ASSERT_NE(button, nullptr);
  {
    NestedLoopGuard loop;
    form.GoToPage(1);
    HeadlessEvents().Advance(100);  // ten times the page change's delay
    // The object the loop's opener holds is still the page's, and alive.
    EXPECT_EQ(form.FormIndex, 0);
    EXPECT_EQ(form.GetVoObjectFromName(u"OnP0"), button);
    EXPECT_EQ(button->ObjectName, u"OnP0");
    EXPECT_TRUE(form.Window().TimerRunning(ftPageChange));
  }
  HeadlessEvents().Advance(10);
  EXPECT_EQ(form.FormIndex, 1);
  EXPECT_EQ(form.GetVoObjectFromName(u"OnP0"), nullptr);
  EXPECT_NE(form.GetVoObjectFromName(u"OnP1"), nullptr);
}

TEST_F(NestedLoopRobustTest, CloseAndReleaseInsideNestedLoopsWaitForTheOutermost) {
  TwoPages();
  OpenMain(0);
  TZephraForm* page = ShowPage(1, {skNormal, false, 0});
  ASSERT_NE(page, nullptr);
  TVoObject* button = page->GetVoObjectFromName(u"OnP1");
  ASSERT_NE(button, nullptr);
  {
    NestedLoopGuard outer;
    {
      NestedLoopGuard inner;
      page->CloseSoon();
      HeadlessEvents().Advance(50);
      // Closed (its close ran) but nothing of it released.
      EXPECT_TRUE(page->CloseEvented);
      ASSERT_TRUE(IsLiveZephraForm(page));
      ASSERT_EQ(page->PagePanel().Objects.size(), 1u);
      EXPECT_EQ(page->PagePanel().Objects[0].get(), button);
    }
    // The inner loop ended; the outer one still holds it.
    HeadlessEvents().Advance(50);
    ASSERT_TRUE(IsLiveZephraForm(page));
    EXPECT_EQ(page->PagePanel().Objects.size(), 1u);
    EXPECT_EQ(button->ObjectName, u"OnP1");
  }
  HeadlessEvents().Advance(10);
  EXPECT_FALSE(IsLiveZephraForm(page));
  EXPECT_EQ(LiveZephraForms().size(), 1u);
}

TEST_F(NestedLoopRobustTest, ReleaseAskedBeforeALoopArrivesInsideItAndWaits) {
  TwoPages();
  OpenMain(0);
  TZephraForm* page = ShowPage(1, {skNormal, false, 0});
  ASSERT_NE(page, nullptr);
  page->Close();  // frees itself: the release is on its way (0 ms)
  ASSERT_TRUE(IsLiveZephraForm(page));
  {
    NestedLoopGuard loop;  // opened before the release arrives
    HeadlessEvents().Advance(50);
    EXPECT_TRUE(IsLiveZephraForm(page));
  }
  HeadlessEvents().Advance(10);
  EXPECT_FALSE(IsLiveZephraForm(page));
}

TEST_F(NestedLoopRobustTest, AModalWindowsOwnLoopHoldsOnlyTheOlderWindows) {
  TwoPages();
  TZephraForm& main = OpenMain(0);
  TZephraForm* modal = ShowPage(0, {skNormal, false, 0});  // stands for the modal page
  ASSERT_NE(modal, nullptr);
  {
    NestedLoopGuard modalLoop(HandleOf(*modal));
    EXPECT_FALSE(modal->Busy());
    EXPECT_TRUE(main.Busy());
    modal->GoToPage(1);
    main.GoToPage(1);
    HeadlessEvents().Advance(20);
    EXPECT_EQ(modal->FormIndex, 1);  // its own page changes inside its loop
    EXPECT_EQ(main.FormIndex, 0);    // the older windows wait
    // A page opened inside the loop (a modal page of the modal page) is
    // not held by it: nothing below the loop knows it.
    TZephraForm* inner = ShowPage(1, {skNormal, false, 0});
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->Busy());
    inner->GoToPage(0);
    HeadlessEvents().Advance(20);
    EXPECT_EQ(inner->FormIndex, 0);
    {
      // A message box opened now holds all three.
      NestedLoopGuard box;
      EXPECT_TRUE(modal->Busy());
      EXPECT_TRUE(inner->Busy());
      modal->GoToPage(0);
      HeadlessEvents().Advance(20);
      EXPECT_EQ(modal->FormIndex, 1);
    }
    HeadlessEvents().Advance(20);
    EXPECT_EQ(modal->FormIndex, 0);
    EXPECT_EQ(main.FormIndex, 0);
  }
  HeadlessEvents().Advance(20);
  EXPECT_EQ(main.FormIndex, 1);
  EXPECT_EQ(NestedLoopDepth(), 0);
}

TEST_F(NestedLoopRobustTest, ResumeWaitsForTheInnermostLoopOnly) {
  std::vector<int> resumed;
  AfterNestedLoop([&] { resumed.push_back(0); });  // none open: at once
  EXPECT_EQ(resumed, std::vector<int>{0});
  {
    NestedLoopGuard outer;
    AfterNestedLoop([&] { resumed.push_back(2); });
    {
      NestedLoopGuard inner;
      AfterNestedLoop([&] { resumed.push_back(1); });
      EXPECT_EQ(NestedLoopDepth(), 2);
    }
    EXPECT_EQ(resumed, (std::vector<int>{0, 1}));
  }
  EXPECT_EQ(resumed, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(NestedLoopDepth(), 0);
}

}  // namespace
}  // namespace kv::test
