// Query parameters taken from form objects: every occurrence becomes a bound
// placeholder, parameters whose name is absent are never evaluated, names
// that are prefixes of others apply in list order, and the value table and
// messages of the parameter sources.
#include "DataTestSupport.h"
#include "components/DbDataSets.h"
#include "components/VisualEdits.h"
#include "data/SqlParams.h"

namespace kv::test {
namespace {

// The rows are chosen so that "Berlin" is a city in row 1 and a name in row 2. The ids 1, 2 and 12
// let "1" joined with "2" match row 12. DBQuery1 sits on the form and uses the connection "DB".
class QueryParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
    RunSql(db.Session(), "CREATE TABLE cust (id INTEGER PRIMARY KEY, name TEXT, city TEXT)");
    RunSql(db.Session(), "INSERT INTO cust VALUES (1,'Ann','Berlin'),(2,'Berlin','Paris'),(12,'Zed','Rome')");
    form.InitForm(u"Form1", false);
    query = &AddObject(form, otDBQuery, u"DBQuery1");
    q = PropsAs<TVoDBQueryProps>(*query);
    q->DatabaseName = u"DB";
  }
  // TearDown runs before any member is destroyed, so the panel's data sets are released while db
  // is still open.
  void TearDown() override { ReleaseDataSets(*form.PanelObject); }
  // Adds an edit control whose Text acts as a parameter source.
  TVoEditProps& Edit(const char16_t* name, const char16_t* text) {
    auto* p = PropsAs<TVoEditProps>(AddObject(form, otEdit, name));
    p->Text = text;
    return *p;
  }
  TDbDataSet& Data() { return *DataSetOf(*query); }

  DbFixture db;
  TFormModel form;
  TVoObject* query = nullptr;
  TVoDBQueryProps* q = nullptr;
};

// One parameter entry with two occurrences gives two placeholders, both bound to "Berlin". This
// matches row 1 by city and row 2 by name, giving 2 records. Only the data set's SQL is rewritten.
TEST_F(QueryParameters, BothOccurrencesBecomeBoundPlaceholders) {
  Edit(u"Edit1", u"Berlin");
  q->SQL = u"SELECT id FROM cust WHERE name = :n OR city = :n ORDER BY id";
  q->Params.push_back({u":n", u"Edit1", u""});
  ASSERT_TRUE(DoActive(*query, *form.PanelObject, true, 1));
  EXPECT_EQ(Data().SQL, u"SELECT id FROM cust WHERE name = ? OR city = ? ORDER BY id");
  ASSERT_EQ(Data().Params.size(), 2u);
  EXPECT_EQ(Data().Params[0], DbValue::Text("Berlin"));
  EXPECT_EQ(Data().RecordCount(), 2);
  EXPECT_EQ(q->SQL, u"SELECT id FROM cust WHERE name = :n OR city = :n ORDER BY id");  // kept
}

TEST_F(QueryParameters, AParameterThatDoesNotOccurIsNeverEvaluated) {
  // If ":missing" were evaluated, "NoSuchObject" would raise an "Object can not be found" message
  // that this recorder would catch.
  ScopedRecordingUi ui;
  q->SQL = u"SELECT id FROM cust";
  q->Params.push_back({u":missing", u"NoSuchObject", u""});
  EXPECT_TRUE(DoActive(*query, *form.PanelObject, true, 1));
  EXPECT_TRUE(ui.shown().empty());
  EXPECT_EQ(Data().RecordCount(), 3);
}

// ":id" is replaced first, inside ":id2", which leaves "2". The bound "1" joined with "2" is "12",
// which selects Zed.
TEST_F(QueryParameters, PrefixNamesApplyInListOrder) {
  Edit(u"Edit1", u"1");
  Edit(u"Edit2", u"9");
  q->SQL = u"SELECT name FROM cust WHERE id = :id2";
  q->Params.push_back({u":id", u"Edit1", u""});
  q->Params.push_back({u":id2", u"Edit2", u""});
  ASSERT_TRUE(DoActive(*query, *form.PanelObject, true, 1));
  // ":id" went first and took the front of ":id2": the value "1" followed by "2".
  EXPECT_EQ(Data().SQL, u"SELECT name FROM cust WHERE id = (? || '2')");
  ASSERT_EQ(Data().Params.size(), 1u);
  EXPECT_EQ(Data().FieldByName(u"name").AsString(), u"Zed");
}

// Inside quotes the parameter splits the literal into '%' || ? || '%', i.e. '%erl%'. That matches
// only Berlin (row 1). The doubled quote in 'it''s' is left as it is.
TEST_F(QueryParameters, ValuesInsideQuotedTextAreConcatenated) {
  Edit(u"Edit1", u"erl");
  q->SQL = u"SELECT id FROM cust WHERE city LIKE '%:p%' AND name <> 'it''s'";
  q->Params.push_back({u":p", u"Edit1", u""});
  ASSERT_TRUE(DoActive(*query, *form.PanelObject, true, 1));
  EXPECT_EQ(Data().SQL, u"SELECT id FROM cust WHERE city LIKE ('%' || ? || '%') AND name <> 'it''s'");
  EXPECT_EQ(Data().RecordCount(), 1);
}

// For each case the test checks the message, caption and icon, then repeats the call with
// ErrorMessage 0 and expects no message. ":d" fails first because DBQuery2 is not yet active.
TEST_F(QueryParameters, SourcesThatCannotSupplyAValueGiveTheirMessages) {
  AddObject(form, otBevel, u"Bevel1");
  TVoObject& other = AddObject(form, otDBQuery, u"DBQuery2");
  PropsAs<TVoDBQueryProps>(other)->DatabaseName = u"DB";
  PropsAs<TVoDBQueryProps>(other)->SQL = u"SELECT id FROM cust";
  struct Case { TSQLParam param; const char16_t* message; };
  const Case cases[] = {
      {{u":b", u"Bevel1", u""}, u"SQLParameter \":b\": The object can not work as a SQLParameter. \"Bevel1\"."},
      {{u":o", u"Nowhere", u""}, u"SQLParameter\":o\": Object can not be found. \"Nowhere\"."},
      {{u":d", u"DBQuery2", u"id"}, u"SQLParameter \":d\": The DataSet is not active. \"DBQuery2\"."},
  };
  for (const auto& c : cases) {
    ScopedRecordingUi ui;
    // The SQL always contains the parameter's name, so the source is evaluated.
    q->SQL = u"SELECT id FROM cust WHERE id = " + c.param.Name;
    q->Params = {c.param};
    EXPECT_FALSE(DoActive(*query, *form.PanelObject, true, 1));
    EXPECT_FALSE(Data().Active());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, c.message);
    EXPECT_EQ(ui.shown()[0].caption, u"SQLParameter Error");
    EXPECT_EQ(ui.shown()[0].icon, MsgIcon::Error);
    // Silent with ErrorMessage 0.
    ScopedRecordingUi quiet;
    EXPECT_FALSE(DoActive(*query, *form.PanelObject, true, 0));
    EXPECT_TRUE(quiet.shown().empty());
  }
  // Activating DBQuery2 quietly lets the field-name checks below run.
  ASSERT_TRUE(DoActive(other, *form.PanelObject, true, 0));
  for (auto [field, message] : {std::pair{u"", u"SQLParameter \":d\": The Field Name is missing. \"DBQuery2\"."},
                                std::pair{u"nope", u"SQLParameter \":d\": The Field Name can not be found. \"nope\"."}}) {
    ScopedRecordingUi ui;
    String value;
    EXPECT_FALSE(SqlParameterValue({u":d", u"DBQuery2", field}, *form.PanelObject, 1, value));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, message);
  }
  String value;
  // "ID" finds the column "id", and the value comes from the current record, the first row with id
  // 1.
  ASSERT_TRUE(SqlParameterValue({u":d", u"DBQuery2", u"ID"}, *form.PanelObject, 1, value));
  EXPECT_EQ(value, u"1");
}

// Empty checked and unchecked values fall back to "true" and "false". A list item takes its Values
// line when one exists at that index, else its Items text: index 2 has no Values line, so it gives
// "c", and -1 gives "".
TEST_F(QueryParameters, ValueTableOfTheSourceObjects) {
  auto* check = PropsAs<TVoCheckBoxProps>(AddObject(form, otCheckBox, u"Check1"));
  auto* list = PropsAs<TVoListBoxProps>(AddObject(form, otListBox, u"List1"));
  auto* combo = PropsAs<TVoComboBoxProps>(AddObject(form, otComboBox, u"Combo1"));
  auto* spin = PropsAs<TVoSpinEditProps>(AddObject(form, otSpinEdit, u"Spin1"));
  auto* picker = PropsAs<TVoDateTimePickerProps>(AddObject(form, otDateTimePicker, u"Date1"));
  list->Items = u"a\r\nb\r\nc\r\n";
  list->Values = u"x\r\ny\r\n";
  combo->Items = u"one\r\ntwo\r\n";
  spin->Value = -42;
  picker->DateTime = 45000.5;  // 2023-03-15 12:00
  picker->ValueFormat = u"yyyy-mm-dd hh:nn";
  auto value = [&](const char16_t* object) {
    String v;
    EXPECT_TRUE(SqlParameterValue({u":p", object, u""}, *form.PanelObject, 1, v));
    return v;
  };
  // Each value() call evaluates the source again, so property changes between calls show up in the
  // result.
  check->Checked = false;
  check->UncheckedValue = u"";
  EXPECT_EQ(value(u"Check1"), u"false");
  check->UncheckedValue = u"N";
  EXPECT_EQ(value(u"Check1"), u"N");
  check->Checked = true;
  check->CheckedValue = u"";
  EXPECT_EQ(value(u"Check1"), u"true");
  const std::pair<int, const char16_t*> listCases[] = {{1, u"y"}, {2, u"c"}, {-1, u""}, {0, u"x"}};
  for (auto [index, expected] : listCases) {
    list->ItemIndex = index;
    EXPECT_EQ(value(u"List1"), expected) << index;
  }
  combo->ItemIndex = 1;
  EXPECT_EQ(value(u"Combo1"), u"two");
  EXPECT_EQ(value(u"Spin1"), u"-42");
  EXPECT_EQ(value(u"Date1"), u"2023-03-15 12:00");
}

// A substituted value is not scanned for later names: ":a" binds the text ":b", not "B".
TEST(BindSqlParameters, ValuesAreNeverSearchedForLaterNames) {
  std::vector<SqlParamText> params = {
      {u":a", [](String& v) { v = u":b"; return true; }},
      {u":b", [](String& v) { v = u"B"; return true; }},
  };
  BoundSql out;
  ASSERT_TRUE(BindSqlParameters(u"SELECT :a, :b", params, nullptr, out));
  EXPECT_EQ(out.sql, u"SELECT ?, ?");
  ASSERT_EQ(out.values.size(), 2u);
  EXPECT_EQ(out.values[0], DbValue::Text(":b"));
  EXPECT_EQ(out.values[1], DbValue::Text("B"));
  // Outside quotes a number stays a number.
  params = {{u":n", [](String& v) { v = u"42"; return true; }}};
  // out is reused here, and values[0] is the value from this second call.
  ASSERT_TRUE(BindSqlParameters(u"LIMIT :n", params, nullptr, out));
  EXPECT_EQ(out.values[0], DbValue::Int(42));
}

}  // namespace
}  // namespace kv::test
