// Views of the objects that hold others: panel (and the form's page panel),
// group box, scroll box, tab notebook and its sheets.
#pragma once
#include <vector>

#include "components/VisualContainers.h"
#include "win32/ui/Picture.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

// A view whose window is one of our containers: child windows and
// windowless children live on it.
class ContainerView : public WindowedView {
 public:
  ContainerView(TVoObject& object, TVoObject* parent, TFormModel* form, DWORD exStyle);
  HWND ChildHost() const override { return Handle(); }
  ui::Container* ItemHost() const override { return container_.get(); }
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // Switches the client edge of bsSingle on or off.
  void SetBorder(bool single);

 protected:
  void Repaint();
  std::shared_ptr<ui::Container> container_;
};

class PanelView : public ContainerView {
 public:
  PanelView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoPanelProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;

 private:
  void PaintPanel(HDC dc, const RECT& client);
  TVoPanelProps& props_;
  std::shared_ptr<ui::DecodedPicture> picture_;
};

class GroupBoxView : public ContainerView {
 public:
  GroupBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoGroupBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;

 private:
  TVoGroupBoxProps& props_;
};

// Scroll box: scroll bars appear when the children reach past the client
// area; scrolling moves the children (windows and windowless ones alike).
class ScrollBoxView : public ContainerView {
 public:
  ScrollBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoScrollBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void AfterChildren(const TVoObject&) override { UpdateScrollBars(); }
  POINT ScrollOffset() const override { return scroll_; }
  void ScrollTo(int x, int y);
  void UpdateScrollBars();

 private:
  TVoScrollBoxProps& props_;
  POINT scroll_{0, 0};
};

class TabSheetView;

class TabNotebookView : public ContainerView {
 public:
  TabNotebookView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTabNotebookProps& props);
  ~TabNotebookView() override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void AfterChildren(const TVoObject& object) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  void AddSheet(TabSheetView* sheet);
  void RemoveSheet(TabSheetView* sheet);
  void SheetChanged(TabSheetView* sheet);
  // The area sheets fill, in the notebook's client coordinates.
  RECT PageArea() const;
  int ActivePage() const;
  void ActivatePage(int index);

 private:
  void RebuildTabs();
  void LayoutSheets();
  void ApplyTabFont();
  void ApplyTabStop();
  TVoTabNotebookProps& props_;
  std::shared_ptr<ui::Control> tabs_;
  std::vector<TabSheetView*> sheets_;
};

class TabSheetView : public ContainerView {
 public:
  TabSheetView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTabSheetProps& props);
  ~TabSheetView() override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) override;
  const String& Caption() const { return props_.Caption; }
  void SetNotebook(TabNotebookView* notebook) { notebook_ = notebook; }
  bool SheetVisible() const { return visible_; }

 private:
  TVoTabSheetProps& props_;
  TabNotebookView* notebook_ = nullptr;
  bool visible_ = true;
};

}  // namespace kv::views
