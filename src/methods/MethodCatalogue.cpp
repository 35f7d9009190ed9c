/*
 * Holds the static table of method families the action editor offers. System families have
 * negative ids, and placed families use the object type as their id. Each family has an optional
 * object row, a list of MethodDef entries whose rows are argument-descriptor texts tagged with a
 * kind, and a flag for the four common methods shared across families. The table is built once, on
 * first use, by the Catalogue constructor. The public functions look methods up, list their names
 * filtered by web or desktop target, build the argument rows for a call, and store handlers in the
 * entries in place.
 */
#include "methods/MethodCatalogue.h"

#include <map>

#include "model/Global.h"
#include "model/Project.h"

namespace kv {

namespace {

using A = MethodAvailability;
using K = MethodRowKind;
using Rows = std::vector<MethodRowDef>;
using Methods = std::vector<MethodDef>;

// M builds an entry available on every target; D and W below do the same with desktop-only or
// web-only availability. rows is moved in, so each entry owns its own rows.
MethodDef M(const char16_t* name, Rows rows = {}, A availability = A::Always) {
  MethodDef m;
  m.name = name;
  m.availability = availability;
  m.rows = std::move(rows);
  return m;
}
MethodDef D(const char16_t* name, Rows rows = {}) { return M(name, std::move(rows), A::DesktopOnly); }
MethodDef W(const char16_t* name, Rows rows = {}) { return M(name, std::move(rows), A::WebOnly); }

// Concatenates method lists in argument order. Duplicate names are not checked, and every lookup
// below takes the first match.
Methods Join(std::initializer_list<Methods> parts) {
  Methods all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// ---- shared method lists ---------------------------------------------------

Rows FontSetRows() {
  // Seven rows, one per font property, none required, so a call may set any subset of them.
  return {{u"so:~~Name"}, {u"co:~~Color"}, {u"io:~~Size"}, {u"bo:~~Bold"},
          {u"bo:~~Italic"}, {u"bo:~~Underline"}, {u"bo:~~StrikeOut"}};
}
Rows FontGetRows() {
  // The same properties as FontSetRows with "v" added, so each row takes only a variable that
  // receives the value.
  return {{u"vso:~~Name"}, {u"vco:~~Color"}, {u"vio:~~Size"}, {u"vbo:~~Bold"},
          {u"vbo:~~Italic"}, {u"vbo:~~Underline"}, {u"vbo:~~StrikeOut"}};
}
Rows BoundsRows() {
  return {{u"io:~~Left"}, {u"io:~~Top"}, {u"io:~~Width"}, {u"io:~~Height"}};
}

// Shared by the list-style DB controls, ListBoxMethods and nothing else here. Item indexes and
// texts are required rows.
Methods ItemListMethods() {
  return {M(u"GetItem", {{u"vsor:~~ItemString"}, {u"ior:~~ItemIndex"}}),
          M(u"GetItemCount", {{u"vior:~~Count"}}),
          M(u"AddItem", {{u"sor:~~ItemString"}}),
          M(u"DeleteItem", {{u"ior:~~ItemIndex"}}),
          M(u"ClearItems"),
          M(u"GetItemsText", {{u"vsor:~~Text"}}),
          M(u"SetItemsText", {{u"sor:~~Text"}})};
}

// Text and caption pairs: the setter takes a literal or a variable, the getter only a variable,
// and both rows are required.
Methods CaptionMethods() {
  return {M(u"SetCaption", {{u"sor:~~Caption"}}), M(u"GetCaption", {{u"vsor:~~Caption"}})};
}
Methods TextMethods() {
  return {M(u"SetText", {{u"sor:~~Text"}}), M(u"GetText", {{u"vsor:~~Text"}})};
}
Methods AlphaMethods() {
  return {M(u"SetAlpha", {{u"ior:~~Alpha"}}), M(u"GetAlpha", {{u"vior:~~Alpha"}})};
}
Methods FontPropertyMethods() {
  return {M(u"SetFontProperties", FontSetRows()), M(u"GetFontProperties", FontGetRows())};
}

Methods DataSetMethods(bool query) {
  // The data-set methods shared by tables and queries come first. A query then gets SetSQL and
  // ExecuteSQL appended and a table gets SetFilter, so the shared methods keep the same positions
  // in both.
  Methods head = {
      M(u"SetValue", {{u"sor:~~FieldName"}, {u"vsifcdbor:~~Value"}}),
      M(u"GetValue", {{u"sor:~~FieldName"}, {u"vsifcdbor:~~ResultValue"}}),
      M(u"SetFieldValue", {{u"sor:~~FieldName"}, {u"so:~~AsString"}, {u"io:~~AsInteger"},
                           {u"ifo:~~AsFloat"}, {u"do:~~AsDateTime"}, {u"bo:~~AsBoolean"}}),
      M(u"GetFieldValue", {{u"sor:~~FieldName"}, {u"vso:~~AsString"}, {u"vio:~~AsInteger"},
                           {u"vfo:~~AsFloat"}, {u"vdo:~~AsDateTime"}, {u"vbo:~~AsBoolean"}}),
      M(u"GetActive", {{u"vbor:~~Active"}}),
      M(u"GetRecordCount", {{u"vior:~~RecordCount"}}),
      M(u"GetState", {{u"vior:~~StateInteger"}}),
      D(u"LoadBlobFromFile", {{u"sor:~~FieldName"}, {u"sor:~~FileName"}}),
      D(u"SaveBlobToFile", {{u"sor:~~FieldName"}, {u"sor:~~FileName"}}),
      M(u"Open"), M(u"Close"), M(u"First"), M(u"Last"), M(u"Prior"), M(u"Next"), M(u"Edit"),
      M(u"Append"), M(u"Insert"), M(u"Delete"), M(u"Post"), M(u"Cancel"), M(u"Refresh"),
      M(u"Locate", {{u"sor:~~KeyFieldName"}, {u"sor:~~KeyValue"}, {u"bo:~~CaseInsensitive"},
                    {u"bo:~~PartialKey"}})};
  if (query) {
    head.push_back(M(u"SetSQL", {{u"sor:~~SQLStatement"}}));
    head.push_back(M(u"ExecuteSQL"));
  } else {
    head.push_back(M(u"SetFilter", {{u"sor:~~Filter"}}));
  }
  return head;
}

// GetText, the item index pair and SetFocus come first, then the item-list methods. A combo box
// puts its SetText in front and keeps this order after it.
Methods ListBoxMethods() {
  return Join({{M(u"GetText", {{u"vsor:~~Text"}}), M(u"SetItemIndex", {{u"ior:~~ItemIndex"}}),
                M(u"GetItemIndex", {{u"vior:~~ItemIndex"}}), M(u"SetFocus")},
               ItemListMethods()});
}

Methods PositionMethods() {
  return {M(u"SetPosition", {{u"ior:~~Position"}}), M(u"GetPosition", {{u"vior:~~Position"}})};
}

// ---- system families -------------------------------------------------------

Methods AppMethods() {
  // On web, ShowForm's Instance row is dropped in GetObjectMethodArguments, and the methods built
  // with D are left out of the name lists.
  return {M(u"ShowModal", {{u"sor:~~FormName"}}),
          M(u"ShowForm", {{u"sor:~~FormName"}, {u"o:~~Instance", K::DesktopOnly}}),
          D(u"ShowSplashScreen", {{u"sor:~~FormName"}, {u"io:~~CloseAfter(ms)"}}),
          D(u"ShowBackground", {{u"sor:~~FormName"}}),
          D(u"GetMainForm", {{u"vor:~~MainFormInstance"}}),
          D(u"GetAppDir", {{u"vsor:~~ResultDir(String)"}}),
          D(u"GetParamCount", {{u"vior:~~ResultCount(Int)"}}),
          D(u"GetParamStr", {{u"ior:~~Index(Int)"}, {u"vsor:~~ResultParam(String)"}}),
          M(u"Exit")};
}

Methods FormMethods() {
  // Of the form methods, the close query, CallMethod and SetVisible are desktop-only.
  return {M(u"Close"), M(u"SetCaption", {{u"sor:~~FormCaption"}}),
          M(u"GetCaption", {{u"vsor:~~FormCaption"}}), M(u"GoToForm", {{u"sor:~~FormName"}}),
          D(u"OnCloseQuery_Set_CanClose", {{u"bor:~~CanClose"}}),
          D(u"CallMethod", {{u"sor:~~Method"}}), D(u"SetVisible", {{u"bor:~~Visible"}})};
}

Methods FontMethods() {
  // Assign's only row takes the source font as an Object variable; it follows the family's own
  // Font object row.
  return {M(u"SetProperties", FontSetRows()), M(u"GetProperties", FontGetRows()),
          M(u"Assign", {{u"vo:~~Source Font"}})};
}

// MessageDialog is offered on both targets, but only its Text row survives on web, since its other
// rows are DesktopOnly.
Methods DialogsMethods() {
  return {D(u"OpenDialog", {{u"vsor:~~FileName"}, {u"so:~~Filter"}}),
          D(u"SaveDialog", {{u"vsor:~~FileName"}, {u"so:~~Filter"}}),
          D(u"ColorDialog", {{u"vcor:~~ColorVariable"}}),
          D(u"FontDialog", FontGetRows()),
          D(u"SelectDir", {{u"vsor:~~ResultDir"}}),
          M(u"MessageDialog", {{u"sor:~~Text"}, {u"so:~~Caption", K::DesktopOnly},
                               {u"io:~~Flags", K::DesktopOnly}, {u"vio:~~Result", K::DesktopOnly}})};
}

Methods DateTimeMethods() {
  // Where a date-time or its parts receive a result they are variable-only rows; where they are
  // read they accept literals too.
  return {M(u"Now", {{u"vdor:~~Now"}}),
          M(u"FormatDateTime", {{u"vsor:~~ResultString"}, {u"dor:~~DateTime"}, {u"so:~~FormatString"}}),
          M(u"DecodeDateTime", {{u"dor:~~DateTime"}, {u"vio:~~Year"}, {u"vio:~~Month"}, {u"vio:~~Day"},
                                {u"vio:~~Hour"}, {u"vio:~~Minute"}, {u"vio:~~Second"},
                                {u"vio:~~MilliSecond"}}),
          M(u"EncodeDateTime", {{u"vdor:~~DateTime"}, {u"io:~~Year"}, {u"io:~~Month"}, {u"io:~~Day"},
                                {u"io:~~Hour"}, {u"io:~~Minute"}, {u"io:~~Second"},
                                {u"io:~~MilliSecond"}})};
}

// Menu items also get the four common methods, because MakeSystemFamily sets hasCommonMethods for
// this family.
Methods MenuItemMethods() {
  return {M(u"SetChecked", {{u"bor:~~Checked"}}), M(u"GetChecked", {{u"vbor:~~Checked"}}),
          M(u"Click")};
}

Methods StatusBarPanelMethods() {
  return {M(u"SetCaption", {{u"sor:~~Caption"}}), M(u"GetCaption", {{u"vsor:~~Caption"}})};
}

Methods StringMethods() {
  // Row titles number the rows Arg1, Arg2 and so on. Length and Pos write their result to Arg1,
  // ahead of their inputs.
  return {M(u"Part", {{u"vsor:~~Arg1(String)"}, {u"ior:~~Arg2(IndexInteger)"}, {u"ior:~~Arg3(CountInteger)"}}),
          M(u"Delete", {{u"vsor:~~Arg1(String)"}, {u"ior:~~Arg2(IndexInteger)"}, {u"ior:~~Arg3(CountInteger)"}}),
          M(u"Length", {{u"vior:~~Arg1(ResultInteger)"}, {u"sor:~~Arg2(String)"}}),
          M(u"LowerCase", {{u"vsor:~~Arg1(String)"}}),
          M(u"UpperCase", {{u"vsor:~~Arg1(String)"}}),
          M(u"Pos", {{u"vior:~~Arg1(ResultInteger)"}, {u"sor:~~Arg2(SubString)"}, {u"sor:~~Arg3(String)"}}),
          M(u"Replace", {{u"vsor:~~Arg1(String)"}, {u"sor:~~Arg2(OldPatternString)"},
                         {u"sor:~~Arg3(NewPatternString)"}, {u"bo:~~Arg4(ReplaceAllBoolean)"},
                         {u"bo:~~Arg5(IgnoreCaseBoolean)"}}),
          M(u"Trim", {{u"vsor:~~Arg1(String)"}})};
}

Methods FileAndDirMethods() {
  // GetSpecialFolder's first row is an empty SpecialFolderChoice row. GetObjectMethodArguments
  // replaces it with a row listing the special folders found on this machine.
  return {D(u"ApplicationDir", {{u"vsor:~~Arg1(DirString)"}}),
          D(u"GetSpecialFolder", {{u"", K::SpecialFolderChoice}, {u"vsor:~~ResultFolderPath(String)"}}),
          D(u"CreateDir", {{u"sor:~~Dir(String)"}}),
          D(u"DirExists", {{u"sor:~~Dir(String)"}, {u"vbor:~~ResultExists(bool)"}}),
          D(u"FileExists", {{u"sor:~~FileName(String)"}, {u"vbor:~~ResultExists(bool)"}}),
          D(u"GetFolderNames", {{u"sor:~~Dir(String)"}, {u"vsor:~~ResultFolderNames(String)"}}),
          D(u"GetFileNames", {{u"sor:~~Dir(String)"}, {u"vsor:~~ResultFileNames(String)"}}),
          D(u"Copy", {{u"sor:~~SourceFileOrDir(String)"}, {u"sor:~~TargetDir(String)"}}),
          D(u"RemoveDir", {{u"sor:~~Dir(String)"}}),
          D(u"DeleteFile", {{u"sor:~~File(String)"}}),
          D(u"IniFileWrite", {{u"sor:~~Arg1(IniFileNameString)"}, {u"sor:~~Arg2(SectionString)"},
                              {u"sor:~~Arg3(IdentString)"}, {u"so:~~Arg4(AsString)"},
                              {u"io:~~Arg5(AsInteger)"}, {u"fo:~~Arg6(AsFloat)"},
                              {u"bo:~~Arg7(AsBoolean)"}, {u"co:~~Arg8(AsColor)"},
                              {u"do:~~Arg9(AsDateTime)"}}),
          D(u"IniFileRead", {{u"sor:~~Arg1(IniFileNameString)"}, {u"sor:~~Arg2(SectionString)"},
                             {u"sor:~~Arg3(IdentString)"}, {u"vso:~~Arg4(AsString)"},
                             {u"vio:~~Arg5(AsInteger)"}, {u"vfo:~~Arg6(AsFloat)"},
                             {u"vbo:~~Arg7(AsBoolean)"}, {u"vco:~~Arg8(AsColor)"},
                             {u"vdo:~~Arg9(AsDateTime)"}})};
}

Methods ColorMethods() {
  return {M(u"SetRedGreenBlue", {{u"vcor:~~Arg1(Color)"}, {u"io:~~Arg2(RedValueInteger(0-255))"},
                                 {u"io:~~Arg3(GreenValueInteger(0-255))"},
                                 {u"io:~~Arg4(BlueValueInteger(0-255))"}}),
          M(u"GetRedGreenBlue", {{u"cor:~~Arg1(Color)"}, {u"vio:~~Arg2(RedValueInteger(0-255))"},
                                 {u"vio:~~Arg3(GreenValueInteger(0-255))"},
                                 {u"vio:~~Arg4(BlueValueInteger(0-255))"}})};
}

Methods RandomMethods() {
  return {M(u"RandomInteger", {{u"vior:~~Arg1(ResultInteger)"}, {u"ior:~~Arg2(RangeInteger)"}}),
          M(u"RandomFloat", {{u"vfor:~~Arg1(ResultFloat(0<=X<1))"}})};
}

// The same seven methods as ItemListMethods, but here they follow the Strings family's object row,
// a Strings variable.
Methods StringsMethods() {
  return {M(u"GetItem", {{u"vsor:~~ItemString"}, {u"ior:~~ItemIndex"}}),
          M(u"GetItemCount", {{u"vior:~~Count"}}),
          M(u"AddItem", {{u"sor:~~ItemString"}}),
          M(u"DeleteItem", {{u"ior:~~ItemIndex"}}),
          M(u"ClearItems"),
          M(u"GetItemsText", {{u"vsor:~~Text"}}),
          M(u"SetItemsText", {{u"sor:~~Text"}})};
}

// ShellExecute's Operation row lists its fixed values through "~e". Its kind, QuotedEnumInScript,
// has those values quoted in script mode.
Methods ShellMethods() {
  return {D(u"Open", {{u"sor:~~FileOrWebsiteURL(String)"}}),
          D(u"Print", {{u"sor:~~DocumentFile(String)"}}),
          D(u"Email", {{u"sor:~~EmailAddress(String)"}}),
          D(u"Browse", {{u"sor:~~Folder(String)"}}),
          D(u"ShellExecute", {{u"sor:~eopen,print,explore~~Operation(String)", K::QuotedEnumInScript},
                              {u"sor:~~File(String)"}, {u"so:~~Parameters(String)"},
                              {u"so:~~Directory(String)"}, {u"io:~~ShowCmd(Integer)"},
                              {u"vio:~~Result(IntegerVariable)"}}),
          D(u"FindExecutable", {{u"sor:~~File(String)"}, {u"sor:~~Directory(String)"}, {u"vsor:~~Result(String)"}}),
          D(u"FindWindow", {{u"sor:~~WindowName(String)"}, {u"vior:~~ResultHWND(Int)"}}),
          D(u"SetForegroundWindow", {{u"ior:~~hWnd(Int)"}})};
}

// SetProperties and GetProperties end in one variable row that takes any type except Array. In
// TreeNodeMethods the getter's version of that row is titled Data.
Methods ListItemMethods() {
  return {M(u"SetProperties", {{u"so:~~Caption"}, {u"io:~~ImageIndex"}, {u"so:~~SubItems"},
                               {u"bo:~~Selected"}, {u"vsifcdbo:~~Variable"}}),
          M(u"GetProperties", {{u"vso:~~Caption"}, {u"vio:~~ImageIndex"}, {u"vso:~~SubItems"},
                               {u"vbo:~~Selected"}, {u"vsifcdbo:~~Variable"}}),
          M(u"GetIndex", {{u"vior:~~Index"}}), M(u"MakeVisible"), M(u"Delete")};
}

Methods TreeNodeMethods() {
  return {M(u"SetProperties", {{u"so:~~Caption"}, {u"io:~~ImageIndex"}, {u"bo:~~Selected"},
                               {u"vsifcdbo:~~Variable"}}),
          M(u"GetProperties", {{u"vso:~~Caption"}, {u"vio:~~ImageIndex"}, {u"vbo:~~Selected"},
                               {u"vsifcdbo:~~Data"}}),
          M(u"GetLevel", {{u"vior:~~Level"}}),
          M(u"GetChildCount", {{u"vior:~~Count"}}),
          M(u"GetChildNode", {{u"vor:~~ResultChildNode"}, {u"ior:~~ChildIndex"}}),
          M(u"GetIndex", {{u"vior:~~Index"}}),
          M(u"GetAbsoluteIndex", {{u"vior:~~AbsoluteIndex"}}),
          M(u"Expand"), M(u"Collapse"), M(u"MakeVisible"), M(u"Delete")};
}

// Each check writes a Boolean result; GetOSVersion requires only its major-version row.
Methods SystemMethods() {
  return {D(u"Is2000", {{u"vbor:~~Is2000(Bool)"}}), D(u"IsXP", {{u"vbor:~~IsXP(Bool)"}}),
          D(u"Is2003", {{u"vbor:~~Is2003(Bool)"}}), D(u"IsVista", {{u"vbor:~~IsVista(Bool)"}}),
          D(u"IsWin7", {{u"vbor:~~IsWin7(Bool)"}}),
          D(u"GetOSVersion", {{u"vior:~~MajorVersion(Int)"}, {u"vio:~~MinorVersion(Int)"},
                              {u"vio:~~BuildNumber(Int)"}})};
}

// ReadValue and WriteValue take a Value variable of any type except Array.
Methods RegistryMethods() {
  return {D(u"ReadValue", {{u"sor:~~Key"}, {u"sor:~~ValueName"}, {u"vsifcdbor:~~Value"}}),
          D(u"WriteValue", {{u"sor:~~Key"}, {u"sor:~~ValueName"}, {u"vsifcdbor:~~Value"}}),
          D(u"CreateKey", {{u"sor:~~Key"}}), D(u"DeleteKey", {{u"sor:~~Key"}}),
          D(u"DeleteValue", {{u"sor:~~Key"}, {u"sor:~~ValueName"}}),
          D(u"KeyExists", {{u"sor:~~Key"}, {u"vbor:~~Result(Bool)"}}),
          D(u"ValueExists", {{u"sor:~~Key"}, {u"sor:~~ValueName"}, {u"vbor:~~Result(Bool)"}})};
}

// ---- placed-object families -----------------------------------------------

Methods PlacedMethods(int type) {
  // Types without a case get an empty list. They may still offer the common methods when
  // PlacedHasCommon allows it.
  switch (type) {
    case otPanel:
    case otScrollBox:
      return Join({FontPropertyMethods(),
                   {M(u"SetBackColor", {{u"cor:~~BackColor"}}), M(u"GetBackColor", {{u"vcor:~~BackColor"}}),
                    M(u"SetBounds", BoundsRows())}});
    case otStandardButton:
      return Join({CaptionMethods(), {D(u"Click"), D(u"SetFocus")}});
    // On web the Image's SetBounds keeps only Left and Top, since its Width and Height rows are
    // DesktopOnly.
    case otImage:
      return {M(u"SaveToFile", {{u"sor:~~FileName"}}), M(u"LoadFromFile", {{u"sor:~~FileName"}}),
              M(u"SetBounds", {{u"io:~~Left"}, {u"io:~~Top"}, {u"io:~~Width", K::DesktopOnly},
                               {u"io:~~Height", K::DesktopOnly}}),
              D(u"CopyToClipboard")};
    case otSimpleText:
      return Join({CaptionMethods(), FontPropertyMethods()});
    case otMemo:
      return Join({TextMethods(),
                   {M(u"GetLineCount", {{u"vior:~~Count"}}),
                    M(u"GetLine", {{u"vsor:~~LineText"}, {u"ior:~~LineIndex"}}),
                    M(u"AddLine", {{u"sor:~~LineText"}}), M(u"DeleteLine", {{u"ior:~~LineIndex"}}),
                    M(u"Clear"), M(u"SaveToFile", {{u"sor:~~FileName"}}),
                    M(u"LoadFromFile", {{u"sor:~~FileName"}}), M(u"SetFocus")}});
    case otRichText:
      return {D(u"SetText", {{u"sor:~~Text"}}), D(u"GetText", {{u"vsor:~~Text"}}),
              D(u"SaveToFile", {{u"sor:~~FileName"}}), D(u"LoadFromFile", {{u"sor:~~FileName"}})};
    case otDBQuery: return DataSetMethods(true);
    case otDBTable: return DataSetMethods(false);
    // The grid mixes targets: SetFocus exists only on desktop and paging only on web.
    case otDBGrid: return {D(u"SetFocus"), W(u"NextPage"), W(u"PriorPage")};
    case otDBEdit:
    case otDBMemo:
    case otDBCheckBox:
    case otDBLookupListBox:
    case otDBLookupComboBox:
    case otDBRichText:
      return {M(u"SetFocus")};
    case otDBListBox:
    case otDBComboBox:
    case otDBRadioGroup:
      return Join({{M(u"SetFocus")}, ItemListMethods()});
    case otDBImage: return {D(u"PasteFromClipboard")};
    // X and Y must be variables of Integer, Float, DateTime or Object type. AddValue can also
    // write the new value's index to a variable.
    case otDBChart:
      return {M(u"AddValue", {{u"sor:~~SeriesTitle"}, {u"vifdo:~~XValue"}, {u"vifdo:~~YValue"},
                              {u"so:~~Label"}, {u"co:~~Color"}, {u"vio:~~ResultValueIndex"}}),
              M(u"DeleteValue", {{u"sor:~~SeriesTitle"}, {u"io:~~ValueIndex"}}),
              M(u"ClearValue", {{u"sor:~~SeriesTitle"}}),
              M(u"SetValue", {{u"sor:~~SeriesTitle"}, {u"ior:~~ValueIndex"}, {u"vifdo:~~XValue"},
                              {u"vifdo:~~YValue"}})};
    case otReport:
      return {D(u"Preview"), D(u"Print"), D(u"PrinterSetup"),
              D(u"ExportPDFFile", {{u"sor:~~PDFFileName"}}),
              D(u"ExportRichTextFile", {{u"sor:~~RichTextFileName"}}),
              D(u"ExportExcelFile", {{u"sor:~~ExcelFileName"}}),
              D(u"ExportTextFile", {{u"sor:~~TextFileName"}})};
    case otRepLabel: return {M(u"SetCaption", {{u"sor:~~Caption"}})};
    case otRepMemo: return {M(u"SetText", {{u"sor:~~Text"}})};
    case otEdit:
    case otMaskEdit:
      return Join({TextMethods(), {M(u"SetFocus")}});
    case otCheckBox:
    case otRadioButton:
      return Join({{M(u"SetValue", {{u"bor:~~BooleanValue"}}), M(u"GetValue", {{u"vbor:~~BooleanValue"}})},
                   CaptionMethods(), {M(u"SetFocus")}});
    case otListBox: return ListBoxMethods();
    // The combo box puts a desktop-only SetText in front of the list-box methods. ListBoxMethods
    // has no SetText, so no name is shadowed.
    case otComboBox: return Join({{D(u"SetText", {{u"sor:~~Text"}})}, ListBoxMethods()});
    case otSpinEdit:
      return {M(u"SetValue", {{u"ior:~~IntegerValue"}}), M(u"GetValue", {{u"vior:~~IntegerValue"}}),
              M(u"SetFocus")};
    case otDateTimePicker:
      return {M(u"SetDateTime", {{u"dor:~~DateTime"}}), M(u"GetDateTime", {{u"vdor:~~DateTime"}}),
              M(u"SetFocus")};
    case otColorBox:
      return {M(u"SetSelectedColor", {{u"cor:~~SelectedColor"}}),
              M(u"GetSelectedColor", {{u"vcor:~~SelectedColor"}})};
    case otTrackBar:
    case otProgressBar:
    case otScrollBar:
      return PositionMethods();
    // Tree view and list view differ mainly in that AddNode takes a parent node and returns the
    // new node, while AddItem only returns the new item.
    case otTreeView:
      return {M(u"GetSelectedName", {{u"vsor:~~NameString"}}), M(u"GetSelected", {{u"vor:~~NodeObject"}}),
              M(u"GetCount", {{u"vior:~~Count"}}),
              M(u"GetNode", {{u"ior:~~Index"}, {u"vor:~~NodeObject"}}),
              M(u"AddNode", {{u"vo:~~ParentNode"}, {u"vo:~~ResultNode"}}),
              M(u"DeleteNode", {{u"ior:~~Index"}}), M(u"Clear")};
    case otListView:
      return {M(u"GetSelectedName", {{u"vsor:~~NameString"}}), M(u"GetSelected", {{u"vor:~~ItemObject"}}),
              M(u"GetCount", {{u"vior:~~Count"}}),
              M(u"GetItem", {{u"ior:~~Index"}, {u"vor:~~ItemObject"}}),
              M(u"AddItem", {{u"vo:~~ResultItem"}}), M(u"DeleteItem", {{u"ior:~~Index"}}), M(u"Clear")};
    case otWebBrowser:
      return {M(u"Navigate", {{u"sor:~~URL"}}), M(u"GoBack"), M(u"GoForward"), M(u"Refresh"), M(u"Stop")};
    case otMediaPlayer:
      return {M(u"SetFileName", {{u"sor:~~FileName"}}), M(u"Play"), M(u"Pause"), M(u"Stop"), M(u"Close")};
    case otImageList:
      return {D(u"TrayIconSetVisible", {{u"bor:~~Visible(Bool)"}}),
              D(u"TrayIconSetIconIndex", {{u"ior:~~Index(Int)"}}),
              D(u"TrayIconShowBalloonHint"),
              D(u"TrayIconSetBalloonHint", {{u"sor:~~Hint(String)"}}),
              D(u"TrayIconSetBalloonTitle", {{u"sor:~~Title(String)"}}),
              D(u"TrayIconSetAnimate", {{u"bor:~~Animate(Bool)"}}),
              D(u"TrayIconSetAnimateInterval", {{u"ior:~~Interval(Int)"}})};
    case otTimer:
      return {M(u"SetEnabled", {{u"bor:~~Enabled"}}), M(u"GetEnabled", {{u"vbor:~~Enabled"}}),
              M(u"SetInterval", {{u"ior:~~Interval"}}), M(u"GetInterval", {{u"vior:~~Interval"}})};
    case otMonthCalendar:
      return {M(u"SetDate", {{u"dor:~~Date"}}), M(u"GetDate", {{u"vdor:~~Date"}})};
    case otLabel:
    case otFadeButton:
      return Join({CaptionMethods(), AlphaMethods()});
    case otText:
    case otShape:
    case otBalloon:
    case otNote:
      return Join({TextMethods(), AlphaMethods()});
    case otFlashPlayer:
      return {D(u"SetFileName", {{u"sor:~~FileName"}}), D(u"GetFileName", {{u"vsor:~~ResultFileName"}}),
              D(u"Play"), D(u"Stop"), D(u"Back"), D(u"Forward"), D(u"Rewind")};
    case otPDFReader: return {D(u"LoadFile", {{u"sor:~~FileName"}})};
    case otSlideShow:
      return {D(u"Play"), D(u"Stop"), D(u"First"), D(u"Last"), D(u"Prior"), D(u"Next"),
              D(u"GetFolder", {{u"vsor:~~ResultFolder"}}), D(u"SetFolder", {{u"sor:~~Folder"}}),
              D(u"GetFileNames", {{u"vsor:~~ResultFileNames"}}), D(u"GetCount", {{u"vior:~~ResultCount"}}),
              D(u"GetIndex", {{u"vior:~~ResultIndex"}}), D(u"SetIndex", {{u"ior:~~Index"}}),
              D(u"GetInterval", {{u"vior:~~ResultInterval"}}), D(u"SetInterval", {{u"ior:~~Interval"}}),
              D(u"LoadImageFile", {{u"sor:~~FileName"}})};
    // Variable-list rows are variable-only and accept any type except Array; sub-lists are passed
    // as Object variables.
    case otVariableList:
      return {D(u"Read", {{u"vsifdbcor:~~ResultVariable"}, {u"ior:~~Index(Int)"}}),
              D(u"Write", {{u"vsifdbcor:~~Variable"}, {u"ior:~~Index(Int)"}}),
              D(u"Add", {{u"vsifdbcor:~~Variable"}, {u"vio:~~ResultIndex(Int)"}}),
              D(u"Delete", {{u"ior:~~Index(Int)"}}), D(u"Clear"),
              D(u"GetCount", {{u"vior:~~ResultCount(Int)"}}),
              D(u"AddSubList", {{u"vo:~~ResultSubVariableList"}}),
              D(u"DeleteSubList", {{u"ior:~~SubListIndex(Int)"}}), D(u"ClearSubLists"),
              D(u"GetSubList", {{u"vor:~~ResultSubVariableList"}, {u"ior:~~SubVariableLIstIndex(Int)"}}),
              D(u"GetSubCount", {{u"vior:~~ResultSubListCount(Int)"}}),
              D(u"SaveToFile", {{u"sor:~~FileName(String)"}}),
              D(u"LoadFromFile", {{u"sor:~~FileName(String)"}})};
    default: return {};
  }
}

// Icon numbers of the placed families that have their own object row; -1
// for the families that use "vor:~~" and the type name.
int PlacedIcon(int type) {
  // Types missing from this table answer -1. For example, type 0 maps to 10, so MakePlacedFamily
  // gives it the row "vor:~i10~~" followed by its type name.
  static const std::map<int, int> icons = {
      {0, 10},  {4, 19},  {6, 15},  {8, 17},  {9, 18},  {10, 20}, {11, 21}, {13, 30}, {14, 31},
      {16, 33}, {18, 35}, {19, 36}, {20, 37}, {21, 38}, {22, 39}, {23, 40}, {24, 41}, {25, 42},
      {26, 43}, {27, 44}, {28, 45}, {29, 46}, {32, 49}, {37, 54}, {42, 59}, {43, 60}, {44, 61},
      {45, 62}, {46, 63}, {47, 64}, {48, 65}, {49, 66}, {50, 72}, {51, 73}, {52, 74}, {53, 75},
      {54, 76}, {55, 77}, {56, 78}, {57, 79}, {58, 80}, {59, 81}, {60, 82}, {61, 84}, {62, 85},
      {63, 83}, {64, 86}, {65, 87}, {66, 88}, {68, 98}, {69, 99}, {70, 100}, {71, 102}};
  auto it = icons.find(type);
  return it == icons.end() ? -1 : it->second;
}

bool PlacedHasCommon(int t) {
  // No common methods go to data sets, tab sheets, every type from otReport through otRepImage in
  // the object-type numbering, image lists, timers, report containers or variable lists.
  if (t == otTabSheet || t == otDBQuery || t == otDBTable) return false;
  if (t >= otReport && t <= otRepImage) return false;
  return t != otImageList && t != otTimer && t != otRepContainer && t != otVariableList;
}

// Builds one system family. Only Form, Font, MenuItem, StatusBarPanel, Strings, ListItem and
// TreeNode get an object row, and MenuItem is the only system family with the common methods. An
// id without a case gives a family with no methods.
MethodFamilyDef MakeSystemFamily(int family) {
  MethodFamilyDef f;
  f.family = family;
  switch (family) {
    case mfApp: f.methods = AppMethods(); break;
    case mfForm: f.objectRow = u"vor:~i2~~Form"; f.methods = FormMethods(); break;
    case mfFont: f.objectRow = u"vor:~i70~~Font"; f.methods = FontMethods(); break;
    case mfDialogs: f.methods = DialogsMethods(); break;
    case mfDateTime: f.methods = DateTimeMethods(); break;
    case mfMenuItem:
      f.objectRow = u"vor:~i7~~MenuItem";
      f.methods = MenuItemMethods();
      f.hasCommonMethods = true;
      break;
    case mfStatusBarPanel: f.objectRow = u"vor:~i7~~StatusBarPanel"; f.methods = StatusBarPanelMethods(); break;
    case mfString: f.methods = StringMethods(); break;
    case mfFileAndDir: f.methods = FileAndDirMethods(); break;
    case mfColor: f.methods = ColorMethods(); break;
    case mfRandom: f.methods = RandomMethods(); break;
    case mfStrings: f.objectRow = u"vor:~~Strings"; f.methods = StringsMethods(); break;
    case mfShell: f.methods = ShellMethods(); break;
    case mfListItem: f.objectRow = u"vor:~~ListItem"; f.methods = ListItemMethods(); break;
    case mfTreeNode: f.objectRow = u"vor:~~TreeNode"; f.methods = TreeNodeMethods(); break;
    case mfSystem: f.methods = SystemMethods(); break;
    case mfRegistry: f.methods = RegistryMethods(); break;
    default: break;
  }
  return f;
}

// Every placed family gets an object row: "vor:~i<icon>~~<name>" when PlacedIcon knows an icon,
// otherwise "vor:~~<name>". The family id is the object type itself.
MethodFamilyDef MakePlacedFamily(int type) {
  MethodFamilyDef f;
  f.family = type;
  int icon = PlacedIcon(type);
  String name = MethodObjectTypeName(type);
  f.objectRow = icon >= 0 ? u"vor:~i" + IntToStr(icon) + u"~~" + name : u"vor:~~" + name;
  f.methods = PlacedMethods(type);
  f.hasCommonMethods = PlacedHasCommon(type);
  return f;
}

struct Catalogue {
  // Family -1 sits at index 0, -2 at index 1, and so on.
  std::vector<MethodFamilyDef> system;  // index -family - 1
  std::vector<MethodFamilyDef> placed;  // index = type
  std::vector<MethodDef> common;
  Catalogue() {
    // The loop runs from -1 down to kFirstSystemFamily inclusive, so each id in that range gets a
    // slot, and placed types fill slots 0 to kObjectTypeCount - 1.
    for (int f = -1; f >= kFirstSystemFamily; --f) system.push_back(MakeSystemFamily(f));
    for (int t = 0; t < kObjectTypeCount; ++t) placed.push_back(MakePlacedFamily(t));
    common = {M(u"SetEnabled", {{u"bor:~~Enabled"}}), M(u"GetEnabled", {{u"vbor:~~Enabled"}}),
              M(u"SetVisible", {{u"bor:~~Visible"}}), M(u"GetVisible", {{u"vbor:~~Visible"}})};
    // These four are appended after a family's own methods by GetObjectMethodNames and the
    // lookups, whenever the family's flag is set.
    for (auto& c : common) c.common = true;
  }
  MethodFamilyDef* Find(int family) {
    // This index is only valid if IsSystemFamily accepts exactly the ids from -1 down to
    // kFirstSystemFamily. Any other negative id, or one of kObjectTypeCount or more, yields null.
    if (IsSystemFamily(family)) return &system[static_cast<size_t>(-family - 1)];
    if (family >= 0 && family < kObjectTypeCount) return &placed[static_cast<size_t>(family)];
    return nullptr;
  }
};

Catalogue& TheCatalogue() {
  // Built on the first call; a function-local static is initialised once even when several threads
  // call this. Nothing in this file resizes the vectors afterwards, so the pointers handed out
  // stay valid.
  static Catalogue catalogue;
  return catalogue;
}

String QuoteEnumValues(StringView row) {
  // "letters:~e a,b ~~title" -> "letters:~e\"a\",\"b\"~~title"
  size_t e = row.find(u"~e");
  size_t t = row.find(u"~~");
  // A row without "~e", or whose first "~~" comes before it, is returned as it is. Empty items in
  // the list are dropped from the quoted result.
  if (e == StringView::npos || t == StringView::npos || t < e) return String(row);
  String out(row.substr(0, e + 2));
  StringView list = row.substr(e + 2, t - e - 2);
  bool first = true;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(u',', start);
    String item = Trim(list.substr(start, comma == StringView::npos ? StringView::npos : comma - start));
    if (!item.empty()) {
      if (!first) out += u',';
      out += u'"' + item + u'"';
      first = false;
    }
    if (comma == StringView::npos) break;
    start = comma + 1;
  }
  out += row.substr(t);
  return out;
}

}  // namespace

// Null for an id that is neither a known system family nor an object type.
const MethodFamilyDef* GetMethodFamily(int family) { return TheCatalogue().Find(family); }

// Only the method's own availability is checked here. DesktopOnly rows inside an available method
// are filtered in GetObjectMethodArguments.
bool IsMethodAvailable(const MethodDef& method, bool isWeb) {
  switch (method.availability) {
    case A::DesktopOnly: return !isWeb;
    case A::WebOnly: return isWeb;
    default: return true;
  }
}

bool HasCommonMethods(int family) {
  const MethodFamilyDef* f = GetMethodFamily(family);
  return f != nullptr && f->hasCommonMethods;
}

const std::vector<MethodDef>& CommonMethods() { return TheCatalogue().common; }

// Appends to names without clearing it; an unknown family adds nothing.
void GetObjectMethodNames(int family, std::vector<String>& names, bool isWeb) {
  const MethodFamilyDef* f = GetMethodFamily(family);
  if (!f) return;
  for (const auto& m : f->methods)
    if (IsMethodAvailable(m, isWeb)) names.push_back(m.name);
  // The common methods are appended after the family's own names, without an availability check.
  if (f->hasCommonMethods)
    for (const auto& m : CommonMethods()) names.push_back(m.name);
}

const MethodDef* FindMethod(int family, StringView name) {
  const MethodFamilyDef* f = GetMethodFamily(family);
  if (!f) return nullptr;
  // Exact, case-sensitive match with no availability filter. A family method shadows a common
  // method of the same name because it is searched first.
  for (const auto& m : f->methods)
    if (m.name == name) return &m;
  if (f->hasCommonMethods)
    for (const auto& m : CommonMethods())
      if (m.name == name) return &m;
  return nullptr;
}

const MethodDef* FindMethodNoCase(int family, StringView name, bool isWeb) {
  const MethodFamilyDef* f = GetMethodFamily(family);
  if (!f) return nullptr;
  // Unlike FindMethod, names compare without letter case, and family methods unavailable on the
  // target are skipped. The common methods are not filtered.
  for (const auto& m : f->methods)
    if (IsMethodAvailable(m, isWeb) && SameText(m.name, name)) return &m;
  if (f->hasCommonMethods)
    for (const auto& m : CommonMethods())
      if (SameText(m.name, name)) return &m;
  return nullptr;
}

std::vector<String> OfferedSpecialFolderNames() {
  std::vector<String> names;
  IFileSystem* files = Platform().files;
  // Empty when no file system or shell is installed. Otherwise only folders whose path is
  // non-empty and exists are listed, in SpecialFolders order.
  if (!files || !Platform().shell) return names;
  for (const auto& info : SpecialFolders()) {
    String path = GetSpecialFolderPath(info.FolderId);
    if (!path.empty() && files->DirectoryExists(path)) names.push_back(info.FolderName);
  }
  return names;
}

void GetObjectMethodArguments(std::vector<String>& rows, int family, StringView method, bool isWeb,
                              bool scriptMode) {
  const MethodFamilyDef* f = GetMethodFamily(family);
  if (!f) return;
  // Appends to rows without clearing it. The family's object row, when there is one, comes first,
  // so the method's own rows then start at index 1. An unknown method leaves only that object row.
  if (!f->objectRow.empty()) rows.push_back(f->objectRow);
  const MethodDef* m = FindMethod(family, method);
  if (!m) return;
  for (const auto& r : m->rows) {
    switch (r.kind) {
      case K::Plain: rows.push_back(r.text); break;
      case K::DesktopOnly:
        // On web, desktop-only rows are left out entirely, so any later rows move up one place.
        if (!isWeb) rows.push_back(r.text);
        break;
      case K::QuotedEnumInScript:
        // Outside script mode the row is kept as written, its fixed values unquoted.
        rows.push_back(scriptMode ? QuoteEnumValues(r.text) : String(r.text));
        break;
      case K::SpecialFolderChoice: {
        String row = u"sor:";
        std::vector<String> names = OfferedSpecialFolderNames();
        // With no existing folders the row gets no "~e" list and reads "sor:~~Id(String)". With
        // names A and B in script mode it becomes "sor:~e"A","B"~~Id(String)".
        if (!names.empty()) {
          row += u"~e";
          for (size_t i = 0; i < names.size(); ++i) {
            if (i) row += u',';
            row += scriptMode ? u'"' + names[i] + u'"' : names[i];
          }
        }
        row += u"~~Id(String)";
        rows.push_back(row);
        break;
      }
    }
  }
}

void GetObjectMethodArguments(std::vector<String>& rows, int family, StringView method, bool isWeb) {
  // Script mode holds when the project's AppScriptType is apstScript.
  GetObjectMethodArguments(rows, family, method, isWeb, ZephraProject().AppScriptType == apstScript);
}

bool AttachMethodHandler(int family, StringView method, MethodHandler handler) {
  // The non-const Find lets the handler be stored in the catalogue entry itself, so pointers
  // already obtained from FindMethod see it.
  MethodFamilyDef* f = TheCatalogue().Find(family);
  if (!f) return false;
  // The first exact-name match among the family's own methods takes the handler. The result is
  // false when the family or the name is unknown.
  for (auto& m : f->methods)
    if (m.name == method) {
      m.handler = handler;
      return true;
    }
  // The common methods are one implementation for every family that has them.
  if (f->hasCommonMethods)
    for (auto& m : TheCatalogue().common)
      if (m.name == method) {
        m.handler = handler;
        return true;
      }
  return false;
}

}  // namespace kv
