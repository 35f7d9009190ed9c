// The Strings family.
#include "actions/Handles.h"
#include "methods/MethodSupport.h"
#include "methods/StringListObject.h"
#include "methods/SystemFamilies.h"

namespace kv {

// Exposes string list objects to scripts through handles of kind hkStrings. StringsCall resolves
// the handle in argument 0 and passes the list's Lines to StringListMethod, with the method's own
// arguments starting at index 1. StringListMethod returns true only when it changed the lines, and
// only then is the list's Changed callback run. RegisterStringsMethods routes each Strings method
// name to StringsCall.
ObjectRef TStringListObject::Handle() { return MakeHandle(hkStrings, this, Anchor); }
TStringListObject* TStringListObject::FromHandle(const ObjectRef& ref) {
  return static_cast<TStringListObject*>(ResolveHandle(ref, hkStrings));
}

// Arguments start at index first. True means lines was modified, so the reads (GetItem,
// GetItemCount, GetItemsText), unknown names and rejected arguments all return false. GetItem
// needs a result variable at first and an index at first + 1 in 0..count-1. With three lines,
// index 3 leaves the result untouched.
bool StringListMethod(StringView method, std::vector<String>& lines, const MethodCall& c, int first) {
  const int32_t count = static_cast<int32_t>(lines.size());
  int32_t index = 0;
  String text;
  if (method == u"GetItem") {
    if (c.count > first + 1 && Given(c, first) && GetIntegerArgument(Given(c, first + 1), index) && index >= 0 &&
        index < count)
      SetStringResult(c.Arg(first), lines[static_cast<size_t>(index)]);
  } else if (method == u"GetItemCount") {
    if (TVariable* r = Given(c, first)) SetIntegerResult(r, count);
  } else if (method == u"AddItem") {
    if (!GetStringArgument(Given(c, first), text)) return false;
    lines.push_back(text);
    return true;
  } else if (method == u"DeleteItem") {
    if (!GetIntegerArgument(Given(c, first), index) || index < 0 || index >= count) return false;
    lines.erase(lines.begin() + index);
    return true;
  } else if (method == u"ClearItems") {
    // Clearing an empty list reports no change, so no Changed notification follows.
    if (lines.empty()) return false;
    lines.clear();
    return true;
  } else if (method == u"GetItemsText") {
    if (TVariable* r = Given(c, first)) SetStringResult(r, LinesToText(lines));
  } else if (method == u"SetItemsText") {
    if (!GetStringArgument(Given(c, first), text)) return false;
    lines = SplitArgumentLines(text);
    return true;
  }
  return false;
}

namespace {

void StringsCall(MethodCall& c) {
  TVariable* a = c.Arg(0);
  // Only raw or pointer variables carry a handle. Anything else is ignored and no result is
  // written.
  if (a == nullptr || (a->VarType != vtRaw && a->VarType != vtPointer)) return;
  TStringListObject* list = TStringListObject::FromHandle(a->PointerValue);
  if (list == nullptr) return;
  if (StringListMethod(c.method, list->Lines, c, 1) && list->Changed) list->Changed();
}

}  // namespace

void RegisterStringsMethods() {
  AttachMethods(mfStrings, {{u"GetItem", StringsCall}, {u"GetItemCount", StringsCall}, {u"AddItem", StringsCall},
                            {u"DeleteItem", StringsCall}, {u"ClearItems", StringsCall},
                            {u"GetItemsText", StringsCall}, {u"SetItemsText", StringsCall}});
}

}  // namespace kv
