// The report and chart-printing commands, which this version cannot carry
// out yet, say so by name on the desktop (an action error, shown once)
// instead of passing as done; a name that is no report (or chart) does
// nothing, as every command on a missing object does.
#include "player/FormTestSupport.h"

namespace kv::test {
namespace {

using ReportCommandsTest = FormTest;

TEST_F(ReportCommandsTest, NamedReportOrChartSaysTheCommandIsNotAvailable) {
  AddForm(u"Main", [](TFormModel& m) {
    AddObject(m, *m.PanelObject, otStandardButton, u"Go");
    AddObject(m, *m.PanelObject, otReport, u"Rep");
    AddObject(m, *m.PanelObject, otDBChart, u"Chart");
  });
  struct Case {
    TCommandType command;
    const char16_t* target;
    const char16_t* message;  // nullptr: nothing happens, the list goes on
  } cases[] = {
      {ctPreviewPreport, u"Rep", u"The command is not available in this version: \"PreviewReport\"."},
      {ctPrintReport, u"Rep", u"The command is not available in this version: \"PrintReport\"."},
      {ctPrinterSetup, u"Rep", u"The command is not available in this version: \"PrinterSetup\"."},
      {ctPrintChart, u"Chart", u"The command is not available in this version: \"PrintChart\"."},
      {ctPrintChart, u"Rep", nullptr},
      {ctPreviewPreport, u"Chart", nullptr},
      {ctPrintReport, u"Nothing", nullptr},
  };
  TZephraForm& form = OpenMain();
  TVoObject& go = *form.GetVoObjectFromName(u"Go");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.target) + " " + std::to_string(c.command));
    ui_.ui().shown.clear();
    go.OnClickActions.Actions.clear();
    go.OnClickActions.Actions.push_back(Act(c.command, c.target));
    go.OnClickActions.Actions.push_back(Act(ctMessage, u"after", u"Next", {}, 1));
    form.ObjectClick(go);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, c.message ? String(c.message) : String(u"after"));
  }
}

}  // namespace
}  // namespace kv::test
