// One suite of data-set operations, run on SQLite and on PostgreSQL (through
// psqlODBC): navigation, editing, inserting, deleting, locate, filters,
// master-detail, lookup and calculated fields, schema and DDL.
#include "DataTestSupport.h"
#include "components/DbDataSets.h"
#include "components/VisualEdits.h"
#include "data/DataSet.h"
#include "data/DbSchema.h"

namespace kv::test {
namespace {

// Runs each test once per backend on two tables named with a per-test suffix: four customers (bob
// in lower case, Carl with a NULL credit) and four orders belonging to customers 1, 1, 2 and 4. If
// the backend cannot open, the test is skipped; for PostgreSQL this becomes a failure when
// PostgresRequired says so.
class DataSetSuite : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string reason;
    if (!db.Open(GetParam(), reason)) {
      if (GetParam() == Backend::Postgres && PostgresRequired()) FAIL() << reason;
      GTEST_SKIP() << BackendName(GetParam()) << ": " << reason;
    }
    // The suffix gives each test its own table names, which it creates and drops itself.
    sfx = UniqueSuffix();
    cust = "cust_" + sfx;
    ord = "ord_" + sfx;
    RunSql(db.Session(), "CREATE TABLE " + cust +
                             " (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40), credit DOUBLE PRECISION)");
    RunSql(db.Session(), "CREATE TABLE " + ord + " (oid INTEGER PRIMARY KEY, cust INTEGER, amount DOUBLE PRECISION, qty INTEGER)");
    RunSql(db.Session(), "INSERT INTO " + cust + " VALUES (1, 'Ann', 'Berlin', 10.5)");
    RunSql(db.Session(), "INSERT INTO " + cust + " VALUES (2, 'bob', 'Paris', 20)");
    RunSql(db.Session(), "INSERT INTO " + cust + " VALUES (3, 'Carl', 'Berlin', NULL)");
    RunSql(db.Session(), "INSERT INTO " + cust + " VALUES (4, 'Dora', 'Rome', 7.25)");
    RunSql(db.Session(), "INSERT INTO " + ord + " VALUES (10, 1, 100, 2)");
    RunSql(db.Session(), "INSERT INTO " + ord + " VALUES (11, 1, 50, 1)");
    RunSql(db.Session(), "INSERT INTO " + ord + " VALUES (12, 2, 30, 3)");
    RunSql(db.Session(), "INSERT INTO " + ord + " VALUES (13, 4, 5, 10)");
  }
  // A skipped test never opened the database, so there is nothing to drop; a failed DROP is caught
  // so the second table is still tried.
  void TearDown() override {
    if (!db.IsOpen()) return;
    for (const auto& t : {cust, ord}) {
      try {
        RunSql(db.Session(), "DROP TABLE " + t);
      } catch (const DbError&) {
      }
    }
  }

  // Builds an unopened table data set on the fixture's connection; order is an index field list,
  // where several names are separated by semicolons as in cust;oid.
  std::unique_ptr<TDbDataSet> Table(const std::string& name, const char* order = "id") {
    auto ds = std::make_unique<TDbDataSet>(TDbDataSet::Kind::Table);
    ds->Connection = &db.Connection();
    ds->TableName = FromUtf8(name);
    ds->IndexFieldNames = FromUtf8(order);
    return ds;
  }
  // Builds an unopened query data set whose Params are passed as given.
  std::unique_ptr<TDbDataSet> Query(const std::string& sql, std::vector<DbValue> params = {}) {
    auto ds = std::make_unique<TDbDataSet>(TDbDataSet::Kind::Query);
    ds->Connection = &db.Connection();
    ds->SQL = FromUtf8(sql);
    ds->Params = std::move(params);
    return ds;
  }
  // The names of the customers, in id order, as the database holds them.
  std::string Names() {
    auto q = Query("SELECT name FROM " + cust + " ORDER BY id");
    q->Open();
    std::string out;
    // Each name is followed by a comma, so the initial data reads Ann,bob,Carl,Dora, with a
    // trailing comma.
    for (; !q->Eof(); q->Next()) out += ToUtf8(q->Fields()[0]->AsString()) + ",";
    return out;
  }

  DbFixture db;
  std::string sfx, cust, ord;
};

TEST_P(DataSetSuite, NavigatesWithBofAndEof) {
  auto t = Table(cust);
  t->Open();
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->FieldByName(u"id").AsInteger(), 1);
  t->Next(); t->Next(); t->Next();
  EXPECT_EQ(t->FieldByName(u"NAME").AsString(), u"Dora");  // names without letter case
  EXPECT_FALSE(t->Eof());
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->FieldByName(u"id").AsInteger(), 4);  // stays on the last record
  t->Prior();
  EXPECT_EQ(t->FieldByName(u"id").AsInteger(), 3);
  EXPECT_TRUE(t->FieldByName(u"credit").IsNull());
  t->First();
  EXPECT_EQ(t->RecNo(), 1);
  t->Last();
  EXPECT_EQ(t->RecNo(), 4);
  EXPECT_EQ(t->RecordCount(), 4);
  // MoveBy returns the distance moved: from record 4, -2 lands on bob's row in Paris with credit
  // 20.
  EXPECT_EQ(t->MoveBy(-2), -2);
  EXPECT_EQ(t->FieldByName(u"city").AsString(), u"Paris");
  EXPECT_DOUBLE_EQ(t->FieldByName(u"credit").AsFloat(), 20.0);
  t->Close();
  EXPECT_EQ(t->State(), dsInactive);
}

// Post writes only the current row: Names shows bob changed to Bob and the other names unchanged.
// Cancel then restores Bob in the buffer and writes nothing.
TEST_P(DataSetSuite, EditPostsOneRowAndCancelWritesNothing) {
  auto t = Table(cust);
  t->Open();
  t->Next();
  t->Edit();
  EXPECT_EQ(t->State(), dsEdit);
  t->FieldByName(u"name").SetAsString(u"Bob");
  t->FieldByName(u"credit").SetAsFloat(21.5);
  t->Post();
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_EQ(t->FieldByName(u"name").AsString(), u"Bob");
  EXPECT_EQ(Names(), "Ann,Bob,Carl,Dora,");

  t->Edit();
  t->FieldByName(u"name").SetAsString(u"Changed");
  t->Cancel();
  EXPECT_EQ(t->FieldByName(u"name").AsString(), u"Bob");
  EXPECT_EQ(Names(), "Ann,Bob,Carl,Dora,");
  // Assigning outside the edit state is refused.
  EXPECT_THROW(t->FieldByName(u"name").SetAsString(u"x"), DbError);
}

TEST_P(DataSetSuite, AppendInsertsAndDeleteRemoves) {
  auto t = Table(cust);
  t->Open();
  t->Append();
  EXPECT_EQ(t->State(), dsInsert);
  t->FieldByName(u"id").SetAsInteger(5);
  t->FieldByName(u"name").SetAsString(u"Eve");
  t->FieldByName(u"city").SetAsString(u"Oslo");
  t->Post();
  EXPECT_EQ(t->FieldByName(u"name").AsString(), u"Eve");
  EXPECT_EQ(t->RecordCount(), 5);
  EXPECT_EQ(Names(), "Ann,bob,Carl,Dora,Eve,");

  // An exact, case-sensitive search on id 2.
  ASSERT_TRUE(t->Locate(u"id", {DbValue::Int(2)}, false, false));
  t->Delete();
  EXPECT_EQ(Names(), "Ann,Carl,Dora,Eve,");
  EXPECT_EQ(t->FieldByName(u"id").AsInteger(), 3);  // the record after the deleted one
  EXPECT_EQ(t->RecordCount(), 4);

  // A duplicate key fails; the insert stays pending and nothing is written.
  t->Insert();
  t->FieldByName(u"id").SetAsInteger(1);
  EXPECT_THROW(t->Post(), DbError);
  EXPECT_EQ(t->State(), dsInsert);
  // Cancel drops the pending row; Names confirms the table is unchanged.
  t->Cancel();
  EXPECT_EQ(Names(), "Ann,Carl,Dora,Eve,");
}

// Each case starts from Last, so a failed search shows as the cursor staying on id 4, and an id of
// -1 marks an expected miss. For example, Car is not an exact match for Carl, and the quoted OR
// text is compared as a plain value, so it matches no name even as a partial key.
TEST_P(DataSetSuite, LocateWithCaseAndPartialKey) {
  auto t = Table(cust);
  t->Open();
  struct Case { const char16_t* field; const char16_t* value; bool noCase, partial; int64_t id; };
  const Case cases[] = {
      {u"name", u"bob", false, false, 2},   {u"name", u"Bob", false, false, -1},
      {u"name", u"BOB", true, false, 2},    {u"city", u"Be", false, true, 1},
      {u"city", u"be", false, true, -1},    {u"city", u"be", true, true, 1},
      {u"name", u"Car", false, false, -1},  {u"id", u"3", false, false, 3},
      {u"name", u"x' OR '1'='1", false, true, -1},
  };
  for (const auto& c : cases) {
    t->Last();
    bool found = t->Locate(c.field, {DbValue::Text(c.value)}, c.noCase, c.partial);
    EXPECT_EQ(found, c.id >= 0) << ToUtf8(c.value);
    EXPECT_EQ(t->FieldByName(u"id").AsInteger(), found ? c.id : 4) << ToUtf8(c.value);
  }
}

// Berlin matches Ann and Carl.
TEST_P(DataSetSuite, FilterValuesAreBoundNotPasted) {
  auto t = Table(cust);
  t->SetFilter(u"city = 'Berlin'", true);
  t->Open();
  EXPECT_EQ(t->RecordCount(), 2);
  // Here * acts as the LIKE wildcard, so Carl matches C* and bob matches a credit above 15; bob
  // comes first in id order.
  t->SetFilter(u"name LIKE 'C*' OR credit > 15", true);  // re-opens
  EXPECT_EQ(t->RecordCount(), 2);
  EXPECT_EQ(t->FieldByName(u"name").AsString(), u"bob");
  // The doubled quotes stay inside the literal, so no city equals that text and 0 rows result.
  t->SetFilter(u"city = 'x'' OR ''1''=''1'", true);
  EXPECT_EQ(t->RecordCount(), 0);
  t->SetFilter(u"", false);
  EXPECT_EQ(t->RecordCount(), 4);
  t->Close();
  // A filter carrying a second statement makes Open throw, and the next unfiltered open still sees
  // 4 rows, so the table is still there.
  t->SetFilter(u"city = 'a'; DROP TABLE " + FromUtf8(cust), true);
  EXPECT_THROW(t->Open(), DbError);
  t->SetFilter(u"", false);
  t->Open();
  EXPECT_EQ(t->RecordCount(), 4);
}

// The detail shows only orders whose cust equals the master's current id, ordered by oid. Customer
// 1 has orders 10 and 11, customer 2 only 12, customer 3 none, and a closed master leaves the
// detail empty.
TEST_P(DataSetSuite, DetailFollowsItsMaster) {
  auto master = Table(cust);
  auto detail = Table(ord, "cust;oid");
  detail->MasterSource = master.get();
  detail->MasterFields = u"id";
  master->Open();
  detail->Open();
  EXPECT_EQ(detail->RecordCount(), 2);
  EXPECT_EQ(detail->FieldByName(u"oid").AsInteger(), 10);
  master->Next();
  EXPECT_EQ(detail->RecordCount(), 1);
  EXPECT_EQ(detail->FieldByName(u"oid").AsInteger(), 12);
  master->Next();
  EXPECT_TRUE(detail->IsEmpty());
  master->Close();
  EXPECT_TRUE(detail->IsEmpty());
}

// The lookup field maps each order's cust to the name in the Customers row with that id. The
// expected totals equal qty × amount − 0.25: order 10 gives 2 × 100 − 0.25 = 199.75 and order 13
// gives 10 × 5 − 0.25 = 49.75.
TEST_P(DataSetSuite, LookupAndCalculatedFieldsOfFormObjects) {
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& customers = AddObject(form, otDBTable, u"Customers");
  TVoObject& orders = AddObject(form, otDBTable, u"Orders");
  auto* c = PropsAs<TVoDBTableProps>(customers);
  c->DatabaseName = u"DB";
  c->TableName = FromUtf8(cust);
  c->Active = true;
  auto* o = PropsAs<TVoDBTableProps>(orders);
  o->DatabaseName = u"DB";
  o->TableName = FromUtf8(ord);
  o->IndexFieldNames = u"oid";
  o->Active = true;
  TTableField lookup;
  lookup.FieldName = u"CustName";
  lookup.FieldType = ftWideString;
  lookup.KeyFields = u"cust";
  lookup.LookupDataSet = u"Customers";
  lookup.LookupKeyFields = u"id";
  lookup.LookupResultField = u"name";
  o->Fields.push_back(lookup);
  TTableCalField total;
  total.FieldName = u"Total";
  total.FieldType = ftCurrency;
  total.PlusFields.push_back({u"qty", u"amount", u""});
  total.MinusFields.push_back({u"", u"1", u"4"});  // 0.25
  o->CalFields.push_back(total);

  // ScopedRecordingUi records messages instead of showing them, so the empty record means opening
  // the Active objects raised none.
  ScopedRecordingUi ui;
  auto plan = DoDBObjects(*form.PanelObject);
  EXPECT_TRUE(ui.shown().empty());
  TDbDataSet* ds = DataSetOf(orders);
  ASSERT_TRUE(ds->Active());
  EXPECT_EQ(ds->FieldByName(u"CustName").AsString(), u"Ann");
  EXPECT_DOUBLE_EQ(ds->FieldByName(u"Total").AsFloat(), 199.75);
  // Orders are sorted by oid, so Last is order 13, which belongs to customer 4, Dora.
  ds->Last();
  EXPECT_EQ(ds->FieldByName(u"CustName").AsString(), u"Dora");
  EXPECT_DOUBLE_EQ(ds->FieldByName(u"Total").AsFloat(), 49.75);
  ReleaseDataSets(*form.PanelObject);
}

// The checks by position assume ListFields returns columns in declaration order; VARCHAR(40) maps
// to a wide string of size 40 and DOUBLE PRECISION to ftFloat.
TEST_P(DataSetSuite, SchemaListsTablesFieldsAndIndexes) {
  RunSql(db.Session(), "CREATE INDEX ix_city_" + sfx + " ON " + cust + " (city)");
  auto tables = ListTables(db.Connection());
  EXPECT_NE(std::find(tables.begin(), tables.end(), FromUtf8(cust)), tables.end());
  auto fields = ListFields(db.Connection(), FromUtf8(cust));
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].name, u"id");
  EXPECT_TRUE(fields[0].primaryKey);
  EXPECT_EQ(fields[0].fieldType, ftInteger);
  EXPECT_EQ(fields[1].fieldType, ftWideString);
  EXPECT_EQ(fields[1].size, 40);
  EXPECT_EQ(fields[3].fieldType, ftFloat);
  auto indexes = ListIndexes(db.Connection(), FromUtf8(cust));
  EXPECT_NE(std::find(indexes.begin(), indexes.end(), FromUtf8("ix_city_" + sfx)), indexes.end());
}

// ExecuteCommand returns the number of affected rows: 1 here, because only the appended row
// exists. After the DROP, the name no longer appears in ListTables.
TEST_P(DataSetSuite, DdlCreatesFillsAndDropsATable) {
  String table = FromUtf8("t_" + sfx);
  ExecuteCommand(db.Connection(), u"CREATE TABLE " + table + u" (a INTEGER PRIMARY KEY, b VARCHAR(10))");
  auto t = Table(ToUtf8(table), "a");
  t->Open();
  EXPECT_TRUE(t->IsEmpty());
  t->Append();
  t->FieldByName(u"a").SetAsInteger(7);
  t->FieldByName(u"b").SetAsString(u"seven");
  t->Post();
  t->Close();
  EXPECT_EQ(ExecuteCommand(db.Connection(), u"UPDATE " + table + u" SET b = 'x'"), 1);
  ExecuteCommand(db.Connection(), u"DROP TABLE " + table);
  auto tables = ListTables(db.Connection());
  EXPECT_EQ(std::find(tables.begin(), tables.end(), table), tables.end());
}

// Edit1's text is bound to :n for each input. If the text were pasted into the SQL, Ann' -- would
// turn the SELECT into name = 'Ann' and match one row, and the UPDATE would change Ann's city. The
// checks instead expect zero rows, no message and no city X.
TEST_P(DataSetSuite, QueryParametersMatchNothingAndChangeNothing) {
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& edit = AddObject(form, otEdit, u"Edit1");
  TVoObject& query = AddObject(form, otDBQuery, u"DBQuery1");
  auto* q = PropsAs<TVoDBQueryProps>(query);
  q->DatabaseName = u"DB";
  q->Params.push_back({u":n", u"Edit1", u""});
  ScopedRecordingUi ui;
  for (const char16_t* attack : {u"x' OR '1'='1", u"'; DROP TABLE " , u"Ann' --"}) {
    PropsAs<TVoEditProps>(edit)->Text = attack;
    q->SQL = u"SELECT * FROM " + FromUtf8(cust) + u" WHERE name = ':n'";
    ASSERT_TRUE(DoActive(query, *form.PanelObject, true, 1));
    EXPECT_EQ(DataSetOf(query)->RecordCount(), 0) << ToUtf8(attack);
    q->SQL = u"UPDATE " + FromUtf8(cust) + u" SET city = 'X' WHERE name = :n";
    EXPECT_TRUE(DoExecuteSQL(query, *form.PanelObject, 1));
  }
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_EQ(Names(), "Ann,bob,Carl,Dora,");
  auto check = Query("SELECT COUNT(*) FROM " + cust + " WHERE city = 'X'");
  check->Open();
  EXPECT_EQ(check->Fields()[0]->AsInteger(), 0);
  ReleaseDataSets(*form.PanelObject);
}

// The name generator labels each instance with BackendName, so results are reported per backend.
INSTANTIATE_TEST_SUITE_P(Backends, DataSetSuite, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

}  // namespace
}  // namespace kv::test
