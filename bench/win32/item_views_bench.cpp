// Tree and list views with many items: a form holding a tree view of n
// nodes (ten top-level nodes, each with a chain of children so that the
// tree is also deep) and a list view of n items, every item with its own
// picture, loaded into a Windows form window and shown; then Rebuild of
// each view alone. Prints the times for 1,000 and 10,000 items, each the
// median of five runs (a shared machine is noisy).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "components/FormModel.h"
#include "components/PropertyService.h"
#include "components/ViewItems.h"
#include "model/Global.h"
#include "player/CoreServices.h"
#include "player/ZephraForm.h"
#include "win32/Win32Platform.h"
#include "win32/Win32Runtime.h"
#include "win32/ui/MessageLoop.h"

namespace {

using namespace kv;

// A 2 x 2 24-bit BMP file: red, fuchsia (transparent), green, blue.
TPicture SmallPicture() {
  const uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                         40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 255, 255, 0, 255, 0, 0,  // red, fuchsia, padding
                         0, 255, 0, 255, 0, 0, 0, 0};   // green, blue, padding
  return TPicture{u"TBitmap", std::vector<uint8_t>(std::begin(bmp), std::end(bmp))};
}

TFormData MakeForm(int n) {
  TFormModel model;
  model.Mode = ObjectMode::Designer;
  model.InitForm(u"Items", false);
  model.FormFade = false;
  model.Width = 900;
  model.Height = 700;
  TVoObject& panel = *model.PanelObject;
  for (TObjectType type : {otTreeView, otListView}) {
    panel.Objects.push_back(NewVoObject());
    TVoObject& o = *panel.Objects.back();
    o.ObjectType = type;
    o.ObjectName = type == otTreeView ? u"Tree" : u"List";
    o.Parent = &panel;
    CreateObjectControl(o, &panel, &model, nullptr, ObjectMode::Designer);
    o.Left = type == otTreeView ? 8 : 420;
    o.Top = 8;
    o.Width = 400;
    o.Height = 600;
  }
  const TPicture picture = SmallPicture();
  auto& tree = *PropsAs<TVoTreeViewProps>(*panel.Objects[0]);
  TTreeNodeRecord* parent = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % 50 == 0) parent = nullptr;
    TTreeNodeRecord& node = AddNode(tree, parent);
    node.Item.Caption = u"Node " + IntToStr(i);
    node.Item.Icon = picture;
    parent = &node;
  }
  auto& list = *PropsAs<TVoListViewProps>(*panel.Objects[1]);
  for (int i = 0; i < n; ++i) {
    TListViewItem& item = AddItem(list);
    item.Caption = u"Item " + IntToStr(i);
    item.Icon = picture;
  }
  TFormData form;
  form.FormName = u"Bench";
  model.SaveToFormData(form);
  return form;
}

double Ms(const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart);
}

struct Times {
  double load = 0, tree = 0, list = 0;
};

bool RunOnce(const TFormData& form, Times& t) {
  LARGE_INTEGER a, b, c, d;
  QueryPerformanceCounter(&a);
  TZephraForm& f = CreateZephraForm();
  f.LoadFromFormData(form, false);
  f.Show();
  UpdateWindow(reinterpret_cast<HWND>(f.Window().NativeHandle()));
  QueryPerformanceCounter(&b);
  TVoObject* tree = f.GetVoObjectFromName(u"Tree");
  TVoObject* list = f.GetVoObjectFromName(u"List");
  if (tree == nullptr || list == nullptr) return false;
  TVoObject& treeObject = *tree;
  TVoObject& listObject = *list;
  RebuildTree(*PropsAs<TVoTreeViewProps>(treeObject), true);
  PropertyChanged(treeObject, u"Nodes");
  QueryPerformanceCounter(&c);
  RebuildList(*PropsAs<TVoListViewProps>(listObject));
  PropertyChanged(listObject, u"Items");
  QueryPerformanceCounter(&d);
  t = Times{Ms(a, b), Ms(b, c), Ms(c, d)};
  DestroyAllZephraForms();
  ui::PumpWaitingMessages();
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Run(int n) {
  TFormData form = MakeForm(n);
  std::vector<double> load, tree, list;
  for (int run = 0; run < 5; ++run) {
    Times t;
    if (!RunOnce(form, t)) {
      std::printf("%d items: the form did not load\n", n);
      return;
    }
    load.push_back(t.load);
    tree.push_back(t.tree);
    list.push_back(t.list);
  }
  std::printf("%6d nodes and %6d items: load and show %.0f ms; Rebuild tree %.0f ms, list %.0f ms (medians of 5)\n",
              n, n, Median(load), Median(tree), Median(list));
}

}  // namespace

int wmain() {
  InstallWin32Platform(false);
  InstallCoreServices();
  Process().DesignerMode = false;
  InstallWin32Runtime();
  for (int n : {1000, 10000}) Run(n);
  return 0;
}
