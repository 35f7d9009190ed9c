/*
 * Binds the track bar, progress bar, scroll bar and spin edit records to live common controls.
 * Each view's ApplyProperties pushes the whole record to its window, ApplyProperty pushes only
 * what one key touches, and ReadLiveState copies what the user moved back into the record. Range
 * orders Min and Max and clamps positions, so inverted or out-of-range records still display. The
 * updating_ flag is raised around the program's own changes, so the scroll notifications they
 * cause do not reach the form as change events.
 */
#include "win32/views/RangeViews.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>

#include "win32/Win32Platform.h"
#include "win32/views/PropertyKeys.h"
#include "win32/views/StyleBits.h"

namespace kv::views {
namespace {

// Inclusive bounds with low never above high. Clamp takes a 64-bit value, so sums that overflow 32
// bits still land at an end; {0,10}.Clamp(15) gives 10.
struct Range {
  int32_t low, high;
  int32_t Clamp(int64_t v) const { return static_cast<int32_t>(std::clamp<int64_t>(v, low, high)); }
};

// Orders the bounds whichever way the record stores them: RangeOf(10, 0) gives {0, 10}.
Range RangeOf(int32_t min, int32_t max) { return Range{std::min(min, max), std::max(min, max)}; }

}  // namespace

// Track bar.

TrackBarView::TrackBarView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoTrackBarProps& props)
    : WindowedView(object, parent, form), props_(props) {
  // The control classes must be registered before CreateControl can make a track bar; the loader's
  // work runs once per process.
  LoadValueControlClasses();
  // The creation style is only a start; ApplyProperties replaces these bits from the record.
  CreateControl(TRACKBAR_CLASSW, 0, TBS_AUTOTICKS);
}

void TrackBarView::SetPosition() {
  HWND h = Handle();
  if (!h) return;
  updating_ = true;
  // last_ holds the position actually shown, so a later user move is compared against it; Position
  // 15 with Min 0 and Max 10 is shown and remembered as 10.
  last_ = RangeOf(props_.Min, props_.Max).Clamp(props_.Position);
  SendMessageW(h, TBM_SETPOS, TRUE, last_);
  updating_ = false;
}

void TrackBarView::SetStyles() {
  // Orientation 1 is vertical; any other value is horizontal, because TBS_HORZ adds no bit.
  const bool vertical = props_.Orientation == 1;
  // Tick marks: 0 bottom/right, 1 top/left, 2 both; tick style 0 none.
  LONG_PTR ticks = props_.TickMarks == 2 ? TBS_BOTH : props_.TickMarks == 1 ? TBS_TOP : 0;
  // TickStyle 0 hides ticks, 1 draws one per Frequency step, and other values set neither bit.
  // TBS_FIXEDLENGTH stays on so TBM_SETTHUMBLENGTH takes effect.
  LONG_PTR bits = (vertical ? TBS_VERT : TBS_HORZ) | ticks | (props_.TickStyle == 0 ? TBS_NOTICKS : 0) |
                  (props_.TickStyle == 1 ? TBS_AUTOTICKS : 0) | (props_.SliderVisible ? 0 : TBS_NOTHUMB) |
                  TBS_FIXEDLENGTH | TBS_ENABLESELRANGE | (props_.TabStop ? WS_TABSTOP : 0);
  // Only the bits in this mask change; TBS_HORZ is zero, so it needs no place in it. ReplaceStyle
  // does nothing when the style is already right.
  ReplaceStyle(Handle(), TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS | TBS_NOTHUMB | TBS_FIXEDLENGTH |
                             TBS_ENABLESELRANGE | WS_TABSTOP,
               bits);
}

void TrackBarView::SetRange() {
  HWND h = Handle();
  Range r = RangeOf(props_.Min, props_.Max);
  updating_ = true;
  // The minimum is sent without a redraw and the maximum with one, so the control paints once with
  // both ends set.
  SendMessageW(h, TBM_SETRANGEMIN, FALSE, r.low);
  SendMessageW(h, TBM_SETRANGEMAX, TRUE, r.high);
  updating_ = false;
}

void TrackBarView::SetSelection() {
  HWND h = Handle();
  Range r = RangeOf(props_.Min, props_.Max);
  // A selection needs SelEnd above SelStart; otherwise any shown selection is cleared. Both ends
  // are clamped into the range first.
  if (props_.SelEnd > props_.SelStart)
    SendMessageW(h, TBM_SETSEL, TRUE, MAKELPARAM(r.Clamp(props_.SelStart), r.Clamp(props_.SelEnd)));
  else
    SendMessageW(h, TBM_CLEARSEL, TRUE, 0);
}

// Styles go first, then the range, then selection and position, so each value is clamped against
// the bounds now in force.
void TrackBarView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  updating_ = true;
  SetStyles();
  SetRange();
  // SetRange clears updating_ on return, so it is raised again to cover the remaining messages.
  updating_ = true;
  SendMessageW(h, TBM_SETLINESIZE, 0, std::max(props_.LineSize, 0));
  SendMessageW(h, TBM_SETPAGESIZE, 0, std::max(props_.PageSize, 0));
  // A tick frequency below 1 becomes 1, negative line and page sizes become 0, and the thumb
  // length is kept within 1..200.
  SendMessageW(h, TBM_SETTICFREQ, static_cast<WPARAM>(std::clamp(props_.Frequency, 1, INT_MAX)), 0);
  SendMessageW(h, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(std::clamp(props_.ThumbLength, 1, 200)), 0);
  SetSelection();
  updating_ = false;
  // SetPosition sets and clears its own guard and records last_.
  SetPosition();
  InvalidateRect(h, nullptr, TRUE);
}

void TrackBarView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  // Min and Max also move the clamps of the selection and the position, so all three are sent
  // again.
  if (name == u"Position") {
    SetPosition();
  } else if (KeyIn(name, {u"Min", u"Max"})) {
    SetRange();
    SetSelection();
    SetPosition();
  } else if (KeyIn(name, {u"SelStart", u"SelEnd"})) {
    SetSelection();
  } else if (KeyIn(name, {u"Orientation", u"TickMarks", u"TickStyle", u"SliderVisible", u"TabStop"})) {
    SetStyles();
  } else if (name == u"Frequency") {
    SendMessageW(h, TBM_SETTICFREQ, static_cast<WPARAM>(std::clamp(props_.Frequency, 1, INT_MAX)), 0);
    Redraw(h);
  } else if (name == u"LineSize") {
    SendMessageW(h, TBM_SETLINESIZE, 0, std::max(props_.LineSize, 0));
  } else if (name == u"PageSize") {
    SendMessageW(h, TBM_SETPAGESIZE, 0, std::max(props_.PageSize, 0));
  } else if (name == u"ThumbLength") {
    SendMessageW(h, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(std::clamp(props_.ThumbLength, 1, 200)), 0);
    Redraw(h);
  } else if (name != u"BorderWidth" && !EventKey(name)) {  // the control draws no border of its own
    ApplyProperties(props);
  }
}

void TrackBarView::ReadLiveState(ObjectProps&) {
  if (Handle()) props_.Position = static_cast<int32_t>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
}

// Only scroll messages carry the slider's moves. They are answered with 0 and counted as handled,
// even while the program itself is moving the slider.
bool TrackBarView::Notified(UINT message, WPARAM, LPARAM, LRESULT& result) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
  result = 0;
  if (updating_ || !Handle()) return true;
  int32_t pos = static_cast<int32_t>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
  // One drag can bring several scroll messages for the same position; only a position that differs
  // from the last one reported raises a change.
  if (pos != last_) {
    last_ = pos;
    RaiseChange();
  }
  return true;
}

// Progress bar.

ProgressBarView::ProgressBarView(TVoObject& object, TVoObject* parent, TFormModel* form,
                                 TVoProgressBarProps& props)
    : WindowedView(object, parent, form), props_(props) {
  LoadValueControlClasses();
  // Made with no style bits; SetStyles fills them in from the record.
  CreateControl(PROGRESS_CLASSW, 0, 0);
}

void ProgressBarView::SetPosition() {
  // A position outside the range shows at the nearer end: Position -5 with Min 0 and Max 100 shows
  // 0.
  if (Handle()) SendMessageW(Handle(), PBM_SETPOS, RangeOf(props_.Min, props_.Max).Clamp(props_.Position), 0);
}

void ProgressBarView::SetStyles() {
  ReplaceStyle(Handle(), PBS_VERTICAL | PBS_SMOOTH | WS_TABSTOP,
               (props_.Orientation == 1 ? PBS_VERTICAL : 0) | (props_.Smooth ? PBS_SMOOTH : 0) |
                   (props_.TabStop ? WS_TABSTOP : 0));
}

void ProgressBarView::SetRange() {
  Range r = RangeOf(props_.Min, props_.Max);
  // PBM_SETRANGE32 takes full 32-bit bounds, the low one in wParam and the high one in lParam.
  SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(r.low), static_cast<LPARAM>(r.high));
}

void ProgressBarView::ApplyProperties(const ObjectProps&) {
  HWND h = Handle();
  if (!h) return;
  SetStyles();
  SetRange();
  // The step is sent as stored, without clamping.
  SendMessageW(h, PBM_SETSTEP, static_cast<WPARAM>(props_.Step), 0);
  SetPosition();
}

void ProgressBarView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (name == u"Position") {
    SetPosition();
  } else if (KeyIn(name, {u"Min", u"Max"})) {
    SetRange();
    SetPosition();
  } else if (KeyIn(name, {u"Orientation", u"Smooth", u"TabStop"})) {
    SetStyles();
  } else if (name == u"Step") {
    SendMessageW(h, PBM_SETSTEP, static_cast<WPARAM>(props_.Step), 0);
  } else if (name != u"BorderWidth") {
    ApplyProperties(props);
  }
}

void ProgressBarView::ReadLiveState(ObjectProps&) {
  // The bar moves only by the program; what it shows is the clamped value.
  if (Handle()) props_.Position = static_cast<int32_t>(SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}

// Scroll bar.

ScrollBarView::ScrollBarView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoScrollBarProps& props)
    : WindowedView(object, parent, form), props_(props) {
  // Kind is read only when the window is made, so the window comes from Recreate, which also
  // records kind_.
  Recreate();
}

void ScrollBarView::Recreate() {
  // kind_ remembers the Kind the live window was made with, so later changes can tell whether it
  // must be made again. Kind 1 is vertical, any other value horizontal.
  kind_ = props_.Kind;
  RecreateControl(L"SCROLLBAR", 0, kind_ == 1 ? SBS_VERT : SBS_HORZ);
}

void ScrollBarView::SetRange() {
  HWND h = Handle();
  if (!h) return;
  Range r = RangeOf(props_.Min, props_.Max);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // SIF_DISABLENOSCROLL disables the bar rather than hiding it when the page covers the whole
  // range.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = r.low;
  si.nMax = r.high;
  // A page larger than the range would leave no room for the thumb.
  const int64_t span = static_cast<int64_t>(r.high) - r.low + 1;
  si.nPage = static_cast<UINT>(std::clamp<int64_t>(props_.PageSize, 0, span));
  si.nPos = r.Clamp(props_.Position);
  updating_ = true;
  // The guard keeps any scroll message that SetScrollInfo triggers from raising a change.
  SetScrollInfo(h, SB_CTL, &si, TRUE);
  updating_ = false;
}

void ScrollBarView::ApplyProperties(const ObjectProps&) {
  // A changed Kind makes the window again first, so the tab stop and the range go to the new
  // window.
  if (props_.Kind != kind_) Recreate();
  ReplaceStyle(Handle(), WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  SetRange();
}

// Keys that make the window again: Kind (SBS_HORZ / SBS_VERT is read when
// the scroll bar is made). The position the user moved to is kept.
void ScrollBarView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (KeyIn(name, {u"Position", u"Min", u"Max", u"PageSize"})) {
    SetRange();
  } else if (name == u"TabStop") {
    ReplaceStyle(Handle(), WS_TABSTOP, props_.TabStop ? WS_TABSTOP : 0);
  } else if (name == u"Kind") {
    if (props_.Kind == kind_) return;
    // The live position is copied into the record before the old window goes, so the new bar
    // starts where the user left it.
    ReadLiveState(props_);
    ApplyProperties(props);
  } else if (!KeyIn(name, {u"SmallChange", u"LargeChange"}) && !EventKey(name)) {  // used while scrolling
    ApplyProperties(props);
  }
}

void ScrollBarView::ReadLiveState(ObjectProps&) {
  if (Handle()) props_.Position = GetScrollPos(Handle(), SB_CTL);
}

// A scroll bar control does not move its own thumb, so this works out the new position from the
// scroll code and sets it.
bool ScrollBarView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
  result = 0;
  HWND h = Handle();
  if (!h || updating_) return true;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  // SIF_ALL fetches the range, page, position and drag position (nTrackPos) in one call.
  GetScrollInfo(h, SB_CTL, &si);
  int64_t pos = si.nPos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= props_.SmallChange; break;
    case SB_LINEDOWN: pos += props_.SmallChange; break;
    case SB_PAGEUP: pos -= props_.LargeChange; break;
    case SB_PAGEDOWN: pos += props_.LargeChange; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return true;
  }
  // This is the highest position that still shows a full page: range 0..100 with page 10 gives 91,
  // and a page of 0 counts as 1, so the top is 100.
  const int64_t top = std::max<int64_t>(si.nMin, static_cast<int64_t>(si.nMax) - std::max<int64_t>(si.nPage, 1) + 1);
  pos = std::clamp<int64_t>(pos, si.nMin, top);
  // A move that ends where the thumb already is, such as SB_LINEUP at the minimum, raises no
  // change.
  if (pos == si.nPos) return true;
  SetScrollPos(h, SB_CTL, static_cast<int>(pos), TRUE);
  RaiseChange();
  return true;
}

// Spin edit.

SpinEditView::SpinEditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoSpinEditProps& props)
    : TextBoxView(object, parent, form), props_(props) {
  LoadValueControlClasses();
  // If the edit cannot be made, no button is made either and updown_ stays null; every later use
  // checks for that.
  if (!Create(L"EDIT", ES_AUTOHSCROLL)) return;
  // The button is a hidden, zero-sized sibling of the edit under the same parent; Show reveals it
  // and UDM_SETBUDDY sizes and places it.
  updown_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                            WS_CHILD | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_SETBUDDYINT, 0, 0, 0,
                            0, GetParent(Handle()), nullptr, GetModuleHandleW(nullptr), nullptr);
  // With UDS_ALIGNRIGHT, setting the buddy puts the button against the edit's right edge and takes
  // its width out of the edit. UDS_SETBUDDYINT makes the button write the value as the edit's
  // text.
  if (updown_) SendMessageW(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
}

SpinEditView::~SpinEditView() {
  // The button is not part of window_, so the view destroys it itself, and only while it still
  // exists.
  if (updown_ && IsWindow(updown_)) DestroyWindow(updown_);
}

// With MinValue 0 and MaxValue 10, 15 gives 10. With MinValue 5 and MaxValue 5 no bound applies,
// only the int32 limits.
int32_t SpinEditView::Clamped(int64_t v) const {
  // Bounds apply only when they make a range.
  if (props_.MinValue < props_.MaxValue) v = std::clamp<int64_t>(v, props_.MinValue, props_.MaxValue);
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void SpinEditView::SetValue() {
  const int32_t v = Clamped(props_.Value);
  if (updown_) {
    // Without a usable range, the button steps over the whole int32 range.
    if (props_.MinValue < props_.MaxValue)
      SendMessageW(updown_, UDM_SETRANGE32, static_cast<WPARAM>(props_.MinValue), props_.MaxValue);
    else
      SendMessageW(updown_, UDM_SETRANGE32, static_cast<WPARAM>(INT32_MIN), INT32_MAX);
  }
  SetText(std::to_wstring(v));
}

void SpinEditView::ApplyProperties(const ObjectProps&) {
  ApplyBox(props_.Box);
  SetValue();
  // Placing again lets the button follow the edit's new right edge.
  if (Handle()) Place(Placed());
}

void SpinEditView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (KeyIn(name, {u"Value", u"Text", u"MinValue", u"MaxValue"})) {
    SetValue();
  } else if (ApplyBoxField(props_.Box, name)) {
    // A new frame or font moves the edit's right edge: the button follows.
    if (KeyIn(name, {u"BorderStyle", u"Font"}) && Handle()) Place(Placed());
  } else if (!EventKey(name)) {
    ApplyProperties(props);
  }
}

void SpinEditView::ReadLiveState(ObjectProps&) {
  if (!Handle()) return;
  std::wstring text = WindowText(Handle());
  const wchar_t* start = text.c_str();
  wchar_t* end = nullptr;
  errno = 0;
  // wcstoll skips leading white space and the loop skips trailing spaces, so "  42 " reads as 42,
  // while "12a" or empty text leaves Value as it was.
  long long v = std::wcstoll(start, &end, 10);
  while (end && *end == L' ') ++end;
  // Text that is no number leaves the value as it was.
  if (end != start && end && *end == 0) props_.Value = Clamped(errno == ERANGE ? (v < 0 ? INT64_MIN : INT64_MAX) : v);
  // An out-of-range number first saturates to an int64 end. Value is clamped again and Text
  // rewritten even when the text was no number, so the two fields agree.
  props_.Value = Clamped(props_.Value);
  props_.Text = IntToStr(props_.Value);
}

void SpinEditView::Place(const RECT& r) {
  TextBoxView::Place(r);
  // The button takes its width from the right of the edit.
  if (updown_ && Handle()) SendMessageW(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
}

RECT SpinEditView::Placed() const {
  RECT r = TextBoxView::Placed();
  if (updown_) {
    RECT b{};
    // Maps the button's screen rectangle into the parent's client coordinates, the space of the
    // edit's placement.
    GetWindowRect(updown_, &b);
    MapWindowPoints(nullptr, GetParent(updown_), reinterpret_cast<POINT*>(&b), 2);
    // The rectangle widens only when the button lies right of the edit and overlaps it vertically,
    // so Place(Placed()) keeps the pair's total width.
    if (b.right > r.right && b.top < r.bottom) r.right = b.right;
  }
  return r;
}

void SpinEditView::Show(bool shown) {
  TextBoxView::Show(shown);
  // SW_SHOWNA shows the button without activating it.
  if (updown_) ShowWindow(updown_, shown ? SW_SHOWNA : SW_HIDE);
}

void SpinEditView::Enable(bool enabled) {
  TextBoxView::Enable(enabled);
  if (updown_) EnableWindow(updown_, enabled ? TRUE : FALSE);
}

}  // namespace kv::views
