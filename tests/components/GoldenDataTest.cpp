// Golden class streams of the data sets (with their field, calculated-field,
// parameter and field-format records), the data-aware controls and the grid.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// One font spec shared by the data-aware controls and grid columns.
const FontSpec kFont = Font(u"Arial", 0x00400040, 8, 238, 8);
// Shared by query and table: three events, where only the first has an entry.
const std::vector<ListSpec> kDataSetEvents = {
    {u"AfterScroll", {{5, u"moved"}}}, {u"AfterInsert", {}}, {u"OnCalcFields", {}}};

// A count of 2, then FieldName and Format pairs in stored order.
void FieldFormats(Bytes& b) {
  b.Count("FieldFormats", 2)
      .Str("FieldName", u"Price")
      .Str("Format", u"#,##0.00")
      .Str("FieldName", u"Born")
      .Str("Format", u"yyyy-mm-dd");
}

// One calculated field: Total = Qty * Price / 1 - Discount.
void CalFields(Bytes& b) {
  // One calculated field with its own version. The plus and minus lists each give a count followed
  // by Multiply, FieldName and Divide triples. The minus entry leaves Multiply and Divide empty,
  // so empty strings are covered too.
  b.Count("CalFields", 1)
      .Ver(0)
      .Str("FieldName", u"Total")
      .Enum("FieldType", 6, "ftFloat")
      .I32("FieldSize", 0)
      .Count("PlusFields", 1)
      .Str("Multiply", u"Qty")
      .Str("FieldName", u"Price")
      .Str("Divide", u"1")
      .Count("MinusFields", 1)
      .Str("Multiply", u"")
      .Str("FieldName", u"Discount")
      .Str("Divide", u"");
}

// A lookup field and a plain one.
void Fields(Bytes& b) {
  // Each field record opens with its own version and always writes all four lookup strings, which
  // are empty for the plain field.
  b.Count("Fields", 2)
      .Ver(0)
      .Str("FieldName", u"CityName")
      .Enum("FieldType", 1, "ftString")
      .I32("FieldSize", 40)
      .Str("KeyFields", u"CityId")
      .Str("LookupDataSet", u"Cities")
      .Str("LookupKeyFields", u"Id")
      .Str("LookupResultField", u"Name")
      .Ver(0)
      .Str("FieldName", u"Age")
      .Enum("FieldType", 3, "ftInteger")
      .I32("FieldSize", 0)
      .Str("KeyFields", u"")
      .Str("LookupDataSet", u"")
      .Str("LookupKeyFields", u"")
      .Str("LookupResultField", u"");
}

// One expected class stream per data set and data-aware control.
std::vector<GoldenCase> Cases() {
  std::vector<GoldenCase> c;
  // Version 5 query: formats, events, lock type and calculated fields, then one parameter (Name,
  // ObjectName, FieldName), database, Active, SQL and the fields last. The parameter name matches
  // ":who" in the SQL.
  c.push_back({otDBQuery, Bytes()
                              .Ver(5)
                              .With(FieldFormats)
                              .Group("CustomEvents", kDataSetEvents)
                              .Enum("LockType", 4, "ltBatchOptimistic")
                              .With(CalFields)
                              .Count("Params", 1)
                              .Str("Name", u"who")
                              .Str("ObjectName", u"Edit1")
                              .Str("FieldName", u"")
                              .Str("DatabaseName", u"Shop")
                              .Bool("Active", true)
                              .Str("SQL", u"select * from people where name = :who")
                              .With(Fields)});

  // Version 4 table: the same head as the query (formats, events, lock type, calculated fields)
  // but no parameters. Filter, index, master and table settings follow, with the fields last.
  c.push_back({otDBTable, Bytes()
                              .Ver(4)
                              .With(FieldFormats)
                              .Group("CustomEvents", kDataSetEvents)
                              .Enum("LockType", 1, "ltReadOnly")
                              .With(CalFields)
                              .Str("DatabaseName", u"Shop")
                              .Bool("Active", true)
                              .Str("Filter", u"Age > 18")
                              .Bool("Filtered", true)
                              .Str("IndexFieldNames", u"Name;Age")
                              .Str("IndexName", u"ByName")
                              .Str("MasterFields", u"CityId")
                              .Str("TableName", u"People")
                              .Str("MasterSource", u"Cities")
                              .With(Fields)});

  // Set16 writes the named flags as one 16-bit value, here 0x0001|0x0008|0x0200 = 0x0209.
  c.push_back({otDBNavigator, Bytes()
                                  .Ver(0)
                                  .Bool("ConfirmDelete", false)
                                  .Str("DataSetName", u"Table1")
                                  .Lines("Hints", u"First\r\nPrior\r\n")
                                  .Bool("TabStop", true)
                                  .Set16("VisibleButtons", 0x0001 | 0x0008 | 0x0200,
                                         "nbFirst|nbLast|nbRefresh")});

  // Version 1 grid: the web settings come first, then the grid properties. The options are
  // 0x0004|0x0020|0x0100 = 0x0124. A count of 1 is followed by the column's fields inline,
  // including its own font and title font. The column's title font differs from the grid's only in
  // color (0 against 0x00000080).
  c.push_back({otDBGrid, Bytes()
                             .Ver(1)
                             .I32("WebRowLimit", 25)
                             .Col("WebRowCurrentColor", 0x00FFEEDD)
                             .Col("WebRowAlternateColor", 0x00EEFFEE)
                             .Col("WebRollOverColor", 0x00DDDDFF)
                             .Bool("WebRowClick", true)
                             .Bool("WebFromStart", false)
                             .Bool("WebUseFrame", true)
                             .Bool("WebUseSize", false)
                             .Bool("WebGridLines", false)
                             .Enum("BorderStyle", 0, "bsNone")
                             .Col("Color", 0x00F5F5F5)
                             .Str("DataSetName", u"Query1")
                             .Col("FixedColor", 0x00C8C8C8)
                             .Font("Font", kFont)
                             .Set16("Options", 0x0004 | 0x0020 | 0x0100, "dgTitles|dgColLines|dgRowSelect")
                             .Bool("ReadOnly", true)
                             .Bool("TabStop", false)
                             .Font("TitleFont", Font(u"Tahoma", 0x00000080, 9, 1, 1))
                             .Count("Columns", 1)
                             .Enum("Alignment", 1, "taRightJustify")
                             .Col("Color", 0x00E0E0FF)
                             .I32("DropDownRows", 5)
                             .Str("FieldName", u"Price")
                             .Font("Font", kFont)
                             .Lines("PickList", u"1.00\r\n2.00\r\n")
                             .Bool("ReadOnly", true)
                             .I32("Width", 80)
                             .Enum("TitleAlignment", 2, "taCenter")
                             .Str("TitleCaption", u"Price (EUR)")
                             .Col("TitleColor", 0x00A0A0A0)
                             .Font("TitleFont", Font(u"Tahoma", 0, 9, 1, 1))});

  // Read-only text bound to Table1.Name.
  c.push_back({otDBText, Bytes()
                             .Ver(0)
                             .Enum("Alignment", 2, "taCenter")
                             .Bool("AutoSize", true)
                             .Col("Color", 0x00AABBCC)
                             .Str("DataField", u"Name")
                             .Str("DataSetName", u"Table1")
                             .Font("Font", kFont)
                             .Bool("Transparent", true)
                             .Bool("WordWrap", true)});

  // Version 1 edit with one OnChange event that has an entry, plus the char case and max length.
  c.push_back({otDBEdit, Bytes()
                             .Ver(1)
                             .Group("CustomEvents", {{u"OnChange", {{5, u"edited"}}}})
                             .Bool("AutoSize", false)
                             .Enum("BorderStyle", 0, "bsNone")
                             .Enum("CharCase", 2, "ecLowerCase")
                             .Col("Color", 0x00FFFFF0)
                             .Str("DataField", u"Email")
                             .Str("DataSetName", u"Table1")
                             .Font("Font", kFont)
                             .I32("MaxLength", 60)
                             .Bool("ReadOnly", true)
                             .Bool("TabStop", false)});

  // Version 1 memo whose OnChange list is empty.
  c.push_back({otDBMemo, Bytes()
                             .Ver(1)
                             .Group("CustomEvents", {{u"OnChange", {}}})
                             .Enum("Alignment", 1, "taRightJustify")
                             .Bool("AutoDisplay", false)
                             .Enum("BorderStyle", 0, "bsNone")
                             .Col("Color", 0x00F0FFF0)
                             .Str("DataField", u"Notes")
                             .Str("DataSetName", u"Table1")
                             .Font("Font", kFont)
                             .I32("MaxLength", 500)
                             .Bool("ReadOnly", true)
                             .Enum("ScrollBars", 2, "ssVertical")
                             .Bool("TabStop", false)
                             .Bool("WordWrap", false)});

  // Version 1 check box with the stored checked and unchecked values before the caption.
  c.push_back({otDBCheckBox, Bytes()
                                 .Ver(1)
                                 .Str("ValueChecked", u"Y")
                                 .Str("ValueUnchecked", u"N")
                                 .Enum("Alignment", 0, "taLeftJustify")
                                 .Str("Caption", u"Member")
                                 .Col("Color", 0x00E0E0E0)
                                 .Str("DataField", u"IsMember")
                                 .Str("DataSetName", u"Table1")
                                 .Font("Font", kFont)
                                 .Bool("ReadOnly", true)
                                 .Bool("TabStop", false)
                                 .Bool("WordWrap", true)});

  // List box with three items stored as CRLF lines.
  c.push_back({otDBListBox, Bytes()
                                .Ver(0)
                                .Enum("BorderStyle", 0, "bsNone")
                                .Col("Color", 0x00D0D0FF)
                                .Str("DataField", u"Size")
                                .Str("DataSetName", u"Table1")
                                .Font("Font", kFont)
                                .Lines("Items", u"S\r\nM\r\nL\r\n")
                                .Bool("ReadOnly", true)
                                .Bool("TabStop", false)});

  // Version 1 combo box with an empty OnChange list, drop-down count and style.
  c.push_back({otDBComboBox, Bytes()
                                 .Ver(1)
                                 .Group("CustomEvents", {{u"OnChange", {}}})
                                 .Col("Color", 0x00D0FFD0)
                                 .Str("DataField", u"Country")
                                 .Str("DataSetName", u"Table1")
                                 .I32("DropDownCount", 20)
                                 .Font("Font", kFont)
                                 .Lines("Items", u"France\r\nItaly\r\n")
                                 .Bool("ReadOnly", true)
                                 .Enum("Style", 2, "csDropDownList")
                                 .Bool("TabStop", false)});

  // Radio group whose Items and Values lines pair up two by two.
  c.push_back({otDBRadioGroup, Bytes()
                                   .Ver(0)
                                   .Str("Caption", u"Gender")
                                   .Col("Color", 0x00FFD0D0)
                                   .Str("DataField", u"Gender")
                                   .Str("DataSetName", u"Table1")
                                   .Font("Font", kFont)
                                   .Lines("Items", u"Female\r\nMale\r\n")
                                   .Bool("ReadOnly", true)
                                   .Bool("TabStop", false)
                                   .Lines("Values", u"F\r\nM\r\n")});

  // Lookup list box: a key field, a two-field list field with index 1, the list data set, and a
  // 16-bit NullValueKey.
  c.push_back({otDBLookupListBox, Bytes()
                                      .Ver(0)
                                      .Enum("BorderStyle", 0, "bsNone")
                                      .Col("Color", 0x00EEEEEE)
                                      .Str("DataField", u"CityId")
                                      .Str("DataSetName", u"People")
                                      .Font("Font", kFont)
                                      .Str("KeyField", u"Id")
                                      .Str("ListField", u"Name;Zip")
                                      .I32("ListFieldIndex", 1)
                                      .Str("ListDataSetName", u"Cities")
                                      .I16("NullValueKey", 0x2E)
                                      .Bool("ReadOnly", true)
                                      .Bool("TabStop", false)});

  // Lookup combo box: the same lookup fields as the list box, plus drop-down settings and a
  // different 16-bit NullValueKey.
  c.push_back({otDBLookupComboBox, Bytes()
                                       .Ver(0)
                                       .Col("Color", 0x00DDDDDD)
                                       .Str("DataField", u"CityId")
                                       .Str("DataSetName", u"People")
                                       .Enum("DropDownAlign", 2, "daCenter")
                                       .I32("DropDownRows", 12)
                                       .I32("DropDownWidth", 250)
                                       .Font("Font", kFont)
                                       .Str("KeyField", u"Id")
                                       .Str("ListField", u"Name")
                                       .I32("ListFieldIndex", 0)
                                       .Str("ListDataSetName", u"Cities")
                                       .I16("NullValueKey", 0x4008)
                                       .Bool("ReadOnly", true)
                                       .Bool("TabStop", false)});

  // Rich text bound to Mails.Body, with the scroll bar and selection flags.
  c.push_back({otDBRichText, Bytes()
                                 .Ver(0)
                                 .Enum("Alignment", 2, "taCenter")
                                 .Bool("AutoDisplay", false)
                                 .Enum("BorderStyle", 0, "bsNone")
                                 .Col("Color", 0x00CCCCCC)
                                 .Str("DataField", u"Body")
                                 .Str("DataSetName", u"Mails")
                                 .Bool("HideScrollBars", false)
                                 .Bool("HideSelection", false)
                                 .Bool("ReadOnly", true)
                                 .Enum("ScrollBars", 3, "ssBoth")
                                 .Bool("TabStop", false)
                                 .Bool("WordWrap", false)});

  // Image bound to People.Photo, with the display flags.
  c.push_back({otDBImage, Bytes()
                              .Ver(0)
                              .Bool("AutoDisplay", false)
                              .Enum("BorderStyle", 0, "bsNone")
                              .Bool("Center", false)
                              .Col("Color", 0x00BBBBBB)
                              .Str("DataField", u"Photo")
                              .Str("DataSetName", u"People")
                              .Font("Font", kFont)
                              .Bool("QuickDraw", false)
                              .Bool("ReadOnly", true)
                              .Bool("Stretch", true)
                              .Bool("TabStop", false)});
  // The cases are returned in the order the streams were pushed.
  return c;
}

// Runs the read and write check for every data set and data-aware control case.
TEST(GoldenData, ClassStreamsReadAndWriteTheStoredLayout) { ExpectGoldenCases(Cases()); }

}  // namespace
}  // namespace kv::golden
