/*
 * Reads an object's shown text, check state and item index for the player. Each function first
 * copies the control's live state into the object's record. For data-aware types it then asks for
 * the bound data set's state. For other types it looks up the field that the type table names for
 * the object's type and reads it according to the field's kind.
 */
#include "player/ObjectText.h"

#include "actions/Arguments.h"
#include "components/ObjectFactory.h"
#include "components/PropertyFields.h"
#include "components/TypeTable.h"
#include "player/BoundText.h"
#include "player/ZephraForm.h"

namespace kv {

namespace {

// The field a type table column names, when the object's record has it.
FieldRef ColumnField(TVoObject& object, const char16_t* TypeCapabilities::*column) {
  // An empty FieldRef comes back when the object has no record, its type has no table entry, or
  // the column is null for that type.
  ObjectProps* props = PropsOf(object);
  const TypeCapabilities* caps = CapabilitiesOf(object.ObjectType);
  if (!props || !caps || !(caps->*column)) return {};
  return FindField(*props, caps->*column);
}

bool IsDataAware(const TVoObject& object) {
  const TypeCapabilities* caps = CapabilitiesOf(object.ObjectType);
  return caps && caps->dataAware;
}

}  // namespace

String ObjectDisplayText(TVoObject& object) {
  TZephraForm::ReadLive(object);
  if (IsDataAware(object)) {
    TBoundState bound;
    return BoundControlState(object, bound) ? bound.text : String();
  }
  // Its text or caption; a list shows its items. Lines are shown one per
  // line whatever ends the last one.
  for (auto column : {&TypeCapabilities::textKey, &TypeCapabilities::itemsKey}) {
    const FieldRef field = ColumnField(object, column);
    if (field.kind == FieldKind::Str) return *static_cast<const String*>(field.field);
    if (field.kind == FieldKind::Lines)
      return JoinArgumentLines(SplitArgumentLines(*static_cast<const String*>(field.field)));
  }
  return {};
}

int ObjectCheckedState(TVoObject& object) {
  TZephraForm::ReadLive(object);
  if (IsDataAware(object)) {
    TBoundState bound;
    // checked is optional in the bound state. Without it, or when no bound state is found, the
    // answer is -1.
    return BoundControlState(object, bound) && bound.checked ? *bound.checked : -1;
  }
  const FieldRef field = ColumnField(object, &TypeCapabilities::selectKey);
  if (field.kind == FieldKind::Bool) return *static_cast<const bool*>(field.field) ? 1 : 0;
  return -1;
}

int ObjectItemIndex(TVoObject& object) {
  TZephraForm::ReadLive(object);
  if (IsDataAware(object)) {
    TBoundState bound;
    return BoundControlState(object, bound) && bound.itemIndex ? *bound.itemIndex : -2;
  }
  const FieldRef field = ColumnField(object, &TypeCapabilities::selectKey);
  // Only an Int32 field counts; a field of any other kind gives -2.
  if (field.kind == FieldKind::Int32) return *static_cast<const int32_t*>(field.field);
  return -2;
}

}  // namespace kv
