// The colour box's "Custom..." entry on the real colour dialog (run under
// Wine): a helper thread answers the dialog as a user would. A chosen
// colour becomes the box's selected colour (stored as 0x00BBGGRR) and its
// change event; a cancelled dialog leaves the box as it was.
#include "Win32FormTestSupport.h"

#include <colordlg.h>

#include <atomic>
#include <thread>

#include "DialogTestSupport.h"
#include "components/VisualEdits.h"

namespace kv::test {
namespace {

class ChangeCounter : public IObjectEventSink {
 public:
  void ObjectChange(TVoObject&) override { ++changes; }
  int changes = 0;
};

class ColorBoxCustomTest : public Win32FormTest {};

TEST_F(ColorBoxCustomTest, TheColourDialogsChoiceBecomesTheSelectedColour) {
  AddForm(u"Main", [](TFormModel& m) {
    auto& box = *PropsAs<TVoColorBoxProps>(AddObject(m, *m.PanelObject, otColorBox, u"Paint"));
    Place(*m.PanelObject->Objects.back(), 10, 10, 200, 25);
    box.Selected = 0x0000FF;  // red
  });
  TZephraForm& form = OpenWindow();
  HWND paint = HandleOf(form, u"Paint");
  TVoObject& object = *form.GetVoObjectFromName(u"Paint");
  auto& props = *PropsAs<TVoColorBoxProps>(object);
  ChangeCounter counter;
  form.SetEventListener(&counter);
  const LRESULT red = SendMessageW(paint, CB_GETCURSEL, 0, 0);
  ASSERT_GT(red, 0);

  const struct {
    bool ok;
    int32_t selected;  // afterwards
    int changes;       // change events so far
  } cases[] = {
      {false, 0x0000FF, 0},  // cancelled: still red
      {true, 0x563412, 1},   // red 0x12, green 0x34, blue 0x56
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ok ? "OK" : "Cancel");
    const DWORD self = GetCurrentThreadId();
    std::atomic<bool> answered{false};
    std::thread user([&] {
      HWND dialog = WaitForDialog(self);
      if (!dialog) return;
      if (c.ok) {
        for (auto [id, text] : {std::pair{COLOR_RED, L"18"}, {COLOR_GREEN, L"52"}, {COLOR_BLUE, L"86"}})
          SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
      }
      const int button = c.ok ? IDOK : IDCANCEL;
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
      answered = true;
    });
    // The user picks "Custom...", the first entry.
    SendMessageW(paint, CB_SETCURSEL, 0, 0);
    SendMessageW(GetParent(paint), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(paint), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(paint));
    PumpUntil([&] { return answered.load(); }, 25000);
    Pump(50);
    user.join();
    ASSERT_TRUE(answered.load()) << "no colour dialog came";
    TZephraForm::ReadLive(object);
    EXPECT_EQ(props.Selected, c.selected);
    EXPECT_EQ(counter.changes, c.changes);
    // A colour of its own is listed right after "Custom..." and selected.
    EXPECT_EQ(SendMessageW(paint, CB_GETCURSEL, 0, 0), c.ok ? 1 : red);
  }
  form.SetEventListener(nullptr);
}

}  // namespace
}  // namespace kv::test
