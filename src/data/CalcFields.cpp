/*
 * Evaluates calculated fields on the data set's current record. Resolve turns each term operand
 * into an optional number. CalcTermValue combines one term's three operands, and CalcFieldValue
 * sums the plus terms and subtracts the minus terms. SetCalculatedFields then writes the result
 * into each calculated field, converted to that field's type.
 */
#include "data/CalcFields.h"

#include <optional>

#include "actions/Literals.h"

namespace kv {
namespace {

// A name that matches a field wins over reading the text as a number. A matching non-numeric field
// yields nothing, and its name is then not parsed as a number.
std::optional<double> Resolve(const String& text, const TDbDataSet& dataSet) {
  if (text.empty()) return std::nullopt;
  if (TDbField* field = dataSet.FindField(text)) {
    if (!field->IsNumeric()) return std::nullopt;
    return field->AsFloat();
  }
  double number;
  if (TryParseFloat(text, number)) return number;
  return std::nullopt;
}

}  // namespace

double CalcTermValue(const TCalFieldParam& term, const TDbDataSet& dataSet) {
  if (!dataSet.Active()) return 0;
  std::optional<double> field = Resolve(term.FieldName, dataSet);
  std::optional<double> multiply = Resolve(term.Multiply, dataSet);
  std::optional<double> divide = Resolve(term.Divide, dataSet);
  // Example: FieldName 10, Multiply absent and Divide 4 give 10 * 1.0 = 10, then 2.5. FieldName
  // absent with Multiply 3 gives 3.
  double value = field ? *field * (multiply ? *multiply : 1.0) : (multiply ? *multiply : 0.0);
  if (divide) value = *divide == 0 ? 0 : value / *divide;
  return value;
}

double CalcFieldValue(const TTableCalField& field, const TDbDataSet& dataSet) {
  double plus = 0, minus = 0;
  for (const auto& t : field.PlusFields) plus += CalcTermValue(t, dataSet);
  for (const auto& t : field.MinusFields) minus += CalcTermValue(t, dataSet);
  return plus - minus;
}

void SetCalculatedFields(TDbDataSet& dataSet, const std::vector<TTableCalField>& definitions) {
  for (const auto& def : definitions) {
    TDbField* field = dataSet.FindField(def.FieldName);
    // Definitions whose field is missing or not of the calculated kind are skipped.
    if (!field || field->Kind != TFieldKind::Calculated) continue;
    double value = CalcFieldValue(def, dataSet);
    try {
      if (field->DataType == ftCurrency) field->SetValue(DbValue::Float(RoundCurrency(value)));
      else if (field->DataType == ftFloat) field->SetValue(DbValue::Float(value));
      else field->SetValue(DbValueFromText(FloatToText(value), field->DataType));
    } catch (const DbError&) {
      // A refused conversion does not leave the loop, so the remaining definitions are still
      // written.
      field->SetValue(DbValue());
    }
  }
}

}  // namespace kv
