// The window layer itself: nothing thrown in a handler leaves a window
// procedure, a handler may release its own window, stored sizes and fonts
// are clamped before they reach the platform, pictures that do not decode
// show nothing and lose nothing, menu items and status panels.
#include "Win32FormTestSupport.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "win32/ui/Control.h"
#include "win32/views/GraphicViews.h"

namespace kv::test {
namespace {

// Fixture with nothing of its own; the tests use the Win32FormTest helpers such as AddForm,
// OpenWindow, HandleOf and PlacedRect.
class UiLayerTest : public Win32FormTest {};

// Handler that throws only for WM_USER + 1 and returns false for every other message, leaving
// those to the window's ordinary handling.
class Throwing : public ui::InputHandler {
 public:
  bool Message(UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message == WM_USER + 1) throw std::runtime_error("handler failed");
    return false;
  }
};

// A result of 0 from SendMessageW and a window that still exists show that the throw was caught on
// the window's side of the call.
TEST_F(UiLayerTest, AnExceptionInAHandlerNeverLeavesTheWindowProcedure) {
  auto window = std::make_shared<ui::Container>();
  ASSERT_TRUE(window->Create(0, L"", WS_POPUP, 0, 0, 50, 50, nullptr));
  Throwing handler;
  window->Input = &handler;
  // Reached through SendMessage: a throw crossing user32 would end the
  // 32-bit program here.
  EXPECT_EQ(SendMessageW(window->Handle(), WM_USER + 1, 0, 0), 0);
  EXPECT_TRUE(IsWindow(window->Handle()));
  // Cleared before the scope ends, because handler is destroyed before window and the window holds
  // only a raw pointer to it.
  window->Input = nullptr;
}

// Handler that, on a click, detaches itself, destroys its window and drops what the test leaves as
// the only shared_ptr to it.
class ReleasesItself : public ui::InputHandler {
 public:
  std::shared_ptr<ui::Container> owner;
  int clicks = 0;
  void Click() override {
    ++clicks;
    owner->Input = nullptr;
    owner->Destroy();
    owner.reset();  // the last reference: the dispatch keeps it until it returns
  }
};

// After window.reset() below, handler.owner is the sole owner, so weak can expire only through the
// handler's own reset inside the click.
TEST_F(UiLayerTest, AHandlerMayReleaseTheWindowItRunsIn) {
  auto window = std::make_shared<ui::Container>();
  ASSERT_TRUE(window->Create(0, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr));
  HWND h = window->Handle();
  std::weak_ptr<ui::Container> weak = window;
  ReleasesItself handler;
  handler.owner = window;
  window->Input = &handler;
  window.reset();
  // The press and release at the same point together make the single click counted below; the
  // window is gone once the sends return.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(handler.clicks, 1);
  EXPECT_FALSE(IsWindow(h));  // destroyed once the outermost dispatch returned
  EXPECT_TRUE(weak.expired());
}

// Huge is stored at left -5000000, width 5000000 and height -7. It is placed at left -32000, width
// 32000 and height 0, while its record keeps 5000000.
TEST_F(UiLayerTest, AbsurdSizesAndFontsAreClampedForDisplayOnly) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& huge = AddObject(m, *m.PanelObject, otEdit, u"Huge");
    Place(huge, -5000000, 10, 5000000, -7);
    // A font size of 10000 is shown as 500 points, and a size of 0 as 8 points.
    PropsAs<TVoEditProps>(huge)->Box.Font.Size = 10000;
    TVoObject& zero = AddObject(m, *m.PanelObject, otEdit, u"Zero");
    PropsAs<TVoEditProps>(zero)->Box.Font.Size = 0;
  });
  TZephraForm& form = OpenWindow();
  RECT r = PlacedRect(HandleOf(form, u"Huge"));
  EXPECT_EQ(r.left, -32000);
  EXPECT_EQ(r.right - r.left, 32000);
  EXPECT_EQ(r.bottom - r.top, 0);
  EXPECT_EQ(form.GetVoObjectFromName(u"Huge")->Width, 5000000);  // the record keeps its value
  HDC screen = GetDC(nullptr);
  // Points are turned into pixel heights with the screen's vertical dpi. At 96 dpi, 500 points is
  // -MulDiv(500, 96, 72) = -667 and 8 points is -11.
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto fontHeight = [&](StringView name) {
    LOGFONTW lf{};
    // The edit's HFONT comes from WM_GETFONT; GetObjectW copies its LOGFONTW, whose negative
    // lfHeight is the character height.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(HandleOf(form, name), WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfHeight;
  };
  EXPECT_EQ(fontHeight(u"Huge"), -MulDiv(500, dpi, 72));
  EXPECT_EQ(fontHeight(u"Zero"), -MulDiv(8, dpi, 72));
}

// A 2 x 1 BMP: blue, red (24 bits, rows padded to 4 bytes), by hand.
std::vector<uint8_t> TinyBmp() {
  std::vector<uint8_t> b = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header, size 62
                            40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            255, 0, 0, 0, 0, 255, 0, 0};
  return b;
}

TEST_F(UiLayerTest, APictureThatDoesNotDecodeShowsNothingAndKeepsItsBytes) {
  // Seven bytes, too few to decode as a picture, stored under the PNG class name.
  const std::vector<uint8_t> damaged = {0x89, 'P', 'N', 'G', 1, 2, 3};
  AddForm(u"Main", [&](TFormModel& m) {
    TVoObject& bad = AddObject(m, *m.PanelObject, otImage, u"Bad");
    PropsAs<TVoImageProps>(bad)->Picture = TPicture{u"TPngImage", damaged};
    TVoObject& good = AddObject(m, *m.PanelObject, otImage, u"Good");
    Place(good, 5, 5, 100, 100);
    PropsAs<TVoImageProps>(good)->Picture = TPicture{u"TBitmap", TinyBmp()};
    // AutoSize makes the placed 100 x 100 give way to the bitmap's own 2 x 1, checked below.
    PropsAs<TVoImageProps>(good)->AutoSize = true;
  });
  TZephraForm& form = OpenWindow();
  auto* bad = dynamic_cast<views::ImageView*>(&ViewOf(form, u"Bad"));
  auto* good = dynamic_cast<views::ImageView*>(&ViewOf(form, u"Good"));
  // ASSERT stops the test if either view is not an ImageView, before any dereference.
  ASSERT_NE(bad, nullptr);
  ASSERT_NE(good, nullptr);
  EXPECT_FALSE(bad->HasPicture());
  EXPECT_TRUE(good->HasPicture());
  RECT g = good->Placed();
  EXPECT_EQ(g.right - g.left, 2);
  EXPECT_EQ(g.bottom - g.top, 1);
  // ReadLive copies the view back into its record; a picture that failed to decode must not empty
  // the stored bytes.
  TZephraForm::ReadLive(*form.GetVoObjectFromName(u"Bad"));
  EXPECT_EQ(Props<TVoImageProps>(form, u"Bad").Picture.Data, damaged);
  // Written again, the damaged picture travels unchanged.
  TFormData written;
  // A save, then a load into a fresh form, checks that the bytes survive the written form and not
  // only the live record.
  ASSERT_TRUE(form.Model().SaveToFormData(written));
  TZephraForm& again = CreateZephraForm();
  ASSERT_TRUE(again.LoadFromFormData(written, false));
  EXPECT_EQ(Props<TVoImageProps>(again, u"Bad").Picture.Data, damaged);
}

// The box is 100 high and its children reach 180 + 17 = 197, so it needs a vertical bar. Every
// child fits its width of 120, so there is no horizontal bar.
TEST_F(UiLayerTest, AScrollBoxScrollsItsChildrenAndTheRecordsKeepTheirPlaces) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& box = AddObject(m, *m.PanelObject, otScrollBox, u"Box");
    Place(box, 10, 10, 120, 100);
    PropsAs<TVoScrollBoxProps>(box)->BorderStyle = bsNone;
    Place(AddObject(m, box, otEdit, u"Low"), 10, 150, 80, 22);
    Place(AddObject(m, box, otSimpleText, u"Note"), 10, 180, 80, 17);
  });
  UseNaming(apstScript);
  TZephraForm& form = OpenWindow();
  HWND box = HandleOf(form, u"Box");
  EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(GetWindowLongPtrW(box, GWL_STYLE) & WS_HSCROLL);
  // One SB_LINEDOWN moves every child up 16 pixels, the windowed edit and the windowless text
  // alike.
  SendMessageW(box, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(PlacedRect(HandleOf(form, u"Low")).top, 150 - 16);
  EXPECT_EQ(ViewOf(form, u"Note").Placed().top, 180 - 16);
  int32_t l, t, w, h;
  TAlign a;
  // CurrentBounds reports the unscrolled top, so a save never stores the scroll offset.
  ASSERT_TRUE(ViewOf(form, u"Low").CurrentBounds(l, t, w, h, a));
  EXPECT_EQ(t, 150);  // written back unscrolled
  SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
  // SB_BOTTOM scrolls by 197 - 100 = 97, bringing the lowest bottom to the borderless box's edge,
  // so Low's top is 150 - 97 = 53.
  EXPECT_EQ(PlacedRect(HandleOf(form, u"Low")).top, 150 - (197 - 100));  // the last child's bottom in view
}

TEST_F(UiLayerTest, MenuItemsRunTheirActionsAndStatusPanelsShowTheirTexts) {
  AddForm(u"Main", [](TFormModel& m) {
    TMenuItemData& file = AddMenuItem(m.MainMenu, u"File", u"&File");
    auto say = std::make_unique<TMenuItemData>();
    say->Hint = u"Say";
    say->Caption = u"&Say";
    say->OnClickActions.Actions.push_back(Act(ctSetObjectText, u"said", u"Where"));
    file.Items.push_back(std::move(say));
    m.StatusPanels.resize(2);
    m.StatusPanels[0].Text = u"Ready";
    m.StatusPanels[1].Text = u"Two";
    AddObject(m, *m.PanelObject, otSimpleText, u"Where");
  });
  TZephraForm& form = OpenWindow();
  HMENU bar = GetMenu(FrameOf(form));
  ASSERT_NE(bar, nullptr);
  HMENU sub = GetSubMenu(bar, 0);
  ASSERT_NE(sub, nullptr);
  wchar_t caption[32] = {};
  GetMenuStringW(sub, 0, caption, 32, MF_BYPOSITION);
  EXPECT_STREQ(caption, L"&Say");
  // Posted, not sent, so the frame's message loop handles the command; PumpUntil then waits for
  // the action to change Where's caption.
  PostMessageW(FrameOf(form), WM_COMMAND, GetMenuItemID(sub, 0), 0);
  ASSERT_TRUE(PumpUntil([&] { return Props<TVoSimpleTextProps>(form, u"Where").Caption == u"said"; }));

  // The status bar is the frame's other child.
  HWND status = nullptr;
  // Walks the frame's children and keeps the last window whose class is the common-controls status
  // bar.
  for (HWND c = GetWindow(FrameOf(form), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassOf(c) == L"msctls_statusbar32") status = c;
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(IsWindowVisible(status));
  wchar_t text[32] = {};
  // Panel index 1 is the second panel, whose stored text is "Two".
  SendMessageW(status, 0x040D /* SB_GETTEXTW */, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"Two");
}

}  // namespace
}  // namespace kv::test
