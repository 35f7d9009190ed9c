// Display text of fields: number formats ("#,##0.##"), date-time formats,
// and "~" text templates ("Name: ~").
#pragma once
#include <vector>

#include "components/DbFieldRecords.h"
#include "data/DataSet.h"

namespace kv {

// A number in the platform's float format syntax: sections for positive;
// negative;zero values; "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal separator, "," thousands grouping, "E+00" /
// "E-00" an exponent, text in quotes and other characters copied. The
// separators are the platform's ('.' and ',' by default).
String FormatFloat(StringView format, double value);

// The text of a field under the format entries of its data-set object: for
// display, an entry whose FieldName equals the field's name exactly and
// whose Format is not empty formats a number, a date-time, or replaces every
// "~" of the format by the field's text. Otherwise the field's own text.
String FormattedFieldText(const TDbField& field, const std::vector<TFieldFormat>& formats,
                          bool displayText);

// After a data set opened: every field with a format entry (names compared
// without letter case, format not empty) gets the get-text handler, and a
// numeric field also gets the format as its edit format. formats must
// outlive the open data set (it belongs to the object's property record).
void ApplyFieldFormats(TDbDataSet& dataSet, const std::vector<TFieldFormat>& formats);

}  // namespace kv
