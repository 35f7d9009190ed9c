/*
 * Builds the pick list for one argument row by parsing its descriptor, adding the fixed entries,
 * then walking the three variable scopes held in ArgumentOfferScope. Any scope left null is
 * skipped.
 */
#include "methods/ArgumentOffers.h"

#include "actions/Variables.h"
#include "methods/ArgumentDescriptor.h"

namespace kv {

std::vector<String> OfferedArgumentValues(StringView descriptor, int rowIndex, int command,
                                          const ArgumentOfferScope& scope) {
  std::vector<String> values;
  ArgumentDescriptor row = ParseArgumentDescriptor(descriptor);
  if (row.disabled) return values;
  if (command == ctCallObjectMethod && rowIndex == 0) return values;
  if (command == ctAssign && rowIndex == 1 &&
      ((row.Has(u's') && row.Has(u'd') && row.Has(u'v')) || row.Has(u'o')))
    values.push_back(u"Nil");
  if (!row.Required()) values.push_back(u"~");
  if (row.Has(u'b') && !row.VariableOnly()) {
    values.push_back(u"True");
    values.push_back(u"False");
  }
  values.insert(values.end(), row.enumValues.begin(), row.enumValues.end());

  bool objectOnly = row.Has(u'o');
  for (char16_t c : String(u"sifcdba"))
    if (row.Has(c)) objectOnly = false;
  auto offered = [&](const TVariable& v) {
    // Object variables are judged by objectOnly rather than by the "o" letter, so a row such as
    // "vsifcdbo" lists no Object variables.
    if (v.VarType == vtPointer) return objectOnly;
    return row.AcceptsType(v.VarType);
  };
  auto add = [&](const std::vector<std::unique_ptr<TVariable>>& list, VariableScope s) {
    // Null entries in a variable list are skipped.
    for (const auto& v : list)
      if (v && offered(*v)) values.push_back(VariableReferenceText(*v, s, scope.scriptMode));
  };
  // Locals are the ArrayValue elements of the container variable.
  if (scope.locals) add(scope.locals->ArrayValue, VariableScope::Local);
  if (scope.formVariables) add(*scope.formVariables, VariableScope::Form);
  if (scope.applicationVariables) add(*scope.applicationVariables, VariableScope::Application);
  return values;
}

}  // namespace kv
