// What the action script parser needs to know about the form whose actions
// it reads: its placed objects, main-menu items, status-bar panels, custom
// methods and form variables. The designer's editing window implements it;
// ScriptFormContext implements it over plain records (tests, the CLI, and
// the form model before a window exists). Names are compared the way the
// project's naming mode compares them (without letter case in script mode).
#pragma once
#include <memory>
#include <vector>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

class IScriptDesignContext {
 public:
  virtual ~IScriptDesignContext() = default;
  // A placed object by the name written in a script: its declared name
  // (the reference actions store) and type.
  virtual bool FindObject(StringView name, String& declaredName, TObjectType& type) = 0;
  // A main-menu item by its name (the text after "menubar.").
  virtual bool FindMenuItem(StringView name, String& declaredName) = 0;
  virtual int StatusPanelCount() = 0;
  // The form's custom methods; nullptr when none.
  virtual const TVoActionsGroup* CustomMethods() = 0;
  // The form's variables; nullptr when none.
  virtual const std::vector<std::unique_ptr<TVariable>>* FormVariables() = 0;
};

// A design context over records the caller owns (none of them is copied).
class ScriptFormContext : public IScriptDesignContext {
 public:
  const TVoObject* root = nullptr;  // the page panel; its descendants are the objects
  const std::vector<std::unique_ptr<TMenuItemData>>* menuItems = nullptr;
  int statusPanels = 0;
  const TVoActionsGroup* customMethods = nullptr;
  const std::vector<std::unique_ptr<TVariable>>* variables = nullptr;

  bool FindObject(StringView name, String& declaredName, TObjectType& type) override;
  bool FindMenuItem(StringView name, String& declaredName) override;
  int StatusPanelCount() override { return statusPanels; }
  const TVoActionsGroup* CustomMethods() override { return customMethods; }
  const std::vector<std::unique_ptr<TVariable>>* FormVariables() override { return variables; }
};

}  // namespace kv
