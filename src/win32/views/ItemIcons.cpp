/*
 * Keeps per-item icons that are drawn only when first needed. Reset allocates every slot at once
 * and records each slot's source item. Ensure draws a slot the first time it is asked for it, and
 * Forget drops records of deleted items so undrawn slots stay blank. Draw renders the item's
 * decoded picture, or a silver frame, then builds a one-bit mask from the fuchsia pixels and
 * replaces the slot. Decoded pictures are cached by class name and data.
 */
#include "win32/views/ItemIcons.h"

#include <algorithm>

#include "win32/views/ImageListView.h"

namespace kv::views {
namespace {

constexpr COLORREF kFuchsia = RGB(255, 0, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr DWORD kDestAndNotSource = 0x00220326;  // DSna
constexpr size_t kMaxDecoded = 64;                // decoded pictures kept for reuse

}  // namespace

ItemIconList::~ItemIconList() {
  if (list_) ImageList_Destroy(list_);
}

HIMAGELIST ItemIconList::Reset(int width, int height, COLORREF back, std::vector<const TListViewItem*> sources) {
  // The old handle is handed back, not destroyed, because the view may still be showing it.
  HIMAGELIST old = list_;
  const size_t count =
      static_cast<size_t>(ImagesWithinBudget(static_cast<int64_t>(sources.size()), width, height));
  // Sources past the budget are dropped, so Ensure ignores those slot numbers.
  sources.resize(count);
  list_ = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, static_cast<int>(std::max<size_t>(count, 1)), 64);
  // The slots exist at once (one allocation); each is drawn when first shown.
  if (list_ && !ImageList_SetImageCount(list_, static_cast<UINT>(count))) sources.clear();
  width_ = width;
  height_ = height;
  back_ = back;
  sources_ = std::move(sources);
  drawn_.assign(sources_.size(), false);
  decoded_.clear();
  return old;
}

void ItemIconList::Forget(const std::unordered_set<const TListViewItem*>& live) {
  for (auto& source : sources_)
    if (source != nullptr && !live.count(source)) source = nullptr;
}

void ItemIconList::Ensure(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= sources_.size() || drawn_[static_cast<size_t>(slot)]) return;
  const TListViewItem* source = sources_[static_cast<size_t>(slot)];
  if (source == nullptr) return;
  // The slot is marked before drawing, so a Draw that fails is not retried.
  drawn_[static_cast<size_t>(slot)] = true;
  Draw(static_cast<size_t>(slot), *source);
}

void ItemIconList::Draw(size_t slot, const TListViewItem& source) {
  const int w = width_, h = height_;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HDC maskDc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  // 24 bits: no alpha byte, so a fuchsia pixel the picture blended in
  // compares equal to fuchsia when the mask is made.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height gives top-down rows.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP image = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  // If any GDI object is missing, the slot is left as it is.
  if (!dc || !maskDc || !image || !mask) {
    if (mask) DeleteObject(mask);
    if (image) DeleteObject(image);
    if (maskDc) DeleteDC(maskDc);
    if (dc) DeleteDC(dc);
    return;
  }
  HGDIOBJ oldImage = SelectObject(dc, image);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  const RECT all{0, 0, w, h};
  // Tree icons are inset by one pixel; for example, a 16x16 cell draws into 1..15 on both axes.
  const RECT inner = tree_ ? RECT{1, 1, std::max(1, w - 1), std::max(1, h - 1)} : all;
  HBRUSH fill = CreateSolidBrush(tree_ ? kFuchsia : back_);
  FillRect(dc, &all, fill);
  ItemIcon icon = tree_ ? TreeNodeIcon(source) : ListItemIcon(source);
  std::shared_ptr<ui::DecodedPicture> picture;
  if (icon.Kind == ItemIconKind::Picture) {
    auto key = std::make_pair(icon.Picture->ClassName, icon.Picture->Data);
    auto it = decoded_.find(key);
    if (it == decoded_.end()) {
      if (decoded_.size() >= kMaxDecoded) decoded_.clear();  // many distinct pictures: keep memory bounded
      // Whatever DecodePicture answers is stored, so each key is decoded at most once while
      // cached; an empty answer falls back to the frame below.
      it = decoded_.emplace(std::move(key), ui::DecodePicture(*icon.Picture)).first;
    }
    picture = it->second;
  }
  if (picture) {
    picture->Draw(dc, inner);
  } else {
    HPEN pen = CreatePen(PS_SOLID, 1, kSilver);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // In a tree, the frame is hollow so its inside stays fuchsia and so transparent; in a list, it
    // is filled with the view's colour.
    HGDIOBJ oldBrush = SelectObject(dc, tree_ ? GetStockObject(NULL_BRUSH) : fill);
    Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  DeleteObject(fill);
  // Fuchsia is transparent: the mask is 1 there and the image black, as
  // ImageList_AddMasked leaves them.
  SetBkColor(dc, kFuchsia);
  // Copying colour to monochrome sets a mask bit to 1 where the pixel equals the background colour
  // (fuchsia), and to 0 elsewhere.
  BitBlt(maskDc, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(0, 0, 0));
  // With white background and black text, the mask's 1 bits become white, and DSna (dest AND NOT
  // source) turns those image pixels black.
  BitBlt(dc, 0, 0, w, h, maskDc, 0, 0, kDestAndNotSource);
  SelectObject(maskDc, oldMask);
  SelectObject(dc, oldImage);
  // The image list keeps its own copies, so both bitmaps are deleted just below.
  ImageList_Replace(list_, static_cast<int>(slot), image, mask);
  DeleteObject(mask);
  DeleteObject(image);
  DeleteDC(maskDc);
  DeleteDC(dc);
}

}  // namespace kv::views
