// The name lists the action editor offers for the form being designed: the
// objects a command can act on, main-menu items, status-bar panels, form
// variables and custom methods, named the way the project's naming mode
// names them (some lists always as " - " paths). They read the form's model
// only; nothing here needs a window.
#pragma once
#include <vector>

#include "components/FormModel.h"

namespace kv {

// Form variables whose type letter is in varTypes (i integer, s string,
// f float, c colour, d date-time, b Boolean, a array; o object when ob).
void GetVariableNames(const TFormModel& form, std::vector<String>& names, StringView varTypes, bool ob);
void GetCustomMethodNames(const TFormModel& form, std::vector<String>& names);
// Main-menu items without the separators ("MenuBar.<name>" in script mode).
void GetMenuBarItemNames(const TFormModel& form, std::vector<String>& names);
void GetFontObjectNames(const TFormModel& form, std::vector<String>& names);
void GetBackColorObjectNames(const TFormModel& form, std::vector<String>& names);
// Objects with a text, then the status-bar panels and the menu items.
void GetTextNames(const TFormModel& form, std::vector<String>& names);
void GetImageNames(const TFormModel& form, std::vector<String>& names);
void GetSelectObjectNames(const TFormModel& form, std::vector<String>& names);
void GetEnableVisibleNames(const TFormModel& form, std::vector<String>& names);
void GetListViewNames(const TFormModel& form, std::vector<String>& names);
void GetDBGridObjectNames(const TFormModel& form, std::vector<String>& names);
void GetDBQueryObjectNames(const TFormModel& form, std::vector<String>& names);
void GetDataSetObjectNames(const TFormModel& form, std::vector<String>& names);
void GetSetDataSetFieldValueObjectNames(const TFormModel& form, std::vector<String>& names);
void GetDataSetLocateObjectNames(const TFormModel& form, std::vector<String>& names);
void GetSQLParamObjectNames(const TFormModel& form, std::vector<String>& names);
void GetImageListNames(const TFormModel& form, std::vector<String>& names);
void GetReportNames(const TFormModel& form, std::vector<String>& names);
void GetChartNames(const TFormModel& form, std::vector<String>& names);
void GetRepContainerObjectNames(const TFormModel& form, std::vector<String>& names);
// What a method call can name: the form, the menu items, the objects with
// methods and the status-bar panels.
void GetCallMethodObjectNames(const TFormModel& form, std::vector<String>& names);
// The items of a list box or combo box, one a line.
void GetObjectItemNames(const TVoObject& object, std::vector<String>& names);

}  // namespace kv
