// Tree and list views in real windows: a tree with its associated list
// view, levels opened by ExpandLevels, images kept by deletion, and what
// the user changed on the controls read back into the records and saved.
#include "Win32FormTestSupport.h"

#include <commctrl.h>

#include <cstdio>
#include <fstream>

#include "components/PropertyService.h"
#include "components/ViewItems.h"
#include "components/VisualViews.h"
#include "win32/views/ImageListView.h"

namespace kv::test {
namespace {

std::wstring TreeText(HWND tree, HTREEITEM item) {
  wchar_t buf[128] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = buf;
  tv.cchTextMax = 128;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return buf;
}

HTREEITEM Root(HWND tree) { return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); }
HTREEITEM Next(HWND tree, HTREEITEM item, UINT how) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}
bool Expanded(HWND tree, HTREEITEM item) {
  return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

std::wstring ListText(HWND list, int index, int sub = 0) {
  wchar_t buf[128] = {};
  LVITEMW item{};
  item.iSubItem = sub;
  item.pszText = buf;
  item.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buf;
}

int ListImage(HWND list, int index) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

void SetListState(HWND list, int index, UINT mask, UINT state) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// A 1 x 1 24-bit BMP file of one colour: file header (size 58, pixels at
// 54), info header, the pixel as blue, green, red, padded to four bytes.
TPicture OnePixelPicture(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                              40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, b, g, r, 0};
  return TPicture{u"TBitmap", std::move(bmp)};
}

// One pixel of image index of list, drawn transparently over white.
COLORREF IconPixel(HIMAGELIST list, int index, int x, int y) {
  int w = 0, h = 0;
  ImageList_GetIconSize(list, &w, &h);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  return c;
}

int TreeImage(HWND tree, HTREEITEM item) {
  TVITEMW tv{};
  tv.mask = TVIF_IMAGE | TVIF_HANDLE;
  tv.hItem = item;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return tv.iImage;
}

// The screen as a 24-bit BMP file (kept in the build folder for a look).
void SaveScreen(const std::string& path) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bmp);
  BitBlt(dc, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  const DWORD stride = ((w * 3 + 3) / 4) * 4, size = stride * h;
  BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof(fh) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                      sizeof(fh) + sizeof(BITMAPINFOHEADER)};
  // A path of the Linux build folder is on drive Z: under Wine.
  std::ofstream out(path.size() > 0 && path[0] == '/' ? "Z:" + path : path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(BITMAPINFOHEADER));
  out.write(static_cast<const char*>(bits), size);
  DeleteObject(bmp);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

class TreeListViewsTest : public Win32FormTest {
 protected:
  size_t Shown(StringView text) const {
    size_t n = 0;
    for (const auto& s : ui_.shown()) n += s.text == text;
    return n;
  }
  // Tree (Folder (A, B, C), Other) beside a report list; Folder's sub-list
  // has two entries, the second and node B show a message when selected.
  void BrowserForm(int32_t expandLevels = 1) {
    UseNaming(apstScript);
    AddForm(u"Main", [expandLevels](TFormModel& m) {
      m.Caption = u"Browser";
      TVoObject& treeObject = AddObject(m, *m.PanelObject, otTreeView, u"Tree");
      Place(treeObject, 10, 10, 180, 200);
      TVoObject& listObject = AddObject(m, *m.PanelObject, otListView, u"List");
      Place(listObject, 200, 10, 260, 200);
      auto& tree = *PropsAs<TVoTreeViewProps>(treeObject);
      tree.AssociatedListView = u"List";
      tree.ExpandLevels = expandLevels;
      auto& folder = AddNode(tree, nullptr);
      folder.Item.Caption = u"Folder";
      for (const char16_t* caption : {u"A", u"B", u"C"}) AddNode(tree, &folder).Item.Caption = caption;
      folder.Children[1]->Item.OnSelectActions.Actions.push_back(Act(ctMessage, u"node B", u"Tree", {}, 1));
      AddNode(tree, nullptr).Item.Caption = u"Other";
      for (const char16_t* name : {u"entry1", u"entry2"}) {
        TListViewItem entry;
        entry.Name = name;
        entry.SubItems = u"12 KB\r\n";
        folder.Item.ListViewItems.push_back(std::move(entry));
      }
      folder.Item.ListViewItems[1].OnSelectActions.Actions.push_back(Act(ctMessage, u"entry 2", u"List", {}, 1));
      auto& list = *PropsAs<TVoListViewProps>(listObject);
      list.TmpViewStyle = 3;  // report
      list.Columns.resize(2);
      list.Columns[0].Caption = u"Name";
      list.Columns[0].Width = 120;
      list.Columns[1].Caption = u"Size";
      list.Columns[1].Width = 80;
    });
  }
};

TEST_F(TreeListViewsTest, SelectedNodeFillsTheListAndEnterSelectsItsNode) {
  BrowserForm();
  TZephraForm& form = OpenWindow();
  HWND tree = HandleOf(form, u"Tree");
  HWND list = HandleOf(form, u"List");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ClassOf(tree), WC_TREEVIEWW);
  EXPECT_EQ(ClassOf(list), WC_LISTVIEWW);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
  HTREEITEM folder = Root(tree);
  EXPECT_EQ(TreeText(tree, folder), L"Folder");
  EXPECT_TRUE(Expanded(tree, folder));  // ExpandLevels 1

  // Selecting the folder fills the list with entries captioned after its
  // children, sub-items in the report's second column.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
  Pump(20);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(ListText(list, 0), L"A");
  EXPECT_EQ(ListText(list, 1), L"B");
  EXPECT_EQ(ListText(list, 1, 1), L"12 KB");

  // The entry's select actions run once, however often the state changes.
  SetListState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetListState(list, 1, LVIS_FOCUSED, 0);
  SetListState(list, 1, LVIS_FOCUSED, LVIS_FOCUSED);
  Pump(20);
  EXPECT_EQ(Shown(u"entry 2"), 1u);
  SaveScreen(std::string(KV_BINARY_DIR) + "/treelist-browser.bmp");

  // Enter on the entry selects node B in the tree; the list now shows B's
  // (empty) sub-list.
  SetFocus(list);
  SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  Pump(20);
  HTREEITEM selected = Next(tree, nullptr, TVGN_CARET);
  EXPECT_EQ(TreeText(tree, selected), L"B");
  EXPECT_EQ(Shown(u"node B"), 1u);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

// A closed folder: its children are not in the control until needed;
// space on an entry of its list still selects the child node it stands
// for, the folder opening to show it.
TEST_F(TreeListViewsTest, AnEntryOfAClosedFolderSelectsItsNode) {
  BrowserForm(0);
  TZephraForm& form = OpenWindow();
  HWND tree = HandleOf(form, u"Tree");
  HWND list = HandleOf(form, u"List");
  HTREEITEM folder = Root(tree);
  EXPECT_FALSE(Expanded(tree, folder));
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);  // Folder and Other
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
  Pump(20);
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(ListText(list, 1), L"B");
  SetListState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  Pump(20);
  SetFocus(list);
  SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  Pump(20);
  HTREEITEM selected = Next(tree, nullptr, TVGN_CARET);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(TreeText(tree, selected), L"B");
  EXPECT_EQ(Next(tree, selected, TVGN_PARENT), folder);
  EXPECT_TRUE(Expanded(tree, folder));
  EXPECT_EQ(Shown(u"node B"), 1u);
}

TEST_F(TreeListViewsTest, ExpandLevelsAndDeletionKeepingImages) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& treeObject = AddObject(m, *m.PanelObject, otTreeView, u"Tree");
    Place(treeObject, 10, 10, 180, 200);
    auto& tree = *PropsAs<TVoTreeViewProps>(treeObject);
    tree.ExpandLevels = 2;
    auto& root = AddNode(tree, nullptr);
    auto& child = AddNode(tree, &root);
    auto& grand = AddNode(tree, &child);
    AddNode(tree, &grand);
    TVoObject& listObject = AddObject(m, *m.PanelObject, otListView, u"List");
    Place(listObject, 200, 10, 200, 200);
    auto& list = *PropsAs<TVoListViewProps>(listObject);
    for (const char16_t* caption : {u"zero", u"one", u"two"}) AddItem(list).Caption = caption;
  });
  TZephraForm& form = OpenWindow();
  HWND tree = HandleOf(form, u"Tree");
  HTREEITEM root = Root(tree);
  HTREEITEM child = Next(tree, root, TVGN_CHILD);
  HTREEITEM grand = Next(tree, child, TVGN_CHILD);
  ASSERT_NE(grand, nullptr);
  EXPECT_TRUE(Expanded(tree, root));
  EXPECT_TRUE(Expanded(tree, child));
  EXPECT_FALSE(Expanded(tree, grand));

  HWND list = HandleOf(form, u"List");
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(ListImage(list, 2), 2);
  TVoObject& listObject = *form.GetVoObjectFromName(u"List");
  auto& props = *PropsAs<TVoListViewProps>(listObject);
  DeleteItem(props, props.Items[0].get());
  PropertyChanged(listObject, u"Items");
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(ListText(list, 0), L"one");
  EXPECT_EQ(ListImage(list, 0), 1);
  EXPECT_EQ(ListImage(list, 1), 2);
}

TEST_F(TreeListViewsTest, ChangesOnTheControlsAreReadBackAndSaved) {
  BrowserForm();
  TZephraForm& form = OpenWindow();
  TVoObject& listObject = *form.GetVoObjectFromName(u"List");
  PropsAs<TVoListViewProps>(listObject)->Checkboxes = true;
  PropertyChanged(listObject, u"Checkboxes");
  HWND tree = HandleOf(form, u"Tree");
  HWND list = HandleOf(form, u"List");
  HTREEITEM folder = Root(tree);
  HTREEITEM other = Next(tree, folder, TVGN_NEXT);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(folder));
  SetListState(list, 0, LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));  // checked
  SetListState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  Pump(20);
  auto& listProps = *PropsAs<TVoListViewProps>(listObject);
  TZephraForm::ReadLive(listObject);
  ASSERT_EQ(listProps.Items.size(), 2u);
  EXPECT_TRUE(listProps.Items[0]->Checked);
  EXPECT_FALSE(listProps.Items[1]->Checked);
  EXPECT_TRUE(listProps.Items[1]->Selected);
  EXPECT_FALSE(listProps.Items[0]->Selected);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(other));
  Pump(20);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);

  auto& treeProps = *PropsAs<TVoTreeViewProps>(*form.GetVoObjectFromName(u"Tree"));
  TZephraForm::ReadLive(*form.GetVoObjectFromName(u"Tree"));
  ASSERT_NE(SelectedNode(treeProps), nullptr);
  EXPECT_EQ(SelectedNode(treeProps)->Item.Caption, u"Other");
  EXPECT_FALSE(treeProps.Nodes[0]->Expanded);

  // The selected node is stored with the form.
  MemoryStream block;
  ASSERT_TRUE(form.SaveToStream(block));
  block.Seek(0);
  TFormModel again;
  again.Mode = ObjectMode::Designer;
  SetObjectViewFactory(nullptr);  // headless records only
  ASSERT_TRUE(again.LoadFromStream(block, false));
  TVoObject* reloaded = nullptr;
  for (auto& o : again.PanelObject->Objects)
    if (o->ObjectName == u"Tree") reloaded = o.get();
  ASSERT_NE(reloaded, nullptr);
  TTreeNodeRecord* node = SelectedNode(*PropsAs<TVoTreeViewProps>(*reloaded));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Item.Caption, u"Other");
}

// Sizes and counts from a file are clamped for display: icons of 0 or
// 65,536 pixels, and an image list whose images would not fit the budget.
TEST_F(TreeListViewsTest, IconSizesAndImageCountsAreClampedForDisplay) {
  EXPECT_EQ(views::ImagesWithinBudget(1000000, 256, 256), 1024);  // 64 Mi pixels / 65,536
  EXPECT_EQ(views::ImagesWithinBudget(1000000, 16, 16), 262144);
  EXPECT_EQ(views::ImagesWithinBudget(3, 16, 16), 3);
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& a = AddObject(m, *m.PanelObject, otTreeView, u"Tiny");
    Place(a, 10, 10, 100, 100);
    PropsAs<TVoTreeViewProps>(a)->IconWidth = 0;
    PropsAs<TVoTreeViewProps>(a)->IconHeight = 0;
    AddNode(*PropsAs<TVoTreeViewProps>(a), nullptr);
    TVoObject& b = AddObject(m, *m.PanelObject, otListView, u"Huge");
    Place(b, 120, 10, 100, 100);
    PropsAs<TVoListViewProps>(b)->IconWidth = 65536;
    PropsAs<TVoListViewProps>(b)->IconHeight = 65536;
    AddItem(*PropsAs<TVoListViewProps>(b));
  });
  TZephraForm& form = OpenWindow();
  int w = 0, h = 0;
  auto tiny = reinterpret_cast<HIMAGELIST>(SendMessageW(HandleOf(form, u"Tiny"), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  ASSERT_NE(tiny, nullptr);
  ImageList_GetIconSize(tiny, &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  auto huge = reinterpret_cast<HIMAGELIST>(SendMessageW(HandleOf(form, u"Huge"), LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
  ASSERT_NE(huge, nullptr);
  ImageList_GetIconSize(huge, &w, &h);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(ImageList_GetImageCount(huge), 1);
}

// Own icons: a list item's picture stretched over the icon in the view's
// colour, a silver frame filled with that colour when there is none; a tree
// node's picture inset by a pixel, a silver frame with a transparent inside
// when there is none; pure fuchsia is transparent. After a deletion the
// other items keep their image indexes and the icons those show.
TEST_F(TreeListViewsTest, OwnIconsShowThePicturesAndSurviveADeletion) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& listObject = AddObject(m, *m.PanelObject, otListView, u"List");
    Place(listObject, 10, 10, 300, 200);
    auto& list = *PropsAs<TVoListViewProps>(listObject);
    list.IconWidth = list.IconHeight = 16;
    list.Color = 0x00FFFF;  // yellow (0x00BBGGRR)
    const struct {
      const char16_t* caption;
      int r, g, b;  // -1: no picture
    } items[] = {{u"red", 255, 0, 0}, {u"green", 0, 255, 0}, {u"pink", 255, 0, 255}, {u"none", -1, 0, 0}};
    for (const auto& each : items) {
      TListViewItem& item = AddItem(list);
      item.Caption = each.caption;
      if (each.r >= 0) item.Icon = OnePixelPicture(each.r, each.g, each.b);
    }
    RebuildList(list);
    TVoObject& treeObject = AddObject(m, *m.PanelObject, otTreeView, u"Tree");
    Place(treeObject, 320, 10, 200, 200);
    auto& tree = *PropsAs<TVoTreeViewProps>(treeObject);
    tree.IconWidth = tree.IconHeight = 16;
    AddNode(tree, nullptr).Item.Icon = OnePixelPicture(0, 0, 255);
    AddNode(tree, nullptr);
    RebuildTree(tree, true);
  });
  TZephraForm& form = OpenWindow();
  HWND list = HandleOf(form, u"List");
  auto icons = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
  ASSERT_NE(icons, nullptr);
  const COLORREF white = RGB(255, 255, 255), yellow = RGB(255, 255, 0), silver = RGB(192, 192, 192);
  struct Expect {
    int item, image;
    COLORREF centre, corner;
  };
  auto check = [&](const std::vector<Expect>& table) {
    for (const Expect& e : table) {
      SCOPED_TRACE(e.item);
      ASSERT_EQ(ListImage(list, e.item), e.image);
      EXPECT_EQ(IconPixel(icons, e.image, 8, 8), e.centre);
      EXPECT_EQ(IconPixel(icons, e.image, 0, 0), e.corner);
    }
  };
  check({{0, 0, RGB(255, 0, 0), RGB(255, 0, 0)},
         {1, 1, RGB(0, 255, 0), RGB(0, 255, 0)},
         {2, 2, white, white},  // fuchsia: transparent
         {3, 3, yellow, silver}});

  TVoObject& listObject = *form.GetVoObjectFromName(u"List");
  auto& props = *PropsAs<TVoListViewProps>(listObject);
  DeleteItem(props, props.Items[0].get());
  PropertyChanged(listObject, u"Items");
  ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  icons = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
  check({{0, 1, RGB(0, 255, 0), RGB(0, 255, 0)}, {1, 2, white, white}, {2, 3, yellow, silver}});

  HWND tree = HandleOf(form, u"Tree");
  auto nodeIcons = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  ASSERT_NE(nodeIcons, nullptr);
  HTREEITEM first = Root(tree), second = Next(tree, Root(tree), TVGN_NEXT);
  ASSERT_EQ(TreeImage(tree, first), 0);
  ASSERT_EQ(TreeImage(tree, second), 1);
  EXPECT_EQ(IconPixel(nodeIcons, 0, 8, 8), RGB(0, 0, 255));
  EXPECT_EQ(IconPixel(nodeIcons, 0, 0, 0), white);  // the inset's border
  EXPECT_EQ(IconPixel(nodeIcons, 1, 1, 1), silver);
  EXPECT_EQ(IconPixel(nodeIcons, 1, 8, 8), white);
  EXPECT_EQ(IconPixel(nodeIcons, 1, 0, 0), white);
}

// A closed branch is in the control only once it opens: its node shows the
// button, opening it brings the children, and a node deep inside a closed
// branch selected by the program is revealed, its ancestors open; what
// the control shows is read back into the records.
TEST_F(TreeListViewsTest, ClosedBranchesOpenOnDemandAndADeepNodeIsRevealed) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& treeObject = AddObject(m, *m.PanelObject, otTreeView, u"Tree");
    Place(treeObject, 10, 10, 250, 300);
    auto& tree = *PropsAs<TVoTreeViewProps>(treeObject);
    auto& root = AddNode(tree, nullptr);
    root.Item.Caption = u"Root";
    for (const char16_t* caption : {u"a", u"b", u"c"}) AddNode(tree, &root).Item.Caption = caption;
    TTreeNodeRecord* parent = root.Children[1].get();
    for (int i = 1; i <= 30; ++i) {
      TTreeNodeRecord& node = AddNode(tree, parent);
      node.Item.Caption = u"b" + IntToStr(i);
      parent = &node;
    }
    RebuildTree(tree, true);
  });
  TZephraForm& form = OpenWindow();
  HWND tree = HandleOf(form, u"Tree");
  HTREEITEM root = Root(tree);
  HTREEITEM b = Next(tree, Next(tree, root, TVGN_CHILD), TVGN_NEXT);
  ASSERT_EQ(TreeText(tree, b), L"b");
  EXPECT_TRUE(Expanded(tree, root));  // ExpandLevels 1
  EXPECT_FALSE(Expanded(tree, b));
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 4);  // b's branch is not in the control yet
  TVITEMW item{};
  item.mask = TVIF_CHILDREN | TVIF_HANDLE;
  item.hItem = b;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.cChildren, 1);  // its button shows

  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b));
  HTREEITEM b1 = Next(tree, b, TVGN_CHILD);
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(TreeText(tree, b1), L"b1");
  EXPECT_TRUE(Expanded(tree, b));
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(b));

  // The program selects b30 (as the node's SetProperties does).
  TVoObject& treeObject = *form.GetVoObjectFromName(u"Tree");
  auto& props = *PropsAs<TVoTreeViewProps>(treeObject);
  TZephraForm::ReadLive(treeObject);
  TTreeNodeRecord* deepest = props.Nodes[0]->Children[1].get();
  while (!deepest->Children.empty()) deepest = deepest->Children[0].get();
  SelectNode(props, deepest);
  RevealNode(*deepest);
  PropertyChanged(treeObject, u"Selected");
  Pump(20);
  HTREEITEM caret = Next(tree, nullptr, TVGN_CARET);
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(TreeText(tree, caret), L"b30");
  int depth = 0;
  for (HTREEITEM p = Next(tree, caret, TVGN_PARENT); p != nullptr; p = Next(tree, p, TVGN_PARENT), ++depth)
    EXPECT_TRUE(Expanded(tree, p)) << TreeText(tree, p);
  EXPECT_EQ(depth, 31);  // b29 ... b1, b, Root

  TZephraForm::ReadLive(treeObject);
  ASSERT_NE(SelectedNode(props), nullptr);
  EXPECT_EQ(SelectedNode(props)->Item.Caption, u"b30");
  EXPECT_TRUE(props.Nodes[0]->Children[1]->Children[0]->Expanded);

  // Collapsing b by hand is read back.
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(b));
  TZephraForm::ReadLive(treeObject);
  EXPECT_FALSE(props.Nodes[0]->Children[1]->Expanded);
  EXPECT_TRUE(props.Nodes[0]->Expanded);
}

// A view naming an image-list object shows that object's images at the
// records' image indexes.
TEST_F(TreeListViewsTest, NamedImageListIsSharedAndItsIndexesApplied) {
  UseNaming(apstScript);
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& images = AddObject(m, *m.PanelObject, otImageList, u"Icons");
    auto& il = *PropsAs<TVoImageListProps>(images);
    il.ImageWidth = il.ImageHeight = 16;
    il.Bitmaps.resize(3);
    for (auto& b : il.Bitmaps) b.Bmp = OnePixelPicture(0, 0, 255).Data;
    TVoObject& treeObject = AddObject(m, *m.PanelObject, otTreeView, u"Tree");
    Place(treeObject, 10, 10, 150, 150);
    auto& tree = *PropsAs<TVoTreeViewProps>(treeObject);
    tree.ImageListName = u"Icons";
    AddNode(tree, nullptr).Item.ImageIndex = 2;
    AddNode(tree, nullptr).Item.ImageIndex = 0;
  });
  TZephraForm& form = OpenWindow();
  HWND tree = HandleOf(form, u"Tree");
  auto* view = dynamic_cast<views::ImageListView*>(&ViewOf(form, u"Icons"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(view->List()), 3);
  // The named image list is bound after the window showed (its after-show timer).
  ASSERT_TRUE(PumpUntil([&] {
    return reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)) == view->List();
  })) << "the tree view does not show the named image list";
  TVITEMW item{};
  item.mask = TVIF_IMAGE | TVIF_HANDLE;
  item.hItem = Root(tree);
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.iImage, 2);
  item.hItem = Next(tree, Root(tree), TVGN_NEXT);
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.iImage, 0);
}

}  // namespace
}  // namespace kv::test
