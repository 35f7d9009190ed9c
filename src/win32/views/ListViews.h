// Views of the list box and the combo box.
#pragma once
#include "components/VisualEdits.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

// The items of a stored list (lines each ending CR LF), at most the
// display limit of them.
std::vector<std::wstring> SplitItems(const String& lines);

class ListBoxView : public WindowedView {
 public:
  ListBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoListBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Recreate();
  void FillItems();
  void SelectIndex();
  void SetBorder();
  TVoListBoxProps& props_;
  bool multiSelect_ = false;
};

class ComboBoxView : public WindowedView {
 public:
  ComboBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoComboBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The window's height holds the drop-down list too.
  void Place(const RECT& r) override;

 private:
  void FillItems();
  void SelectIndex();
  TVoComboBoxProps& props_;
  int height_ = 0;
};

}  // namespace kv::views
