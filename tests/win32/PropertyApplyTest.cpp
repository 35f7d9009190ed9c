// One property at a time: for every Windows view, each stored key of its
// record set to a new value and applied alone (IObjectView::ApplyProperty)
// shows on the same window (text, font, colour, items, check state, style
// bits, pixels), and what the user can change reads back through
// ReadLiveState. Then every key of the record's field list applied alone
// keeps the window and leaves an unapplied change of another key unshown:
// no key falls back to applying the whole record. Types without a view of
// their own show a frame with their type name.
#include "Win32FormTestSupport.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <functional>

#include "actions/DateTimeText.h"
#include "components/DbControls.h"
#include "components/DbGrid.h"
#include "components/ObjectTypes.h"
#include "components/ViewItems.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"
#include "win32/views/DbGridView.h"
#include "win32/views/DbNavigatorView.h"
#include "win32/views/GraphicViews.h"
#include "win32/views/ImageListView.h"
#include "win32/views/TimerView.h"

namespace kv::test {
namespace {

using views::WindowText;

// The top-level keys of a record's field list, as ApplyProperty names them.
class KeyNames : public FieldVisitor {
 public:
  // Stores the record's current version in the visitor before the walk, then lets the record call
  // back one method per field; names fills during that walk.
  explicit KeyNames(ObjectProps& props) {
    version_ = props.CurrentVersion();
    props.Visit(*this);
  }
  // Top-level keys in the order the record visits them; members of nested records are left out by
  // the depth_ check in Add.
  std::vector<String> names;
  // The visitor only reads names: none of the callbacks below touch the value they are handed, so
  // walking a live record leaves it unchanged.
  FieldPass Pass() const override { return FieldPass::Other; }
  // Every typed callback, from Byte down to Group, just records the field's name; the type of the
  // value makes no difference to the key list.
  void Byte(const char* n, uint8_t&) override { Add(n); }
  void Bool(const char* n, bool&) override { Add(n); }
  void Int16(const char* n, int16_t&) override { Add(n); }
  void UInt16(const char* n, uint16_t&) override { Add(n); }
  void Int32(const char* n, int32_t&) override { Add(n); }
  void Double(const char* n, double&) override { Add(n); }
  void Extended(const char* n, TExtended80&) override { Add(n); }
  void Color(const char* n, int32_t&) override { Add(n); }
  void Enum(const char* n, uint8_t&, const EnumInfo&) override { Add(n); }
  void Set(const char* n, uint8_t&, const EnumInfo&) override { Add(n); }
  void Set16(const char* n, uint16_t&, const EnumInfo&) override { Add(n); }
  void Str(const char* n, String&) override { Add(n); }
  void Lines(const char* n, String&) override { Add(n); }
  void Font(const char* n, TFont&) override { Add(n); }
  void Picture(const char* n, TPicture&) override { Add(n); }
  void Blob(const char* n, std::vector<uint8_t>&) override { Add(n); }
  void BmpFile(const char* n, std::vector<uint8_t>&) override { Add(n); }
  void Actions(const char* n, TVoActions&) override { Add(n); }
  void Group(const char* n, TVoActionsGroup&) override { Add(n); }

 protected:
  // Answers with the version it is given, so the walk goes on as for the record's current version.
  int VersionWord(int current) override { return current; }
  // A nested record counts as one key under its own name; raising depth_ keeps its members out of
  // names until the matching EndRecord.
  void BeginRecord(const char* n) override {
    Add(n);
    ++depth_;
  }
  void EndRecord() override { --depth_; }
  // A list counts as one key by its name; the element hooks below do nothing, so list contents add
  // no names.
  size_t BeginList(const char* n, size_t, int64_t) override {
    Add(n);
    return 0;
  }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override {}

 private:
  // Only fields met while no nested record is open become keys; a member of a record inside a
  // record is skipped even when it shares a key's name.
  void Add(const char* n) {
    if (depth_ == 0) names.push_back(FromUtf8(n));
  }
  // How many BeginRecord calls are still open; 0 means the walk is at the top level.
  int depth_ = 0;
};

constexpr int32_t kColor = 0x00336699;  // stored 0x00BBGGRR: red 0x99, green 0x66, blue 0x33
// RGB packs red | green << 8 | blue << 16, so 0x99 | 0x6600 | 0x330000 = 0x00336699: the same
// number as kColor. A check of the window's colour against kColorRef therefore tests that the
// stored value reached the screen unchanged.
constexpr COLORREF kColorRef = RGB(0x99, 0x66, 0x33);
constexpr int32_t kCell = -30;  // a font size below 0 is its cell height in pixels

// A default font with only Size set to kCell; the font checks expect lfHeight 30 (that is, -kCell)
// on the window, and the rich edit and grid checks derive their numbers from the same 30 pixels.
TFont BigFont() {
  TFont f;
  f.Size = kCell;
  return f;
}

// A 1 x 1 24-bit BMP file of one colour: file header (size 58, pixels at
// 54), info header, the pixel as blue, green, red, padded to four bytes.
TPicture OnePixel(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                              40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, b, g, r, 0};
  // The class name travels with the bytes; the Image and ImageList cases below read the one pixel
  // back (for example RGB(255, 0, 0) at 0, 0).
  return TPicture{u"TBitmap", std::move(bmp)};
}

// Raw style words of a window; the checks mask them themselves where a field spans several bits
// (BS_TYPEMASK, LVS_TYPEMASK, the combo's low two bits).
LONG_PTR StyleOf(HWND h) { return GetWindowLongPtrW(h, GWL_STYLE); }
LONG_PTR ExStyleOf(HWND h) { return GetWindowLongPtrW(h, GWL_EXSTYLE); }
// All bits must be set, so HasStyle(h, WS_VSCROLL | WS_HSCROLL) fails when only one scroll bar is
// on.
bool HasStyle(HWND h, LONG_PTR bits) { return (StyleOf(h) & bits) == bits; }
// BorderStyle shows as the client edge extended style in these cases, so a border check reads that
// bit only.
bool HasEdge(HWND h) { return (ExStyleOf(h) & WS_EX_CLIENTEDGE) != 0; }

// A window without a font of its own answers WM_GETFONT with null; that and a failed GetObjectW
// both give 0, which never equals the expected 30, so the check fails instead of reading garbage.
LONG FontCell(HWND h) {
  LOGFONTW lf{};
  auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  if (!font || !GetObjectW(font, sizeof lf, &lf)) return 0;
  return lf.lfHeight;
}

// The colour of the brush the control gets from its parent for message.
COLORREF BrushColor(HWND h, UINT message) {
  // Asks the parent for the brush exactly as the control would when painting, passing a temporary
  // DC; only the brush handle is needed afterwards, so the DC is released before the brush is
  // inspected.
  HDC dc = GetDC(h);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(h), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  ReleaseDC(h, dc);
  LOGBRUSH lb{};
  // No brush from the parent, or a handle that is not a brush, gives CLR_INVALID, which no
  // expected colour matches.
  if (!brush || !GetObjectW(brush, sizeof lb, &lb)) return CLR_INVALID;
  return lb.lbColor;
}

// A pixel of a window as the screen shows it, once the window painted
// what was invalidated (nothing more).
COLORREF ScreenPixel(HWND h, int x, int y) {
  // UpdateWindow paints only the pending update region, so a property that changed the window but
  // did not invalidate it still reads the old pixel; that is what makes this a check of the
  // repaint as well as of the value.
  UpdateWindow(h);
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

// The colour the picture is filled with first; a pixel still reading kCanvas after Paint is one
// the item left unpainted (the Transparent case and the inside of a frame rely on this).
constexpr COLORREF kCanvas = RGB(1, 2, 3);

// A windowless view painted alone over kCanvas; pixels from its top left.
class ItemPicture {
 public:
  // Views with a window of their own leave dc_ null, and At then answers CLR_INVALID. Paint draws
  // in the owner's coordinates, so the bitmap spans from the owner's origin to the item's bottom
  // right: for Bounds (10, 20)-(126, 126) it is 127 x 127 and At(0, 0) reads the pixel at (10,
  // 20).
  explicit ItemPicture(views::ObjectView& view) {
    auto* item = dynamic_cast<ui::WindowlessItem*>(&view);
    if (!item) return;
    bounds_ = item->Bounds;
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bmp_ = CreateCompatibleBitmap(screen, bounds_.right + 1, bounds_.bottom + 1);
    ReleaseDC(nullptr, screen);
    // The DC's original bitmap is kept so the destructor can select it back before deleting the
    // one made here.
    old_ = SelectObject(dc_, bmp_);
    RECT all{0, 0, bounds_.right + 1, bounds_.bottom + 1};
    HBRUSH canvas = CreateSolidBrush(kCanvas);
    FillRect(dc_, &all, canvas);
    DeleteObject(canvas);
    item->Paint(dc_);
  }
  // Nothing was made when the view had no windowless item, hence the early return.
  ~ItemPicture() {
    if (!dc_) return;
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  // x and y are relative to the item's top left; the bounds offset maps them into the bitmap.
  COLORREF At(int x, int y) const { return dc_ ? GetPixel(dc_, bounds_.left + x, bounds_.top + y) : CLR_INVALID; }

 private:
  RECT bounds_{};
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Builds and drops a fresh picture on each call, so it paints the view's current state even if the
// view never invalidated; Repaints pairs it with ItemInvalidated to cover that.
COLORREF ItemPixel(views::ObjectView& view, int x, int y) { return ItemPicture(view).At(x, y); }

// Whether the container of a windowless view will paint it again.
bool ItemInvalidated(views::ObjectView& view) {
  // Reads the owner's pending update region without erasing it and asks whether it overlaps the
  // item's bounds. It is only meaningful before the owner paints again; the key loop flushes
  // earlier paints before each set, so what is found is this key's invalidation.
  auto* item = dynamic_cast<ui::WindowlessItem*>(&view);
  if (!item || !item->Owner()) return false;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  int kind = GetUpdateRgn(item->Owner()->Handle(), region, FALSE);
  bool covered = kind != ERROR && kind != NULLREGION && RectInRegion(region, &item->Bounds);
  DeleteObject(region);
  return covered;
}

std::wstring ListText(HWND h, UINT getLen, UINT get, int index) {
  // LB_ERR and CB_ERR are negative, and anything over 200 characters is treated as a bad answer;
  // both give "?" so the comparison fails plainly.
  LRESULT n = SendMessageW(h, getLen, static_cast<WPARAM>(index), 0);
  if (n < 0 || n > 200) return L"?";
  // One extra character for the terminator the list writes, trimmed off again after the copy.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  SendMessageW(h, get, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

// The rich edit's background: setting it answers the one before.
COLORREF RichBackground(HWND h) {
  // EM_SETBKGNDCOLOR answers with the colour it replaces, so the colour is read by setting black
  // and at once setting the old one back; the control ends as it was.
  auto was = static_cast<COLORREF>(SendMessageW(h, EM_SETBKGNDCOLOR, 0, RGB(0, 0, 0)));
  SendMessageW(h, EM_SETBKGNDCOLOR, 0, was);
  return was;
}

// One object's form, view and record, handed to every set and check closure. h() asks the view
// each time, so after a key that makes the window again it returns the new handle.
struct Ctx {
  TZephraForm& form;
  views::ObjectView& view;
  ObjectProps& props;
  HWND h() const { return view.Handle(); }
  template <class T>
  T& P() const {
    return dynamic_cast<T&>(props);
  }
  // What ReadLiveState copies into the record after field was scribbled over.
  template <class T, class V>
  V ReadBack(V T::*field, V scribble) {
    P<T>().*field = scribble;
    view.ReadLiveState(props);
    return P<T>().*field;
  }
};

// The set closure changes only the record; nothing reaches the window until the test calls
// ApplyProperty with key.
struct KeyCase {
  const char16_t* key;
  std::function<void(Ctx&)> set;    // the new value, into the record only
  std::function<void(Ctx&)> check;  // what the window shows after ApplyProperty(key)
};

// A change of one key left unapplied, and how the window would show it.
struct Sentinel {
  // Null key means the type has no sentinel and the sweep only checks that the window is kept.
  const char16_t* key = nullptr;
  std::function<void(Ctx&)> set;
  std::function<bool(Ctx&)> shown;
  // Keys skipped by the sweep because applying them shows the sentinel's value as well, such as a
  // range that also sets the position.
  std::vector<StringView> alsoShowing;  // keys whose own apply rightly shows it too
};

// One object type with its keys in the order they are applied; later checks may rely on values
// left by earlier keys of the same type.
struct TypeCase {
  TObjectType type;
  std::vector<KeyCase> keys;
  Sentinel sentinel = {};
  // Keys whose apply may give the view a new handle; the first test accepts the change for these
  // and then carries on from the new handle.
  std::vector<StringView> recreating = {};  // keys documented to make the window again
};

// A font change is the sentinel of most windowed views: any key that
// re-applies the whole record would set it.
Sentinel FontSentinel(std::function<TFont&(Ctx&)> font) {
  // shown is true once the window's font cell is 30 pixels, the value no fresh window starts with,
  // which the sweep asserts before any apply.
  return Sentinel{u"Font", [font](Ctx& c) { font(c) = BigFont(); },
                  [](Ctx& c) { return FontCell(c.h()) == -kCell; }, {}};
}

// The sentinel for records whose font is a direct Font field; the edits, whose font sits inside
// Box, build theirs with FontSentinel.
template <class T>
Sentinel FontOf() {
  return FontSentinel([](Ctx& c) -> TFont& { return c.P<T>().Font; });
}

// The same font change as the sentinel, but applied under its own key and checked with EXPECT.
template <class T>
KeyCase FontCase() {
  return {u"Font", [](Ctx& c) { c.P<T>().Font = BigFont(); }, [](Ctx& c) { EXPECT_EQ(FontCell(c.h()), -kCell); }};
}

// Clears TabStop and expects WS_TABSTOP gone from the window's style.
template <class T>
KeyCase TabStopCase() {
  return {u"TabStop", [](Ctx& c) { c.P<T>().TabStop = false; },
          [](Ctx& c) { EXPECT_FALSE(HasStyle(c.h(), WS_TABSTOP)); }};
}

// Sets no border and expects the client edge bit cleared.
template <class T>
KeyCase BorderCase() {
  return {u"BorderStyle", [](Ctx& c) { c.P<T>().BorderStyle = bsNone; },
          [](Ctx& c) { EXPECT_FALSE(HasEdge(c.h())); }};
}

// message is the WM_CTLCOLOR* message the control sends its parent: static for check and radio
// buttons, edit for edits, memos and combos, listbox for lists.
template <class T>
KeyCase BrushCase(UINT message) {
  return {u"Color", [](Ctx& c) { c.P<T>().Color = kColor; },
          [message](Ctx& c) { EXPECT_EQ(BrushColor(c.h(), message), kColorRef); }};
}

// The trailing line break does not add an empty item: three lines give a count of 3, and index 2
// reads "three".
template <class T>
KeyCase ItemsCase(UINT getCount, UINT getLen, UINT get) {
  return {u"Items", [](Ctx& c) { c.P<T>().Items = u"one\r\ntwo\r\nthree\r\n"; },
          [=](Ctx& c) {
            EXPECT_EQ(SendMessageW(c.h(), getCount, 0, 0), 3);
            EXPECT_EQ(ListText(c.h(), getLen, get, 2), L"three");
          }};
}

// A windowless view: the key repaints it.
KeyCase Repaints(const char16_t* key, std::function<void(Ctx&)> set,
                 std::function<void(Ctx&)> more = [](Ctx&) {}) {
  // The windowless view must have asked its owner to repaint it; more then adds any pixel check,
  // and by default adds nothing.
  return {key, std::move(set), [more](Ctx& c) {
            EXPECT_TRUE(ItemInvalidated(c.view));
            more(c);
          }};
}

// The cases run in table order, and each type's keys build on the ones before: the list box's
// MultiSelect expects the three items, index 1 and 30-pixel font left by earlier keys, and the
// progress bar's Position 70 is clipped by the Max of 50 set just before.
std::vector<TypeCase> Cases() {
  std::vector<TypeCase> t;

  // ---- containers ----
  t.push_back({otPanel,
               {{u"Color", [](Ctx& c) { c.P<TVoPanelProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 10, 10), kColorRef); }},
                {u"Background",
                 [](Ctx& c) {
                   // Color is set again with the border so the case holds on its own record state;
                   // with no border line the corner pixel 0, 0 is the fill.
                   c.P<TVoPanelProps>().Color = kColor;
                   c.P<TVoPanelProps>().Back.Border = pbbNone;
                 },
                 // No border line: the corner is the panel's colour.
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 0, 0), kColorRef); }},
                {u"BorderStyle", [](Ctx& c) { c.P<TVoPanelProps>().BorderStyle = bsSingle; },
                 [](Ctx& c) { EXPECT_TRUE(HasEdge(c.h())); }}},
               {u"BorderStyle", [](Ctx& c) { c.P<TVoPanelProps>().BorderStyle = bsSingle; },
                [](Ctx& c) { return HasEdge(c.h()); }, {}}});
  // 30, 40 lies inside the frame and below the caption, where only the background shows.
  t.push_back({otGroupBox,
               {{u"Color", [](Ctx& c) { c.P<TVoGroupBoxProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 30, 40), kColorRef); }}},
               {}});
  // The sweep asserts the sentinel is not shown before any apply, so the scroll box starts with a
  // client edge and the sentinel removes it.
  t.push_back({otScrollBox,
               {{u"Color", [](Ctx& c) { c.P<TVoScrollBoxProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 10, 10), kColorRef); }},
                BorderCase<TVoScrollBoxProps>()},
               {u"BorderStyle", [](Ctx& c) { c.P<TVoScrollBoxProps>().BorderStyle = bsNone; },
                [](Ctx& c) { return !HasEdge(c.h()); }, {}}});
  // Font and tab stop land on the inner tab control, found among the notebook window's children by
  // class, not on the notebook window itself.
  t.push_back({otTabNotebook,
               {{u"Font", [](Ctx& c) { c.P<TVoTabNotebookProps>().Font = BigFont(); },
                 [](Ctx& c) { EXPECT_EQ(FontCell(FindWindowExW(c.h(), nullptr, WC_TABCONTROLW, nullptr)), -kCell); }},
                {u"TabStop", [](Ctx& c) { c.P<TVoTabNotebookProps>().TabStop = false; },
                 [](Ctx& c) {
                   EXPECT_FALSE(HasStyle(FindWindowExW(c.h(), nullptr, WC_TABCONTROLW, nullptr), WS_TABSTOP));
                 }}},
               {u"Font", [](Ctx& c) { c.P<TVoTabNotebookProps>().Font = BigFont(); },
                [](Ctx& c) { return FontCell(FindWindowExW(c.h(), nullptr, WC_TABCONTROLW, nullptr)) == -kCell; },
                {}}});
  // The sheet's caption is the text of tab 0 on the notebook's tab control, a sibling of the
  // sheet's window, reached through the sheet's parent.
  t.push_back({otTabSheet,
               {{u"Caption", [](Ctx& c) { c.P<TVoTabSheetProps>().Caption = u"Sheet caption"; },
                 [](Ctx& c) {
                   // The notebook here holds only the one sheet built by BuildTableForm, so index
                   // 0 is that sheet.
                   HWND tabs = FindWindowExW(GetParent(c.h()), nullptr, WC_TABCONTROLW, nullptr);
                   wchar_t text[64] = {};
                   TCITEMW item{};
                   item.mask = TCIF_TEXT;
                   item.pszText = text;
                   item.cchTextMax = 64;
                   ASSERT_TRUE(SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
                   EXPECT_STREQ(text, L"Sheet caption");
                 }}},
               {}});

  // ---- drawn by their container ----
  t.push_back({otSplitter,
               {Repaints(u"Color", [](Ctx& c) { c.P<TVoSplitterProps>().Color = kColor; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 2, 2), kColorRef); }),
                Repaints(u"Beveled", [](Ctx& c) { c.P<TVoSplitterProps>().Beveled = true; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)); })},
               {}});
  // Only the repaint request is checked for these two keys; no pixel of the button's text is read.
  t.push_back({otImageButton,
               {Repaints(u"Caption", [](Ctx& c) { c.P<TVoImageButtonProps>().Caption = u"Go"; }),
                Repaints(u"Font", [](Ctx& c) { c.P<TVoImageButtonProps>().Font = BigFont(); })},
               {}});
  t.push_back({otImage,
               {{u"Picture", [](Ctx& c) { c.P<TVoImageProps>().Picture = OnePixel(255, 0, 0); },
                 [](Ctx& c) {
                   // The record's bytes must have been turned into a picture, and its single red
                   // pixel shows at the image's top left.
                   EXPECT_TRUE(dynamic_cast<views::ImageView&>(c.view).HasPicture());
                   EXPECT_EQ(ItemPixel(c.view, 0, 0), RGB(255, 0, 0));
                 }},
                Repaints(u"Stretch", [](Ctx& c) { c.P<TVoImageProps>().Stretch = true; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 40, 40), RGB(255, 0, 0)); }),
                {u"AutoSize", [](Ctx& c) { c.P<TVoImageProps>().AutoSize = true; },
                 [](Ctx& c) {
                   // With the 1 x 1 picture left by the Picture key, AutoSize places the image at
                   // exactly 1 x 1.
                   RECT r = c.view.Placed();
                   EXPECT_EQ(r.right - r.left, 1);
                   EXPECT_EQ(r.bottom - r.top, 1);
                 }}},
               {}});
  // The keys run in order, so Transparent is tested after Color: the pixel that showed kColorRef
  // must now show the canvas underneath.
  t.push_back({otSimpleText,
               {Repaints(u"Color", [](Ctx& c) { c.P<TVoSimpleTextProps>().Color = kColor; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 1, 1), kColorRef); }),
                Repaints(u"Transparent", [](Ctx& c) { c.P<TVoSimpleTextProps>().Transparent = true; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 1, 1), kCanvas); }),
                Repaints(u"Caption", [](Ctx& c) { c.P<TVoSimpleTextProps>().Caption = u"Hello"; })},
               {}});
  // Pixel 0, 5 lies on the left line; with the lowered style it has the shadow colour, and
  // changing Style must move that colour off it.
  t.push_back({otBevel,
               // Lowered: the shadow colour draws the top and left lines.
               {Repaints(u"ShadowColor", [](Ctx& c) { c.P<TVoBevelProps>().ShadowColor = kColor; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 0, 5), kColorRef); }),
                Repaints(u"Style", [](Ctx& c) { c.P<TVoBevelProps>().Style = 1; },
                         [](Ctx& c) { EXPECT_NE(ItemPixel(c.view, 0, 5), kColorRef); })},
               {}});
  // The data-aware text is drawn by its container like the plain text, so the same pixel check
  // applies.
  t.push_back({otDBText,
               {Repaints(u"Color", [](Ctx& c) { c.P<TVoDBTextProps>().Color = kColor; },
                         [](Ctx& c) { EXPECT_EQ(ItemPixel(c.view, 1, 1), kColorRef); })},
               {}});

  // ---- buttons ----
  t.push_back({otStandardButton,
               {{u"Caption", [](Ctx& c) { c.P<TVoStandardButtonProps>().Caption = u"Press"; },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"Press"); }},
                FontCase<TVoStandardButtonProps>(),
                {u"Default", [](Ctx& c) { c.P<TVoStandardButtonProps>().Default = true; },
                 [](Ctx& c) { EXPECT_EQ(StyleOf(c.h()) & BS_TYPEMASK, BS_DEFPUSHBUTTON); }},
                {u"WordWrap", [](Ctx& c) { c.P<TVoStandardButtonProps>().WordWrap = true; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), BS_MULTILINE)); }},
                TabStopCase<TVoStandardButtonProps>()},
               FontOf<TVoStandardButtonProps>()});
  // AllowGrayed runs before State, so the button is already three-state when State 2 asks for the
  // indeterminate check; ReadBack scribbles 0 and expects 2 again.
  t.push_back({otCheckBox,
               {{u"Caption", [](Ctx& c) { c.P<TVoCheckBoxProps>().Caption = u"Agree"; },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"Agree"); }},
                FontCase<TVoCheckBoxProps>(),
                {u"Checked", [](Ctx& c) { c.P<TVoCheckBoxProps>().Checked = true; },
                 [](Ctx& c) {
                   EXPECT_EQ(SendMessageW(c.h(), BM_GETCHECK, 0, 0), BST_CHECKED);
                   EXPECT_TRUE(c.ReadBack(&TVoCheckBoxProps::Checked, false));
                 }},
                {u"AllowGrayed", [](Ctx& c) { c.P<TVoCheckBoxProps>().AllowGrayed = true; },
                 [](Ctx& c) { EXPECT_EQ(StyleOf(c.h()) & BS_TYPEMASK, BS_3STATE); }},
                {u"State", [](Ctx& c) { c.P<TVoCheckBoxProps>().State = 2; },
                 [](Ctx& c) {
                   EXPECT_EQ(SendMessageW(c.h(), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
                   EXPECT_EQ(c.ReadBack(&TVoCheckBoxProps::State, uint8_t{0}), 2);
                 }},
                {u"Alignment", [](Ctx& c) { c.P<TVoCheckBoxProps>().Alignment = taLeftJustify; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), BS_LEFTTEXT)); }},
                {u"WordWrap", [](Ctx& c) { c.P<TVoCheckBoxProps>().WordWrap = true; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), BS_MULTILINE)); }},
                BrushCase<TVoCheckBoxProps>(WM_CTLCOLORSTATIC), TabStopCase<TVoCheckBoxProps>()},
               FontOf<TVoCheckBoxProps>()});
  // BuildTableForm makes the radio button 40 high rather than 106; the checks read only style,
  // text and check state.
  t.push_back({otRadioButton,
               {{u"Caption", [](Ctx& c) { c.P<TVoRadioButtonProps>().Caption = u"Choice"; },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"Choice"); }},
                {u"Checked", [](Ctx& c) { c.P<TVoRadioButtonProps>().Checked = true; },
                 [](Ctx& c) {
                   EXPECT_EQ(SendMessageW(c.h(), BM_GETCHECK, 0, 0), BST_CHECKED);
                   EXPECT_TRUE(c.ReadBack(&TVoRadioButtonProps::Checked, false));
                 }},
                {u"Alignment", [](Ctx& c) { c.P<TVoRadioButtonProps>().Alignment = taLeftJustify; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), BS_LEFTTEXT)); }},
                BrushCase<TVoRadioButtonProps>(WM_CTLCOLORSTATIC), FontCase<TVoRadioButtonProps>()},
               FontOf<TVoRadioButtonProps>()});

  // ---- text boxes ----
  t.push_back({otEdit,
               {{u"Text", [](Ctx& c) { c.P<TVoEditProps>().Text = u"typed"; },
                 [](Ctx& c) {
                   // Read back with a scribble of "x": the text the edit holds replaces it.
                   EXPECT_EQ(WindowText(c.h()), L"typed");
                   EXPECT_EQ(c.ReadBack(&TVoEditProps::Text, String(u"x")), u"typed");
                 }},
                {u"Font", [](Ctx& c) { c.P<TVoEditProps>().Box.Font = BigFont(); },
                 [](Ctx& c) { EXPECT_EQ(FontCell(c.h()), -kCell); }},
                {u"Color", [](Ctx& c) { c.P<TVoEditProps>().Box.Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(BrushColor(c.h(), WM_CTLCOLOREDIT), kColorRef); }},
                {u"CharCase", [](Ctx& c) { c.P<TVoEditProps>().Box.CharCase = 1; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_UPPERCASE)); }},
                {u"PasswordChar", [](Ctx& c) { c.P<TVoEditProps>().Box.PasswordChar = u'*'; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), EM_GETPASSWORDCHAR, 0, 0), L'*'); }},
                {u"MaxLength", [](Ctx& c) { c.P<TVoEditProps>().Box.MaxLength = 5; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), EM_GETLIMITTEXT, 0, 0), 5); }},
                {u"BorderStyle", [](Ctx& c) { c.P<TVoEditProps>().Box.BorderStyle = bsNone; },
                 [](Ctx& c) { EXPECT_FALSE(HasEdge(c.h())); }},
                {u"TabStop", [](Ctx& c) { c.P<TVoEditProps>().Box.TabStop = false; },
                 [](Ctx& c) { EXPECT_FALSE(HasStyle(c.h(), WS_TABSTOP)); }}},
               FontSentinel([](Ctx& c) -> TFont& { return c.P<TVoEditProps>().Box.Font; })});
  // The Text key follows, so the masked text it sets must fit the mask applied here.
  t.push_back({otMaskEdit,
               {{u"EditMask", [](Ctx& c) { c.P<TVoMaskEditProps>().EditMask = u"00-00;1;_"; },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"__-__"); }},
                {u"Text", [](Ctx& c) { c.P<TVoMaskEditProps>().Text = u"12-34"; },
                 [](Ctx& c) {
                   EXPECT_EQ(WindowText(c.h()), L"12-34");
                   EXPECT_EQ(c.ReadBack(&TVoMaskEditProps::Text, String(u"x")), u"12-34");
                 }},
                {u"CharCase", [](Ctx& c) { c.P<TVoMaskEditProps>().Box.CharCase = 2; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_LOWERCASE)); }},
                {u"Font", [](Ctx& c) { c.P<TVoMaskEditProps>().Box.Font = BigFont(); },
                 [](Ctx& c) { EXPECT_EQ(FontCell(c.h()), -kCell); }}},
               FontSentinel([](Ctx& c) -> TFont& { return c.P<TVoMaskEditProps>().Box.Font; })});
  // SpinEdit's Value 17 is applied first; the MaxValue case then sets a range of 0 to 10, and the
  // shown value moves to 10.
  t.push_back({otSpinEdit,
               {{u"Value", [](Ctx& c) { c.P<TVoSpinEditProps>().Value = 17; },
                 [](Ctx& c) {
                   EXPECT_EQ(WindowText(c.h()), L"17");
                   EXPECT_EQ(c.ReadBack(&TVoSpinEditProps::Value, 0), 17);
                 }},
                // With a range, the value shows at its nearer end.
                {u"MaxValue",
                 [](Ctx& c) {
                   c.P<TVoSpinEditProps>().MinValue = 0;
                   c.P<TVoSpinEditProps>().MaxValue = 10;
                 },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"10"); }},
                {u"Color", [](Ctx& c) { c.P<TVoSpinEditProps>().Box.Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(BrushColor(c.h(), WM_CTLCOLOREDIT), kColorRef); }}},
               FontSentinel([](Ctx& c) -> TFont& { return c.P<TVoSpinEditProps>().Box.Font; })});
  t.push_back({otMemo,
               {{u"Lines", [](Ctx& c) { c.P<TVoMemoProps>().Lines = u"one\r\ntwo\r\n"; },
                 [](Ctx& c) {
                   // The window shows the lines without the final break, but reading back restores
                   // it: "one\r\ntwo" on screen, "one\r\ntwo\r\n" in the record.
                   EXPECT_EQ(WindowText(c.h()), L"one\r\ntwo");
                   EXPECT_EQ(c.ReadBack(&TVoMemoProps::Lines, String()), u"one\r\ntwo\r\n");
                 }},
                FontCase<TVoMemoProps>(), BrushCase<TVoMemoProps>(WM_CTLCOLOREDIT),
                {u"ReadOnly", [](Ctx& c) { c.P<TVoMemoProps>().ReadOnly = true; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_READONLY)); }},
                {u"ScrollBars", [](Ctx& c) { c.P<TVoMemoProps>().ScrollBars = ssVertical; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), WS_VSCROLL)); }},
                {u"Alignment", [](Ctx& c) { c.P<TVoMemoProps>().Alignment = taCenter; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_CENTER)); }},
                {u"WordWrap", [](Ctx& c) { c.P<TVoMemoProps>().WordWrap = false; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_AUTOHSCROLL)); }},
                BorderCase<TVoMemoProps>(), TabStopCase<TVoMemoProps>()},
               FontOf<TVoMemoProps>()});
  t.push_back({otRichText,
               {{u"Document",
                 [](Ctx& c) {
                   // Plain bytes with no rich text markup, copied into the Document byte vector;
                   // the control shows them as they are.
                   const std::string doc = "plain words";
                   c.P<TVoRichTextProps>().Document.assign(doc.begin(), doc.end());
                 },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"plain words"); }},
                {u"Color", [](Ctx& c) { c.P<TVoRichTextProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(RichBackground(c.h()), kColorRef); }},
                {u"Font", [](Ctx& c) { c.P<TVoRichTextProps>().Font = BigFont(); },
                 [](Ctx& c) {
                   CHARFORMAT2W cf{};
                   cf.cbSize = sizeof cf;
                   SendMessageW(c.h(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
                   HDC screen = GetDC(nullptr);
                   const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
                   ReleaseDC(nullptr, screen);
                   EXPECT_EQ(cf.yHeight, MulDiv(-kCell, 1440, dpi));  // twips of a 30-pixel cell
                 }},
                {u"Alignment", [](Ctx& c) { c.P<TVoRichTextProps>().Alignment = taCenter; },
                 [](Ctx& c) {
                   // pf.cbSize must be filled in before the message, as the rich edit checks it.
                   PARAFORMAT pf{};
                   pf.cbSize = sizeof pf;
                   SendMessageW(c.h(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
                   EXPECT_EQ(pf.wAlignment, PFA_CENTER);
                 }},
                {u"PlainText", [](Ctx& c) { c.P<TVoRichTextProps>().PlainText = true; },
                 [](Ctx& c) {
                   // Switching to plain text keeps the content loaded by the Document key.
                   EXPECT_TRUE(SendMessageW(c.h(), EM_GETTEXTMODE, 0, 0) & TM_PLAINTEXT);
                   EXPECT_EQ(WindowText(c.h()), L"plain words");
                 }},
                {u"ScrollBars", [](Ctx& c) { c.P<TVoRichTextProps>().ScrollBars = ssVertical; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), WS_VSCROLL)); }},
                BorderCase<TVoRichTextProps>(), TabStopCase<TVoRichTextProps>()},
               {u"Color", [](Ctx& c) { c.P<TVoRichTextProps>().Color = clRed; },
                [](Ctx& c) { return RichBackground(c.h()) == RGB(255, 0, 0); }, {}}});

  // ---- lists ----
  t.push_back({otListBox,
               {ItemsCase<TVoListBoxProps>(LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT),
                {u"ItemIndex", [](Ctx& c) { c.P<TVoListBoxProps>().ItemIndex = 1; },
                 [](Ctx& c) {
                   // Read back scribbles -1 and expects the window's selection, 1, to replace it.
                   EXPECT_EQ(SendMessageW(c.h(), LB_GETCURSEL, 0, 0), 1);
                   EXPECT_EQ(c.ReadBack(&TVoListBoxProps::ItemIndex, -1), 1);
                 }},
                FontCase<TVoListBoxProps>(), BrushCase<TVoListBoxProps>(WM_CTLCOLORLISTBOX),
                BorderCase<TVoListBoxProps>(), TabStopCase<TVoListBoxProps>(),
                // Made again with the extended selection: items and choice stay.
                {u"MultiSelect", [](Ctx& c) { c.P<TVoListBoxProps>().MultiSelect = true; },
                 [](Ctx& c) {
                   // A recreating key: the new window must carry the extended selection and still
                   // hold the earlier items, choice and font.
                   EXPECT_TRUE(HasStyle(c.h(), LBS_EXTENDEDSEL));
                   EXPECT_EQ(SendMessageW(c.h(), LB_GETCOUNT, 0, 0), 3);
                   EXPECT_EQ(c.ReadBack(&TVoListBoxProps::ItemIndex, -1), 1);
                   EXPECT_EQ(FontCell(c.h()), -kCell);
                 }}},
               FontOf<TVoListBoxProps>(),
               {u"MultiSelect"}});
  t.push_back({otComboBox,
               {ItemsCase<TVoComboBoxProps>(CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT),
                {u"ItemIndex", [](Ctx& c) { c.P<TVoComboBoxProps>().ItemIndex = 2; },
                 [](Ctx& c) {
                   // Index 2 is "three", the last of the items set by the Items key.
                   EXPECT_EQ(SendMessageW(c.h(), CB_GETCURSEL, 0, 0), 2);
                   EXPECT_EQ(c.ReadBack(&TVoComboBoxProps::ItemIndex, -1), 2);
                 }},
                FontCase<TVoComboBoxProps>(), BrushCase<TVoComboBoxProps>(WM_CTLCOLOREDIT),
                TabStopCase<TVoComboBoxProps>()},
               FontOf<TVoComboBoxProps>()});
  t.push_back({otColorBox,
               {{u"Selected", [](Ctx& c) { c.P<TVoColorBoxProps>().Selected = clRed; },
                 [](Ctx& c) {
                   // Reads the text of whatever item is now current; choosing clRed must select
                   // the item named "Red".
                   EXPECT_EQ(ListText(c.h(), CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                      static_cast<int>(SendMessageW(c.h(), CB_GETCURSEL, 0, 0))),
                             L"Red");
                   EXPECT_EQ(c.ReadBack(&TVoColorBoxProps::Selected, 0), clRed);
                 }},
                {u"ItemHeight", [](Ctx& c) { c.P<TVoColorBoxProps>().ItemHeight = 23; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), CB_GETITEMHEIGHT, 0, 0), 23); }},
                FontCase<TVoColorBoxProps>(), TabStopCase<TVoColorBoxProps>()},
               FontOf<TVoColorBoxProps>()});
  t.push_back({otTreeView,
               {{u"Nodes",
                 [](Ctx& c) {
                   // A null parent adds top-level nodes; two of them give a count of 2.
                   auto& tree = c.P<TVoTreeViewProps>();
                   AddNode(tree, nullptr).Item.Caption = u"Root";
                   AddNode(tree, nullptr).Item.Caption = u"Other";
                 },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), TVM_GETCOUNT, 0, 0), 2); }},
                {u"Color", [](Ctx& c) { c.P<TVoTreeViewProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(static_cast<COLORREF>(SendMessageW(c.h(), TVM_GETBKCOLOR, 0, 0)), kColorRef); }},
                {u"ShowLines", [](Ctx& c) { c.P<TVoTreeViewProps>().ShowLines = false; },
                 [](Ctx& c) { EXPECT_FALSE(HasStyle(c.h(), TVS_HASLINES)); }},
                FontCase<TVoTreeViewProps>(), BorderCase<TVoTreeViewProps>(), TabStopCase<TVoTreeViewProps>()},
               FontOf<TVoTreeViewProps>()});
  t.push_back({otListView,
               {{u"Items",
                 [](Ctx& c) {
                   auto& list = c.P<TVoListViewProps>();
                   // Two items, so the Checkboxes key below can mark Items[1].
                   AddItem(list).Caption = u"First";
                   AddItem(list).Caption = u"Second";
                 },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), LVM_GETITEMCOUNT, 0, 0), 2); }},
                {u"ViewStyle", [](Ctx& c) { c.P<TVoListViewProps>().TmpViewStyle = 3; },
                 [](Ctx& c) { EXPECT_EQ(StyleOf(c.h()) & LVS_TYPEMASK, LVS_REPORT); }},
                {u"Columns",
                 [](Ctx& c) {
                   TListColumnRecord col;
                   col.Caption = u"Name";
                   col.Width = 77;
                   // Width 77 must reach column 0 of the list view; the view is already in report
                   // style from the key before.
                   c.P<TVoListViewProps>().Columns = {col};
                 },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), LVM_GETCOLUMNWIDTH, 0, 0), 77); }},
                {u"GridLines", [](Ctx& c) { c.P<TVoListViewProps>().GridLines = true; },
                 [](Ctx& c) { EXPECT_TRUE(SendMessageW(c.h(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES); }},
                {u"Checkboxes",
                 [](Ctx& c) {
                   c.P<TVoListViewProps>().Checkboxes = true;
                   c.P<TVoListViewProps>().Items[1]->Checked = true;
                 },
                 [](Ctx& c) {
                   // The state image index sits in bits 12 to 15 of the item state: 2 means
                   // checked, 1 unchecked, so item 1 must be checked and item 0 clear.
                   EXPECT_EQ(SendMessageW(c.h(), LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK) >> 12, 2);
                   EXPECT_EQ(SendMessageW(c.h(), LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK) >> 12, 1);
                 }},
                {u"Color", [](Ctx& c) { c.P<TVoListViewProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(static_cast<COLORREF>(SendMessageW(c.h(), LVM_GETBKCOLOR, 0, 0)), kColorRef); }},
                FontCase<TVoListViewProps>(), BorderCase<TVoListViewProps>()},
               FontOf<TVoListViewProps>()});

  // ---- value controls ----
  t.push_back({otTrackBar,
               {{u"Max", [](Ctx& c) { c.P<TVoTrackBarProps>().Max = 40; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), TBM_GETRANGEMAX, 0, 0), 40); }},
                {u"Position", [](Ctx& c) { c.P<TVoTrackBarProps>().Position = 33; },
                 [](Ctx& c) {
                   // 33 lies within the 0 to 40 range left by the Max key, so it is shown
                   // unclipped.
                   EXPECT_EQ(SendMessageW(c.h(), TBM_GETPOS, 0, 0), 33);
                   EXPECT_EQ(c.ReadBack(&TVoTrackBarProps::Position, 0), 33);
                 }},
                {u"SelEnd",
                 [](Ctx& c) {
                   // Both ends are set; the check reads only the end back.
                   c.P<TVoTrackBarProps>().SelStart = 5;
                   c.P<TVoTrackBarProps>().SelEnd = 9;
                 },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), TBM_GETSELEND, 0, 0), 9); }},
                {u"Orientation", [](Ctx& c) { c.P<TVoTrackBarProps>().Orientation = 1; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), TBS_VERT)); }},
                {u"SliderVisible", [](Ctx& c) { c.P<TVoTrackBarProps>().SliderVisible = false; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), TBS_NOTHUMB)); }},
                {u"LineSize", [](Ctx& c) { c.P<TVoTrackBarProps>().LineSize = 4; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), TBM_GETLINESIZE, 0, 0), 4); }},
                {u"PageSize", [](Ctx& c) { c.P<TVoTrackBarProps>().PageSize = 6; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), TBM_GETPAGESIZE, 0, 0), 6); }},
                {u"ThumbLength", [](Ctx& c) { c.P<TVoTrackBarProps>().ThumbLength = 12; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), TBM_GETTHUMBLENGTH, 0, 0), 12); }},
                TabStopCase<TVoTrackBarProps>()},
               {u"Position", [](Ctx& c) { c.P<TVoTrackBarProps>().Position = 3; },
                [](Ctx& c) { return SendMessageW(c.h(), TBM_GETPOS, 0, 0) == 3; }, {u"Min", u"Max"}}});
  // PBM_GETRANGE with FALSE answers the upper limit, here the 50 just set.
  t.push_back({otProgressBar,
               {{u"Max", [](Ctx& c) { c.P<TVoProgressBarProps>().Max = 50; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), PBM_GETRANGE, FALSE, 0), 50); }},
                {u"Position", [](Ctx& c) { c.P<TVoProgressBarProps>().Position = 70; },
                 [](Ctx& c) {
                   // Past the range: shown at its end, read back from there.
                   EXPECT_EQ(SendMessageW(c.h(), PBM_GETPOS, 0, 0), 50);
                   // Reading back gives the clipped 50, not the 70 in the record, so ReadLiveState
                   // replaces the record's value with the window's.
                   EXPECT_EQ(c.ReadBack(&TVoProgressBarProps::Position, 0), 50);
                 }},
                {u"Orientation", [](Ctx& c) { c.P<TVoProgressBarProps>().Orientation = 1; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), PBS_VERTICAL)); }},
                {u"Smooth", [](Ctx& c) { c.P<TVoProgressBarProps>().Smooth = true; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), PBS_SMOOTH)); }}},
               {u"Position", [](Ctx& c) { c.P<TVoProgressBarProps>().Position = 20; },
                [](Ctx& c) { return SendMessageW(c.h(), PBM_GETPOS, 0, 0) == 20; }, {u"Min", u"Max"}}});
  t.push_back({otScrollBar,
               {{u"Max", [](Ctx& c) { c.P<TVoScrollBarProps>().Max = 60; },
                 [](Ctx& c) {
                   // Only the upper end is compared; the lower one is read only because
                   // GetScrollRange fills both.
                   int low = 0, high = 0;
                   GetScrollRange(c.h(), SB_CTL, &low, &high);
                   EXPECT_EQ(high, 60);
                 }},
                {u"Position", [](Ctx& c) { c.P<TVoScrollBarProps>().Position = 25; },
                 [](Ctx& c) {
                   EXPECT_EQ(GetScrollPos(c.h(), SB_CTL), 25);
                   EXPECT_EQ(c.ReadBack(&TVoScrollBarProps::Position, 0), 25);
                 }},
                // Made again upright: the position stays.
                {u"Kind", [](Ctx& c) { c.P<TVoScrollBarProps>().Kind = 1; },
                 [](Ctx& c) {
                   EXPECT_TRUE(HasStyle(c.h(), SBS_VERT));
                   // The scroll bar is made again upright, and the position 25 from the key before
                   // must survive it.
                   EXPECT_EQ(GetScrollPos(c.h(), SB_CTL), 25);
                 }},
                TabStopCase<TVoScrollBarProps>()},
               {u"Position", [](Ctx& c) { c.P<TVoScrollBarProps>().Position = 7; },
                [](Ctx& c) { return GetScrollPos(c.h(), SB_CTL) == 7; }, {u"Min", u"Max", u"PageSize"}},
               {u"Kind"}});
  t.push_back({otDateTimePicker,
               {{u"DateTime", [](Ctx& c) { c.P<TVoDateTimePickerProps>().DateTime = EncodeDateTime(2021, 3, 4, 5, 6, 7); },
                 [](Ctx& c) {
                   SYSTEMTIME st{};
                   // GDT_VALID means the picker holds a date rather than none.
                   ASSERT_EQ(SendMessageW(c.h(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
                   EXPECT_EQ(st.wYear, 2021);
                   EXPECT_EQ(st.wDay, 4);
                   // Read back with 0.0 scribbled: the exact value, time of day included, must
                   // return from the window.
                   EXPECT_EQ(c.ReadBack(&TVoDateTimePickerProps::DateTime, 0.0), EncodeDateTime(2021, 3, 4, 5, 6, 7));
                 }},
                {u"Font", [](Ctx& c) { c.P<TVoDateTimePickerProps>().Font = BigFont(); },
                 [](Ctx& c) { EXPECT_EQ(FontCell(c.h()), -kCell); }},
                // Made again as a time picker: the value stays.
                {u"Kind", [](Ctx& c) { c.P<TVoDateTimePickerProps>().Kind = 1; },
                 [](Ctx& c) {
                   EXPECT_TRUE(HasStyle(c.h(), DTS_TIMEFORMAT));
                   // After the remake as a time picker the full date and time must still read back
                   // unchanged.
                   EXPECT_EQ(c.ReadBack(&TVoDateTimePickerProps::DateTime, 0.0), EncodeDateTime(2021, 3, 4, 5, 6, 7));
                 }}},
               FontOf<TVoDateTimePickerProps>(),
               {u"Kind", u"DateFormat", u"DateMode"}});
  t.push_back({otMonthCalendar,
               {{u"Date", [](Ctx& c) { c.P<TVoMonthCalendarProps>().Date = EncodeDateTime(2022, 8, 9); },
                 [](Ctx& c) {
                   SYSTEMTIME st{};
                   // MCM_GETCURSEL answers nonzero only when it filled st.
                   ASSERT_TRUE(SendMessageW(c.h(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
                   EXPECT_EQ(st.wMonth, 8);
                   EXPECT_EQ(st.wDay, 9);
                   EXPECT_EQ(c.ReadBack(&TVoMonthCalendarProps::Date, 0.0), EncodeDateTime(2022, 8, 9));
                 }},
                TabStopCase<TVoMonthCalendarProps>()},
               {u"TabStop", [](Ctx& c) { c.P<TVoMonthCalendarProps>().TabStop = false; },
                [](Ctx& c) { return !HasStyle(c.h(), WS_TABSTOP); }, {}}});

  // ---- without a window ----
  t.push_back({otImageList,
               {{u"Bitmaps",
                 [](Ctx& c) {
                   auto& il = c.P<TVoImageListProps>();
                   // Three bitmaps of the same one-pixel picture; the image list must hold three
                   // images.
                   il.Bitmaps.resize(3);
                   for (auto& b : il.Bitmaps) b.Bmp = OnePixel(0, 0, 255).Data;
                 },
                 [](Ctx& c) {
                   // The image list has no window; the view's List handle is queried directly.
                   EXPECT_EQ(ImageList_GetImageCount(dynamic_cast<views::ImageListView&>(c.view).List()), 3);
                 }},
                {u"ImageWidth", [](Ctx& c) { c.P<TVoImageListProps>().ImageWidth = 24; },
                 [](Ctx& c) {
                   // Only the width is checked; h is filled because the call takes both.
                   int w = 0, h = 0;
                   ImageList_GetIconSize(dynamic_cast<views::ImageListView&>(c.view).List(), &w, &h);
                   EXPECT_EQ(w, 24);
                 }}},
               {}});
  t.push_back({otTimer,
               {{u"Enabled", [](Ctx& c) { c.P<TVoTimerProps>().Enabled = false; },
                 [](Ctx& c) { EXPECT_FALSE(dynamic_cast<views::TimerView&>(c.view).Running()); }},
                {u"Interval",
                 [](Ctx& c) {
                   // Enabled is turned back on after the previous key turned it off; the 60000 ms
                   // interval keeps the timer from firing during the test.
                   c.P<TVoTimerProps>().Enabled = true;
                   c.P<TVoTimerProps>().Interval = 60000;
                 },
                 [](Ctx& c) { EXPECT_TRUE(dynamic_cast<views::TimerView&>(c.view).Running()); }}},
               {}});

  // ---- data-aware (no data set bound) ----
  t.push_back({otDBEdit,
               {FontCase<TVoDBEditProps>(), BrushCase<TVoDBEditProps>(WM_CTLCOLOREDIT),
                {u"CharCase", [](Ctx& c) { c.P<TVoDBEditProps>().CharCase = 1; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_UPPERCASE)); }},
                {u"MaxLength", [](Ctx& c) { c.P<TVoDBEditProps>().MaxLength = 9; },
                 [](Ctx& c) { EXPECT_EQ(SendMessageW(c.h(), EM_GETLIMITTEXT, 0, 0), 9); }},
                BorderCase<TVoDBEditProps>(), TabStopCase<TVoDBEditProps>()},
               FontOf<TVoDBEditProps>()});
  t.push_back({otDBMemo,
               {FontCase<TVoDBMemoProps>(),
                {u"Alignment", [](Ctx& c) { c.P<TVoDBMemoProps>().Alignment = taRightJustify; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), ES_RIGHT)); }},
                {u"ScrollBars", [](Ctx& c) { c.P<TVoDBMemoProps>().ScrollBars = ssBoth; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), WS_VSCROLL | WS_HSCROLL)); }},
                BorderCase<TVoDBMemoProps>()},
               FontOf<TVoDBMemoProps>()});
  t.push_back({otDBCheckBox,
               {{u"Caption", [](Ctx& c) { c.P<TVoDBCheckBoxProps>().Caption = u"Paid"; },
                 [](Ctx& c) { EXPECT_EQ(WindowText(c.h()), L"Paid"); }},
                {u"Alignment", [](Ctx& c) { c.P<TVoDBCheckBoxProps>().Alignment = taLeftJustify; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), BS_LEFTTEXT)); }},
                BrushCase<TVoDBCheckBoxProps>(WM_CTLCOLORSTATIC), FontCase<TVoDBCheckBoxProps>()},
               FontOf<TVoDBCheckBoxProps>()});
  t.push_back({otDBListBox,
               {ItemsCase<TVoDBListBoxProps>(LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT), FontCase<TVoDBListBoxProps>(),
                BrushCase<TVoDBListBoxProps>(WM_CTLCOLORLISTBOX), BorderCase<TVoDBListBoxProps>()},
               FontOf<TVoDBListBoxProps>()});
  t.push_back({otDBComboBox,
               {ItemsCase<TVoDBComboBoxProps>(CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT),
                FontCase<TVoDBComboBoxProps>(),
                // Made again as a drop-down list: the items stay.
                {u"Style", [](Ctx& c) { c.P<TVoDBComboBoxProps>().Style = 2; },
                 [](Ctx& c) {
                   // The low two bits of a combo's style tell its kind; CBS_DROPDOWNLIST has both
                   // set, and the three items from the Items key must still be there.
                   EXPECT_EQ(StyleOf(c.h()) & 3, CBS_DROPDOWNLIST);
                   EXPECT_EQ(SendMessageW(c.h(), CB_GETCOUNT, 0, 0), 3);
                 }}},
               FontOf<TVoDBComboBoxProps>(),
               {u"Style"}});
  // 60, 60 is well inside the group, away from its frame and buttons.
  t.push_back({otDBRadioGroup,
               {{u"Color", [](Ctx& c) { c.P<TVoDBRadioGroupProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 60, 60), kColorRef); }}},
               {}});
  t.push_back({otDBLookupListBox,
               {FontCase<TVoDBLookupListBoxProps>(), BorderCase<TVoDBLookupListBoxProps>(),
                BrushCase<TVoDBLookupListBoxProps>(WM_CTLCOLORLISTBOX)},
               FontOf<TVoDBLookupListBoxProps>()});
  t.push_back({otDBLookupComboBox,
               {FontCase<TVoDBLookupComboBoxProps>(), TabStopCase<TVoDBLookupComboBoxProps>()},
               FontOf<TVoDBLookupComboBoxProps>()});
  t.push_back({otDBRichText,
               {{u"Color", [](Ctx& c) { c.P<TVoDBRichTextProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(RichBackground(c.h()), kColorRef); }},
                BorderCase<TVoDBRichTextProps>(), TabStopCase<TVoDBRichTextProps>()},
               {u"Color", [](Ctx& c) { c.P<TVoDBRichTextProps>().Color = clRed; },
                [](Ctx& c) { return RichBackground(c.h()) == RGB(255, 0, 0); }, {}}});
  t.push_back({otDBImage,
               {{u"Color", [](Ctx& c) { c.P<TVoDBImageProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 20, 20), kColorRef); }},
                BorderCase<TVoDBImageProps>(), TabStopCase<TVoDBImageProps>()},
               {}});
  t.push_back({otDBNavigator,
               {{u"VisibleButtons", [](Ctx& c) { c.P<TVoDBNavigatorProps>().VisibleButtons = 0x0003; },
                 [](Ctx& c) {
                   // VisibleButtons 0x0003 has bit 1 set and bit 2 clear, so button 1 gets a
                   // rectangle and button 2 an empty one.
                   auto& nav = dynamic_cast<views::DbNavigatorView&>(c.view);
                   RECT shown = nav.ButtonRect(1), hidden = nav.ButtonRect(2);
                   EXPECT_FALSE(IsRectEmpty(&shown));
                   EXPECT_TRUE(IsRectEmpty(&hidden));
                 }},
                {u"TabStop", [](Ctx& c) { c.P<TVoDBNavigatorProps>().TabStop = true; },
                 [](Ctx& c) { EXPECT_TRUE(HasStyle(c.h(), WS_TABSTOP)); }}},
               {}});
  t.push_back({otDBGrid,
               {{u"Font", [](Ctx& c) { c.P<TVoDBGridProps>().Font = BigFont(); },
                 [](Ctx& c) {
                   // A row is the font's height and three pixels.
                   auto& grid = dynamic_cast<views::DbGridView&>(c.view);
                   // With the 30-pixel font a row is 33 pixels high.
                   EXPECT_EQ(grid.Model().Metrics().rowHeight, -kCell + 3);
                 }},
                {u"Color", [](Ctx& c) { c.P<TVoDBGridProps>().Color = kColor; },
                 [](Ctx& c) { EXPECT_EQ(ScreenPixel(c.h(), 60, 60), kColorRef); }},
                BorderCase<TVoDBGridProps>(), TabStopCase<TVoDBGridProps>()},
               {u"Options", [](Ctx& c) { c.P<TVoDBGridProps>().Options = 0; },
                [](Ctx& c) { return !dynamic_cast<views::DbGridView&>(c.view).Model().Has(dgTitles); },
                // The grid's model takes options, read-only and columns together.
                {u"ReadOnly", u"Columns"}}});
  return t;
}

// No members of its own: each test builds its forms through Win32FormTest.
class PropertyApplyTest : public Win32FormTest {};

// The object of a type in the table form (the sheet is on the notebook).
TVoObject& TableObject(TZephraForm& form, TObjectType type) {
  // The sheet is reached as the first child object of the notebook object rather than by its own
  // name.
  if (type == otTabSheet) return *form.GetVoObjectFromName(u"O" + IntToStr(otTabNotebook))->Objects.at(0);
  TVoObject* o = form.GetVoObjectFromName(u"O" + IntToStr(type));
  // A type missing from the form throws with its type name, ending the test with that message
  // instead of dereferencing null.
  if (!o) throw std::runtime_error("no object of type " + ToUtf8(ObjectTypeName(type)));
  return *o;
}

// Every object of the table on one form, in a grid of cells.
void BuildTableForm(TFormModel& m, const std::vector<TypeCase>& cases) {
  // Eight columns of 122 pixels and rows of 112 fit the table's cells: the last cell of a 42-cell
  // table starts at y 565 and ends at 671, inside 760.
  m.Width = 1000;
  m.Height = 760;
  int i = 0;
  for (const TypeCase& tc : cases) {
    // The tab sheet takes no cell of its own and does not advance i.
    if (tc.type == otTabSheet) continue;  // on the notebook
    TVoObject& o = AddObject(m, *m.PanelObject, tc.type, u"O" + IntToStr(tc.type));
    // Cell i goes to column i % 8 and row i / 8: i = 9 lands at (127, 117), 116 x 106 large.
    Place(o, 5 + (i % 8) * 122, 5 + (i / 8) * 112, 116, 106);
    if (tc.type == otTabNotebook) {
      // Named like the other cells, from its type number, but placed inside the notebook.
      TVoObject& sheet = AddObject(m, o, otTabSheet, u"O" + IntToStr(otTabSheet));
      Place(sheet, 0, 0, 100, 80);
    }
    // The radio button alone is 40 high instead of 106.
    if (tc.type == otRadioButton) o.Height = 40;
    ++i;
  }
}

TEST_F(PropertyApplyTest, EachKeyAppliedAloneShowsOnTheSameWindowAndReadsBack) {
  const std::vector<TypeCase> cases = Cases();
  AddForm(u"Main", [&](TFormModel& m) { BuildTableForm(m, cases); });
  TZephraForm& form = OpenWindow();
  // The frame is brought to the foreground so its children paint and answer as on a shown window.
  HWND frame = FrameOf(form);
  SetForegroundWindow(frame);
  for (const TypeCase& tc : cases) {
    SCOPED_TRACE(ToUtf8(ObjectTypeName(tc.type)));
    TVoObject& object = TableObject(form, tc.type);
    views::ObjectView& view = *views::ObjectView::Of(object);
    ObjectProps& props = *PropsOf(object);
    Ctx c{form, view, props};
    HWND made = view.Handle();
    for (const KeyCase& k : tc.keys) {
      SCOPED_TRACE(ToUtf8(k.key));
      // Flushes every pending paint of the frame and its children, so an invalidation found after
      // this key's apply comes from this key alone.
      RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      k.set(c);
      view.ApplyProperty(props, k.key);
      k.check(c);
      // Only keys listed in recreating may change the handle; for every other key the window must
      // be the one from before.
      const bool recreates = std::find(tc.recreating.begin(), tc.recreating.end(), StringView(k.key)) !=
                             tc.recreating.end();
      if (!recreates) {
        EXPECT_EQ(view.Handle(), made);
      }
      // A recreating key's new window becomes the baseline for the keys after it.
      made = view.Handle();
      // Even when the window is made again, the object keeps the same view object.
      EXPECT_EQ(views::ObjectView::Of(object), &view);
    }
  }
}

TEST_F(PropertyApplyTest, NoKeyAppliesTheWholeRecordOrMakesTheWindowAgain) {
  const std::vector<TypeCase> cases = Cases();
  AddForm(u"Main", [&](TFormModel& m) { BuildTableForm(m, cases); });
  TZephraForm& form = OpenWindow();
  int swept = 0;
  for (const TypeCase& tc : cases) {
    SCOPED_TRACE(ToUtf8(ObjectTypeName(tc.type)));
    TVoObject& object = TableObject(form, tc.type);
    views::ObjectView& view = *views::ObjectView::Of(object);
    ObjectProps& props = *PropsOf(object);
    Ctx c{form, view, props};
    // Const: in this sweep no key may change the window, recreating ones included, because their
    // values are left as they were.
    const HWND made = view.Handle();
    const Sentinel& s = tc.sentinel;
    // The sentinel's change goes into the record before any apply, and must not be on screen yet.
    if (s.key) {
      s.set(c);
      ASSERT_FALSE(s.shown(c)) << "the sentinel shows before any apply";
    }
    // Every top-level key the record visits, known to the table or not, is applied alone in turn.
    for (const String& key : KeyNames(props).names) {
      SCOPED_TRACE(ToUtf8(key));
      // A key documented to make the window again does not while its
      // value is unchanged.
      const bool showsSentinel = s.key && (key == s.key || std::find(s.alsoShowing.begin(), s.alsoShowing.end(),
                                                                     StringView(key)) != s.alsoShowing.end());
      // The sentinel's own key and the keys that rightly show it are left for the end, since
      // applying them would show the change.
      if (showsSentinel) continue;
      view.ApplyProperty(props, key);
      EXPECT_EQ(view.Handle(), made);
      if (s.key) {
        // After any other key the unapplied change must still be hidden; seeing it means that key
        // applied more of the record than itself.
        EXPECT_FALSE(s.shown(c));
      }
      ++swept;
    }
    // The key itself does show it.
    if (s.key) {
      // Applied last, under its own key, the change must now show, proving the sentinel's check
      // could see it.
      view.ApplyProperty(props, s.key);
      EXPECT_TRUE(s.shown(c));
    }
  }
  // Across all types more than 300 keys must have been applied, so the sweep fails if the key walk
  // returns too few names.
  EXPECT_GT(swept, 300);
}

// The types the factory has no view for: a frame with the type's name.
TEST_F(PropertyApplyTest, TypesWithoutAViewShowAFrameWithTheirName) {
  // Twelve types placed in a grid of six columns; a report is added separately below them.
  const TObjectType kinds[] = {otDBChart, otWebBrowser, otMediaPlayer, otLabel,     otText,      otFadeButton,
                               otShape,   otBalloon,    otNote,        otFlashPlayer, otPDFReader, otSlideShow};
  AddForm(u"Main", [&](TFormModel& m) {
    m.Width = 900;
    m.Height = 600;
    int i = 0;
    for (TObjectType k : kinds) {
      // Cells are 130 x 80 at 140-pixel columns and 90-pixel rows: the seventh type starts the
      // second row at (5, 95).
      Place(AddObject(m, *m.PanelObject, k, u"F" + IntToStr(k)), 5 + (i % 6) * 140, 5 + (i / 6) * 90, 130, 80);
      ++i;
    }
    // The report sits at y 200, below both rows of frames, with a 400 x 200 size of its own.
    TVoObject& report = AddObject(m, *m.PanelObject, otReport, u"Report");
    Place(report, 5, 200, 400, 200);
  });
  TZephraForm& form = OpenWindow();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (TObjectType k : kinds) {
    SCOPED_TRACE(ToUtf8(ObjectTypeName(k)));
    views::ObjectView& view = ViewOf(form, u"F" + IntToStr(k));
    // These views have no window; they are windowless items drawn by the container.
    EXPECT_EQ(view.Handle(), nullptr);
    auto* item = dynamic_cast<ui::WindowlessItem*>(&view);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Visible);
    ItemPicture picture(view);
    // The frame's corners: 0, 0 and 129, 79, the last pixel of a 130 x 80 cell, both in the button
    // shadow colour.
    EXPECT_EQ(picture.At(0, 0), shadow);
    EXPECT_EQ(picture.At(129, 79), shadow);
    EXPECT_EQ(picture.At(60, 60), kCanvas);  // inside, below the name: not filled
    // The name is drawn along the top.
    int inked = 0;
    // Scans the band along the top, x 3 to 99 and y 3 to 15, counting pixels that differ from the
    // canvas; more than ten means the name was drawn there.
    for (int x = 3; x < 100; ++x)
      for (int y = 3; y < 16; ++y) inked += picture.At(x, y) != kCanvas;
    EXPECT_GT(inked, 10);
    // Its record keys are accepted and change nothing.
    view.ApplyProperty(*PropsOf(*form.GetVoObjectFromName(u"F" + IntToStr(k))), u"Color");
    EXPECT_EQ(ItemPixel(view, 0, 0), shadow);
  }
  // A report shows its frame too.
  ItemPicture report(ViewOf(form, u"Report"));
  // The report's corners at 0, 0 and 399, 199, the last pixel of its 400 x 200 cell, carry the
  // same shadow frame.
  EXPECT_EQ(report.At(0, 0), shadow);
  EXPECT_EQ(report.At(399, 199), shadow);
}

}  // namespace
}  // namespace kv::test
