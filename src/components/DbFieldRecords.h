// The records a data set keeps in its property stream: lookup fields,
// calculated fields with their terms, SQL parameters and field formats.
#pragma once
#include "components/DbEnums.h"

namespace kv {

constexpr uint8_t kFieldTypeString = 1;  // TFieldType ftString

// A lookup field (versioned record).
struct TTableField {
  static constexpr int kVersion = 0;
  static constexpr int64_t kMinStoredSize = 4 + 4 + 1 + 4 + 4 * 4;
  String FieldName;
  uint8_t FieldType = kFieldTypeString;
  int32_t FieldSize = 20;
  String KeyFields;
  String LookupDataSet;
  String LookupKeyFields;
  String LookupResultField;

  bool IsLookup() const { return !LookupDataSet.empty(); }
  void Visit(FieldVisitor& v) {
    v.Str("FieldName", FieldName);
    v.Enum("FieldType", FieldType, kFieldTypeEnum);
    v.Int32("FieldSize", FieldSize);
    v.Str("KeyFields", KeyFields);
    v.Str("LookupDataSet", LookupDataSet);
    v.Str("LookupKeyFields", LookupKeyFields);
    v.Str("LookupResultField", LookupResultField);
  }
};

// One term of a calculated field (no version word): Multiply * FieldName /
// Divide, each a field name, a number written as text, or empty.
struct TCalFieldParam {
  static constexpr int64_t kMinStoredSize = 3 * 4;
  String Multiply;
  String FieldName;
  String Divide;
  void Visit(FieldVisitor& v) {
    v.Str("Multiply", Multiply);
    v.Str("FieldName", FieldName);
    v.Str("Divide", Divide);
  }
};

// A calculated field: the sum of its plus terms minus its minus terms
// (versioned record).
struct TTableCalField {
  static constexpr int kVersion = 0;
  static constexpr int64_t kMinStoredSize = 4 + 4 + 1 + 4 + 4 + 4;
  String FieldName;
  uint8_t FieldType = kFieldTypeString;
  int32_t FieldSize = 20;
  std::vector<TCalFieldParam> PlusFields;
  std::vector<TCalFieldParam> MinusFields;
  void Visit(FieldVisitor& v) {
    v.Str("FieldName", FieldName);
    v.Enum("FieldType", FieldType, kFieldTypeEnum);
    v.Int32("FieldSize", FieldSize);
    v.List("PlusFields", PlusFields, TCalFieldParam::kMinStoredSize);
    v.List("MinusFields", MinusFields, TCalFieldParam::kMinStoredSize);
  }
};

// A query parameter (no version word): the placeholder Name in the SQL text
// takes its value from ObjectName (and FieldName when that is a data set).
struct TSQLParam {
  static constexpr int64_t kMinStoredSize = 3 * 4;
  String Name;
  String ObjectName;
  String FieldName;
  void Visit(FieldVisitor& v) {
    v.Str("Name", Name);
    v.Str("ObjectName", ObjectName);
    v.Str("FieldName", FieldName);
  }
};

// The display format of one field (no version word).
struct TFieldFormat {
  static constexpr int64_t kMinStoredSize = 2 * 4;
  String FieldName;
  String Format;
  void Visit(FieldVisitor& v) {
    v.Str("FieldName", FieldName);
    v.Str("Format", Format);
  }
};

}  // namespace kv
