// The methods of the data-aware controls on the desktop: SetFocus of the
// grid and the field controls, the item-list methods of the DB list box,
// combo box and radio group, and the DB image's PasteFromClipboard.
#pragma once

namespace kv {

// A view that pastes a picture from the clipboard into its field.
class IPictureClipboardView {
 public:
  virtual ~IPictureClipboardView() = default;
  virtual void PasteFromClipboard() = 0;
};

void RegisterDataControlMethods();

}  // namespace kv
