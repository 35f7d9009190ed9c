// Field text under display formats, and the terms of calculated fields.
#include "DataTestSupport.h"
#include "data/CalcFields.h"
#include "data/FieldText.h"

namespace kv::test {
namespace {

// A "#,##0.##" format with 1234.567 rounds to two decimals, giving "1,234.57". After ";" a second
// section formats negatives and a third formats zero. The empty format gives the plain text "2.5".
TEST(FormatFloat, PlatformNumberFormats) {
  struct Case { const char16_t* format; double value; const char16_t* text; };
  const Case cases[] = {
      {u"#,##0.##", 1234.5, u"1,234.5"},      {u"#,##0.##", 1234.567, u"1,234.57"},
      {u"#,##0.##", 0, u"0"},                 {u"#,##0", 1234567, u"1,234,567"},
      {u"0.00", 3.14159, u"3.14"},            {u"0.00", -2, u"-2.00"},
      {u"0.00;(0.00)", -5, u"(5.00)"},        {u"0.00;(0.00);\"nil\"", 0, u"nil"},
      {u"#.##", 0.5, u".5"},                  {u"000", 7, u"007"},
      {u"0.00E+00", 12345, u"1.23E+04"},      {u"\"$\"#,##0.00", 1234.5, u"$1,234.50"},
      {u"0 kg", 12.4, u"12 kg"},              {u"", 2.5, u"2.5"},
  };
  // The streamed format names the failing case.
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << ToUtf8(c.format);
}

// Each test gets a new SQLite file whose table t holds one row. ds is pointed at it but not
// opened, so a test can change the SQL or add fields first.
class FieldTextOnData : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
    RunSql(db.Session(), "CREATE TABLE t (name VARCHAR(20), price DOUBLE, born DATETIME)");
    RunSql(db.Session(), "INSERT INTO t VALUES ('Ann', 1234.5, '2001-02-03 04:05:06')");
    ds.Connection = &db.Connection();
    ds.SQL = u"SELECT * FROM t";
  }
  DbFixture db;
  TDbDataSet ds{TDbDataSet::Kind::Query};
};

// The "PRICE" entry differs from "price" only in case, so the price display keeps "#,##0.##"
// rather than "0". In the text format, "~" takes the value, so "Name: ~" shows "Name: Ann".
TEST_F(FieldTextOnData, FormatsApplyByExactNameForDisplay) {
  std::vector<TFieldFormat> formats = {
      {u"name", u"Name: ~"}, {u"price", u"#,##0.##"}, {u"born", u"dd.mm.yyyy"}, {u"PRICE", u"0"}};
  ds.Open();
  ApplyFieldFormats(ds, formats);
  EXPECT_EQ(ds.FieldByName(u"name").DisplayText(), u"Name: Ann");
  EXPECT_EQ(ds.FieldByName(u"name").Text(), u"Ann");  // editing text is the field's own
  EXPECT_EQ(ds.FieldByName(u"price").DisplayText(), u"1,234.5");
  EXPECT_EQ(ds.FieldByName(u"born").DisplayText(), u"03.02.2001");
  // A format entry whose name differs only in case sets the edit format but
  // is not applied for display.
  std::vector<TFieldFormat> caseOnly = {{u"PRICE", u"0.000"}};
  // Closing and reopening drops the formats applied above before caseOnly is applied.
  ds.Close();
  ds.Open();
  ApplyFieldFormats(ds, caseOnly);
  EXPECT_EQ(ds.FieldByName(u"price").EditFormat, u"0.000");
  EXPECT_EQ(ds.FieldByName(u"price").DisplayText(), u"1234.5");
}

TEST_F(FieldTextOnData, CalculatedTerms) {
  // Each term is {Multiply, FieldName, Divide}. For example, {"", "a", "8"} gives 2 / 8 = 0.25,
  // and the unreadable multiplier "junk" leaves a at 2.
  ds.SQL = u"SELECT 2 AS a, 3.5 AS b, 'x' AS s, 0 AS z";
  ds.Open();
  struct Case { TCalFieldParam term; double value; };
  const Case cases[] = {
      {{u"b", u"a", u""}, 7},          // 2 x 3.5
      {{u"b", u"a", u"0"}, 0},         // divided by "0"
      {{u"b", u"a", u"z"}, 0},         // divided by a field holding 0
      {{u"", u"2.5", u""}, 2.5},       // a number written as text
      {{u"4", u"", u""}, 4},           // Multiply alone
      {{u"", u"s", u""}, 0},           // a text field is absent
      {{u"", u"a", u"8"}, 0.25},
      {{u"junk", u"a", u""}, 2},       // an absent multiplier
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(CalcTermValue(c.term, ds), c.value)
        << ToUtf8(c.term.Multiply) << "*" << ToUtf8(c.term.FieldName) << "/" << ToUtf8(c.term.Divide);
  ds.Close();
  // Once ds is closed, the same term that gave 7 gives 0.
  EXPECT_EQ(CalcTermValue({u"b", u"a", u""}, ds), 0);  // a closed data set
}

TEST_F(FieldTextOnData, CurrencyIsRoundedToTenThousandths) {
  TTableCalField third;
  third.FieldName = u"Third";
  third.FieldType = ftCurrency;
  // Third is 1 / 3 = 0.3333… and, as a currency field, is stored as 0.3333.
  third.PlusFields.push_back({u"", u"1", u"3"});
  TTableCalField text;
  text.FieldName = u"AsText";
  text.FieldType = ftWideString;
  text.PlusFields.push_back({u"", u"price", u""});
  // AsText is price 1234.5 minus 0.5, which is 1234, and is read back as the text "1234".
  text.MinusFields.push_back({u"", u"0.5", u""});
  std::vector<TTableCalField> defs = {third, text};
  for (const auto& d : defs) {
    auto f = std::make_unique<TDbField>();
    f->FieldName = d.FieldName;
    f->DataType = d.FieldType;
    f->Kind = TFieldKind::Calculated;
    ds.AddExtraField(std::move(f));
  }
  // The handler is set before Open, so the calculated fields are filled for the record reached on
  // opening.
  ds.OnCalcFields = [&](TDbDataSet& set) { SetCalculatedFields(set, defs); };
  ds.Open();
  EXPECT_EQ(ds.FieldByName(u"Third").Value(), DbValue::Float(0.3333));
  EXPECT_EQ(ds.FieldByName(u"AsText").AsString(), u"1234");
}

}  // namespace
}  // namespace kv::test
