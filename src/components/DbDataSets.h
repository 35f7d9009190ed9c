// Property records of the data-set objects: the query and the table. Newer
// fields sit at the head of their streams: each version added one field in
// front of the ones before it.
#pragma once
#include "components/DbFieldRecords.h"

namespace kv {

constexpr uint8_t kLockTypeOptimistic = 3;  // TADOLockType ltOptimistic

struct TVoDBQueryProps : ObjectPropsWithEvents<TVoDBQueryProps, otDBQuery, 5> {
  std::vector<TFieldFormat> FieldFormats;   // [v 5]
  uint8_t LockType = kLockTypeOptimistic;   // [v 3]
  std::vector<TTableCalField> CalFields;    // [v 2]
  std::vector<TSQLParam> Params;            // [v 1]
  String DatabaseName;
  // Whether the query was open when saved; remembered, never applied by
  // loading (the form opens its data sets when it runs).
  bool Active = false;
  String SQL;
  std::vector<TTableField> Fields;

  void Visit(FieldVisitor& v) override {
    // Loading first disposes of the field formats held before.
    if (v.IsReading()) FieldFormats.clear();
    if (v.Since(5)) v.List("FieldFormats", FieldFormats, TFieldFormat::kMinStoredSize);
    if (v.Since(4)) v.Group("CustomEvents", Events);
    if (v.Since(3)) v.Enum("LockType", LockType, kADOLockTypeEnum);
    if (v.Since(2)) v.VersionedList("CalFields", CalFields, TTableCalField::kMinStoredSize);
    if (v.Since(1)) v.List("Params", Params, TSQLParam::kMinStoredSize);
    v.Str("DatabaseName", DatabaseName);
    v.Bool("Active", Active);
    v.Str("SQL", SQL);
    v.VersionedList("Fields", Fields, TTableField::kMinStoredSize);
  }
};

struct TVoDBTableProps : ObjectPropsWithEvents<TVoDBTableProps, otDBTable, 4> {
  std::vector<TFieldFormat> FieldFormats;   // [v 4]
  uint8_t LockType = kLockTypeOptimistic;   // [v 2]
  std::vector<TTableCalField> CalFields;    // [v 1]
  String DatabaseName;
  bool Active = false;  // remembered, not applied by loading
  String Filter;
  bool Filtered = false;
  String IndexFieldNames;
  String IndexName;
  String MasterFields;
  String TableName;     // the table's command text
  String MasterSource;  // name of the master data-set object
  std::vector<TTableField> Fields;

  void Visit(FieldVisitor& v) override {
    if (v.IsReading()) FieldFormats.clear();
    if (v.Since(4)) v.List("FieldFormats", FieldFormats, TFieldFormat::kMinStoredSize);
    if (v.Since(3)) v.Group("CustomEvents", Events);
    if (v.Since(2)) v.Enum("LockType", LockType, kADOLockTypeEnum);
    if (v.Since(1)) v.VersionedList("CalFields", CalFields, TTableCalField::kMinStoredSize);
    v.Str("DatabaseName", DatabaseName);
    v.Bool("Active", Active);
    v.Str("Filter", Filter);
    v.Bool("Filtered", Filtered);
    // An empty index field list or index name leaves the table's index as
    // it was.
    KeepIfEmpty(v, "IndexFieldNames", IndexFieldNames);
    KeepIfEmpty(v, "IndexName", IndexName);
    v.Str("MasterFields", MasterFields);
    v.Str("TableName", TableName);
    v.Str("MasterSource", MasterSource);
    v.VersionedList("Fields", Fields, TTableField::kMinStoredSize);
  }

 private:
  static void KeepIfEmpty(FieldVisitor& v, const char* name, String& value) {
    if (!v.IsReading()) {
      v.Str(name, value);
      return;
    }
    String read;
    v.Str(name, read);
    if (!read.empty()) value = std::move(read);
  }
};

}  // namespace kv
