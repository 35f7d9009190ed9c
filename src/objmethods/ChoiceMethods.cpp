// Check boxes, radio buttons, list and combo boxes, and the value controls
// (SpinEdit, DateTimePicker, ColorBox, TrackBar, ProgressBar, ScrollBar,
// MonthCalendar; these act on the desktop only).
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "components/VisualEdits.h"
#include "methods/MethodSupport.h"
#include "methods/StringListObject.h"
#include "objmethods/ObjectAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {
namespace {


// ---- CheckBox and RadioButton ------------------------------------------------

template <class T>
void CheckMethod(MethodCall& c) {
  // LiveProps returns nullptr unless element 0 is a placed object whose record is of class T, so a
  // call on another class does nothing. It also reads the view's live state into the record first,
  // so GetValue reports the check the user last set on screen.
  T* p = LiveProps<T>(c);
  if (p == nullptr) return;
  bool value = false;
  String text;
  if (c.method == u"SetValue") {
    // The value is set by key through the property service, not written to p->Checked, so the view
    // is told of it. An argument that is not a boolean leaves the box unchanged.
    if (GetBooleanArgument(Given(c, 1), value)) SetPlacedProperty(c, u"Checked", value);
  } else if (c.method == u"GetValue") {
    SetBooleanResult(Given(c, 1), p->Checked);
  } else if (c.method == u"SetCaption") {
    if (GetStringArgument(Given(c, 1), text)) SetPlacedProperty(c, u"Caption", std::move(text));
  } else if (c.method == u"GetCaption") {
    SetStringResult(Given(c, 1), p->Caption);
  } else if (c.method == u"SetFocus") {
    FocusPlacedControl(c);
  }
}

// ---- ListBox and ComboBox ----------------------------------------------------

template <class T>
void ListMethod(MethodCall& c) {
  T* p = LiveProps<T>(c);
  if (p == nullptr) return;
  // The record keeps the items as one text. It is split into lines on every call, and all index
  // lookups below work on that split copy.
  std::vector<String> items = SplitArgumentLines(p->Items);
  const int32_t count = static_cast<int32_t>(items.size());
  // An ItemIndex outside 0..count-1 counts as no selection. For example, ItemIndex 5 with 3 items
  // reads as text "" and index -1.
  const bool selected = p->ItemIndex >= 0 && p->ItemIndex < count;
  int32_t index = 0;
  String text;
  const StringView m = c.method;
  if (m == u"GetText") {
    SetStringResult(Given(c, 1), selected ? items[static_cast<size_t>(p->ItemIndex)] : String());
  } else if (m == u"SetText") {
    // A drop-down list: selects the first item with exactly that text;
    // none keeps the selection.
    if (!GetStringArgument(Given(c, 1), text)) return;
    // The first match wins: with items "a", "b", "a" and text "a", index 0 is selected. With no
    // match the method returns and ItemIndex is unchanged.
    for (int32_t i = 0; i < count; ++i)
      if (items[static_cast<size_t>(i)] == text) {
        SetPlacedProperty(c, u"ItemIndex", i);
        return;
      }
  } else if (m == u"SetItemIndex") {
    // Only the upper bound is checked here: index 3 with 3 items is ignored, while a negative
    // value is passed on as given.
    if (!GetIntegerArgument(Given(c, 1), index) || index >= count) return;
    SetPlacedProperty(c, u"ItemIndex", index);
  } else if (m == u"GetItemIndex") {
    // Reports -1 instead of the stored value whenever the stored index is out of range.
    SetIntegerResult(Given(c, 1), selected ? p->ItemIndex : -1);
  } else if (m == u"SetFocus") {
    FocusPlacedControl(c);
  } else if (StringListMethod(m, items, c, 1)) {
    p->Items = LinesToText(items);
    // A delete or clear can leave the old index past the end. For example, index 2 after the list
    // shrinks to 2 items becomes -1.
    if (p->ItemIndex >= static_cast<int32_t>(items.size())) p->ItemIndex = -1;
    // The record was edited directly, so PlacedPropertyChanged sends the one notification for
    // Items instead of a set by key.
    PlacedPropertyChanged(c, u"Items");
  }
}

// ---- value controls ----------------------------------------------------------

template <class T>
void Position(MethodCall& c, bool set) {
  T* p = LiveProps<T>(c);
  // Value controls act only on the desktop. In a web call both get and set return at once, and the
  // result variable keeps its old value.
  if (p == nullptr || c.isWeb) return;
  if (!set) {
    SetIntegerResult(Given(c, 1), p->Position);
    return;
  }
  int32_t v = 0;
  if (GetIntegerArgument(Given(c, 1), v)) SetPlacedProperty(c, u"Position", v);  // kept inside the range
}

// Works like Position, but the spin edit's number is its Value property.
void SpinValue(MethodCall& c, bool set) {
  auto* p = LiveProps<TVoSpinEditProps>(c);
  if (p == nullptr || c.isWeb) return;
  if (!set) {
    SetIntegerResult(Given(c, 1), p->Value);
    return;
  }
  int32_t v = 0;
  if (GetIntegerArgument(Given(c, 1), v)) SetPlacedProperty(c, u"Value", v);  // inside the range, Text follows
}

// field points at the record's date member and name is its property key, so one template serves
// DateTimePicker (DateTime) and MonthCalendar (Date). The member and the key must name the same
// property, or a get would not read back what a set wrote.
template <class T>
void DateValue(MethodCall& c, bool set, double T::*field, const char16_t* name) {
  T* p = LiveProps<T>(c);
  if (p == nullptr || c.isWeb) return;
  if (!set) {
    SetDateTimeResult(Given(c, 1), p->*field);
    return;
  }
  double v = 0;
  if (GetDateTimeArgument(Given(c, 1), v)) SetPlacedProperty(c, name, v);  // a day of the calendar
}

// Colours pass as 32-bit integers through GetColorArgument and SetColorResult.
void SelectedColor(MethodCall& c, bool set) {
  auto* p = LiveProps<TVoColorBoxProps>(c);
  if (p == nullptr || c.isWeb) return;
  if (!set) {
    SetColorResult(Given(c, 1), p->Selected);
    return;
  }
  int32_t v = 0;
  if (GetColorArgument(Given(c, 1), v)) SetPlacedProperty(c, u"Selected", v);
}

}  // namespace

// Each name is attached to both classes, each with its own template instance, so the class check
// inside LiveProps is what separates them. SetFocus is on this list, so CheckMethod handles it
// too.
void RegisterChoiceObjectMethods() {
  for (const char16_t* name : {u"SetValue", u"GetValue", u"SetCaption", u"GetCaption", u"SetFocus"}) {
    AttachMethodHandler(otCheckBox, name, CheckMethod<TVoCheckBoxProps>);
    AttachMethodHandler(otRadioButton, name, CheckMethod<TVoRadioButtonProps>);
  }
  // Of these names, the last seven reach ListMethod's final branch and are handled by
  // StringListMethod.
  for (const char16_t* name : {u"GetText", u"SetText", u"SetItemIndex", u"GetItemIndex", u"SetFocus", u"GetItem",
                               u"GetItemCount", u"AddItem", u"DeleteItem", u"ClearItems", u"GetItemsText",
                               u"SetItemsText"}) {
    AttachMethodHandler(otListBox, name, ListMethod<TVoListBoxProps>);
    AttachMethodHandler(otComboBox, name, ListMethod<TVoComboBoxProps>);
  }
  // The lambdas fix the set flag, so one function serves both the Set and the Get method of each
  // pair.
  AttachMethods(otSpinEdit, {{u"SetValue", [](MethodCall& c) { SpinValue(c, true); }},
                             {u"GetValue", [](MethodCall& c) { SpinValue(c, false); }},
                             {u"SetFocus", FocusPlacedControl}});
  AttachMethods(otDateTimePicker,
                {{u"SetDateTime",
                  [](MethodCall& c) { DateValue(c, true, &TVoDateTimePickerProps::DateTime, u"DateTime"); }},
                 {u"GetDateTime",
                  [](MethodCall& c) { DateValue(c, false, &TVoDateTimePickerProps::DateTime, u"DateTime"); }},
                 {u"SetFocus", FocusPlacedControl}});
  // MonthCalendar, unlike DateTimePicker, gets no SetFocus.
  AttachMethods(otMonthCalendar,
                {{u"SetDate", [](MethodCall& c) { DateValue(c, true, &TVoMonthCalendarProps::Date, u"Date"); }},
                 {u"GetDate", [](MethodCall& c) { DateValue(c, false, &TVoMonthCalendarProps::Date, u"Date"); }}});
  AttachMethods(otColorBox, {{u"SetSelectedColor", [](MethodCall& c) { SelectedColor(c, true); }},
                             {u"GetSelectedColor", [](MethodCall& c) { SelectedColor(c, false); }}});
  AttachMethods(otTrackBar, {{u"SetPosition", [](MethodCall& c) { Position<TVoTrackBarProps>(c, true); }},
                             {u"GetPosition", [](MethodCall& c) { Position<TVoTrackBarProps>(c, false); }}});
  AttachMethods(otProgressBar, {{u"SetPosition", [](MethodCall& c) { Position<TVoProgressBarProps>(c, true); }},
                                {u"GetPosition", [](MethodCall& c) { Position<TVoProgressBarProps>(c, false); }}});
  AttachMethods(otScrollBar, {{u"SetPosition", [](MethodCall& c) { Position<TVoScrollBarProps>(c, true); }},
                              {u"GetPosition", [](MethodCall& c) { Position<TVoScrollBarProps>(c, false); }}});
}

}  // namespace kv
