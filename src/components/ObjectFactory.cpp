/*
 * Gives a TVoObject its control: a TVoControl that owns the type's property record and a view. The
 * view comes from the installed view factory, or from a headless one when none is installed.
 * Create is the shared path: it drops the old control, makes a fresh record for the type, and
 * fills it from a class stream or with new-object settings. It then attaches the control, builds
 * the view, and applies the record and then the common properties. AttachObjectControl does the
 * same with a record built elsewhere, and WriteObjectClassStream writes a record back after
 * pulling the view's live state into it.
 */
#include "components/ObjectFactory.h"

#include "components/VisualContainers.h"
#include "model/Global.h"

namespace kv {
namespace {

// Overrides nothing, so every view call takes IObjectView's own behaviour.
class HeadlessView : public IObjectView {};

class HeadlessFactory : public IObjectViewFactory {
 public:
  std::unique_ptr<IObjectView> CreateView(TVoObject&, ObjectProps&, TVoObject*, TFormModel*) override {
    return std::make_unique<HeadlessView>();
  }
};

// While this is null, ObjectViewFactory answers the headless factory; passing nullptr to
// SetObjectViewFactory returns to it.
IObjectViewFactory* g_factory = nullptr;

constexpr int16_t crArrow = -2;
constexpr int16_t crHSplit = -14;

}  // namespace

IObjectViewFactory& HeadlessViewFactory() {
  static HeadlessFactory factory;
  return factory;
}
void SetObjectViewFactory(IObjectViewFactory* factory) { g_factory = factory; }
IObjectViewFactory& ObjectViewFactory() { return g_factory ? *g_factory : HeadlessViewFactory(); }

// Answers nullptr when the object has no control or its control is not a TVoControl.
ObjectProps* PropsOf(const TVoObject& object) {
  auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  return control ? control->Props.get() : nullptr;
}

TVoObject* ObjectOfControl(IObjectControl* control) {
  auto* c = dynamic_cast<TVoControl*>(control);
  return c ? c->VoObject : nullptr;
}

namespace {
// The tab-sheet rule throws before anything is attached. Called from Create, this leaves the
// object with no control, since its old one was already reset. The control holds a back pointer to
// the object that owns it.
TVoControl& Attach(TVoObject& object, TVoObject* parent, std::unique_ptr<ObjectProps> props) {
  if (object.ObjectType == otTabSheet && (!parent || parent->ObjectType != otTabNotebook))
    throw ObjectDataError("A tab sheet must be placed on a tab notebook.");
  auto control = std::make_unique<TVoControl>();
  control->VoObject = &object;
  control->Props = std::move(props);
  TVoControl& c = *control;
  object.ObjectControl = std::move(control);
  return c;
}

// The record is applied before the common properties. When the factory returns no view, neither is
// applied, but Enabled, Mode and Shown are still set.
void MakeView(TVoControl& c, TVoObject& object, TVoObject* parent, TFormModel* form, uint8_t common,
              ObjectMode mode, IObjectViewFactory& views) {
  c.Enabled = object.Enable;
  c.Mode = mode;
  c.Shown = ObjectControlVisible(object, mode);
  c.View = views.CreateView(object, *c.Props, parent, form);
  if (c.View) {
    c.View->ApplyProperties(*c.Props);
    c.View->ApplyCommon(object, common, c.Shown);
  }
}
}  // namespace

namespace {
// For an unknown or unregistered type, a message box is shown and false is answered, leaving the
// object without a control. An exception thrown while reading the stream leaves the control
// attached but without a view.
bool Create(TVoObject& object, TVoObject* parent, TFormModel* form, Stream* stream, ObjectMode mode,
            IObjectViewFactory& views) {
  object.ObjectControl.reset();
  const ObjectTypeInfo* info = ObjectTypeInfoOf(object.ObjectType);
  std::unique_ptr<ObjectProps> props = info ? NewObjectProps(object.ObjectType) : nullptr;
  if (!props) {
    ShowMessageBox(kUnknownObjectTypeMessage, u"Error", MsgIcon::Error);
    return false;
  }
  TVoControl& c = Attach(object, parent, std::move(props));
  if (stream) {
    ReadObjectProps(*stream, *c.Props);
  } else {
    // A new object keeps the constructor's size; the record takes over the
    // splitter's alignment and cursor and the memo's arrow cursor.
    ApplyNewObjectSize(object);
    if (object.ObjectType == otSplitter) {
      object.Align = alLeft;
      object.Cursor = crHSplit;
    } else if (object.ObjectType == otMemo || object.ObjectType == otRichText) {
      object.Cursor = crArrow;
    }
  }
  // info cannot be null here, since a record is only made when info exists. The stream-only common
  // flags are added only when the record was read.
  MakeView(c, object, parent, form, info->common | (stream ? info->commonFromStream : 0), mode, views);
  return true;
}
}  // namespace

bool CreateObjectControl(TVoObject& object, TVoObject* parent, TFormModel* form, Stream* stream,
                         ObjectMode mode) {
  return Create(object, parent, form, stream, mode, ObjectViewFactory());
}

// Same path, but with the caller's view factory and no form.
bool CreateObjectControl(TVoObject& object, TVoObject* parent, IObjectViewFactory& views, Stream* stream,
                         ObjectMode mode) {
  return Create(object, parent, nullptr, stream, mode, views);
}

// Throws instead of showing a message when the record is missing or its type differs from the
// object's type.
void AttachObjectControl(TVoObject& object, TVoObject* parent, TFormModel* form,
                         std::unique_ptr<ObjectProps> props, ObjectMode mode) {
  object.ObjectControl.reset();
  const ObjectTypeInfo* info = ObjectTypeInfoOf(object.ObjectType);
  if (!info || !props || props->Type() != object.ObjectType)
    throw ObjectDataError("Unknown object type, maybe file version has problem.");
  TVoControl& c = Attach(object, parent, std::move(props));
  MakeView(c, object, parent, form, info->common | info->commonFromStream, mode, ObjectViewFactory());
}

void WriteObjectClassStream(Stream& s, TVoObject& object) {
  ObjectProps* props = PropsOf(object);
  if (props) {
    // What the user changed on screen is part of what is written.
    auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
    // The view's live state is written into the record itself, so writing also updates the stored
    // properties.
    if (c && c->View) c->View->ReadLiveState(*props);
    WriteObjectProps(s, *props);
    return;
  }
  // Objects without a record still get a class stream: the defaults of a new object of their type,
  // or a StreamWriteError for an unknown type.
  std::unique_ptr<ObjectProps> defaults = NewObjectProps(object.ObjectType);
  if (!defaults) throw StreamWriteError("Unknown object type, maybe file version has problem.");
  WriteObjectProps(s, *defaults);
}

}  // namespace kv
