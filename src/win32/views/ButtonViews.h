// Views of the push button, check box and radio button.
#pragma once
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class StandardButtonView : public WindowedView {
 public:
  StandardButtonView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoStandardButtonProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool DefaultButton() const override { return props_.Default; }
  bool CancelButton() const override { return props_.Cancel; }
  void PerformClick() override { Click(); }

 private:
  DWORD Style() const;
  TVoStandardButtonProps& props_;
};

// Check box and radio button share the colour and caption handling.
class CheckViewBase : public WindowedView {
 public:
  using WindowedView::WindowedView;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  void Setup(const String& caption, const TFont& font, uint8_t alignment, bool wordWrap, bool tabStop,
             DWORD kind);
  // The button styles of those properties.
  static DWORD Style(uint8_t alignment, bool wordWrap, bool tabStop, DWORD kind);
  // One of the keys both share (caption, font, alignment, word wrap, colour,
  // tab stop); false for any other key.
  bool ApplyShared(StringView name, const String& caption, const TFont& font, int32_t color, uint8_t alignment,
                   bool wordWrap, bool tabStop, DWORD kind);
  virtual void Toggle() = 0;
  int32_t color_ = 0;
  TFont font_;
};

class CheckBoxView : public CheckViewBase {
 public:
  CheckBoxView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoCheckBoxProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  void PerformClick() override { Toggle(); }

 private:
  void Toggle() override;
  void ShowState();
  TVoCheckBoxProps& props_;
};

class RadioButtonView : public CheckViewBase {
 public:
  RadioButtonView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoRadioButtonProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool RadioButton() const override { return true; }
  void PerformClick() override { Toggle(); }
  // Checks or unchecks this button; checking unchecks the other radio
  // buttons of the same parent.
  void SetChecked(bool checked);

 private:
  void Toggle() override;
  TVoRadioButtonProps& props_;
};

}  // namespace kv::views
