// Helpers of the runtime-form tests: projects made in memory (forms built
// on a TFormModel and stored as form blocks), actions, and a fixture that
// runs the headless backend with a recording user interface.
#pragma once
#include <gtest/gtest.h>

#include "actions/ActionTestUtil.h"
#include "components/FormModel.h"
#include "components/ObjectFactory.h"
#include "model/Global.h"
#include "player/HeadlessFormWindow.h"
#include "player/PlayerHost.h"
#include "player/ZephraForm.h"
#include "support/TestSupport.h"

namespace kv::test {

// Adds a placed object to parent (a record with the defaults of its type).
inline TVoObject& AddObject(TFormModel& form, TVoObject& parent, TObjectType type, StringView name) {
  parent.Objects.push_back(NewVoObject());
  TVoObject& o = *parent.Objects.back();
  o.ObjectType = type;
  o.ObjectName = String(name);
  o.Parent = &parent;
  CreateObjectControl(o, &parent, &form, nullptr, ObjectMode::Designer);
  return o;
}

inline TMenuItemData& AddMenuItem(std::vector<std::unique_ptr<TMenuItemData>>& items, StringView name,
                                  StringView caption) {
  items.push_back(std::make_unique<TMenuItemData>());
  items.back()->Hint = String(name);
  items.back()->Caption = String(caption);
  return *items.back();
}

// Appends a form named name to the project, built by fill on a fresh model.
inline void AddForm(StringView name, const std::function<void(TFormModel&)>& fill) {
  TFormModel model;
  model.Mode = ObjectMode::Designer;
  model.InitForm(name, false);
  model.FormFade = false;
  fill(model);
  auto form = std::make_unique<TFormData>();
  form->FormName = String(name);
  ASSERT_TRUE(model.SaveToFormData(*form));
  ZephraProject().Forms.push_back(std::move(form));
}

template <class T>
T& Props(TZephraForm& form, StringView objectName) {
  TVoObject* o = form.GetVoObjectFromName(objectName);
  EXPECT_NE(o, nullptr) << ToUtf8(objectName);
  T* p = o ? PropsAs<T>(*o) : nullptr;
  if (p == nullptr) throw std::runtime_error("no such object");
  return *p;
}

inline HeadlessFormWindow& HeadlessOf(TZephraForm& form) {
  return dynamic_cast<HeadlessFormWindow&>(form.Window());
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Platform().files) InstallDefaultPlatform();
    Platform().ui = &ui_.ui();
    saved_ = Process();
    Process().DesignerMode = false;
    Process().ExitRequested = false;
    ResetProject(false, false, apstNone, 0);
    HeadlessEvents().Reset();
    HeadlessScreenRects() = HeadlessScreen{};
    InstallPlayerActionHost();
  }
  void TearDown() override {
    DestroyAllZephraForms();
    HeadlessEvents().Reset();
    SetActionHost(nullptr);
    ResetProject(false, false, apstNone, 0);
    Process() = saved_;
  }
  void UseNaming(TAppScriptType type) { ZephraProject().AppScriptType = type; }
  // Form index as the main window, loaded, shown, its after-show timer run.
  TZephraForm& OpenMain(int index = 0) {
    TZephraForm& form = CreateZephraForm();
    SetMainZephraForm(&form);
    form.LoadFromFormData(*ZephraProject().Forms[static_cast<size_t>(index)], false);
    form.FormIndex = index;
    form.Show();
    HeadlessEvents().Advance(10);
    return form;
  }

  ScopedRecordingUi ui_;
  ProcessState saved_;
};

}  // namespace kv::test
