// Calculated fields of data-set objects: each value is the sum of its plus
// terms minus the sum of its minus terms, evaluated on the current record.
#pragma once
#include "components/DbFieldRecords.h"
#include "data/DataSet.h"

namespace kv {

// One term: FieldName, Multiply and Divide each name a numeric field of the
// data set, or are a number written as text, or are absent (empty, a
// non-numeric field, or text that is no number). Present FieldName: its
// value, times Multiply when present; absent: Multiply when present, else
// 0. A present Divide of 0 makes the term 0, otherwise divides it. A closed
// data set gives 0.
double CalcTermValue(const TCalFieldParam& term, const TDbDataSet& dataSet);
// The field's value: plus terms minus minus terms.
double CalcFieldValue(const TTableCalField& field, const TDbDataSet& dataSet);
// Sets every calculated field of the data set from its definition: a
// currency field gets the value rounded to 1/10000, a float field the value,
// any other type the value's text (a text its type refuses leaves it null).
void SetCalculatedFields(TDbDataSet& dataSet, const std::vector<TTableCalField>& definitions);

}  // namespace kv
