// The load time of a form alone: a form block of 200 objects (buttons,
// edits, labels, check boxes, list boxes and panels in turn) loaded into a
// new Windows form window, placed and shown with its first paint, repeated;
// prints the median and the fastest run in milliseconds.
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
constexpr int kRuns = 15;

// The form block of the benchmark, written by the form model headlessly.
TFormData MakeForm() {
  TFormModel model;
  model.Mode = ObjectMode::Designer;
  model.InitForm(u"Form load", false);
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

// The platform's own share: the same number of plain child windows made
// with CreateWindowEx, given a text and a font, shown and painted once.
double PlainWindowsMs(int count) {
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&a);
  HWND top = CreateWindowExW(0, L"STATIC", L"Plain windows", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (int i = 0; i < count; ++i) {
    HWND c = CreateWindowExW(0, i % 2 ? L"BUTTON" : L"EDIT", L"text", WS_CHILD | WS_VISIBLE, 8 + (i % 8) * 110,
                             8 + (i / 8) * 26, 100, 22, top, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  QueryPerformanceCounter(&b);
  DestroyWindow(top);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart);
}

}  // namespace

int wmain() {
  InstallWin32Platform(false);
  InstallCoreServices();
  Process().DesignerMode = false;
  TFormData form = MakeForm();
  InstallWin32Runtime();
  std::vector<double> ms;
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  for (int run = 0; run < kRuns; ++run) {
    QueryPerformanceCounter(&a);
    TZephraForm& f = CreateZephraForm();
    f.LoadFromFormData(form, false);
    f.Show();
    UpdateWindow(reinterpret_cast<HWND>(f.Window().NativeHandle()));
    QueryPerformanceCounter(&b);
    ms.push_back(1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart));
    DestroyAllZephraForms();
    ui::PumpWaitingMessages();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("form load (%d objects: load, place, show, first paint): median %.1f ms, fastest %.1f ms\n", kObjects,
              ms[ms.size() / 2], ms.front());
  // 167 of the 200 objects have a window of their own (labels are drawn by
  // their container).
  std::printf("the same number of plain child windows (167) made with CreateWindowEx: %.1f ms\n",
              PlainWindowsMs(167));
  return 0;
}
