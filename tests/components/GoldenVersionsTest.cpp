// Golden streams of older class versions: the fields a version introduced
// are missing from the streams before it, and keep a new object's values.
#include "GoldenStream.h"

namespace kv::golden {
namespace {

// The font for the Memo and Edit streams below, expected as "Tahoma/0x00123456/9/1/0".
const FontSpec kFont = Font(u"Tahoma", 0x00123456, 9, 1, 0);
using Names = std::vector<std::string>;

// Builds a memo stream of the given version. Version 0 goes from the version number straight to
// Lines, and version 1 and up put ReadOnly between them. Every field after that is the same for
// all versions.
Bytes Memo(int version) {
  Bytes b;
  b.Ver(version);
  // Only versions 1 and up carry this byte. In a version-0 stream the bytes after the version
  // already belong to Lines.
  if (version >= 1) b.Bool("ReadOnly", true);
  // Lines is written like Str: an int32 count of UTF-16 units and then the units. So "a\r\nb\r\n"
  // takes 4 + 6 * 2 = 16 bytes.
  return b.Lines("Lines", u"a\r\nb\r\n")
      .Font("Font", kFont)
      .Enum("Alignment", 2, "taCenter")
      .Bool("WordWrap", false)
      .Enum("ScrollBars", 1, "ssHorizontal")
      .Col("Color", 0x00ABCDEF)
      .Enum("BorderStyle", 0, "bsNone")
      .Bool("TabStop", false);
}

// A count of 1 and then the record's two strings. The count is expected as "FieldFormats#1", with
// "#" rather than "=".
void OneFieldFormat(Bytes& b) { b.Count("FieldFormats", 1).Str("FieldName", u"Price").Str("Format", u"0.00"); }
void OneCalField(Bytes& b) {
  // The calculated field carries its own version 0 ahead of its fields, so the expectations hold a
  // second "version=0" inside the head.
  b.Count("CalFields", 1).Ver(0).Str("FieldName", u"Net").Enum("FieldType", 6, "ftFloat");
  // Both sub-lists are empty and are written only as their counts, expected as "PlusFields#0" and
  // "MinusFields#0".
  b.I32("FieldSize", 0).Count("PlusFields", 0).Count("MinusFields", 0);
}

// The query's head grew one field per version, each new one in front.
Bytes Query(int version) {
  Bytes b;
  b.Ver(version);
  // Newer fields sit in front, so the guards run from the newest down. Query(5) begins
  // FieldFormats, CustomEvents, LockType, CalFields, Params, while Query(0) goes from the version
  // straight to DatabaseName.
  if (version >= 5) OneFieldFormat(b);
  // A group of one action-less list named AfterScroll. It is written as int32 0, a count of 1 and
  // a full list record with its empty locals container, and expected as "[AfterScroll{}]".
  if (version >= 4) b.Group("CustomEvents", {{u"AfterScroll", {}}});
  if (version >= 3) b.Enum("LockType", 2, "ltPessimistic");
  if (version >= 2) OneCalField(b);
  // One parameter: its count, then Name, ObjectName and an empty FieldName.
  if (version >= 1) b.Count("Params", 1).Str("Name", u"id").Str("ObjectName", u"Edit1").Str("FieldName", u"");
  // The tail that every version shares. One field definition with its own version 0, ending in
  // four empty lookup strings.
  return b.Str("DatabaseName", u"Db")
      .Bool("Active", true)
      .Str("SQL", u"select 1")
      .Count("Fields", 1)
      .Ver(0)
      .Str("FieldName", u"Name")
      .Enum("FieldType", 1, "ftString")
      .I32("FieldSize", 30)
      .Str("KeyFields", u"")
      .Str("LookupDataSet", u"")
      .Str("LookupKeyFields", u"")
      .Str("LookupResultField", u"");
}

// The same pattern as Query, with four head fields and no Params. FieldFormats arrives at version
// 4 here instead of 5.
Bytes Table(int version) {
  Bytes b;
  b.Ver(version);
  if (version >= 4) OneFieldFormat(b);
  if (version >= 3) b.Group("CustomEvents", {{u"AfterInsert", {}}});
  if (version >= 2) b.Enum("LockType", 0, "ltUnspecified");
  if (version >= 1) OneCalField(b);
  // With a Fields count of 0, the stream ends right after that count.
  return b.Str("DatabaseName", u"Db")
      .Bool("Active", false)
      .Str("Filter", u"Id > 3")
      .Bool("Filtered", true)
      .Str("IndexFieldNames", u"Id")
      .Str("IndexName", u"PK")
      .Str("MasterFields", u"")
      .Str("TableName", u"Items")
      .Str("MasterSource", u"")
      .Count("Fields", 0);
}

// Each call names the top-level fields the stream lacks. The fields it holds must read as written,
// and the named ones keep a new object's values.
TEST(GoldenVersions, OlderStreamsLackTheNewerFields) {
  // Memo never writes CustomEvents, so both memo versions list it. ReadOnly is listed only for
  // version 0, which leaves it out.
  ExpectOlderGolden(otMemo, Memo(0), {"CustomEvents", "ReadOnly"});
  ExpectOlderGolden(otMemo, Memo(1), {"CustomEvents"});

  // The names are in stream order, newest first. Dropping `version` names from the end leaves
  // exactly the fields that version lacks.
  const Names query = {"FieldFormats", "CustomEvents", "LockType", "CalFields", "Params"};
  // Only versions 0 to 4 are checked. At 5 the absent list would be empty, since Query(5) writes
  // every head field.
  for (int version = 0; version < 5; ++version) {
    SCOPED_TRACE(version);
    // Example: version 2 keeps query.begin() to end() - 2, i.e. FieldFormats, CustomEvents and
    // LockType. Query(2) writes CalFields and Params but none of those three.
    ExpectOlderGolden(otDBQuery, Query(version), Names(query.begin(), query.end() - version));
  }
  const Names table = {"FieldFormats", "CustomEvents", "LockType", "CalFields"};
  for (int version = 0; version < 4; ++version) {
    SCOPED_TRACE(version);
    // Table(3), for instance, writes everything but FieldFormats, which is the single name left
    // after dropping three.
    ExpectOlderGolden(otDBTable, Table(version), Names(table.begin(), table.end() - version));
  }

  // An edit stream of version 0 written inline. Only CustomEvents is absent, so every field from
  // Text to AccurateText belongs to this older layout.
  ExpectOlderGolden(otEdit,
                    Bytes()
                        .Ver(0)
                        .Str("Text", u"x")
                        .Font("Font", kFont)
                        .Bool("AutoSize", false)
                        .Enum("CharCase", 2, "ecLowerCase")
                        .I16("PasswordChar", 0)
                        .I32("MaxLength", 8)
                        .Col("Color", 0x00FFFFFF)
                        .Enum("BorderStyle", 1, "bsSingle")
                        .Bool("TabStop", true)
                        .I32("AllowRetry", 1)
                        .Str("ErrorMessage", u"e")
                        .Str("ErrorCaption", u"c")
                        .Str("CanNotRetryMessage", u"m")
                        .Str("CanNotRetryCaption", u"t")
                        .Str("AccurateText", u"a"),
                    {"CustomEvents"});

  // The check box's version 0 lacks both value strings.
  ExpectOlderGolden(otDBCheckBox,
                    Bytes()
                        .Ver(0)
                        .Enum("Alignment", 1, "taRightJustify")
                        .Str("Caption", u"Paid")
                        .Col("Color", 0x00EEEEEE)
                        .Str("DataField", u"Paid")
                        .Str("DataSetName", u"Orders")
                        .Font("Font", kFont)
                        .Bool("ReadOnly", false)
                        .Bool("TabStop", true)
                        .Bool("WordWrap", true),
                    {"ValueChecked", "ValueUnchecked"});

  // No Tray_ field at all. The version-1 image list in the views test writes all seven ahead of
  // TransparentColor.
  ExpectOlderGolden(otImageList,
                    Bytes()
                        .Ver(0)
                        .Col("TransparentColor", 0x00FF00FF)
                        .I32("ImageWidth", 32)
                        .I32("ImageHeight", 24)
                        .Count("Bitmaps", 0),
                    {"Tray_Animate", "Tray_AnimateInterval", "Tray_BalloonHint", "Tray_BalloonTimeout",
                     "Tray_BalloonTitle", "Tray_IconIndex", "Tray_Visible"});

  // Version 0 goes from the version straight to CustomEvents. The version-1 tree view in the views
  // test puts ImageListName and SortType in front of it.
  ExpectOlderGolden(otTreeView,
                    Bytes()
                        .Ver(0)
                        .Group("CustomEvents", {{u"OnChange", {}}})
                        .Font("Font", kFont)
                        .Enum("BorderStyle", 1, "bsSingle")
                        .Col("Color", 0x00FFFFFF)
                        .I32("IconWidth", 16)
                        .I32("IconHeight", 16)
                        .Bool("HotTrack", false)
                        .Bool("ShowRoot", true)
                        .Bool("ShowButtons", true)
                        .Bool("ShowLines", false)
                        .Bool("TabStop", true)
                        .I32("ExpandLevels", 3)
                        .Str("AssociatedListView", u"")
                        .Count("Nodes", 0),
                    {"ImageListName", "SortType"});

  // Options is a 16-bit set: 0x0004 goes out as the bytes 04 00 and is expected as "dgTitles".
  ExpectOlderGolden(otDBGrid,
                    Bytes()
                        .Ver(0)
                        .Enum("BorderStyle", 1, "bsSingle")
                        .Col("Color", 0x00FFFFFF)
                        .Str("DataSetName", u"Orders")
                        .Col("FixedColor", 0x00C0C0C0)
                        .Font("Font", kFont)
                        .Set16("Options", 0x0004, "dgTitles")
                        .Bool("ReadOnly", false)
                        .Bool("TabStop", true)
                        .Font("TitleFont", kFont)
                        .Count("Columns", 0),
                    {"WebRowLimit", "WebRowCurrentColor", "WebRowAlternateColor", "WebRollOverColor",
                     "WebRowClick", "WebFromStart", "WebUseFrame", "WebUseSize", "WebGridLines"});
}

}  // namespace
}  // namespace kv::golden
