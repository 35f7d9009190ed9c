// The object-property commands on a web page (set enabled, visible, font,
// colour, text, image, selected and unselected) and the "object selected"
// condition: the type table says which types each acts on and through which
// key; the property service makes the change.
#include "components/PropertyService.h"
#include "components/TypeTable.h"
#include "web/WebData.h"
#include "web/WebForm.h"
#include "web/WebLines.h"

namespace kv::web {
namespace {

ObjectCommandBit CommandBit(TCommandType command) {
  switch (command) {
    case ctSetObjectEnabled: return ocEnabled;
    case ctSetObjectVisible: return ocVisible;
    case ctSetObjectFont: return ocFont;
    case ctSetObjectColor: return ocColor;
    case ctSetObjectText: return ocText;
    case ctSetObjectImage: return ocImage;
    default: return ocSelect;
  }
}

bool IsChecked(TVoObject& object) {
  PropertyValue value;
  return GetProperty(object, u"Checked", value) == PropertyStatus::Done && std::get<bool>(value);
}

}  // namespace

void TWebForm::DoObjectCommand(const TVoAction& action) {
  TVoObject* object = GetVoObjectFromName(action.Param2);
  if (object == nullptr || PropsOf(*object) == nullptr) return;
  const char16_t* key = CommandKey(object->ObjectType, CommandBit(action.Command), true);
  if (key == nullptr) return;
  switch (action.Command) {
    case ctSetObjectEnabled:
    case ctSetObjectVisible:
      SetProperty(*object, key, action.OptionBool);
      return;
    case ctSetObjectFont:
      if (action.Font) SetProperty(*object, key, *action.Font);
      return;
    case ctSetObjectColor:
      SetProperty(*object, key, action.OptionInt);
      return;
    case ctSetObjectText: {
      // A list of lines takes the text as the browser's (one line per break).
      const bool lines = FindField(*PropsOf(*object), key).kind == FieldKind::Lines;
      SetProperty(*object, key, lines ? LinesFromText(action.Param1) : action.Param1);
      return;
    }
    case ctSetObjectImage: {
      const bool picture = action.Picture && !action.Picture->Empty();
      if (SetProperty(*object, key, picture ? *action.Picture : TPicture{}) == PropertyStatus::Done)
        ++pictureVersion_;
      return;
    }
    case ctSetObjectSelected:
    case ctSetObjectUnselected:
      SetSelected(*object, key, action.OptionInt, action.Command == ctSetObjectSelected);
      return;
    default:
      return;
  }
}

void TWebForm::SetSelected(TVoObject& object, StringView key, int index, bool select) {
  if (key == u"Checked") {
    if (SetProperty(object, key, select) != PropertyStatus::Done || !select) return;
    // One radio button of the page is checked.
    if (object.ObjectType != otRadioButton) return;
    for (auto& other : WebObjects->Objects)
      if (other.get() != &object && other->ObjectType == otRadioButton && IsChecked(*other))
        SetProperty(*other, key, false);
    return;
  }
  // An item index: -1 to unselect; an index past the items changes nothing.
  const TypeCapabilities* row = CapabilitiesOf(object.ObjectType);
  PropertyValue items;
  if (!select) index = -1;
  else if (row->itemsKey == nullptr || GetProperty(object, row->itemsKey, items) != PropertyStatus::Done ||
           index >= LineCount(std::get<String>(items)))
    return;
  SetProperty(object, key, index);
}

bool TWebForm::ObjectSelected(TVoObject& object, StringView param2, bool& result) {
  const TypeCapabilities* row = CapabilitiesOf(object.ObjectType);
  PropertyValue value;
  if (row == nullptr || row->selectKey == nullptr || GetProperty(object, row->selectKey, value) != PropertyStatus::Done)
    return false;
  if (const bool* checked = std::get_if<bool>(&value)) {
    result = *checked;
    return true;
  }
  int index = -1;
  result = ParseIndexParam(param2, index) && std::get<int32_t>(value) == index;
  return true;
}

}  // namespace kv::web
