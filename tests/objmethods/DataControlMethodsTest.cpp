// The methods of the data-aware controls: the item lists of the DB list
// box, combo box and radio group.
#include "ObjectMethodTestSupport.h"
#include "components/DbControls.h"

namespace kv::test {
namespace {

class DataControlMethodsTest : public ObjectMethodTest {};

TEST_F(DataControlMethodsTest, ItemListsOfDbListsAndRadioGroups) {
  TVoObject& list = Place(otDBListBox);
  CallOn(list, u"SetItemsText", {u"'new'"});
  CallOn(list, u"AddItem", {u"'used'"});
  EXPECT_EQ(Props<TVoDBListBoxProps>(list).Items, u"new\r\nused\r\n");
  TVariable* n = Var(u"n", vtNil);
  CallOn(list, u"GetItemCount", {u"n"});
  EXPECT_EQ(n->IntValue, 2);

  TVoObject& radio = Place(otDBRadioGroup);
  CallOn(radio, u"SetItemsText", {u"'a'"});
  CallOn(radio, u"AddItem", {u"'b'"});
  CallOn(radio, u"DeleteItem", {u"0"});
  EXPECT_EQ(Props<TVoDBRadioGroupProps>(radio).Items, u"b\r\n");

  TVoObject& combo = Place(otDBComboBox);
  CallOn(combo, u"AddItem", {u"'x'"});
  CallOn(combo, u"ClearItems", {});
  EXPECT_EQ(Props<TVoDBComboBoxProps>(combo).Items, u"");
}

}  // namespace
}  // namespace kv::test
