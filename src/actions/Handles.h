// Weak handles for object values. A vtPointer variable holds an ObjectRef
// (kind, id, generation), never a pointer: every use asks this table for
// the target, and a handle whose target was destroyed reads as nil. A record
// becomes nameable by carrying a HandleAnchor (model/Project.h); the anchor's
// destructor retires the id, so a disposed variable, a closed window or a
// deleted node can never be reached through an old handle.
//
// The table is shared by all threads (web sessions run on worker threads);
// its operations lock.
#pragma once
#include <cstdint>

#include "model/Project.h"

namespace kv {

enum HandleKind : uint8_t {
  hkNil = 0,
  hkVariable,         // a TVariable (ctReferenceTo, ctArrayGetElement)
  hkSubVariableList,  // a VariableList object's list or sub-list
  hkApplication,      // the application object
  hkForm,             // a runtime form window or web page
  hkControl,          // a placed object
  hkMenuItem,
  hkStatusPanel,
  hkTreeNode,
  hkListItem,
  hkStrings,
  hkFont,
  hkFirstFree = 32  // kinds from here on are free for other layers
};

// A handle to target (of the given kind), giving its anchor an id when it
// has none. target must own anchor (the anchor is retired with it).
ObjectRef MakeHandle(uint8_t kind, void* target, HandleAnchor& anchor);
// The live target of ref when it is of kind; nullptr for nil, a stale
// handle or another kind.
void* ResolveHandle(const ObjectRef& ref, uint8_t kind);
// True unless ref is nil or stale.
bool IsLiveHandle(const ObjectRef& ref);
// Retires an anchor explicitly (for example when a record is reused for
// something else); later resolutions of its old handles answer nullptr.
void RetireAnchor(HandleAnchor& anchor);

inline ObjectRef VariableHandle(TVariable& v) { return MakeHandle(hkVariable, &v, v.Anchor); }
inline TVariable* ResolveVariableHandle(const ObjectRef& ref) {
  return static_cast<TVariable*>(ResolveHandle(ref, hkVariable));
}

// A placed object (hkControl resolves to its TVoObject).
inline ObjectRef ControlHandle(TVoObject& object) {
  return MakeHandle(hkControl, &object, object.Anchor);
}
inline TVoObject* ResolveControlHandle(const ObjectRef& ref) {
  return static_cast<TVoObject*>(ResolveHandle(ref, hkControl));
}

// Number of live handles (tests).
size_t LiveHandleCount();

}  // namespace kv
