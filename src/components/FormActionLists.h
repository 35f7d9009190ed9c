// The action lists of a form and its objects, addressed by path for the
// script tools ("kestrova-cli script print/parse"):
//   form:Form1/show  form:Form1/close  form:Form1/method:NAME  form:Form1/event:NAME
//   form:Form1/menu:ITEM/click         (main-menu item by name, any depth)
//   form:Form1/object:Button1/click    (click, dblclick, enter, leave, mousedown, mouseup)
//   form:Form1/object:Edit1/event:OnChange
//   form:Form1/object:Edit1/popup:ITEM/click
//   form:Form1/object:TreeView1/node:0/node:1/select   (list and tree items: select, selectactions)
// Names compare without letter case.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "components/FormModel.h"

namespace kv {

// Every action list of the form with its path (without "form:NAME/").
std::vector<std::pair<String, TVoActions*>> FormActionLists(TFormModel& form);
// The list at path (without "form:NAME/"), or nullptr.
TVoActions* FindFormActionList(TFormModel& form, StringView path);

// A form of the current project opened for its action lists: load with
// Open("form:Form1/object:Button1/click"), edit *List, then Store() writes
// the form back into the project (its FormInfoData).
struct ProjectFormActionList {
  int FormIndex = -1;
  std::unique_ptr<TFormModel> Form;
  TVoActions* List = nullptr;
  // Answers false with error set when the form, the object or the list
  // does not exist or the form's block cannot be read.
  bool Open(StringView fullPath, String& error);
  bool Store();
};

}  // namespace kv
