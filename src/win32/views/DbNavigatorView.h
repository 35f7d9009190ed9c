// View of the data navigator: its visible buttons side by side, painted
// with their glyphs, enabled by the data set's state, each with its hint;
// a click runs the button's operation (delete asks first when set up to).
#pragma once
#include "components/DbControls.h"
#include "data/NavigatorModel.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class DbNavigatorView : public WindowedView, public IDataControl {
 public:
  DbNavigatorView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBNavigatorProps& props);
  void BindDataSet(TDbDataSet* dataSet) override;
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  void Place(const RECT& r) override;
  // A button's operation as a click on it (tests and keyboard).
  void Press(int button);
  RECT ButtonRect(int button) const;  // empty for a hidden button
  const TDbNavigatorModel& Model() const { return *model_; }

 private:
  void Paint(HDC dc);
  void UpdateHints();
  int ButtonAt(POINT pt) const;
  TVoDBNavigatorProps& props_;
  std::unique_ptr<TDbNavigatorModel> model_;
  TDbDataSet* dataSet_ = nullptr;
  int pressed_ = -1;
};

}  // namespace kv::views
