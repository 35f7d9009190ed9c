// Views of the date controls: the date-time picker (date or time, short or
// long date, drop-down calendar or up-down buttons, a custom format) and
// the month calendar. Values outside the years the controls can show are
// shown at the nearer end of that span.
#pragma once
#include "components/VisualEdits.h"
#include "win32/views/ObjectView.h"

namespace kv::views {

class DateTimePickerView : public WindowedView {
 public:
  DateTimePickerView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDateTimePickerProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void Recreate(DWORD style);
  // The creation styles of kind, date format and date mode.
  DWORD Style() const;
  void SetValue(double value);
  void SetFonts();
  void SetFormat();
  TVoDateTimePickerProps& props_;
  DWORD style_ = 0;
  double shown_ = 0;  // the value set last, kept exact while the control shows it
  SYSTEMTIME shownTime_{};
};

class MonthCalendarView : public WindowedView {
 public:
  MonthCalendarView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoMonthCalendarProps& props);
  void ApplyProperties(const ObjectProps& props) override;
  void ApplyProperty(const ObjectProps& props, StringView name) override;
  void ReadLiveState(ObjectProps& props) override;

 private:
  void SetDate();
  TVoMonthCalendarProps& props_;
  double shown_ = 0;
  SYSTEMTIME shownTime_{};
};

// A stored date-time as the controls take it, clamped to 1 January 1753 ..
// 31 December 9999 at midnight (the latest moment the calendar accepts);
// and back.
double ClampDate(double value);
SYSTEMTIME ToSystemTime(double value);
double FromSystemTime(const SYSTEMTIME& st);

}  // namespace kv::views
