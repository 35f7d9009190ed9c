// The binding plan of a form's database objects at form start.
#include "DataTestSupport.h"
#include "components/DbControls.h"
#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "components/ReportElements.h"
#include "components/ReportProps.h"

namespace kv::test {
namespace {

// Adds a child under parent instead of the form panel, creates its control in the form's mode and
// returns the object now owned by parent.Objects.
TVoObject& AddChild(TFormModel& form, TVoObject& parent, TObjectType type, StringView name) {
  auto object = std::make_unique<TVoObject>();
  object->ObjectType = type;
  object->ObjectName = String(name);
  object->Parent = &parent;
  // Parent is set before the control is created, while the local unique_ptr still owns the object.
  EXPECT_TRUE(CreateObjectControl(*object, &parent, &form, nullptr, form.Mode));
  parent.Objects.push_back(std::move(object));
  return *parent.Objects.back();
}

TEST(BindingPlan, ControlsListsReportsAndExpressions) {
  DbFixture db;
  std::string reason;
  ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
  RunSql(db.Session(), "CREATE TABLE t (id INTEGER PRIMARY KEY, amount DOUBLE)");
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& table = AddObject(form, otDBTable, u"Table1");
  PropsAs<TVoDBTableProps>(table)->DatabaseName = u"DB";
  PropsAs<TVoDBTableProps>(table)->TableName = u"t";
  PropsAs<TVoDBTableProps>(table)->Active = true;
  TVoObject& grid = AddObject(form, otDBGrid, u"Grid1");
  PropsAs<TVoDBGridProps>(grid)->DataSetName = u"Table1";
  TVoObject& lookup = AddObject(form, otDBLookupComboBox, u"Lookup1");
  PropsAs<TVoDBLookupComboBoxProps>(lookup)->ListDataSetName = u"Table1";
  TVoObject& report = AddObject(form, otReport, u"Report1");
  PropsAs<TVoReportProps>(report)->DataSetName = u"Table1";
  TVoObject& band = AddChild(form, report, otRepBand, u"Band1");
  PropsAs<TVoRepBandProps>(band)->BandType = 2;  // detail
  TVoObject& sum = AddChild(form, band, otRepExpr, u"Sum1");
  PropsAs<TVoRepExprProps>(sum)->DataSetName = u"Table1";
  PropsAs<TVoRepExprProps>(sum)->DataFieldName = u"amount";

  // Records every message the plan shows; a clean plan shows none.
  ScopedRecordingUi ui;
  // Building the plan leaves the active table open, so DataSetOf then finds a live data set.
  auto plan = DoDBObjects(*form.PanelObject);
  EXPECT_TRUE(ui.shown().empty());
  TDbDataSet* ds = DataSetOf(table);
  ASSERT_TRUE(ds && ds->Active());
  // Returns the first binding of the given kind for an object, or null when the plan has none.
  auto find = [&](TBindingKind kind, TVoObject& o) -> const TDataBinding* {
    for (const auto& b : plan)
      if (b.kind == kind && b.object == &o) return &b;
    return nullptr;
  };
  ASSERT_TRUE(find(TBindingKind::DataSource, grid));
  EXPECT_EQ(find(TBindingKind::DataSource, grid)->dataSet, ds);
  ASSERT_TRUE(find(TBindingKind::DataSource, lookup));
  // The lookup gets both a data-source and a list-source binding; only ListDataSetName names
  // Table1, so only the list binding resolves.
  EXPECT_EQ(find(TBindingKind::DataSource, lookup)->dataSet, nullptr);  // no DataSetName
  ASSERT_TRUE(find(TBindingKind::ListSource, lookup));
  EXPECT_EQ(find(TBindingKind::ListSource, lookup)->dataSet, ds);
  ASSERT_TRUE(find(TBindingKind::ReportDataSet, report));
  EXPECT_EQ(find(TBindingKind::ReportDataSet, report)->dataSet, ds);
  // The report gets a title-band binding besides its data-set binding.
  EXPECT_TRUE(find(TBindingKind::ReportTitleBand, report));
  ASSERT_TRUE(find(TBindingKind::ExprSum, sum));
  // The detail-band expression's field becomes a SUM over DataSetName.DataFieldName.
  EXPECT_EQ(find(TBindingKind::ExprSum, sum)->expression, u"SUM(Table1.amount)");
  // Releases the data sets that the plan opened for this form.
  ReleaseDataSets(*form.PanelObject);
}

}  // namespace
}  // namespace kv::test
