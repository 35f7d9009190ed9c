// Controls made while their window is not yet on screen take their place
// and visibility as they are created; controls made on a window already
// shown (a page change) go through placing and showing afterwards. Both
// end where their records say, hidden objects stay hidden, and style
// changes applied before the first paint still act.
#include "Win32FormTestSupport.h"

#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "win32/ui/Gdi.h"

namespace kv::test {
namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An object anywhere in the tree under parent.
TVoObject* Find(TVoObject& parent, StringView name) {
  for (auto& child : parent.Objects) {
    if (child->ObjectName == name) return child.get();
    if (TVoObject* inner = Find(*child, name)) return inner;
  }
  return nullptr;
}

class FormShowingTest : public Win32FormTest {
 protected:
  static HWND Handle(TZephraForm& form, StringView name) {
    TVoObject* o = Find(form.PagePanel(), name);
    views::ObjectView* v = o ? views::ObjectView::Of(*o) : nullptr;
    return v ? v->Handle() : nullptr;
  }
  struct Expected {
    const char16_t* name;
    RECT placed;   // in the parent's client area
    bool visible;  // on screen once the form is
  };
  void ExpectControls(TZephraForm& form, std::initializer_list<Expected> controls) {
    for (const Expected& e : controls) {
      HWND h = Handle(form, e.name);
      ASSERT_NE(h, nullptr) << ToUtf8(e.name);
      RECT r = PlacedRect(h);
      EXPECT_TRUE(SameRect(r, e.placed))
          << ToUtf8(e.name) << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
      EXPECT_EQ(IsWindowVisible(h) != FALSE, e.visible) << ToUtf8(e.name);
    }
  }
  // A page of a visible button, a hidden edit, and a panel holding a check
  // box and a hidden list box, at the given offset.
  static void FillPage(TFormModel& m, int dx) {
    TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    Place(go, 10 + dx, 20, 90, 30);
    TVoObject& quiet = AddObject(m, *m.PanelObject, otEdit, u"Quiet");
    Place(quiet, 10 + dx, 60, 150, 22);
    quiet.Visible = false;
    TVoObject& box = AddObject(m, *m.PanelObject, otPanel, u"Box");
    Place(box, 200 + dx, 10, 180, 120);
    TVoObject& agree = AddObject(m, box, otCheckBox, u"Agree");
    Place(agree, 5, 6, 100, 20);
    TVoObject& list = AddObject(m, box, otListBox, u"List");
    Place(list, 5, 40, 120, 60);
    list.Visible = false;
  }
};

TEST_F(FormShowingTest, ControlsKeepTheirPlacesAndVisibilityWhenMadeBeforeOrAfterTheWindowShows) {
  AddForm(u"Main", [](TFormModel& m) { FillPage(m, 0); });
  AddForm(u"Next", [](TFormModel& m) { FillPage(m, 7); });
  TZephraForm& form = OpenWindow();
  ASSERT_TRUE(IsWindowVisible(FrameOf(form)));
  ExpectControls(form, {{u"Go", {10, 20, 100, 50}, true},
                        {u"Quiet", {10, 60, 160, 82}, false},
                        {u"Box", {200, 10, 380, 130}, true},
                        {u"Agree", {5, 6, 105, 26}, true},
                        {u"List", {5, 40, 125, 100}, false}});
  EXPECT_EQ(GetParent(Handle(form, u"Agree")), Handle(form, u"Box"));

  // The next page is made on the window on screen.
  form.GoToPage(1);
  ASSERT_TRUE(PumpUntil([&] {
    HWND go = Handle(form, u"Go");
    return go && PlacedRect(go).left == 17;
  }));
  ExpectControls(form, {{u"Go", {17, 20, 107, 50}, true},
                        {u"Quiet", {17, 60, 167, 82}, false},
                        {u"Box", {207, 10, 387, 130}, true},
                        {u"Agree", {5, 6, 105, 26}, true},
                        {u"List", {5, 40, 125, 100}, false}});
}

TEST_F(FormShowingTest, OnlyTheActiveSheetsControlsShow) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& tabs = AddObject(m, *m.PanelObject, otTabNotebook, u"Tabs");
    Place(tabs, 10, 10, 300, 200);
    TVoObject& one = AddObject(m, tabs, otTabSheet, u"One");
    TVoObject& two = AddObject(m, tabs, otTabSheet, u"Two");
    Place(AddObject(m, one, otStandardButton, u"InOne"), 8, 8, 80, 24);
    Place(AddObject(m, two, otStandardButton, u"InTwo"), 8, 8, 80, 24);
  });
  TZephraForm& form = OpenWindow();
  EXPECT_TRUE(IsWindowVisible(Handle(form, u"One")));
  EXPECT_FALSE(IsWindowVisible(Handle(form, u"Two")));
  EXPECT_TRUE(IsWindowVisible(Handle(form, u"InOne")));
  EXPECT_FALSE(IsWindowVisible(Handle(form, u"InTwo")));
  // The sheet fills the notebook's display area, not its record's bounds.
  RECT sheet = PlacedRect(Handle(form, u"One"));
  EXPECT_GT(sheet.right - sheet.left, 250);
  EXPECT_GT(sheet.bottom - sheet.top, 150);
}

TEST_F(FormShowingTest, FontsAndStylesAppliedBeforeTheFirstPaintAct) {
  TFont big;
  big.Name = u"Tahoma";
  big.Size = 14;
  AddForm(u"Main", [&](TFormModel& m) {
    TVoObject& shout = AddObject(m, *m.PanelObject, otEdit, u"Shout");
    Place(shout, 10, 10, 150, 24);
    PropsAs<TVoEditProps>(shout)->Box.CharCase = 1;  // upper case
    PropsAs<TVoEditProps>(shout)->Box.Font = big;
    TVoObject& notes = AddObject(m, *m.PanelObject, otMemo, u"Notes");
    Place(notes, 10, 50, 200, 100);
    PropsAs<TVoMemoProps>(notes)->ScrollBars = ssVertical;
  });
  TZephraForm& form = OpenWindow();
  HWND shout = Handle(form, u"Shout");
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(shout, WM_GETFONT, 0, 0)), ui::FontOf(big));
  SetFocus(shout);
  for (wchar_t c : std::wstring(L"abc")) SendMessageW(shout, WM_CHAR, c, 1);
  EXPECT_EQ(TextOf(shout), L"ABC");
  // The vertical scroll bar takes its width from the client area: the
  // frame was recomputed.
  HWND notes = Handle(form, u"Notes");
  RECT window, client;
  GetWindowRect(notes, &window);
  GetClientRect(notes, &client);
  EXPECT_TRUE(GetWindowLongPtrW(notes, GWL_STYLE) & WS_VSCROLL);
  EXPECT_LE(client.right, window.right - window.left - GetSystemMetrics(SM_CXVSCROLL));
}

}  // namespace
}  // namespace kv::test
