// Views of the data-aware picture and rich-text controls: the field's
// blob shown (a picture decoded and drawn, a document streamed into a rich
// edit) and their built-in menus ("Load from File...", Cut, Copy, Paste)
// unless the object has a popup menu of its own.
#pragma once
#include <memory>

#include "objmethods/DataControlMethods.h"
#include "win32/ui/Picture.h"
#include "win32/views/DbViews.h"

namespace kv::views {

class DbImageView : public DbFieldView, public IPictureClipboardView {
 public:
  DbImageView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBImageProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void MouseUp(int button, int x, int y) override;
  bool HasPicture() const { return picture_ != nullptr; }

  // The menu's operations (also on Ctrl+L, Ctrl+X, Ctrl+C, Ctrl+V).
  void LoadFromFile();
  bool LoadPictureFile(StringView path);  // false after the message
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard() override;

 private:
  void ShowRecord() override;
  void Paint(HDC dc);
  bool Store(std::string bytes);
  TVoDBImageProps& props_;
  std::shared_ptr<ui::DecodedPicture> picture_;
  bool damaged_ = false;  // the field holds bytes that are no picture
};

class DbRichTextView : public DbFieldView {
 public:
  DbRichTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBRichTextProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void MouseUp(int button, int x, int y) override;
  void LoadFromFile();
  bool LoadDocumentFile(StringView path);  // false after the message

 private:
  void ShowRecord() override;
  void StreamIn(const std::string& bytes);
  std::string StreamOut();
  bool WriteField(String& error);
  TVoDBRichTextProps& props_;
  bool changed_ = false;
};

}  // namespace kv::views
