// What each of the 72 object types can do, as data: which property key holds
// its text, font, colour, items, picture and selection, whether it shows a
// data set's record, runs a timer, has a web view (and whether a click there
// runs its click actions), and which of the object-property commands (set
// enabled, visible, font, colour, text, image, selected / unselected) act on
// it on the desktop and on a web page. The commands, the web page and the
// designer ask this table; nothing else switches over the type for these.
// (Names, sizes, events and the factory's rules are in ObjectTypes.h.)
#pragma once
#include <cstdint>

#include "model/Project.h"

namespace kv {

// The object-property commands, as bits.
enum ObjectCommandBit : uint8_t {
  ocEnabled = 1,   // ctSetObjectEnabled
  ocVisible = 2,   // ctSetObjectVisible
  ocFont = 4,      // ctSetObjectFont
  ocColor = 8,     // ctSetObjectColor
  ocText = 16,     // ctSetObjectText
  ocImage = 32,    // ctSetObjectImage
  ocSelect = 64    // ctSetObjectSelected and ctSetObjectUnselected
};

struct TypeCapabilities {
  TObjectType type;
  // Property keys (PropertyService.h); nullptr when the type has none.
  const char16_t* textKey;     // its text or caption ("Background.Caption" for a panel)
  const char16_t* fontKey;     // its font
  const char16_t* colorKey;    // its background colour
  const char16_t* itemsKey;    // its items as lines of text
  const char16_t* pictureKey;  // its picture
  const char16_t* selectKey;   // what selecting changes: "Checked" or "ItemIndex"
  bool dataAware;              // shows or edits the record of a data set
  bool timer;                  // raises the form's timer event
  bool webView;                // one of the types a web page shows
  bool webClick;               // on a web page a click (or change of selection) runs its click actions
  uint8_t desktopCommands;     // ObjectCommandBit mask in a desktop window
  uint8_t webCommands;         // ObjectCommandBit mask on a web page
};

// The row of a type; nullptr outside 0..71.
const TypeCapabilities* CapabilitiesOf(uint8_t type);

// Whether command bit acts on the type (desktop or web).
bool CommandActsOn(uint8_t type, ObjectCommandBit command, bool web);

// The key a command sets on the type (font, colour, text, image or
// selection), or nullptr when the command does not act on it there.
const char16_t* CommandKey(uint8_t type, ObjectCommandBit command, bool web);

}  // namespace kv
