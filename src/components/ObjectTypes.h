// The table of the 72 object types and the factory's rules as data: display
// names, class names, the size of a new object, the custom events a new
// object starts with, which types are non-visual, which common properties
// the factory applies, how a control is shown in each mode, and which of the
// form's handlers each type's events are wired to.
#pragma once
#include <cstdint>

#include "base/Strings.h"
#include "model/Project.h"

namespace kv {

// Common properties the factory copies from the object record to the control.
enum CommonProp : uint8_t {
  cpHint = 1, cpCursor = 2, cpPopupMenu = 4, cpEnabled = 8, cpVisible = 16, cpAlign = 32,
  cpAll = 63
};

// The form handlers an object's events go to.
enum WireBit : uint16_t {
  wClick = 1,          // ObjectClick, ObjectDblClick
  wHover = 2,          // ObjectMouseEnter, ObjectMouseLeave
  wMouse = 4,          // ObjectMouseDown, ObjectMouseMove, ObjectMouseUp
  wChange = 8,         // ObjectChange
  wTreeChange = 16,    // TreeViewChange
  wListChange = 32,    // ListViewChange
  wListKey = 64,       // ListViewKeyPress
  wFadeOver = 128,     // ObjectFadeOver
  wTimer = 256,        // ObjectTimer
  wDataSet = 512,      // DataSetAfterScroll, DataSetAfterInsert, DataSetCalcFields
  wReport = 1024,      // the report's preview and need-data events
  wSeriesClick = 2048  // the chart's series click (an empty handler)
};

struct ObjectTypeInfo {
  TObjectType type;
  const char* typeName;   // ObjectTypeName: "Button" for otStandardButton
  const char* className;  // "TVoStandardButton"
  int32_t newWidth;       // size of a new object; -1: the platform's own
  int32_t newHeight;      //   default (kept from the record headlessly)
  bool nonVisual;         // 24 x 24 fixed panels, hidden outside the designer
  bool container;         // parents the controls of child objects
  bool windowless;        // drawn by its parent (first run of ReSetObjectsOrder)
  const char* events[3];  // initial custom events (nullptr-terminated)
  int version;            // class stream version written
  uint8_t common;         // CommonProp bits applied on creation
  uint8_t commonFromStream;  // further bits applied only when loading a stream
  uint16_t wiring;        // WireBit mask
};

// The entry of a type byte; nullptr outside 0..71.
const ObjectTypeInfo* ObjectTypeInfoOf(uint8_t type);
// The display name; "Unknow" for any other byte.
String ObjectTypeName(uint8_t type);
// The class name ("TVoPanel"); "" for any other byte.
String ObjectClassName(uint8_t type);
// The type whose display name or class name (with or without "TVo", or the
// enumerator "otPanel") equals text without case; false when none.
bool ObjectTypeFromName(StringView text, TObjectType& type);

enum class ObjectMode : uint8_t { Designer, Preview, Player };
// Whether the control of an object is shown: always in the designer; never
// for a non-visual type outside it; otherwise the record's Visible.
bool ObjectControlVisible(const TVoObject& object, ObjectMode mode);

// Size rule of the factory: a loaded object takes its stored bounds; a new
// one keeps the constructor's size (newWidth / newHeight when fixed).
void ApplyNewObjectSize(TVoObject& object);

// Message of an unknown type byte (caption "Error").
inline constexpr const char16_t* kUnknownObjectTypeMessage =
    u"Unknown object type, maybe file version has problem.";

}  // namespace kv
