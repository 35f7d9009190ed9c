// What the data-aware controls show of the current record without a view
// (the texts kestrova-cli run --dump lists): field texts, check states,
// the selection of lists, radio groups and lookups, a grid's current row.
#include "DataTestSupport.h"

#include "components/DbControls.h"
#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "data/DataSet.h"
#include "player/ObjectText.h"

namespace kv::test {
namespace {

// Builds a SQLite database and a form. The pet table has three rows and the person table has three
// owners. The form has the Pets and People tables and one data-aware control of each kind, all
// bound to Pets. Each test reads back what those controls report for the current Pets record, with
// no view attached.
class BoundText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    // A fatal assertion in SetUp makes gtest skip the test body, so no test runs against a
    // database that failed to open.
    ASSERT_TRUE(db.Open(Backend::Sqlite, reason)) << reason;
    RunSql(db.Session(),
           "CREATE TABLE pet (id INTEGER PRIMARY KEY, name TEXT, tame TEXT, kind TEXT, size TEXT, owner INTEGER, "
           "story TEXT, notes TEXT)");
    RunSql(db.Session(), "CREATE TABLE person (pid INTEGER PRIMARY KEY, who TEXT)");
    RunSql(db.Session(), "INSERT INTO person VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cleo')");
    // Row 1 matches every list. Row 2 gives the other selections and the unchecked state. Row 3
    // ('maybe', 'Fish', 'M', owner 9) matches no list, no radio value and no person, and it
    // supplies the "nothing selected" and grayed expectations of the third record.
    RunSql(db.Session(),
           "INSERT INTO pet VALUES (1, 'Rex', 'yes', 'Dog', 'L', 2, "
           "'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Good \\b boy\\b0\\par next}', 'line one'),"
           "(2, 'Tom', 'no', 'Cat', 'XL', 3, '', ''),"
           "(3, 'Nemo', 'maybe', 'Fish', 'M', 9, '', '')");
    form.InitForm(u"Form1", false);
    Table(u"Pets", u"pet", u"id");
    Table(u"People", u"person", u"pid");
    Bound<TVoDBEditProps>(otDBEdit, u"Name", u"name");
    Bound<TVoDBTextProps>(otDBText, u"Label", u"name");
    Bound<TVoDBMemoProps>(otDBMemo, u"Notes", u"notes");
    Bound<TVoDBRichTextProps>(otDBRichText, u"Story", u"story");
    auto& tame = Bound<TVoDBCheckBoxProps>(otDBCheckBox, u"Tame", u"tame");
    tame.Caption = u"Tame";
    // ValueChecked holds several values separated by ';'. Row 1's 'yes' checks the box (state 1),
    // row 2's 'no' clears it (0), and row 3's 'maybe' matches neither list, giving grayed (2).
    tame.ValueChecked = u"yes;y";
    tame.ValueUnchecked = u"no";
    // The list's display text is its items joined by CRLF, with the trailing separator dropped.
    // Because Dog is second here, Rex selects index 1 and Tom (Cat) selects index 0.
    Bound<TVoDBListBoxProps>(otDBListBox, u"KindList", u"kind").Items = u"Cat\r\nDog\r\nBird\r\n";
    // The combo has the opposite order from the list box: Rex (Dog) selects 0 and Tom (Cat)
    // selects 1. Fish is in neither list, so it selects -1 but is still shown as the combo's text.
    Bound<TVoDBComboBoxProps>(otDBComboBox, u"KindCombo", u"kind").Items = u"Dog\r\nCat\r\n";
    auto& size = Bound<TVoDBRadioGroupProps>(otDBRadioGroup, u"Size", u"size");
    size.Items = u"Small\r\nLarge\r\nHuge\r\n";
    // Values run parallel to Items, and the field is matched against Values. 'L' gives index 1 and
    // 'XL' gives index 2. 'M' matches nothing, so it gives -1. The display text lists Items, not
    // Values.
    size.Values = u"S\r\nL\r\nXL\r\n";
    // Both lookups map pet.owner to person.pid and show who. People is ordered by pid, so owner 2
    // is row 1 (Bob) and owner 3 is row 2 (Cleo). Owner 9 has no row, which gives empty text and
    // -1.
    for (TObjectType type : {otDBLookupListBox, otDBLookupComboBox}) {
      const String name = type == otDBLookupListBox ? u"OwnerList" : u"OwnerCombo";
      auto* p = PropsOf(AddObject(form, type, name));
      // The generic lambda lets one body fill either props type. Of the two dynamic_casts below,
      // only the one matching the object's props type is non-null.
      auto set = [](auto& x) {
        x.DataSetName = u"Pets";
        x.DataField = u"owner";
        x.ListDataSetName = u"People";
        x.KeyField = u"pid";
        x.ListField = u"who";
      };
      if (auto* l = dynamic_cast<TVoDBLookupListBoxProps*>(p)) set(*l);
      if (auto* c = dynamic_cast<TVoDBLookupComboBoxProps*>(p)) set(*c);
    }
    // The grid's display text is the current record's id, name and kind cells joined by " | ". Its
    // item index is the current row counted from 0.
    auto& grid = *PropsAs<TVoDBGridProps>(AddObject(form, otDBGrid, u"Grid"));
    grid.DataSetName = u"Pets";
    for (const char16_t* field : {u"id", u"name", u"kind"}) {
      grid.Columns.emplace_back();
      grid.Columns.back().FieldName = field;
    }
  }
  // TearDown runs before the members are destroyed. So the form's data sets are released while the
  // db fixture's connection still exists; db is declared first and is destroyed last.
  void TearDown() override { ReleaseDataSets(*form.PanelObject); }

  // The data set is created on the "DB" connection and sorted by order. The expected item indexes
  // of the lookups and the grid rely on this key order.
  void Table(StringView name, StringView table, StringView order) {
    auto* p = PropsAs<TVoDBTableProps>(AddObject(form, otDBTable, name));
    p->DatabaseName = u"DB";
    p->TableName = String(table);
    p->IndexFieldNames = String(order);
  }
  template <class T>
  T& Bound(TObjectType type, StringView name, StringView field) {
    // Every control made here is bound to Pets. Returning the props lets the caller set list
    // items, values or captions afterwards.
    T& p = *PropsAs<T>(AddObject(form, type, name));
    p.DataSetName = u"Pets";
    p.DataField = String(field);
    return p;
  }
  TVoObject& Object(StringView name) { return *FindFormObject(*form.PanelObject, name); }
  // An ASSERT inside a void helper only returns from the helper, so a failed activation is
  // reported but the test body continues.
  void Open(StringView name) { ASSERT_TRUE(DoActive(Object(name), *form.PanelObject, true, 2)); }

  DbFixture db;
  TFormModel form;
};

// checked is -1 for controls that have no check state. item is -2 for controls that have no item
// index; -1 means a list with nothing selected.
struct Expected {
  const char16_t* object;
  const char* text;
  int checked;  // -1: none
  int item;     // -2: none
};

// Each record as worked out from the rows above.
TEST_F(BoundText, EachControlShowsTheCurrentRecord) {
  // Activating the table objects opens the data sets behind them. The lookups read their rows from
  // People.
  Open(u"People");
  Open(u"Pets");
  TDbDataSet& pets = *DataSetOf(Object(u"Pets"));
  // Each inner list covers one Pets record in key order. The second and third records list only
  // the controls whose result differs from cases already checked.
  const std::vector<std::vector<Expected>> records = {
      {{u"Name", "Rex", -1, -2},
       {u"Label", "Rex", -1, -2},
       {u"Notes", "line one", -1, -2},
       {u"Story", "Good boy\r\nnext", -1, -2},
       {u"Tame", "Tame", 1, -2},
       {u"KindList", "Cat\r\nDog\r\nBird", -1, 1},
       {u"KindCombo", "Dog", -1, 0},
       {u"Size", "Small\r\nLarge\r\nHuge", -1, 1},
       {u"OwnerList", "Bob", -1, 1},
       {u"OwnerCombo", "Bob", -1, 1},
       {u"Grid", "1 | Rex | Dog", -1, 0}},
      {{u"Name", "Tom", -1, -2},
       {u"Tame", "Tame", 0, -2},
       {u"KindList", "Cat\r\nDog\r\nBird", -1, 0},
       {u"KindCombo", "Cat", -1, 1},
       {u"Size", "Small\r\nLarge\r\nHuge", -1, 2},
       {u"OwnerCombo", "Cleo", -1, 2},
       {u"Grid", "2 | Tom | Cat", -1, 1}},
      // Values in no list: nothing selected, the check box grayed, a combo
      // still shows the field's text.
      {{u"Tame", "Tame", 2, -2},
       {u"KindList", "Cat\r\nDog\r\nBird", -1, -1},
       {u"KindCombo", "Fish", -1, -1},
       {u"Size", "Small\r\nLarge\r\nHuge", -1, -1},
       {u"OwnerList", "", -1, -1},
       {u"Grid", "3 | Nemo | Fish", -1, 2}},
  };
  for (size_t r = 0; r < records.size(); ++r) {
    SCOPED_TRACE(r);
    for (const Expected& e : records[r]) {
      TVoObject& o = Object(e.object);
      // The object name is streamed with each failure, and SCOPED_TRACE adds the record number.
      EXPECT_EQ(ToUtf8(ObjectDisplayText(o)), e.text) << ToUtf8(e.object);
      EXPECT_EQ(ObjectCheckedState(o), e.checked) << ToUtf8(e.object);
      EXPECT_EQ(ObjectItemIndex(o), e.item) << ToUtf8(e.object);
    }
    // Moving Pets moves every bound control at once, since they all share this data set.
    pets.Next();
  }
}

// A closed data set shows nothing: empty texts, no selection, grayed.
TEST_F(BoundText, ClosedDataSetShowsNothing) {
  // Neither table was activated in this test, so the bound controls have no record to show.
  for (const char16_t* name : {u"Name", u"Label", u"Story", u"KindCombo", u"OwnerCombo", u"Grid"})
    EXPECT_EQ(ObjectDisplayText(Object(name)), u"") << ToUtf8(name);
  // A closed data set gives the check box the grayed state 2, the same as a value in neither list.
  EXPECT_EQ(ObjectCheckedState(Object(u"Tame")), 2);
  EXPECT_EQ(ObjectItemIndex(Object(u"KindList")), -1);
  EXPECT_EQ(ObjectItemIndex(Object(u"Grid")), -1);
}

}  // namespace
}  // namespace kv::test
