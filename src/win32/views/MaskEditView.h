// The mask edit: an edit whose keys, pastes and deletions go through the
// object's edit mask (components/EditMask.h). Leaving the box with some but
// not all required positions filled shows the mask's message and returns
// the focus to the box (not in the designer). Without a usable mask it is
// a plain edit.
#pragma once
#include "components/EditMask.h"
#include "win32/views/EditViews.h"

namespace kv::views {

class MaskEditView : public TextBoxView {
 public:
  MaskEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoMaskEditProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowText();
  // Puts the mask's display into the box with the caret at caret; a user's
  // edit raises the change event.
  void Update(size_t caret);
  void Selection(size_t& from, size_t& to) const;
  void Paste();
  void CutSelection(bool copy);
  void CheckOnExit();
  TVoMaskEditProps& props_;
  EditMask mask_;
  bool checking_ = false;
};

}  // namespace kv::views
