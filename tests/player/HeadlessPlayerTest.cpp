// The headless backend as the command-line player uses it: timer objects
// on the virtual clock, damaged form blocks at every length, and the
// kestrova-cli run command driven as a program.
#include <cstdio>
#include <filesystem>

#include "FormTestSupport.h"
#include "components/VisualContainers.h"
#include "components/VisualViews.h"
#include "model/ProjectFile.h"
#include "player/HeadlessObjectViews.h"

namespace kv::test {
namespace {

// Installs the headless view factory after the base setup. It is cleared only after the base
// teardown has destroyed the forms.
class HeadlessPlayerTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    SetObjectViewFactory(&HeadlessPlayerViewFactory());
  }
  void TearDown() override {
    FormTest::TearDown();
    SetObjectViewFactory(nullptr);
  }
};

TEST_F(HeadlessPlayerTest, TimerObjectTicksUntilDisabled) {
  UseNaming(apstScript);
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& timer = AddObject(m, *m.PanelObject, otTimer, u"Clock");
    auto* props = PropsAs<TVoTimerProps>(timer);
    props->Interval = 100;
    TVoActions* onTimer = FindActionsByName(props->Events, u"OnTimer");  // a timer's initial event
    ASSERT_NE(onTimer, nullptr);
    onTimer->Actions.push_back(Act(ctMessage, u"tick", u"Clock", {}, 1));
    AddObject(m, *m.PanelObject, otStandardButton, u"Stop");
  });
  TZephraForm& form = OpenMain();  // 10 ms have passed
  // Together with the 10 ms OpenMain already ran, 290 more makes 300 ms, so the 100 ms timer fires
  // three times.
  HeadlessEvents().Advance(290);
  EXPECT_EQ(ui_.shown().size(), 3u);  // at 100, 200 and 300 ms
  TVoObject& stop = *form.GetVoObjectFromName(u"Stop");
  auto disable = Act(ctSetObjectEnabled, {}, u"Clock");
  disable->OptionBool = false;
  stop.OnClickActions.Actions.push_back(std::move(disable));
  // The click disables Clock, and the message count then stays at three through another second.
  form.ObjectClick(stop);
  HeadlessEvents().Advance(1000);
  EXPECT_EQ(ui_.shown().size(), 3u);
  // Closing the window releases the timer with its object.
  form.Close();
  HeadlessEvents().Advance(1000);
  EXPECT_EQ(ui_.shown().size(), 3u);
}

// Every proper prefix of a valid form block must fail to load with exactly one message. Showing
// and closing the half-loaded form afterwards is exercised as well.
TEST_F(HeadlessPlayerTest, FormBlockCutAtAnyLengthFailsWithOneMessage) {
  AddForm(u"Main", [](TFormModel& m) {
    m.Caption = u"Cut";
    AddMenuItem(m.MainMenu, u"File", u"&File");
    m.StatusPanels.resize(1);
    TVoObject& panel = AddObject(m, *m.PanelObject, otPanel, u"Panel1");
    AddObject(m, panel, otEdit, u"Edit1");
    AddObject(m, *m.PanelObject, otTimer, u"Timer1");
  });
  const std::vector<uint8_t> whole = *ZephraProject().Forms[0]->FormInfoData;
  // The lengths run from 0 to one byte short of the whole block, and each pass starts with a
  // freshly created form.
  for (size_t length = 0; length < whole.size(); ++length) {
    ZephraProject().Forms[0]->FormInfoData =
        std::make_unique<std::vector<uint8_t>>(whole.begin(), whole.begin() + static_cast<long>(length));
    ui_.ui().shown.clear();
    TZephraForm& form = CreateZephraForm();
    EXPECT_FALSE(form.LoadFromFormData(*ZephraProject().Forms[0], false)) << length;
    EXPECT_EQ(ui_.shown().size(), 1u) << length;
    form.Show();
    HeadlessEvents().Advance(50);
    form.Close();
    HeadlessEvents().Advance(50);
    // Each pass destroys its form so that passes don't pile up windows.
    DestroyAllZephraForms();
  }
  // The block is restored whole and loads again. The default list mode names Edit1 by its path
  // "Panel1 - Edit1".
  ZephraProject().Forms[0]->FormInfoData = std::make_unique<std::vector<uint8_t>>(whole);
  TZephraForm& form = CreateZephraForm();
  EXPECT_TRUE(form.LoadFromFormData(*ZephraProject().Forms[0], false));
  EXPECT_NE(form.GetVoObjectFromName(u"Panel1 - Edit1"), nullptr);
}

#ifndef _WIN32
// code stays -1 when the command could not be started or did not exit normally.
struct Outcome {
  int code = -1;
  std::string out;
};

// Runs the built kestrova-cli through the shell with stderr discarded, and collects its stdout and
// exit status.
Outcome RunCli(const std::string& args) {
  Outcome o;
  std::string command = std::string(KV_BINARY_DIR) + "/kestrova-cli " + args + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return o;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) o.out += buffer;
  int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

TEST_F(HeadlessPlayerTest, CommandLinePlayerClicksAndDumps) {
  if (!std::filesystem::exists(std::string(KV_BINARY_DIR) + "/kestrova-cli"))
    GTEST_SKIP() << "kestrova-cli not built";
  UseNaming(apstNone);
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& box = AddObject(m, *m.PanelObject, otGroupBox, u"Box");
    AddObject(m, box, otSimpleText, u"Shown");
    TVoObject& go = AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    // In list mode the click action names its target by the path "Box - Shown".
    go.OnClickActions.Actions.push_back(Act(ctSetObjectText, u"clicked", u"Box - Shown"));
    TVoObject& bad = AddObject(m, *m.PanelObject, otStandardButton, u"Bad");
    IntVar(bad.OnClickActions.Variables.ArrayValue, u"i", 0);
    // Assigning the text "x" to the integer variable ~i is what the click on Bad runs. The test
    // below expects exit code 1 from that click.
    bad.OnClickActions.Actions.push_back(Act(ctAssign, u"~i", u"x"));
  });
  TempDir dir;
  ASSERT_TRUE(WriteProjectFile(FromUtf8(dir.File("p.ksv"))));
  // The path is quoted so the shell passes it as one argument.
  const std::string project = "'" + dir.File("p.ksv") + "'";
  Outcome ok = RunCli("run " + project + " --click 'Main/Go' --dump");
  EXPECT_EQ(ok.code, 0);
  // The dump prints one line per object, with its path, type and text separated by tabs. The form
  // comes first, and the group box shows no text.
  EXPECT_EQ(ok.out,
            "Main\tForm\tMain\nMain/Box\tGroupBox\t\nMain/Box - Shown\tLabel\tclicked\n"
            "Main/Go\tButton\t\nMain/Bad\tButton\t\n");
  EXPECT_EQ(RunCli("run " + project + " --click 'Main/Bad'").code, 1);
  EXPECT_EQ(RunCli("run " + project + " --click 'Main/Shown'").code, 2);  // list mode: a path
  // A click on the form name alone, with no object path, also exits with code 2.
  EXPECT_EQ(RunCli("run " + project + " --click Main").code, 2);
}
#endif

}  // namespace
}  // namespace kv::test
