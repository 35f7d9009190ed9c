// VariableList data: operations, the file round trip and damaged files.
#include "ActionTestUtil.h"
#include "actions/SubVariableList.h"

namespace kv::test {
namespace {

// Sets every value field at once; the fields that type does not use stay zero or empty.
TVariable Value(TVariableType type, int32_t i = 0, double f = 0, StringView s = {}) {
  TVariable v;
  v.VarType = type;
  v.IntValue = i;
  v.FloatValue = f;
  v.StringValue = String(s);
  return v;
}

// Four values at the top level, then two sub-lists: the first holds a boolean and a nested
// sub-list holding -7, and the second is empty.
void Fill(TSubVariableList& list) {
  TVariable a = Value(vtString, 0, 0, u"h\u00e9llo");
  list.Add(&a);
  TVariable b = Value(vtInteger, -7);
  list.Add(&b);
  TVariable c = Value(vtDateTime, 0, 45000.25);
  list.Add(&c);
  TVariable d = Value(vtPointer);
  // The reference is set, but after loading it reads as nil, so saved pointer values do not
  // survive the file round trip.
  d.PointerValue = ObjectRef{1, 2, 3};
  list.Add(&d);
  TVariable e = Value(vtBoolean, -1);
  TSubVariableList* sub = list.AddSubList();
  sub->Add(&e);
  sub->AddSubList()->Add(&b);
  list.AddSubList();
}

TEST(SubVariableListTest, SaveLoadRoundTripKeepsValuesAndNesting) {
  ScopedRecordingUi ui;
  TempDir dir;
  TSubVariableList list;
  Fill(list);
  ASSERT_TRUE(list.SaveToFile(dir.FileW("v.dat")));
  auto bytes = ReadFileBytes(dir.File("v.dat"));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 0x4A);
  EXPECT_EQ(bytes[3], 0x14);

  TSubVariableList loaded;
  TVariable junk = Value(vtInteger, 1);
  // This pre-existing entry shows that loading replaces the contents: the count is 4, not 5.
  loaded.Add(&junk);  // cleared by loading
  ASSERT_TRUE(loaded.LoadFromFile(dir.FileW("v.dat")));
  ASSERT_EQ(loaded.GetCount(), 4);
  EXPECT_EQ(loaded.Variables[0]->StringValue, u"h\u00e9llo");
  EXPECT_EQ(loaded.Variables[1]->IntValue, -7);
  EXPECT_EQ(loaded.Variables[2]->FloatValue, 45000.25);
  EXPECT_EQ(loaded.Variables[3]->VarType, vtPointer);
  EXPECT_TRUE(loaded.Variables[3]->PointerValue.IsNil());
  ASSERT_EQ(loaded.GetSubCount(), 2);
  EXPECT_EQ(loaded.GetSubList(0)->Variables[0]->IntValue, -1);
  EXPECT_EQ(loaded.GetSubList(0)->GetSubList(0)->Variables[0]->IntValue, -7);
  EXPECT_EQ(loaded.GetSubList(1)->GetCount(), 0);

  MemoryStream again;
  ASSERT_TRUE(loaded.SaveToStream(again));
  // Saving the loaded list gives the same bytes as the file, so a load followed by a save changes
  // nothing.
  EXPECT_EQ(again.Bytes(), bytes);
}

TEST(SubVariableListTest, OperationsAndIndexErrors) {
  TSubVariableList list;
  TVariable i = Value(vtInteger, 5);
  EXPECT_EQ(list.Add(&i), 0);
  // Add returns the new index, or -1 for a null variable without adding it.
  EXPECT_EQ(list.Add(nullptr), -1);
  TVariable s = Value(vtString, 0, 0, u"x");
  // Writing a string into slot 0 changes the slot's type, so reading it back into an integer
  // throws and reading into a string works.
  list.Write(s, 0);
  TVariable target = Value(vtInteger);
  try {
    list.Read(target, 0);
    FAIL();
  } catch (const ActionError& e) {
    EXPECT_EQ(e.Message(), u"Incompatible types.");
  }
  TVariable str = Value(vtString);
  EXPECT_TRUE(list.Read(str, 0));
  EXPECT_EQ(str.StringValue, u"x");
  for (int32_t bad : {-1, 1}) {
    try {
      list.Delete(bad);
      FAIL();
    } catch (const ActionError& e) {
      EXPECT_EQ(ToUtf8(e.Message()), "List index out of bounds (" + std::to_string(bad) + ").");
    }
  }
  // No sub-lists exist yet, so index 0 is out of range and throws.
  EXPECT_THROW(list.GetSubList(0), ActionError);
  // A handle to a sub-list reads as nil after the sub-list is deleted.
  ObjectRef ref = list.AddSubList()->Handle();
  EXPECT_NE(TSubVariableList::FromHandle(ref), nullptr);
  list.DeleteSubList(0);
  EXPECT_EQ(TSubVariableList::FromHandle(ref), nullptr);
}

TEST(SubVariableListTest, TruncatedAndDamagedFilesFailWithoutCrashing) {
  TSubVariableList list;
  Fill(list);
  MemoryStream good;
  ASSERT_TRUE(list.SaveToStream(good));
  const auto& bytes = good.Bytes();
  // Every strict prefix of a valid stream, including the empty one, must be refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    MemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    TSubVariableList loaded;
    EXPECT_FALSE(loaded.LoadFromStream(cut)) << n;
  }
  // Wrong signature; a huge count; endless nesting.
  MemoryStream wrong(std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  TSubVariableList a;
  EXPECT_FALSE(a.LoadFromStream(wrong));
  MemoryStream huge;
  WriteUInt32(huge, kVariableListSignature);
  WriteInt32(huge, 0);
  // The last field holds a count far beyond the data that follows it.
  WriteInt32(huge, 0x7FFFFFFF);
  huge.Seek(0);
  EXPECT_FALSE(a.LoadFromStream(huge));
  MemoryStream deep;
  WriteUInt32(deep, kVariableListSignature);
  // Each triple ends in 1, asking for another nested level each time until the data runs out; the
  // load must fail and not crash.
  for (int i = 0; i < 100000; ++i) {
    WriteInt32(deep, 0);
    WriteInt32(deep, 0);
    WriteInt32(deep, 1);
  }
  deep.Seek(0);
  EXPECT_FALSE(a.LoadFromStream(deep));
  TSubVariableList missing;
  ScopedRecordingUi ui;
  // A missing file fails; the recording UI captures any message shown.
  EXPECT_FALSE(missing.LoadFromFile(u"/nonexistent/dir/file.dat"));
}

}  // namespace
}  // namespace kv::test
