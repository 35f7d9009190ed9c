// The load time of a form alone: a form block of 200 objects (buttons,
// edits, labels, check boxes, list boxes and panels in turn) loaded into a
// new Windows form window, placed and shown with its first paint, repeated;
// beside it, in turn, the same windows made bare with CreateWindowEx (what
// the platform itself takes, the floor) and those without the list boxes'
// scroll bars. Prints the median and the fastest run of each in
// milliseconds and the form's time over the floor.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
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

// The platform's own share, the floor no program can beat: the same 167
// windows the form makes (push buttons, edits, check boxes, list boxes of
// three items and panels, with the same classes, styles and texts; labels
// have no window) made with CreateWindowEx on a page inside a client-area
// window of a hidden top-level window, given the shared font, then shown
// and painted once. listScrollBars off: the list boxes without their
// vertical scroll bar, which shows the share of drawing 33 scroll bars.
LRESULT CALLBACK PlainPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

double PlainWindowsMs(bool listScrollBars) {
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainPanelProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"PlainPanel";
    RegisterClassExW(&wc);
    registered = true;
  }
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&a);
  HWND top = CreateWindowExW(WS_EX_CONTROLPARENT, L"PlainPanel", L"Plain windows", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             0, 0, 900, 700, nullptr, nullptr, instance, nullptr);
  RECT client;
  GetClientRect(top, &client);
  const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  HWND host = CreateWindowExW(WS_EX_CONTROLPARENT, L"PlainPanel", L"", kChild | WS_CLIPCHILDREN, 0, 0, client.right,
                              client.bottom, top, nullptr, instance, nullptr);
  HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, L"PlainPanel", L"", kChild | WS_CLIPCHILDREN, 0, 0, client.right,
                              client.bottom, host, nullptr, instance, nullptr);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                           L"Tahoma");
  for (int i = 0; i < kObjects; ++i) {
    int x = 8 + (i % 8) * 110, y = 8 + (i / 8) * 26;
    std::wstring n = std::to_wstring(i);
    HWND c = nullptr;
    switch (i % 6) {
      case 0:
        c = CreateWindowExW(0, L"BUTTON", (L"Button " + n).c_str(), kChild | WS_TABSTOP | BS_PUSHBUTTON, x, y, 100,
                            22, page, nullptr, instance, nullptr);
        break;
      case 1:
        c = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", (L"Edit " + n).c_str(), kChild | WS_TABSTOP | ES_AUTOHSCROLL,
                            x, y, 100, 22, page, nullptr, instance, nullptr);
        break;
      case 3:
        c = CreateWindowExW(0, L"BUTTON", (L"Item " + n).c_str(), kChild | WS_TABSTOP | BS_CHECKBOX, x, y, 100, 22,
                            page, nullptr, instance, nullptr);
        break;
      case 4:
        c = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            kChild | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (listScrollBars ? WS_VSCROLL : 0),
                            x, y, 100, 22, page,
                            nullptr, instance, nullptr);
        SendMessageW(c, WM_SETREDRAW, FALSE, 0);
        for (const wchar_t* item : {L"one", L"two", L"three"})
          SendMessageW(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(c, WM_SETREDRAW, TRUE, 0);
        break;
      case 5:
        c = CreateWindowExW(WS_EX_CONTROLPARENT, L"PlainPanel", L"", kChild | WS_CLIPCHILDREN, x, y, 100, 22, page,
                            nullptr, instance, nullptr);
        break;
      default:
        break;  // a label: drawn by its container
    }
    if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  ShowWindow(top, SW_SHOWNORMAL);
  UpdateWindow(top);
  QueryPerformanceCounter(&b);
  DestroyWindow(top);
  DeleteObject(font);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart);
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.1f ms, fastest %.1f ms\n", what, ms[ms.size() / 2], ms.front());
}

}  // namespace

int wmain() {
  InstallWin32Platform(false);
  InstallCoreServices();
  Process().DesignerMode = false;
  TFormData form = MakeForm();
  InstallWin32Runtime();
  // The form and the bare windows in turn, so that a busy machine slows
  // both alike.
  std::vector<double> formMs, plainMs, noBarsMs;
  LARGE_INTEGER freq, a, b;
  QueryPerformanceFrequency(&freq);
  for (int run = 0; run < kRuns; ++run) {
    QueryPerformanceCounter(&a);
    TZephraForm& f = CreateZephraForm();
    f.LoadFromFormData(form, false);
    f.Show();
    UpdateWindow(reinterpret_cast<HWND>(f.Window().NativeHandle()));
    QueryPerformanceCounter(&b);
    formMs.push_back(1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart));
    DestroyAllZephraForms();
    ui::PumpWaitingMessages();
    plainMs.push_back(PlainWindowsMs(true));
    ui::PumpWaitingMessages();
    noBarsMs.push_back(PlainWindowsMs(false));
    ui::PumpWaitingMessages();
  }
  char what[160];
  std::snprintf(what, sizeof what, "form load (%d objects: load, place, show, first paint)", kObjects);
  Report(what, formMs);
  // 167 of the 200 objects have a window of their own (labels are drawn by
  // their container).
  Report("the same 167 windows made bare with CreateWindowEx, shown and painted (the floor)", plainMs);
  Report("the same bare windows, the 33 list boxes without their scroll bar", noBarsMs);
  std::sort(formMs.begin(), formMs.end());
  std::sort(plainMs.begin(), plainMs.end());
  std::printf("form load / floor: %.2f (medians), %.2f (fastest)\n", formMs[formMs.size() / 2] / plainMs[plainMs.size() / 2],
              formMs.front() / plainMs.front());
  return 0;
}
