// DoWebAction: what each command does on a web page.
#include "actions/Interpreter.h"
#include "actions/MethodCall.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "web/WebData.h"
#include "web/WebForm.h"
#include "web/WebLines.h"
#include "web/WebSession.h"

namespace kv::web {

// CallCustomMethod of a page runs every method of the name (Interpreter.cpp).
void TWebForm::FindCustomMethods(StringView name, std::vector<TVoActions*>& out) {
  FindAllActionsByName(CustomMethods, name, out);
}

void TIWUserSession::FindCustomMethods(StringView name, std::vector<TVoActions*>& out) {
  FindAllActionsByName(CustomMethods, name, out);
}

bool TWebForm::DoAction(const TVoAction& action, ActionContext& context) {
  switch (action.Command) {
    case ctClosePage:
      SubPageGoBack();
      return true;
    case ctExit:
      WebAppExit();
      return true;
    case ctShowPage:
    case ctShowPageModal:
    case ctShowFullScreenBackground: {
      // Normal and modal show the page as a sub-page; a page has no background.
      const int index = FindFormIndex(action.Param1);
      if (index >= 0 && ShowKindOfCommand(action.Command) != skFullScreenBackground) ShowWebPage(index, true);
      return true;
    }
    case ctGoToPage: {
      const int index = FindFormIndex(action.Param1);
      if (index >= 0) ShowWebPage(index, false);
      return true;
    }
    case ctNextPage:
      ShowWebPage(FormIndex + 1, false);
      return true;
    case ctPreviousPage:
      ShowWebPage(FormIndex - 1, false);
      return true;
    case ctFirstPage:
      if (FormIndex != 0) ShowWebPage(0, false);
      return true;
    case ctLastPage: {
      const int last = static_cast<int>(ZephraProject().Forms.size()) - 1;
      if (FormIndex != last) ShowWebPage(last, false);
      return true;
    }
    case ctMessage:
      Messages.push_back(action.Param1);
      return true;
    case ctSetObjectEnabled:
    case ctSetObjectVisible:
    case ctSetObjectFont:
    case ctSetObjectColor:
    case ctSetObjectText:
    case ctSetObjectImage:
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
      DoObjectCommand(action);
      return true;
    case ctOpenDataSet: case ctCloseDataSet: case ctDataSetFirst: case ctDataSetLast:
    case ctDataSetPrior: case ctDataSetNext: case ctDataSetEdit: case ctDataSetAppend:
    case ctDataSetInsert: case ctDataSetDelete: case ctDataSetPost: case ctDataSetCancel:
    case ctDataSetRefresh: case ctExecuteSQL: case ctSetDataSetFieldValue: case ctDataSetLocate:
    case ctDBGridNextPage: case ctDBGridPriorPage:
      DoWebDataCommand(*this, session_, action);
      return true;
    case ctCallObjectMethod:
      DoCallObjectMethod(action, context);
      return true;
    case ctCallMethod:
      DoCallMethod(action, context);
      return true;
    case ctCallCustomMethod:  // every method of the name: FindCustomMethods
    case ctIfThenElse:
    case ctWhileDo:
    case ctLoop:
      return false;  // the interpreter's own, with this page and the session
    default:
      // Full-screen background, window state, minimize and restore, open and
      // close database, reports and printing, shell execute, modal result:
      // nothing on the web.
      return true;
  }
}

void TWebForm::FocusObject(TVoObject& object) {
  if (!WebObjects) return;
  const auto& objects = WebObjects->Objects;
  for (size_t tag = 0; tag < objects.size(); ++tag)
    if (objects[tag].get() == &object) {
      focusTag_ = static_cast<int>(tag);
      focusLoads_ = pageLoads_;
    }
}

bool TWebForm::CheckObjectCondition(int condition, StringView param1, StringView param2, bool& result) {
  TVoObject* object = GetVoObjectFromName(param1);
  if (object == nullptr) return false;
  if (condition == 4) return ObjectSelected(*object, param2, result);
  return WebDataCondition(*this, *object, condition, result);
}

}  // namespace kv::web
