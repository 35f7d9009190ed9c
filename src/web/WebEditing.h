// Editing through the data-aware controls of a web page: what each control
// is bound to, whether it may change its field now, and the values the
// browser sent. A value that differs from the field's puts the data set in
// edit mode and is assigned under the field type's rules; it is posted when
// the record is left or by the navigator. Refused values leave the record
// as it was and answer the data layer's message.
#pragma once
#include <string>

#include "data/DataControlValues.h"
#include "web/WebForm.h"

namespace kv::web {

struct WebDataBinding {
  TDbDataSet* dataSet = nullptr;  // the open data set, or nullptr
  TDbField* field = nullptr;      // the bound field when there is a record to show
  bool readOnly = false;          // the control's own setting
};

// The editable data-aware types: edit, memo, check box, list box, combo
// box, radio group and both lookup controls.
bool IsWebDataEditor(TObjectType type);
WebDataBinding WebBindingOf(TWebForm& page, TVoObject& object);
// The control may change its field now: a record (or one being inserted),
// a data field, neither the field, the data set nor the control read-only.
bool WebCanModify(const WebDataBinding& binding);

// The rows of a lookup control from its list data set (empty on failure).
TLookupList WebLookupRows(TWebForm& page, TVoObject& object);

// What the browser sent for one data-aware control (nullptr: nothing of
// that kind); changed tells whether the field took a new value. False with
// the message when the value was refused.
bool ApplyWebDataInput(TWebForm& page, TVoObject& object, const std::string* text, const std::string* checked,
                       const std::string* selected, bool& changed, String& error);

// A navigator button (0 first ... 9 refresh) on its data set, with the
// enabled rules of the navigator: false with the message when it failed.
bool WebNavigatorClick(TWebForm& page, TVoObject& navigator, int button, String& error);
bool WebNavigatorEnabled(TWebForm& page, TVoObject& navigator, int button);

}  // namespace kv::web
