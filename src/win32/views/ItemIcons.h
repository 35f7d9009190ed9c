// The own icons of a tree or list view: one slot per item image index, each
// drawn from its item's record the first time the view shows it (the views
// ask through I_IMAGECALLBACK). A view of ten thousand items draws the few
// dozen it shows, not ten thousand.
//
// A slot keeps the record it was made for: after an item is deleted the
// others keep their image indexes and so their icons, until the next
// rebuild gives every item its position again.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "components/ViewItems.h"
#include "win32/ui/Picture.h"

namespace kv::views {

class ItemIconList {
 public:
  // tree: icons on fuchsia inset by a pixel, frames with a transparent
  // inside; else (list) icons over the view's colour, frames filled with it.
  ItemIconList(bool tree) : tree_(tree) {}
  ~ItemIconList();
  ItemIconList(const ItemIconList&) = delete;
  ItemIconList& operator=(const ItemIconList&) = delete;

  HIMAGELIST Handle() const { return list_; }
  bool SameLooks(int width, int height, COLORREF back) const {
    return list_ && width == width_ && height == height_ && back == back_;
  }
  // New slots: slot i shows the icon of sources[i] (nullptr: none), none
  // drawn yet; slots past the pixel budget are left out. Answers the
  // previous list, which the caller destroys once the view no longer shows it.
  HIMAGELIST Reset(int width, int height, COLORREF back, std::vector<const TListViewItem*> sources);
  // Slots whose records are not in live lose them; those already drawn
  // keep their icon.
  void Forget(const std::unordered_set<const TListViewItem*>& live);
  // Draws slot (once) from its record; nothing outside the slots.
  void Ensure(int slot);

 private:
  void Draw(size_t slot, const TListViewItem& source);
  const bool tree_;
  HIMAGELIST list_ = nullptr;
  int width_ = 0, height_ = 0;
  COLORREF back_ = 0;
  std::vector<const TListViewItem*> sources_;
  std::vector<bool> drawn_;
  // Items often share a picture: each distinct one is decoded once.
  std::map<std::pair<String, std::vector<uint8_t>>, std::shared_ptr<ui::DecodedPicture>> decoded_;
};

}  // namespace kv::views
