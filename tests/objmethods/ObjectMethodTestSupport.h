// Placed objects with a recording view for the tests of the object
// methods. The view is a fake for tests only: it records the properties a
// method applied and can play a user's edit into the record when the
// method reads the live state.
#pragma once
#include <functional>
#include <memory>

#include "actions/Arguments.h"
#include "actions/Handles.h"
#include "components/ObjectFactory.h"
#include "methods/MethodTestSupport.h"
#include "objmethods/ObjectMethods.h"

namespace kv::test {

class RecordingView : public IObjectView {
 public:
  std::vector<String> applied;
  int commons = 0, clicks = 0, focuses = 0;
  std::function<void(ObjectProps&)> live;  // the user's edit, played into the record
  void ApplyProperty(const ObjectProps&, StringView name) override { applied.emplace_back(name); }
  void ApplyCommon(const TVoObject&, uint8_t, bool) override { ++commons; }
  void ReadLiveState(ObjectProps& props) override {
    if (live) live(props);
  }
  void Click() override { ++clicks; }
  void SetFocus() override { ++focuses; }
};

class RecordingViewFactory : public IObjectViewFactory {
 public:
  RecordingView* last = nullptr;
  std::unique_ptr<IObjectView> CreateView(TVoObject&, ObjectProps&, TVoObject*, TFormModel*) override {
    auto v = std::make_unique<RecordingView>();
    last = v.get();
    return v;
  }
};

class ObjectMethodTest : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    RegisterObjectMethods();
    SetObjectViewFactory(&factory);
  }
  void TearDown() override {
    SetObjectViewFactory(nullptr);
    MethodTest::TearDown();
  }
  // A placed object of type with a fresh record; view() is its view.
  TVoObject& Place(TObjectType type) {
    auto o = std::make_unique<TVoObject>();
    o->ObjectType = type;
    o->ObjectName = u"Obj" + IntToStr(static_cast<int>(objects.size()));
    AttachObjectControl(*o, nullptr, nullptr, NewObjectProps(type), ObjectMode::Player);
    views.push_back(factory.last);
    objects.push_back(std::move(o));
    return *objects.back();
  }
  template <class T>
  T& Props(TVoObject& o) {
    return *PropsAs<T>(o);
  }
  RecordingView& View(size_t i = 0) { return *views[i]; }
  // ctCallObjectMethod on object: the argument lines after the object's name.
  void CallOn(TVoObject& object, StringView method, std::initializer_list<StringView> lines, bool web = false) {
    CallAs(object.ObjectType, object, method, lines, web);
  }
  void CallAs(int family, TVoObject& object, StringView method, std::initializer_list<StringView> lines,
              bool web = false) {
    String text = object.ObjectName;
    for (StringView l : lines) text += u"\r\n" + String(l);
    MethodArguments args;
    args.Build(text, context, true, ControlHandle(object));
    InvokeObjectMethod(family, method, args.Data(), args.Count(), web, context);
  }
  String ErrorOn(int family, TVoObject& object, StringView method, std::initializer_list<StringView> lines) {
    try {
      CallAs(family, object, method, lines);
    } catch (const ActionError& e) {
      return e.Message();
    }
    return {};
  }

  RecordingViewFactory factory;
  std::vector<std::unique_ptr<TVoObject>> objects;
  std::vector<RecordingView*> views;
};

}  // namespace kv::test
