// The brush and font caches (run under Wine): a label given ten thousand
// font sizes and colours (and a button given each of those fonts) keeps
// the number of GDI objects flat, while a button's font, set once and held by the button,
// stays valid and unchanged through it all; a window's fonts are let go
// when it is destroyed.
#include "Win32FormTestSupport.h"

#include <algorithm>
#include <set>

#include "components/PropertyService.h"
#include "components/VisualContainers.h"
#include "win32/ui/Gdi.h"

namespace kv::test {
namespace {

class GdiCacheTest : public Win32FormTest {};

size_t Owned(const ui::GdiCacheCounts& c) { return c.brushes + c.fonts + c.retired; }

TEST_F(GdiCacheTest, TenThousandFontsAndColoursKeepTheGdiObjectsFlat) {
  AddForm(u"Main", [](TFormModel& m) {
    TVoObject& label = AddObject(m, *m.PanelObject, otSimpleText, u"Label");
    Place(label, 10, 10, 200, 40);
    PropsAs<TVoSimpleTextProps>(label)->Caption = u"Text";
    TVoObject& button = AddObject(m, *m.PanelObject, otStandardButton, u"Button");
    Place(button, 10, 60, 120, 30);
    PropsAs<TVoStandardButtonProps>(button)->Font.Size = 23;
    Place(AddObject(m, *m.PanelObject, otStandardButton, u"Churn"), 140, 60, 120, 30);
  });
  const size_t heldBefore = ui::GdiCacheStats().held;
  TZephraForm& form = OpenWindow();
  TVoObject& labelObject = *form.GetVoObjectFromName(u"Label");
  auto& label = Props<TVoSimpleTextProps>(form, u"Label");
  TVoObject& churnObject = *form.GetVoObjectFromName(u"Churn");
  auto& churn = Props<TVoStandardButtonProps>(form, u"Churn");
  HWND button = HandleOf(form, u"Button");
  HWND page = PageView(form).Handle();
  const HFONT held = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
  ASSERT_EQ(GetObjectType(held), static_cast<DWORD>(OBJ_FONT));
  LOGFONTW before{};
  ASSERT_NE(GetObjectW(held, sizeof before, &before), 0);
  EXPECT_GT(ui::GdiCacheStats().held, heldBefore);

  const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);  // 0 where not implemented
  std::set<HGDIOBJ> handed;  // every font and brush handed out for the label
  size_t peak = 0;
  for (int i = 0; i < 10000; ++i) {
    label.Font.Size = 1 + i % 500;
    label.Font.Style = static_cast<uint8_t>((i / 500) % 16);  // 10,000 different fonts
    label.Color = static_cast<int32_t>(RGB(i % 256, (i / 256) % 256, 77));  // and colours
    PropertyChanged(labelObject, u"Font");
    PropertyChanged(labelObject, u"Color");
    churn.Font = label.Font;  // a window given each font in turn holds and lets go
    PropertyChanged(churnObject, u"Font");
    if (i % 10 == 0) RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    handed.insert(ui::FontOf(label.Font));
    handed.insert(ui::SolidBrush(ui::ToColorRef(label.Color)));
    peak = std::max(peak, Owned(ui::GdiCacheStats()));
    if (i % 1000 == 999) Pump(5);
  }
  Pump(20);
  // The caches stay at their size (what windows hold comes on top).
  EXPECT_LE(peak, ui::kCachedBrushes + ui::kCachedFonts + 32);
  // Counted on the platform's side: of twenty thousand objects handed out,
  // no more live on than the caches keep.
  const size_t alive = static_cast<size_t>(std::count_if(handed.begin(), handed.end(), [](HGDIOBJ h) {
    return GetObjectType(h) != 0;
  }));
  EXPECT_LE(alive, ui::kCachedBrushes + ui::kCachedFonts + 16);
  if (gdiBefore != 0) {
    const DWORD gdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_LT(gdiAfter, gdiBefore + ui::kCachedBrushes + ui::kCachedFonts + 16);
  }

  // The button still draws with the font it was given, whole.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), held);
  ASSERT_EQ(GetObjectType(held), static_cast<DWORD>(OBJ_FONT));
  LOGFONTW after{};
  ASSERT_NE(GetObjectW(held, sizeof after, &after), 0);
  EXPECT_EQ(after.lfHeight, before.lfHeight);
  EXPECT_EQ(std::wstring(after.lfFaceName), std::wstring(before.lfFaceName));

  // Gone with its windows: nothing held any more.
  DestroyAllZephraForms();
  Pump(20);
  EXPECT_EQ(ui::GdiCacheStats().held, heldBefore);
}

}  // namespace
}  // namespace kv::test
