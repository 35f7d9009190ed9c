/*
 * Gives each command its designer name from one table indexed by command number, and scans script
 * lines while skipping text inside single- or double-quoted strings. ScriptFindOutside is the
 * shared scanner: ScriptSplitArguments uses it to cut argument lists at commas, and
 * ScriptEndsInsideString applies the same quote rule to a whole line.
 */
#include "actions/ScriptText.h"

#include <array>

namespace kv {

namespace {

// Entry i is the name of command i, so the order must follow the command numbering. The entries
// from ctTrunc to ctStrToDateTime also serve as the script's conversion function names.
constexpr std::array<const char16_t*, kCommandCount> kDisplayNames = {
    u"CloseForm", u"Exit", u"ShowForm", u"ShowFormModal", u"GoToForm", u"NextForm",
    u"PreviousForm", u"FirstForm", u"LastForm", u"ShowFullScreenBackground", u"SetWindowState",
    u"ApplicationMinimize", u"ApplicationRestore", u"ShowMessage", u"OpenDatabase",
    u"CloseDatabase", u"OpenDataSet", u"CloseDataSet", u"DataSetFirst", u"DataSetLast",
    u"DataSetPrior", u"DataSetNext", u"DataSetEdit", u"DataSetAppend", u"DataSetInsert",
    u"DataSetDelete", u"DataSetPost", u"DataSetCancel", u"DataSetRefresh", u"PreviewPreport",
    u"PrintReport (or ExportReport)", u"PrinterSetup", u"PrintChart", u"ExecuteSQL",
    u"ShellExecute", u"DBGridNextPage", u"DBGridPriorPage", u"IfThenElse", u"SetObjectEnabled",
    u"SetObjectVisible", u"SetObjectFont", u"SetObjectColor", u"SetObjectText",
    u"SetObjectImage", u"SetObjectSelected", u"SetObjectUnselected", u"SetDataSetFieldValue",
    u"SetModalResult", u"DataSetLocate", u"CallObjectMethod", u"CallMethod", u"WhileDoLoop",
    u"CallCustomMethod", u"Loop", u"= (Assign)", u"+ (Addition)", u"- (Subtraction)",
    u"* (Multiplication)", u"/ (Division)", u"! (Not, Negation)", u"& (And, Conjunction)",
    u"| (Or, Disjunction)", u"== (Equality)", u"<> (Inequality)", u"< (LessThan)",
    u"> (GreaterThan)", u"<= (LessThanOrEqualTo)", u">= (GreaterThanOrEqualTo)",
    u"@ (ReferenceTo)", u"^ (ReferenceAssign)", u"TruncFloat", u"IntToStr", u"FloatToStr",
    u"DateTimeToStr", u"DateToStr", u"TimeToStr", u"StrToInt", u"StrToFloat", u"StrToDateTime",
    u"ArraySetCount", u"ArrayGetCount", u"ArrayGetElement"};

}  // namespace

String ScriptCommandDisplayName(int command) {
  if (command < 0 || command >= kCommandCount) return String();
  return kDisplayNames[static_cast<size_t>(command)];
}

String ScriptConversionName(int command) {
  if (command < ctTrunc || command > ctStrToDateTime) return String();
  return kDisplayNames[static_cast<size_t>(command)];
}

// The scan covers only the conversion range. "inttostr" gives the IntToStr command, but a name
// outside that range, such as "ShowForm", gives -1.
int ScriptConversionCommand(StringView name) {
  for (int c = ctTrunc; c <= ctStrToDateTime; ++c)
    if (SameText(kDisplayNames[static_cast<size_t>(c)], name)) return c;
  return -1;
}

size_t ScriptFindOutside(StringView line, StringView chars, size_t from) {
  // Quote tracking starts at position 0 even when from is later. A match inside a string that
  // opened before from is therefore still skipped.
  char16_t quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    // For "a, 'b,c', d", a search for "," from 2 passes the quoted comma at 5 and answers 8.
    if (i >= from && chars.find(c) != StringView::npos) return i;
    if (c == u'\'' || c == u'"') quote = c;
  }
  return StringView::npos;
}

bool ScriptEndsInsideString(StringView line) {
  char16_t quote = 0;
  for (char16_t c : line) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    }
  }
  // An unmatched quote, as in 'it"s, leaves quote set, because only the same character closes it.
  return quote != 0;
}

std::vector<String> ScriptSplitArguments(StringView text) {
  std::vector<String> items;
  // Blank text gives no items. "a," gives "a" and then an empty item, because the last piece is
  // pushed even when it is empty.
  if (Trim(text).empty()) return items;
  size_t start = 0;
  while (true) {
    size_t comma = ScriptFindOutside(text, u",", start);
    if (comma == StringView::npos) {
      items.push_back(Trim(text.substr(start)));
      break;
    }
    items.push_back(Trim(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return items;
}

}  // namespace kv
