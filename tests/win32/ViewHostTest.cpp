// The views of a form and their host: events through the host (dropped in
// design mode), stacking and moving between containers as the records say,
// the object under a point, and a form printed into a bitmap.
#include "Win32FormTestSupport.h"

#include "components/ObjectStacking.h"
#include "components/PropertyService.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "win32/views/ViewHitTest.h"
#include "win32/views/ViewPrint.h"

namespace kv::test {
namespace {

// Test fake: counts the clicks that reach the form's listener.
class ClickCounter : public IObjectEventSink {
 public:
  void ObjectClick(TVoObject& object) override { clicked.push_back(object.ObjectName); }
  std::vector<String> clicked;
};

class ViewHostTest : public Win32FormTest {
 protected:
  // Page: buttons A (10,10 100x40) and B (60,30 100x40) overlapping, B
  // later; a panel P (200,10 200x150) holding the label L (10,10 80x20),
  // the button C (20,60 100x30); the label Top (10,120 90x20) on the page.
  void BuildForm() {
    UseNaming(apstScript);  // bare names, wherever the object now is
    AddForm(u"Main", [](TFormModel& m) {
      TVoObject& page = *m.PanelObject;
      Place(AddObject(m, page, otStandardButton, u"A"), 10, 10, 100, 40);
      Place(AddObject(m, page, otStandardButton, u"B"), 60, 30, 100, 40);
      TVoObject& panel = AddObject(m, page, otPanel, u"P");
      Place(panel, 200, 10, 200, 150);
      Place(AddObject(m, panel, otSimpleText, u"L"), 10, 10, 80, 20);
      Place(AddObject(m, panel, otStandardButton, u"C"), 20, 60, 100, 30);
      Place(AddObject(m, page, otSimpleText, u"Top"), 10, 120, 90, 20);
    });
  }
  // The name of the object under a point of the page's client area.
  static String At(TZephraForm& form, int x, int y) {
    TVoObject* o = views::ObjectAtPoint(form.PagePanel(), POINT{x, y});
    return o == nullptr ? u"(none)" : o == &form.PagePanel() ? u"(page)" : o->ObjectName;
  }
  // The page's child windows from the bottom of the z-order up, by name.
  static std::vector<String> StackOf(TZephraForm& form, TVoObject& parent) {
    std::vector<String> names;
    HWND host = views::ObjectView::Of(parent)->ChildHost();
    for (HWND w = GetWindow(GetWindow(host, GW_CHILD), GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV))
      for (const auto& child : parent.Objects)
        if (views::ObjectView::Of(*child)->Handle() == w) names.push_back(child->ObjectName);
    return names;
  }
  static std::vector<String> RecordOrder(const TVoObject& parent) {
    std::vector<String> names;
    for (const auto& child : parent.Objects) names.push_back(child->ObjectName);
    return names;
  }
};

TEST_F(ViewHostTest, ViewsTakeTheirWindowAndEventsFromTheHost) {
  BuildForm();
  TZephraForm& form = OpenWindow();
  ASSERT_NE(form.PageWindow(), 0);
  EXPECT_EQ(GetParent(PageView(form).Handle()), reinterpret_cast<HWND>(form.PageWindow()));
  EXPECT_EQ(GetParent(HandleOf(form, u"A")), PageView(form).Handle());
  ClickCounter counter;
  form.SetEventListener(&counter);
  SendMessageW(HandleOf(form, u"A"), BM_CLICK, 0, 0);
  Pump(20);
  EXPECT_EQ(counter.clicked, std::vector<String>{u"A"});
  // Design mode: the objects are edited, nothing of theirs runs.
  Process().DesignerMode = true;
  EXPECT_TRUE(form.DesignMode());
  SendMessageW(HandleOf(form, u"A"), BM_CLICK, 0, 0);
  SendMessageW(HandleOf(form, u"C"), BM_CLICK, 0, 0);
  Pump(20);
  EXPECT_EQ(counter.clicked, std::vector<String>{u"A"});
  // A preview runs them again.
  form.IsPreview = true;
  SendMessageW(HandleOf(form, u"C"), BM_CLICK, 0, 0);
  Pump(20);
  EXPECT_EQ(counter.clicked, (std::vector<String>{u"A", u"C"}));
  form.SetEventListener(nullptr);
}

TEST_F(ViewHostTest, HitTestFindsTheTopmostDeepestObject) {
  BuildForm();
  TZephraForm& form = OpenWindow();
  // A loaded form stacks its windows as its records are ordered.
  const struct {
    int x, y;
    const char16_t* name;
  } cases[] = {
      {20, 20, u"A"},      // A alone
      {70, 35, u"B"},      // A and B overlap: B is later, on top
      {150, 60, u"B"},     // B alone
      {215, 25, u"L"},     // a windowless label inside the panel
      {225, 75, u"C"},     // a button inside the panel
      {350, 140, u"P"},    // the panel where none of its children is
      {15, 125, u"Top"},   // a windowless label on the page
      {150, 200, u"(page)"},  // nothing there
  };
  for (const auto& c : cases) EXPECT_EQ(At(form, c.x, c.y), c.name) << c.x << "," << c.y;
  EXPECT_EQ(views::ObjectAtPoint(form.PagePanel(), POINT{-1, 5}), nullptr);
  // A hidden object is passed over.
  ASSERT_EQ(SetProperty(*form.GetVoObjectFromName(u"B"), u"Visible", false), PropertyStatus::Done);
  EXPECT_EQ(At(form, 70, 35), u"A");
}

TEST_F(ViewHostTest, StackingFollowsTheRecordOrder) {
  BuildForm();
  TZephraForm& form = OpenWindow();
  TVoObject& page = form.PagePanel();
  EXPECT_EQ(StackOf(form, page), (std::vector<String>{u"A", u"B", u"P"}));
  BringObjectToFront(*form.GetVoObjectFromName(u"A"));
  EXPECT_EQ(RecordOrder(page), (std::vector<String>{u"Top", u"B", u"P", u"A"}));  // windowless first
  EXPECT_EQ(StackOf(form, page), (std::vector<String>{u"B", u"P", u"A"}));
  EXPECT_EQ(At(form, 70, 35), u"A");
  SendObjectToBack(*form.GetVoObjectFromName(u"P"));
  EXPECT_EQ(RecordOrder(page), (std::vector<String>{u"Top", u"P", u"B", u"A"}));
  EXPECT_EQ(StackOf(form, page), (std::vector<String>{u"P", u"B", u"A"}));
  // Windowless items stack among themselves: a label brought to the front
  // is painted and hit last among the items, still under every window.
  TVoObject& panel = *form.GetVoObjectFromName(u"P");
  panel.Objects.push_back(NewVoObject());
  TVoObject& m = *panel.Objects.back();
  m.ObjectType = otSimpleText;
  m.ObjectName = u"M";
  m.Parent = &panel;
  Place(m, 10, 10, 80, 20);  // over L (a new object keeps its own size)
  ASSERT_TRUE(CreateObjectControl(m, &panel, &form.Model(), nullptr, ObjectMode::Player));
  TFormModel::ReSetObjectsOrder(panel);
  RestackChildren(panel);
  EXPECT_EQ(At(form, 215, 25), u"M");
  BringObjectToFront(*form.GetVoObjectFromName(u"L"));
  EXPECT_EQ(RecordOrder(panel), (std::vector<String>{u"M", u"L", u"C"}));
  EXPECT_EQ(At(form, 215, 25), u"L");
}

TEST_F(ViewHostTest, ReparentingKeepsTheWindowAndPlacesItInTheNewContainer) {
  BuildForm();
  TZephraForm& form = OpenWindow();
  TVoObject& a = *form.GetVoObjectFromName(u"A");
  TVoObject& panel = *form.GetVoObjectFromName(u"P");
  HWND before = HandleOf(form, u"A");
  ASSERT_TRUE(ReparentObject(a, panel));
  EXPECT_EQ(a.Parent, &panel);
  EXPECT_EQ(HandleOf(form, u"A"), before);
  EXPECT_EQ(GetParent(before), views::ObjectView::Of(panel)->ChildHost());
  RECT placed = PlacedRect(before);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 10);
  EXPECT_EQ(RecordOrder(panel), (std::vector<String>{u"L", u"C", u"A"}));
  EXPECT_EQ(At(form, 20, 20), u"(page)");  // gone from the page
  EXPECT_EQ(At(form, 215, 25), u"A");          // over the label, now in the panel
  // A windowless object moves onto the new container's items.
  TVoObject& top = *form.GetVoObjectFromName(u"Top");
  ASSERT_TRUE(ReparentObject(top, panel));
  EXPECT_EQ(At(form, 15, 125), u"(page)");
  EXPECT_EQ(At(form, 215, 135), u"Top");
  // Refused: into itself or its own child, into what takes no children, a
  // move to where it already is.
  TVoObject& c = *form.GetVoObjectFromName(u"C");
  EXPECT_FALSE(ReparentObject(panel, panel));
  EXPECT_FALSE(ReparentObject(a, c));
  EXPECT_FALSE(ReparentObject(a, panel));
  EXPECT_FALSE(ReparentObject(form.PagePanel(), panel));
  EXPECT_EQ(a.Parent, &panel);
  ASSERT_TRUE(ReparentObject(a, form.PagePanel()));
  EXPECT_EQ(GetParent(before), views::ObjectView::Of(form.PagePanel())->ChildHost());
  EXPECT_EQ(At(form, 20, 20), u"A");
}

// A button, an edit with text, a panel with a label: printed, each shows
// at its place (the form is on screen, but nothing is read from the
// screen: every window is printed into a bitmap of its own).
TEST_F(ViewHostTest, APrintedFormShowsEachControlAtItsPlace) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& page = *m.PanelObject;
    TVoObject& button = AddObject(m, page, otStandardButton, u"Go");
    Place(button, 10, 10, 100, 40);
    PropsAs<TVoStandardButtonProps>(button)->Caption = u"";
    TVoObject& edit = AddObject(m, page, otEdit, u"Name");
    Place(edit, 10, 70, 150, 24);
    PropsAs<TVoEditProps>(edit)->Text = u"WWWWWWWW";
    TVoObject& panel = AddObject(m, page, otPanel, u"P");
    Place(panel, 200, 10, 200, 150);
    PropsAs<TVoPanelProps>(panel)->Back.Caption = u"";
    PropsAs<TVoPanelProps>(panel)->Color = 0x00FFFF;  // yellow
    TVoObject& label = AddObject(m, panel, otSimpleText, u"L");
    Place(label, 20, 20, 120, 20);
    PropsAs<TVoSimpleTextProps>(label)->Caption = u"MMMMMMMMMM";
    PropsAs<TVoSimpleTextProps>(label)->Color = 0x00FFFF;
  });
  TZephraForm& form = OpenWindow();
  // Covered on screen: printing does not read the screen.
  HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                               nullptr, nullptr);
  Pump(30);
  views::ViewImage image;
  ASSERT_TRUE(views::PrintView(PageView(form), image));
  DestroyWindow(cover);
  RECT page{};
  GetWindowRect(PageView(form).Handle(), &page);
  ASSERT_EQ(image.width, page.right - page.left);
  ASSERT_EQ(image.height, page.bottom - page.top);

  const uint32_t face = views::ImagePixel(GetSysColor(COLOR_BTNFACE));
  const uint32_t yellow = views::ImagePixel(RGB(255, 255, 0));
  auto count = [&](RECT r, auto pred) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pred(image.At(x, y)) ? 1 : 0;
    return n;
  };
  auto dark = [](uint32_t p) {
    return ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96;
  };
  // Everything is opaque.
  EXPECT_EQ(count(RECT{0, 0, image.width, image.height}, [](uint32_t p) { return (p >> 24) != 0xFF; }), 0);
  // The button's face inside its frame (no caption).
  EXPECT_EQ(count(RECT{16, 16, 104, 44}, [&](uint32_t p) { return p != face; }), 0);
  // The edit's text: dark pixels inside it, on its white ground.
  EXPECT_GT(count(RECT{12, 72, 158, 92}, dark), 40);
  EXPECT_GT(count(RECT{12, 72, 158, 92}, [](uint32_t p) { return p == 0xFFFFFFFFu; }), 200);
  // The panel's yellow and its label's text inside it, and only there.
  EXPECT_GT(count(RECT{205, 100, 395, 155}, [&](uint32_t p) { return p == yellow; }), 190 * 50);
  EXPECT_GT(count(RECT{220, 30, 340, 50}, dark), 40);
  EXPECT_EQ(count(RECT{205, 100, 395, 155}, dark), 0);
  // The page where nothing is: its own colour.
  EXPECT_EQ(count(RECT{10, 110, 180, 200}, [&](uint32_t p) { return p != face; }), 0);

  // A view prints alone too: the panel, with its label.
  views::ViewImage panel;
  ASSERT_TRUE(views::PrintView(ViewOf(form, u"P"), panel));
  EXPECT_EQ(panel.width, 200);
  EXPECT_EQ(panel.height, 150);
  int labelInk = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 140; ++x) labelInk += dark(panel.At(x, y)) ? 1 : 0;
  EXPECT_GT(labelInk, 40);
}

}  // namespace
}  // namespace kv::test
