// kestrova-cli run PROJECT.ksv|APP.exe [--login USER:PASSWORD]... [--click
// FORM/OBJECT]... [--time MS] [--dump]: plays a project without a user
// interface, as the player does: login (answered by --login, one per try),
// start actions, form 0 in the main window with its show actions, then each
// --click in order (an object's click actions, or a menu item's; page
// changes and modal pages followed; a disabled or hidden object cannot be
// clicked), then MS more milliseconds of the application's own time
// (timers, auto-close; 5000 unless given; the clock is virtual), then the
// main window closes (close and exit actions). Message boxes print their caption and text to stderr
// and answer their default button. --dump prints every live object of
// every open window before the end: "FORM/PATH<TAB>TYPE<TAB>TEXT", with
// check state or item index appended where the object has one (data-aware
// controls: what they show of the current record; a grid: its current row
// and that row's cells), and "value V" for value controls (positions,
// dates, colours). A project named without its folder is in the current
// folder. Exit code:
// 0; 1 after any action error or an unreadable project; 2 for a bad
// command line or a --click that names nothing.
#include <cstdio>
#include <string>

#include "actions/ActionError.h"
#include "actions/Interpreter.h"
#include "cli/CliCommands.h"
#include "cli/CliProject.h"
#include "components/ObjectFactory.h"
#include "model/BuiltApplication.h"
#include "data/DbConnection.h"
#include "model/Global.h"
#include "model/ProjectFile.h"
#include "player/HeadlessFormWindow.h"
#include "player/HeadlessObjectViews.h"
#include "player/ObjectText.h"
#include "player/ObjectValues.h"
#include "player/Player.h"
#include "player/PlayerHost.h"
#include "player/ZephraForm.h"

namespace kv::cli {
namespace {

constexpr char kUsage[] =
    "usage: kestrova-cli run PROJECT.ksv|APP.exe [--login USER:PASSWORD]... [--click FORM/OBJECT]... "
    "[--time MS] [--dump]";
constexpr uint64_t kDefaultRunMs = 5000;

String FormNameOf(const TZephraForm& form) {
  const auto& forms = ZephraProject().Forms;
  if (form.FormIndex < 0 || form.FormIndex >= static_cast<int>(forms.size())) return {};
  return forms[static_cast<size_t>(form.FormIndex)]->FormName;
}

// The newest open window showing the form named formName.
TZephraForm* FindOpenForm(StringView formName) {
  const auto& live = LiveZephraForms();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (!(*it)->CloseEvented && FormNameOf(**it) == formName) return it->get();
  return nullptr;
}

std::string Escaped(StringView text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

void DumpObjects(const std::string& formName, TVoObject& parent, int depth) {
  if (depth > 1000) return;
  for (auto& child : parent.Objects) {
    TVoObject& o = *child;
    std::string line = formName + "/" + ToUtf8(TZephraForm::ObjectPath(o)) + "\t" +
                       ToUtf8(ObjectTypeName(o.ObjectType)) + "\t" + Escaped(ObjectDisplayText(o));
    int checked = ObjectCheckedState(o);
    if (checked >= 0) line += checked == 2 ? "\tgrayed" : checked ? "\tchecked" : "\tunchecked";
    int index = ObjectItemIndex(o);
    if (index != -2) line += "\titem " + std::to_string(index);
    String value = ObjectValueText(o);
    if (!value.empty()) line += "\tvalue " + Escaped(value);
    std::printf("%s\n", line.c_str());
    DumpObjects(formName, o, depth + 1);
  }
}

void Dump() {
  for (const auto& form : LiveZephraForms()) {
    if (form->CloseEvented) continue;
    std::string name = ToUtf8(FormNameOf(*form));
    std::printf("%s\tForm\t%s\n", name.c_str(), Escaped(form->Model().Caption).c_str());
    DumpObjects(name, form->PagePanel(), 0);
    const auto& panels = form->Model().StatusPanels;
    for (size_t i = 0; i < panels.size(); ++i)
      std::printf("%s/StatusBar - Panel[%zu]\tStatusPanel\t%s\n", name.c_str(), i,
                  Escaped(panels[i].Text).c_str());
  }
  std::fflush(stdout);
}

struct Options {
  std::string file;
  std::vector<std::string> clicks;
  std::vector<std::pair<String, String>> logins;
  bool dump = false;
  uint64_t timeMs = kDefaultRunMs;
};

bool ParseOptions(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dump") {
      o.dump = true;
    } else if (a == "--time" && i + 1 < args.size()) {
      const std::string& value = args[++i];
      if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
      o.timeMs = std::stoull(value);
    } else if ((a == "--click" || a == "--login") && i + 1 < args.size()) {
      const std::string& value = args[++i];
      size_t cut = value.find(a == "--click" ? '/' : ':');
      if (cut == std::string::npos || (a == "--click" && (cut == 0 || cut + 1 == value.size())))
        return false;
      if (a == "--click")
        o.clicks.push_back(value);
      else
        o.logins.emplace_back(FromUtf8(value.substr(0, cut)), FromUtf8(value.substr(cut + 1)));
    } else if (!a.empty() && a[0] != '-' && o.file.empty()) {
      o.file = a;
    } else {
      return false;
    }
  }
  return !o.file.empty();
}


// Queues one --click; a target that names nothing sets failed.
void QueueClick(const std::string& target, bool& failed) {
  HeadlessEvents().PostInput([target, &failed] {
    size_t cut = target.find('/');
    String formName = FromUtf8(target.substr(0, cut)), objectName = FromUtf8(target.substr(cut + 1));
    TZephraForm* form = FindOpenForm(formName);
    if (form == nullptr) {
      std::fprintf(stderr, "kestrova-cli: --click %s: no open window shows form \"%s\"\n",
                   target.c_str(), ToUtf8(formName).c_str());
      failed = true;
      return;
    }
    // A modal page disables the other windows; a full-screen background
    // takes no input.
    TZephraForm* modal = nullptr;
    for (const auto& live : LiveZephraForms())
      if (live->IsModal && !live->CloseEvented) modal = live.get();
    auto* window = dynamic_cast<HeadlessFormWindow*>(&form->Window());
    if ((modal != nullptr && modal != form) || (window != nullptr && !window->Enabled)) {
      std::fprintf(stderr, "kestrova-cli: --click %s: the window of \"%s\" takes no input now\n",
                   target.c_str(), ToUtf8(formName).c_str());
      failed = true;
      return;
    }
    if (TVoObject* object = form->GetVoObjectFromName(objectName)) {
      for (TVoObject* o = object; o != nullptr; o = o->Parent) {
        if (!o->Enable || !ObjectControlVisible(*o, ObjectMode::Player)) {
          std::fprintf(stderr, "kestrova-cli: --click %s: \"%s\" is disabled or hidden\n", target.c_str(),
                       ToUtf8(o->ObjectName).c_str());
          failed = true;
          return;
        }
      }
      form->ObjectClick(*object);
    } else if (TMenuItemData* item = form->GetMenuItemFromName(objectName)) {
      form->MenuItemClick(*item);
    } else {
      std::fprintf(stderr, "kestrova-cli: --click %s: no object or menu item \"%s\"\n",
                   target.c_str(), ToUtf8(objectName).c_str());
      failed = true;
    }
  });
}

int Run(const std::vector<std::string>& args) {
  Options options;
  if (!ParseOptions(args, options)) return UsageError(kUsage);
  ProcessState& process = Process();
  process.DesignerMode = false;
  process.DesignerPreview = false;
  process.ExitRequested = false;
  if (!ReadPlayedProject(options.file)) {
    std::fprintf(stderr, "kestrova-cli: cannot read project \"%s\"\n", options.file.c_str());
    return 1;
  }
  SetFormWindowFactory(nullptr);
  SetObjectViewFactory(&HeadlessPlayerViewFactory());
  SetLoginDialog(nullptr);
  HeadlessLogin().Answers.assign(options.logins.begin(), options.logins.end());
  HeadlessEvents().Reset();
  InstallPlayerActionHost();
  const int errorsBefore = ReportedActionErrors();
  // A web project's player goes on after a failing command; the run still fails.
  const uint64_t raisedBefore = ActionErrorsRaised();
  bool clickFailed = false;

  // Connections marked connected open as the project loads.
  OpenStartupConnections(1);
  TZephraForm* main = nullptr;
  if (RunPlayerStart() && ZephraProject().ApplicationType != atWebStandAlone) main = OpenMainForm();
  if (main != nullptr) {
    for (const std::string& click : options.clicks) QueueClick(click, clickFailed);
    HeadlessLoop& loop = HeadlessEvents();
    loop.RunUntil([&] { return loop.PendingInputs() == 0; });
    loop.Advance(options.timeMs);
    if (options.dump) Dump();
    if (IsLiveZephraForm(main) && !main->CloseEvented) main->Close();
    HeadlessEvents().RunPending(kDefaultRunMs);
  } else if (!process.ExitRequested && !ZephraProject().Forms.empty()) {
    // A web project: its start actions ran; its pages are served, not played.
  } else if (!process.ExitRequested) {
    // No forms: the exit actions end the run as the main window's close would.
    TVoActions& exitActions = ZephraProject().OnExitActions;
    ActionContext context;
    context.locals = &exitActions.Variables;
    if (!RunEventActions(exitActions, context)) CountReportedActionError();
  }
  if (!options.clicks.empty() && main == nullptr) clickFailed = true;
  if (HeadlessEvents().PendingInputs() != 0) {
    std::fprintf(stderr, "kestrova-cli: the application ended before every --click was played\n");
    clickFailed = true;
  }

  DestroyAllZephraForms();
  HeadlessEvents().Reset();
  SetObjectViewFactory(nullptr);
  SetActionHost(nullptr);
  ResetProject(false, false, apstNone, 0);
  if (ReportedActionErrors() != errorsBefore) return 1;
  if (ActionErrorsRaised() != raisedBefore) {
    std::fprintf(stderr, "kestrova-cli: action error: %s\n", ToUtf8(LastActionErrorMessage()).c_str());
    return 1;
  }
  return clickFailed ? 2 : 0;
}

const CliCommandRegistration registration{
    {"run", "run PROJECT|APP.exe [--login U:P]... [--click FORM/OBJECT]... [--time MS] [--dump]  play headless",
     &Run}};

}  // namespace
}  // namespace kv::cli
