// A data set whose class stream is newer than this system understands fails
// the form load with the data version error.
#include <gtest/gtest.h>

#include "components/DbDataSets.h"
#include "support/TestSupport.h"
#include "DbTestFill.h"

namespace kv::test {
namespace {

TEST(DbFormStream, TooNewQueryShowsTheDataErrorAndFailsTheLoad) {
  ScopedRecordingUi ui;
  TFormModel form;
  form.InitForm(u"Form1", false);
  TVoObject& query = AddObject(form, otDBQuery, u"DBQuery1");
  auto* props = PropsOf(query);
  ASSERT_TRUE(props);
  static_cast<TVoDBQueryProps*>(props)->SQL = u"SELECT 1";
  MemoryStream block;
  ASSERT_TRUE(form.SaveToStream(block));
  size_t at = FindBytes(block.Bytes(), StreamOf(*props));
  ASSERT_NE(at, std::string::npos);
  std::vector<uint8_t> damaged = block.Bytes();
  ASSERT_EQ(damaged[at], 5);
  damaged[at] = 6;

  TFormModel loaded;
  MemoryStream in(damaged);
  EXPECT_FALSE(loaded.LoadFromStream(in, false));
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().front().text, u"Invalid data, maybe software version problem.");
  EXPECT_EQ(ui.shown().front().caption, u"Data Error");
}

}  // namespace
}  // namespace kv::test
