// The data commands of a window (open, navigate, edit, post, execute SQL,
// set a field and locate from a value object), the If conditions that read
// data sets, and a project whose start actions use the database commands,
// run headless by kestrova-cli.
#include <cstdio>
#include <filesystem>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "DataTestSupport.h"
#include "actions/ActionError.h"
#include "actions/Interpreter.h"
#include "components/DbDataSets.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "data/DataCommands.h"
#include "data/DataMethods.h"
#include "data/DbSchema.h"
#include "methods/MethodDispatch.h"
#include "actions/Handles.h"
#include "model/ProjectFile.h"

namespace kv::test {
namespace {

// Builds one action for the commands under test: Param1 names the target object, Param2 and Param3
// carry the command's other arguments, and any parameter left out stays an empty string. The CLI
// test also nests these actions in If branches through Actions1 and Actions2.
std::unique_ptr<TVoAction> Act(TCommandType c, StringView p1 = {}, StringView p2 = {},
                               StringView p3 = {}, int option = 0, bool flag = false) {
  auto a = std::make_unique<TVoAction>();
  a->Command = c;
  a->Param1 = String(p1);
  a->Param2 = String(p2);
  a->Param3 = String(p3);
  a->OptionInt = option;
  a->OptionBool = flag;
  return a;
}

// Each test gets a database with table t holding Ann, Bert and Berta (ids 1 to 3). It also gets a
// form whose Table1 reads t through the database name DB, plus an edit, a check box and a list box
// that serve as value objects, and a bevel that does not.
class DataCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
    RunSql(db.Session(), "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, ok INTEGER, note TEXT)");
    RunSql(db.Session(), "INSERT INTO t VALUES (1,'Ann',0,''),(2,'Bert',0,''),(3,'Berta',0,'')");
    form.InitForm(u"Form1", false);
    table = &AddObject(form, otDBTable, u"Table1");
    auto* p = PropsAs<TVoDBTableProps>(*table);
    p->DatabaseName = u"DB";
    p->TableName = u"t";
    // Ordering by id fixes the record order Ann, Bert, Berta, which the First, Last, Prior, Next
    // and Locate expectations depend on.
    p->IndexFieldNames = u"id";
    edit = PropsAs<TVoEditProps>(AddObject(form, otEdit, u"Edit1"));
    check = PropsAs<TVoCheckBoxProps>(AddObject(form, otCheckBox, u"Check1"));
    list = PropsAs<TVoListBoxProps>(AddObject(form, otListBox, u"List1"));
    AddObject(form, otBevel, u"Bevel1");
  }
  void TearDown() override { ReleaseDataSets(*form.PanelObject); }
  // Every command runs with a fresh ActionContext and must report true, even where it does
  // nothing, such as an unknown object name or a bevel as the value source.
  void Run(std::unique_ptr<TVoAction> a) {
    ActionContext context;
    EXPECT_TRUE(DoDataSetCommand(*a, context, *form.PanelObject));
  }
  // Reads the data set made for Table1; every call in these tests comes after an open command.
  TDbDataSet& Data() { return *DataSetOf(*table); }
  String Name() { return Data().FieldByName(u"name").AsString(); }

  DbFixture db;
  TFormModel form;
  TVoObject* table = nullptr;
  TVoEditProps* edit = nullptr;
  TVoCheckBoxProps* check = nullptr;
  TVoListBoxProps* list = nullptr;
};

TEST_F(DataCommands, OpenNavigateEditPostAndConditions) {
  bool result = true;
  // result starts as true, so reading false afterwards shows that the call wrote it; a closed
  // table makes both condition kinds 5 and 3 false.
  ASSERT_TRUE(CheckDataSetCondition(5, u"Table1", *form.PanelObject, result));
  EXPECT_FALSE(result);
  ASSERT_TRUE(CheckDataSetCondition(3, u"Table1", *form.PanelObject, result));
  EXPECT_FALSE(result);
  EXPECT_FALSE(CheckDataSetCondition(5, u"Edit1", *form.PanelObject, result));  // not evaluable

  Run(Act(ctOpenDataSet, u"Table1"));
  ASSERT_TRUE(Data().Active());
  // Once the table is open with three rows, condition kind 3 turns true.
  ASSERT_TRUE(CheckDataSetCondition(3, u"Table1", *form.PanelObject, result));
  EXPECT_TRUE(result);
  // With the id order, Last lands on Berta and Prior steps back to Bert.
  Run(Act(ctDataSetLast, u"Table1"));
  EXPECT_EQ(Name(), u"Berta");
  Run(Act(ctDataSetPrior, u"Table1"));
  EXPECT_EQ(Name(), u"Bert");
  Run(Act(ctDataSetEdit, u"Table1"));
  edit->Text = u"Bertram";
  // Param2 names the field and Param3 the object whose value is written; here the edit's text
  // replaces Bert.
  Run(Act(ctSetDataSetFieldValue, u"Table1", u"name", u"Edit1"));
  check->Checked = true;
  // The same checked box yields 1 in the integer field ok and the text True in the text field
  // note, as the checks after Post show.
  Run(Act(ctSetDataSetFieldValue, u"Table1", u"ok", u"Check1"));
  Run(Act(ctSetDataSetFieldValue, u"Table1", u"note", u"Check1"));
  Run(Act(ctSetDataSetFieldValue, u"Table1", u"note", u"Bevel1"));  // not a value object: nothing
  Run(Act(ctDataSetPost, u"Table1"));
  EXPECT_EQ(Name(), u"Bertram");
  EXPECT_EQ(Data().FieldByName(u"ok").AsInteger(), 1);
  EXPECT_EQ(Data().FieldByName(u"note").AsString(), u"True");
  Run(Act(ctDataSetFirst, u"Table1"));
  Run(Act(ctDataSetNext, u"Table1"));
  EXPECT_EQ(Name(), u"Bertram");  // posted, re-read from the table
  // Setting a field outside the edit state raises an action error.
  EXPECT_THROW(Run(Act(ctSetDataSetFieldValue, u"Table1", u"name", u"Edit1")), ActionError);
  Run(Act(ctCloseDataSet, u"Table1"));
  EXPECT_FALSE(Data().Active());
  Run(Act(ctDataSetNext, u"Nothing"));  // an unknown object: nothing
}

// OptionBool selects a partial-key match, and the value comes from the object named in Param3. A
// failed locate leaves the cursor where it was, here on Ann after opening.
TEST_F(DataCommands, LocateByValueObjects) {
  Run(Act(ctOpenDataSet, u"Table1"));
  edit->Text = u"Ber";
  Run(Act(ctDataSetLocate, u"Table1", u"name", u"Edit1", 0, false));
  EXPECT_EQ(Name(), u"Ann");  // no exact "Ber": stays
  // As a partial key, Ber matches Bert first in id order, ahead of Berta.
  Run(Act(ctDataSetLocate, u"Table1", u"name", u"Edit1", 0, true));
  EXPECT_EQ(Name(), u"Bert");
  // berta differs from Berta only in letter case, so the exact locate fails and the cursor stays
  // on Bert.
  edit->Text = u"berta";
  Run(Act(ctDataSetLocate, u"Table1", u"name", u"Edit1", 0, false));
  EXPECT_EQ(Name(), u"Bert");  // letter case counts
  // A list box whose Values has no entry at the selected index gives the item.
  list->Items = u"Ann\r\nBerta\r\n";
  list->Values = u"Bert\r\n";
  list->ItemIndex = 1;
  Run(Act(ctDataSetLocate, u"Table1", u"name", u"List1"));
  EXPECT_EQ(Name(), u"Berta");
  // At index 0 Values has Bert, which is used instead of the item Ann, so the cursor moves to
  // Bert.
  list->ItemIndex = 0;
  Run(Act(ctDataSetLocate, u"Table1", u"name", u"List1"));
  EXPECT_EQ(Name(), u"Bert");
}

// The query deletes the row whose id is bound from Edit1's text 3, leaving Ann and Bert, so the
// count after opening is 2.
TEST_F(DataCommands, ExecuteSqlAndTheDataSetMethods) {
  TVoObject& query = AddObject(form, otDBQuery, u"Query1");
  auto* q = PropsAs<TVoDBQueryProps>(query);
  q->DatabaseName = u"DB";
  q->SQL = u"DELETE FROM t WHERE id = :id";
  // Each parameter entry names the placeholder and the object that supplies its value.
  q->Params.push_back({u":id", u"Edit1", u""});
  edit->Text = u"3";
  Run(Act(ctExecuteSQL, u"Query1"));
  Run(Act(ctExecuteSQL, u"Table1"));  // a table: nothing
  Run(Act(ctOpenDataSet, u"Table1"));
  EXPECT_EQ(Data().RecordCount(), 2);

  // Methods: element 0 holds the object; the other arguments follow.
  TVariable self, name, count, state, result;
  self.VarType = vtRaw;
  self.PointerValue = ControlHandle(*table);
  name.VarType = vtRaw;
  name.StringValue = u"name";
  count.VarType = vtInteger;
  result.VarType = vtString;
  // Each call puts the object handle first, so args[0] is always the data set. MethodCall points
  // into the local vector, which lives until DataSetMethod returns, and results come back through
  // the TVariable pointers.
  auto call = [&](const char16_t* method, std::vector<TVariable*> args) {
    args.insert(args.begin(), &self);
    MethodCall c;
    c.family = otDBTable;
    c.method = method;
    c.args = args.data();
    c.count = static_cast<int>(args.size());
    DataSetMethod(c);
  };
  call(u"GetRecordCount", {&count});
  EXPECT_EQ(count.IntValue, 2);
  TVariable key, value, omitted;
  key.VarType = vtRaw;
  key.StringValue = u"name";
  value.VarType = vtRaw;
  value.StringValue = u"be";
  omitted.VarType = vtRaw;
  omitted.StringValue = u"~";
  // The two ~ values fill the remaining positions as omitted arguments; lower-case be matches no
  // name, so the cursor stays on Ann.
  call(u"Locate", {&key, &value, &omitted, &omitted});  // case counts, partial key
  EXPECT_EQ(Name(), u"Ann");
  value.StringValue = u"Be";
  // Be is a prefix of both Bert and Berta; the first one in id order is taken.
  call(u"Locate", {&key, &value, &omitted, &omitted});
  EXPECT_EQ(Name(), u"Bert");
  // SetFieldValue below needs the edit state, which Edit enters and GetState then reports.
  call(u"Edit", {});
  state.VarType = vtInteger;
  call(u"GetState", {&state});
  EXPECT_EQ(state.IntValue, 2);
  TVariable asString, asInteger;
  asString.VarType = vtRaw;
  asString.StringValue = u"~";
  asInteger.VarType = vtRaw;
  asInteger.StringValue = u"5";
  TVariable okName;
  okName.VarType = vtRaw;
  okName.StringValue = u"ok";
  call(u"SetFieldValue", {&okName, &asString, &asInteger});  // AsString omitted: the integer 5
  call(u"Post", {});
  // GetValue writes the field's value as text into result, so the integer 5 reads back as 5.
  call(u"GetValue", {&okName, &result});
  EXPECT_EQ(result.StringValue, u"5");
  TVariable filter;
  filter.VarType = vtRaw;
  filter.StringValue = u"name = 'Ann'";
  // The filter applies to the open data set at once, leaving only Ann's row in the count.
  call(u"SetFilter", {&filter});
  call(u"GetRecordCount", {&count});
  EXPECT_EQ(count.IntValue, 1);
}

#ifndef _WIN32
// Writes a project whose start actions open connection Main, test it, close it, test it again and
// finally open Gone, whose file does not exist. It then runs the project with kestrova-cli and
// reads the output. The run must still exit with 0 and print the missing-file message.
TEST(DataCommandsCli, StartActionsOpenAndCloseADatabaseHeadless) {
  const std::string cli = std::string(KV_BINARY_DIR) + "/kestrova-cli";
  if (!std::filesystem::exists(cli)) GTEST_SKIP() << "kestrova-cli not built";
  TempDir dir;
  ASSERT_TRUE(CreateEmptyDatabase(dir.FileW("app.db")));
  // Starts from an empty project so that only the connections and actions below are written; the
  // reset after writing clears the project held in memory again.
  ResetProject(false, false, apstNone, 0);
  auto good = std::make_unique<TConnectionData>();
  good->Name = u"Main";
  good->ConnectionString = u".\\app.db";  // beside the project (the player's executable folder)
  ZephraProject().Connections.push_back(std::move(good));
  auto bad = std::make_unique<TConnectionData>();
  bad->Name = u"Gone";
  bad->ConnectionString = u".\\missing.db";
  ZephraProject().Connections.push_back(std::move(bad));
  TVoActions& start = ZephraProject().OnStartActions;
  start.Actions.push_back(Act(ctOpenDatabase, u"Main"));
  // The checks at the end require the Then branch (Actions1) to show Main is open after opening,
  // and the Else branch (Actions2) to show Main is closed after closing.
  auto ifOpen = Act(ctIfThenElse, u"Main", u"", u"", 6);
  ifOpen->Actions1.Actions.push_back(Act(ctMessage, u"Main is open", u"Check", {}, 1));
  start.Actions.push_back(std::move(ifOpen));
  start.Actions.push_back(Act(ctCloseDatabase, u"Main"));
  auto ifClosed = Act(ctIfThenElse, u"Main", u"", u"", 6);
  ifClosed->Actions2.Actions.push_back(Act(ctMessage, u"Main is closed", u"Check", {}, 1));
  start.Actions.push_back(std::move(ifClosed));
  start.Actions.push_back(Act(ctOpenDatabase, u"Gone"));
  std::string project = dir.File("app.ksv");
  ASSERT_TRUE(WriteProjectFile(FromUtf8(project)));
  ResetProject(false, false, apstNone, 0);

  // 2>&1 also sends the CLI's error stream into the pipe, so the missing-database message is
  // captured along with the two messages.
  FILE* p = popen((cli + " run '" + project + "' 2>&1").c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // pclose returns the shell's wait status, and WEXITSTATUS takes the exit code from it.
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("Main is open"), std::string::npos) << out;
  EXPECT_NE(out.find("Main is closed"), std::string::npos) << out;
  EXPECT_NE(out.find("missing.db\" can not be found."), std::string::npos) << out;
}
#endif

}  // namespace
}  // namespace kv::test
