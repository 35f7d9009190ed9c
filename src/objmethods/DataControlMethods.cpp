/*
 * Attaches methods to the data-aware control classes: SetFocus for the grid and the field
 * controls, the shared item-list methods for the DB list box, combo box and radio group, and
 * PasteFromClipboard for the DB image. Item-list calls split the record's Items text into lines,
 * let StringListMethod act on that copy, and write the joined text back by key through the
 * property service. Pasting is passed to the view when it implements IPictureClipboardView.
 */
#include "objmethods/DataControlMethods.h"

#include "components/DbControls.h"
#include "components/DbGrid.h"
#include "methods/MethodSupport.h"
#include "methods/StringListObject.h"
#include "objmethods/ObjectAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {
namespace {


// The item list of a DB list box, combo box or radio group.
template <class T>
void ItemsMethod(MethodCall& c) {
  T* p = LiveProps<T>(c);
  if (p == nullptr) return;
  // SetFocus is handled before the split, so it never touches the item list.
  if (c.method == u"SetFocus") {
    FocusPlacedControl(c);
    return;
  }
  std::vector<String> items = SplitArgumentLines(p->Items);
  if (StringListMethod(c.method, items, c, 1)) {
    // The joined text is set by key rather than edited in place, and no selection index is
    // adjusted here.
    SetPlacedProperty(c, u"Items", LinesToText(items));
  }
}

void PastePicture(MethodCall& c) {
  TVoControl* control = PlacedControl(c);
  if (c.isWeb || !control || !control->View) return;
  // A view that does not implement the interface ignores the call without error.
  if (auto* view = dynamic_cast<IPictureClipboardView*>(control->View.get())) view->PasteFromClipboard();
}

}  // namespace

void RegisterDataControlMethods() {
  for (TObjectType type : {otDBGrid, otDBEdit, otDBMemo, otDBCheckBox, otDBLookupListBox, otDBLookupComboBox,
                           otDBRichText})
    AttachMethodHandler(type, u"SetFocus", FocusPlacedControl);
  for (const char16_t* name : {u"SetFocus", u"GetItem", u"GetItemCount", u"AddItem", u"DeleteItem", u"ClearItems",
                               u"GetItemsText", u"SetItemsText"}) {
    AttachMethodHandler(otDBListBox, name, ItemsMethod<TVoDBListBoxProps>);
    AttachMethodHandler(otDBComboBox, name, ItemsMethod<TVoDBComboBoxProps>);
    AttachMethodHandler(otDBRadioGroup, name, ItemsMethod<TVoDBRadioGroupProps>);
  }
  AttachMethodHandler(otDBImage, u"PasteFromClipboard", PastePicture);
}

}  // namespace kv
