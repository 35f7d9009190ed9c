// The object factory: turns a TVoObject (and, when loading, its class
// property stream) into a live object: its property record plus a view made
// by the installed view factory (the Win32 controls in the programs; the
// headless backend in the CLI and the native tests).
#pragma once
#include <memory>

#include "components/ObjectClass.h"
#include "components/ObjectEvents.h"
#include "components/ObjectTypes.h"

namespace kv {

class TFormModel;

// What the views of a form live in and report to: the runtime window that
// shows the form, the designer's off-screen canvas, a preview. The form
// model carries its host (TFormModel::Host) and each view takes it when it
// is made; a view never looks for its window among the live ones.
class IViewHost {
 public:
  virtual ~IViewHost() = default;
  // Where the views' events go. In design mode a sink that drops them:
  // the objects are being edited, no event of theirs runs.
  virtual IObjectEventSink& Events() = 0;
  // The platform window the page panel's view is created in (the HWND of
  // the client area on Windows; 0 when there is none).
  virtual intptr_t PageWindow() const = 0;
  // The objects are being designed rather than run.
  virtual bool DesignMode() const = 0;
};

// The live view of one object (a control, or nothing headlessly).
class IObjectView {
 public:
  virtual ~IObjectView() = default;
  // The record's common properties and bounds were (re)applied.
  virtual void ApplyCommon(const TVoObject& object, uint8_t commonProps, bool visible) {}
  // The property record changed as a whole (after loading, after an edit).
  virtual void ApplyProperties(const ObjectProps& props) {}
  // The live bounds and alignment, copied into the record before writing;
  // false when the view has none of its own.
  virtual bool CurrentBounds(int32_t& left, int32_t& top, int32_t& width, int32_t& height,
                             TAlign& align) const {
    return false;
  }
  // All children were read (tab notebooks rebuild icons and pages).
  virtual void AfterChildren(const TVoObject& object) {}
  // One property of the record changed (a command, a method or the
  // inspector): apply just that one without rebuilding the view. name is
  // the field's name in the class's field list ("Caption", "Text",
  // "Checked", "Color", "Font", "Items", "ItemIndex", ...); a view that does
  // not know the name applies the whole record.
  virtual void ApplyProperty(const ObjectProps& props, StringView name) { ApplyProperties(props); }
  // Copies what the user can change on screen (typed text, check state,
  // selection, scroll or track position) into the record; called before
  // the record is read by a command or method and before it is written.
  virtual void ReadLiveState(ObjectProps& props) {}
  // A method's click on a button: runs its click actions as a user's click.
  virtual void Click() {}
  // Gives the control the keyboard focus when it can take it.
  virtual void SetFocus() {}
  // Puts the view above all its siblings' views (RestackChildren calls it
  // for each child in record order, so that the stacking follows the record).
  virtual void BringToTop() {}
  // The record was moved under another parent (ReparentObject): the view
  // goes with it into the new parent's view, keeping its window and state.
  virtual void Reparent(TVoObject* newParent) {}
};

// Makes the views. The Windows layer installs its own; the headless one
// is the default.
class IObjectViewFactory {
 public:
  virtual ~IObjectViewFactory() = default;
  virtual std::unique_ptr<IObjectView> CreateView(TVoObject& object, ObjectProps& props,
                                                  TVoObject* parent, TFormModel* form) = 0;
};
IObjectViewFactory& HeadlessViewFactory();
void SetObjectViewFactory(IObjectViewFactory* factory);  // nullptr: headless
IObjectViewFactory& ObjectViewFactory();

// What ObjectControl holds for every object the factory made.
class TVoControl : public IObjectControl {
 public:
  TVoObject* VoObject = nullptr;
  std::unique_ptr<ObjectProps> Props;
  std::unique_ptr<IObjectView> View;
  bool Shown = false;     // the control's visibility in the current mode
  bool Enabled = true;
  ObjectMode Mode = ObjectMode::Player;  // the mode the control was made in
};

// The property record of an object (nullptr when it has no control yet).
ObjectProps* PropsOf(const TVoObject& object);
template <class T>
T* PropsAs(const TVoObject& object) {
  return dynamic_cast<T*>(PropsOf(object));
}
// ObjectOfControl: the object of a control the factory made, or nullptr.
TVoObject* ObjectOfControl(IObjectControl* control);

// CreateObjectControl. stream nullptr: a new object (designer drop or
// paste) that keeps its class's new size; otherwise the class property
// stream is read. Answers false (after the message) for an unknown type;
// throws StreamReadError for damaged bytes, DataVersionException for a
// version out of range, and refuses a tab sheet whose parent is not a tab
// notebook.
bool CreateObjectControl(TVoObject& object, TVoObject* parent, TFormModel* form, Stream* stream,
                         ObjectMode mode);
// The same with views made by views instead of the installed factory (a web
// page's objects are record holders, whatever the program installed).
bool CreateObjectControl(TVoObject& object, TVoObject* parent, IObjectViewFactory& views, Stream* stream,
                         ObjectMode mode);

// Gives object a control holding props (already filled, for example from
// JSON): the common properties are applied as stored, no new-object rules.
// Refuses a tab sheet whose parent is not a tab notebook.
void AttachObjectControl(TVoObject& object, TVoObject* parent, TFormModel* form,
                         std::unique_ptr<ObjectProps> props, ObjectMode mode);

// Writes the class property stream of an object; an object without a
// record (never instantiated) writes the defaults of its type.
void WriteObjectClassStream(Stream& s, TVoObject& object);

}  // namespace kv
