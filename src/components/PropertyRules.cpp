/*
 * A table of rules keyed by object type and property key, each with an optional check that may
 * adjust or refuse an incoming value before it is stored, and an optional follow-up that brings
 * dependent fields in step after the store. PropertyRuleOf finds a rule by scanning the table.
 * Every check here passes a value of any other variant type through unchanged, so WriteField's own
 * type test reports it as WrongType. ClampPosition serves the three bar types and is also exported
 * for other callers.
 */
#include "components/PropertyRules.h"

#include <algorithm>
#include <cmath>

#include "components/VisualEdits.h"
#include "components/VisualViews.h"

namespace kv {
namespace {

// The first and last day a date-time value may name (0001-01-01 and
// 9999-12-31 23:59:59.999).
constexpr double kFirstDay = -693593.0, kLastDay = 2958466.0;

// Clamps rather than refuses. With Min 0 and Max 100, 150 becomes 100; with Min 100 and Max 0
// (stored upside down), -5 becomes 0. The static_cast relies on each table row pairing T with its
// own object type.
template <class T>
bool Position(const ObjectProps& props, PropertyValue& value) {
  auto* v = std::get_if<int32_t>(&value);
  if (v == nullptr) return true;  // the field refuses the type
  const auto& p = static_cast<const T&>(props);
  *v = ClampPosition(*v, p.Min, p.Max);
  return true;
}

// Clamps only when MinValue < MaxValue. An equal or inverted range, such as the 0 and 0 pair,
// leaves the value unbounded. With 1..10, 12 is stored as 10.
bool SpinValue(const ObjectProps& props, PropertyValue& value) {
  auto* v = std::get_if<int32_t>(&value);
  const auto& p = static_cast<const TVoSpinEditProps&>(props);
  if (v != nullptr && p.MinValue < p.MaxValue) *v = std::clamp(*v, p.MinValue, p.MaxValue);
  return true;
}

// Refuses NaN, infinities and days outside kFirstDay..kLastDay rather than clamping them.
bool CalendarDay(const ObjectProps&, PropertyValue& value) {
  auto* v = std::get_if<double>(&value);
  return v == nullptr || (std::isfinite(*v) && *v >= kFirstDay && *v <= kLastDay);
}

bool NotNegative(const ObjectProps&, PropertyValue& value) {
  auto* v = std::get_if<int32_t>(&value);
  return v == nullptr || *v >= 0;
}

bool ItemIndex(const ObjectProps&, PropertyValue& value) {
  auto* v = std::get_if<int32_t>(&value);
  return v == nullptr || *v >= -1;
}

// Runs after Checked was stored, so State always ends as 1 or 0 to match it.
void CheckState(ObjectProps& props) {
  auto& p = static_cast<TVoCheckBoxProps&>(props);
  p.State = p.Checked ? 1 : 0;
}

// Runs after the possibly clamped Value was stored, so Text shows the stored number.
void SpinText(ObjectProps& props) {
  auto& p = static_cast<TVoSpinEditProps&>(props);
  p.Text = IntToStr(p.Value);
}

const PropertyRule kRules[] = {
    {otTrackBar, u"Position", Position<TVoTrackBarProps>, nullptr},
    {otProgressBar, u"Position", Position<TVoProgressBarProps>, nullptr},
    {otScrollBar, u"Position", Position<TVoScrollBarProps>, nullptr},
    {otSpinEdit, u"Value", SpinValue, SpinText},
    {otCheckBox, u"Checked", nullptr, CheckState},
    {otDateTimePicker, u"DateTime", CalendarDay, nullptr},
    {otMonthCalendar, u"Date", CalendarDay, nullptr},
    {otTimer, u"Interval", NotNegative, nullptr},
    {otListBox, u"ItemIndex", ItemIndex, nullptr},
    {otComboBox, u"ItemIndex", ItemIndex, nullptr},
};

}  // namespace

// Linear scan, returning the first row that matches both type and key.
const PropertyRule* PropertyRuleOf(TObjectType type, StringView key) {
  for (const PropertyRule& rule : kRules)
    if (rule.type == type && key == rule.key) return &rule;
  return nullptr;
}

int32_t ClampPosition(int32_t value, int32_t min, int32_t max) {
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace kv
