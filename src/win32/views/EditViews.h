// Views of the text boxes: edit, memo and rich text.
#pragma once
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

// Shared colour and change handling of the edit controls.
class TextBoxView : public WindowedView {
 public:
  using WindowedView::WindowedView;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  bool Create(const wchar_t* className, DWORD style);
  // The text-box fields of edits, mask edits and spin edits: colours, font,
  // letter case, tab stop, border, password character and length limit.
  void ApplyBox(const TEditBoxFields& box);
  // One key of those fields; false for any other key.
  bool ApplyBoxField(const TEditBoxFields& box, StringView name);
  void SetText(const std::wstring& text);
  void SetStyleBits(LONG_PTR mask, LONG_PTR bits);
  void SetClientEdge(bool on);
  void SetColor(int32_t color);
  void SetTextFont(const TFont& font);
  int32_t color_ = 0;
  TFont font_;
};

class EditView : public TextBoxView {
 public:
  EditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoEditProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;

 private:
  TVoEditProps& props_;
};

class MemoView : public TextBoxView {
 public:
  MemoView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoMemoProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;

 private:
  void ApplyStyles();
  TVoMemoProps& props_;
};

class RichTextView : public TextBoxView {
 public:
  RichTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoRichTextProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;

 private:
  void LoadDocument();
  void ApplyFont();
  void ApplyAlignment();
  void ApplyStyles();
  TVoRichTextProps& props_;
};

}  // namespace kv::views
