// View of the data grid: an owner-drawn window over the grid model
// (data/GridModel.h). It paints the titles, the indicator, the rows on
// screen and the lines with the stored fonts and colours, keeps its scroll
// bars in step with the data set, resizes columns with the mouse, and edits
// a cell in place with an edit control over it.
#pragma once
#include <memory>

#include "data/GridModel.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class DbGridView : public WindowedView, public IDataControl {
 public:
  DbGridView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBGridProps& props);
  ~DbGridView() override;
  void BindDataSet(TDbDataSet* dataSet) override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void SetFocus() override;

  TDbGridModel& Model() { return *model_; }
  bool Editing() const { return editor_ != nullptr; }
  // Opens the in-place editor on the current cell (initial: replaces the text).
  bool OpenEditor(const std::wstring* initial = nullptr);
  // Writes the editor's text into the field; false (after the message) keeps it open.
  bool CommitEditor();
  void CloseEditor();
  // What the editor shows (tests).
  std::wstring EditorText() const;
  void SetEditorText(const std::wstring& text);

 private:
  class EditorInput;
  void Paint(HDC dc, const RECT& client);
  void Measure();
  void Changed();
  void UpdateScrollBars();
  void PlaceEditor();
  bool Key(WPARAM vk);
  void Report(const String& error);
  TVoDBGridProps& props_;
  std::unique_ptr<TDbGridModel> model_;
  TDbDataSet* dataSet_ = nullptr;
  std::shared_ptr<ui::Control> editor_;
  std::unique_ptr<EditorInput> editorInput_;
  int64_t editorRow_ = -1;
  int editorCol_ = -1;
  int resizing_ = -1;  // column whose right edge is dragged
  int resizeStart_ = 0, resizeWidth_ = 0;
  bool painting_ = false;
};

}  // namespace kv::views
