// The common methods (SetEnabled, GetEnabled, SetVisible, GetVisible) of
// placed objects and menu items, and the Panel and ScrollBox families.
#include "components/VisualContainers.h"
#include "methods/FontMethods.h"
#include "methods/MethodSupport.h"
#include "methods/RuntimeWindows.h"
#include "objmethods/ObjectAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {
namespace {

void Common(MethodCall& c) {
  // Menu items are tried first. When MenuItemCommonMethod returns true, the placed-object path is
  // skipped.
  if (MenuItemCommonMethod(c)) return;
  TVoControl* control = PlacedControl(c);
  // A control without its object record cannot take a property change, so the call does nothing.
  if (control == nullptr || control->VoObject == nullptr) return;
  TVoObject& object = *control->VoObject;
  bool value = false;
  if (c.method == u"SetEnabled" || c.method == u"SetVisible") {
    if (!GetBooleanArgument(Given(c, 1), value)) return;
    // The method name picks the key: SetEnabled sets Enabled and SetVisible sets Visible, both
    // through the property service.
    SetProperty(object, c.method == u"SetEnabled" ? u"Enabled" : u"Visible", value);
  } else if (c.method == u"GetEnabled") {
    SetBooleanResult(Given(c, 1), control->Enabled);
  } else if (c.method == u"GetVisible") {
    // Visibility is read from the control's Shown field, not from a Visible property.
    SetBooleanResult(Given(c, 1), control->Shown);
  }
}

// The font, colour and bounds methods of Panel and ScrollBox.
template <class T>
void PanelMethod(MethodCall& c) {
  // The web check comes before LiveProps, so a web call never reads the view's live state.
  if (c.isWeb) return;
  T* p = LiveProps<T>(c);
  if (p == nullptr) return;
  int32_t color = 0;
  if (c.method == u"SetFontProperties") {
    // SetFontProperties edits p->Font in place. The single Font notification is sent only when it
    // returns true.
    if (SetFontProperties(p->Font, c, 1)) PlacedPropertyChanged(c, u"Font");
  } else if (c.method == u"GetFontProperties") {
    GetFontProperties(p->Font, c, 1);
  } else if (c.method == u"SetBackColor") {
    if (GetColorArgument(Given(c, 1), color)) SetPlacedProperty(c, u"Color", color);
  } else if (c.method == u"GetBackColor") {
    SetColorResult(Given(c, 1), p->Color);
  }
}

}  // namespace

// Starts from the current bounds, replaces each given value, sets all four.
void SetBoundsMethod(MethodCall& c) {
  TVoControl* control = PlacedControl(c);
  if (control == nullptr || control->VoObject == nullptr) return;
  TVoObject& o = *control->VoObject;
  int32_t b[4] = {o.Left, o.Top, o.Width, o.Height};
  TAlign align = o.Align;
  // When a view exists, its on-screen bounds replace the record's values, so an omitted argument
  // keeps what the user currently sees.
  if (control->View) control->View->CurrentBounds(b[0], b[1], b[2], b[3], align);
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    int32_t v = 0;
    // Arguments 1 to 4 are Left, Top, Width and Height, and a missing or non-integer one keeps its
    // current value. For example, SetBounds(obj, 10) on bounds 0,0,100,50 gives 10,0,100,50.
    if (!GetIntegerArgument(Given(c, i + 1), v)) continue;
    if (i >= 2 && v < 0) v = 0;  // no negative sizes
    b[i] = v;
    any = true;
  }
  // With no usable argument nothing is written and no notification is sent.
  if (!any) return;
  o.Left = b[0];
  o.Top = b[1];
  o.Width = b[2];
  o.Height = b[3];
  // All four fields are edited in place, followed by one Bounds notification.
  PropertyChanged(o, u"Bounds");
}

void RegisterCommonObjectMethods() {
  for (const char16_t* name : {u"SetEnabled", u"GetEnabled", u"SetVisible", u"GetVisible"})
    AttachMethodHandler(otPanel, name, Common);  // one implementation for every family
  for (const char16_t* name : {u"SetFontProperties", u"GetFontProperties", u"SetBackColor", u"GetBackColor"}) {
    AttachMethodHandler(otPanel, name, PanelMethod<TVoPanelProps>);
    AttachMethodHandler(otScrollBox, name, PanelMethod<TVoScrollBoxProps>);
  }
  // SetBounds runs only on the desktop and only for a Panel record. The LiveProps check also reads
  // the live state before SetBoundsMethod reads the bounds.
  AttachMethodHandler(otPanel, u"SetBounds", [](MethodCall& c) {
    if (!c.isWeb && LiveProps<TVoPanelProps>(c)) SetBoundsMethod(c);
  });
  AttachMethodHandler(otScrollBox, u"SetBounds", [](MethodCall& c) {
    if (!c.isWeb && LiveProps<TVoScrollBoxProps>(c)) SetBoundsMethod(c);
  });
}

}  // namespace kv
