// One property set on a form of 200 objects (buttons, edits, labels, check
// boxes, list boxes and panels in turn), until the control shows it: the
// record changed, the view told that one key (IObjectView::ApplyProperty),
// and what it invalidated painted (the form window and its children
// updated at once, as UpdateWindow does for each). Each run sets a button's
// Caption, then a panel's Color, each on another object of the form, and
// times each; prints the median and the slowest of each in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "components/FormModel.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "model/Global.h"
#include "player/CoreServices.h"
#include "player/ZephraForm.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Runtime.h"
#include "win32/ui/MessageLoop.h"

namespace {

using namespace kv;

constexpr int kObjects = 200;
constexpr int kRuns = 101;

TFormData MakeForm() {
  TFormModel model;
  model.Mode = ObjectMode::Designer;
  model.InitForm(u"Property apply", false);
  model.FormFade = false;
  model.Width = 900;
  model.Height = 700;
  const TObjectType kinds[] = {otStandardButton, otEdit, otSimpleText, otCheckBox, otListBox, otPanel};
  for (int i = 0; i < kObjects; ++i) {
    TVoObject& panel = *model.PanelObject;
    panel.Objects.push_back(NewVoObject());
    TVoObject& o = *panel.Objects.back();
    o.ObjectType = kinds[i % 6];
    o.ObjectName = u"Object" + IntToStr(i);
    o.Parent = &panel;
    CreateObjectControl(o, &panel, &model, nullptr, ObjectMode::Designer);
    o.Left = 8 + (i % 8) * 110;
    o.Top = 8 + (i / 8) * 26;
    o.Width = 100;
    o.Height = 22;
    if (auto* b = PropsAs<TVoStandardButtonProps>(o)) b->Caption = u"Button " + IntToStr(i);
    if (auto* l = PropsAs<TVoListBoxProps>(o)) l->Items = u"one\r\ntwo\r\nthree\r\n";
  }
  TFormData form;
  form.FormName = u"Bench";
  model.SaveToFormData(form);
  return form;
}

double Ms(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& freq) {
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart);
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.3f ms, slowest %.3f ms (%zu runs)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

// Sets one property of the record and tells the view that key alone.
template <class T, class F>
void Apply(TVoObject& o, StringView key, F change) {
  auto* c = dynamic_cast<TVoControl*>(o.ObjectControl.get());
  auto* props = PropsAs<T>(o);
  if (!c || !c->View || !props) return;
  change(*props);
  c->View->ApplyProperty(*props, key);
}

}  // namespace

int wmain() {
  InstallWin32Platform(false);
  InstallCoreServices();
  Process().DesignerMode = false;
  TFormData data = MakeForm();
  InstallWin32Runtime();
  TZephraForm& form = CreateZephraForm();
  form.LoadFromFormData(data, false);
  form.Show();
  HWND frame = reinterpret_cast<HWND>(form.Window().NativeHandle());
  UpdateWindow(frame);
  ui::PumpWaitingMessages();

  std::vector<TVoObject*> buttons, panels;
  for (auto& o : form.PagePanel().Objects) {
    if (o->ObjectType == otStandardButton) buttons.push_back(o.get());
    if (o->ObjectType == otPanel) panels.push_back(o.get());
  }
  if (buttons.empty() || panels.empty()) return 1;

  std::vector<double> captionMs, colorMs;
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  for (int run = 0; run < kRuns; ++run) {
    TVoObject& button = *buttons[static_cast<size_t>(run) % buttons.size()];
    QueryPerformanceCounter(&a);
    Apply<TVoStandardButtonProps>(button, u"Caption",
                                  [&](TVoStandardButtonProps& p) { p.Caption = u"Run " + IntToStr(run); });
    RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&b);
    captionMs.push_back(Ms(a, b, freq));

    TVoObject& panel = *panels[static_cast<size_t>(run) % panels.size()];
    QueryPerformanceCounter(&a);
    Apply<TVoPanelProps>(panel, u"Color", [&](TVoPanelProps& p) { p.Color = (run % 2) ? 0x00336699 : 0x00996633; });
    RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    QueryPerformanceCounter(&b);
    colorMs.push_back(Ms(a, b, freq));
    ui::PumpWaitingMessages();
  }
  char what[160];
  std::snprintf(what, sizeof what, "Caption of a button on a form of %d objects, applied and painted", kObjects);
  Report(what, captionMs);
  std::snprintf(what, sizeof what, "Color of a panel on a form of %d objects, applied and painted", kObjects);
  Report(what, colorMs);
  DestroyAllZephraForms();
  return 0;
}
