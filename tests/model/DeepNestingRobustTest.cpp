// Action lists nested far deeper than the script parser writes (it stops at
// 32 blocks) and as deep as the designer lets an author go: 256 levels write,
// read back byte for byte, inside a whole project too, and are released, all
// on a 1 MB stack (also under AddressSanitizer, whose frames are larger).
// Past the readers' cap the read fails with the nesting message.
#include <gtest/gtest.h>

#include "model/Global.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "support/SmallStack.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// levels lists, each holding one If whose Then list is the next level.
void Nest(TVoActions& top, int levels) {
  TVoActions* level = &top;
  for (int i = 1; i < levels; ++i) {
    auto a = std::make_unique<TVoAction>();
    a->Command = ctIfThenElse;
    a->Param1 = u"b";
    a->OptionInt = -1;
    TVoActions* next = &a->Actions1;
    level->Actions.push_back(std::move(a));
    level = next;
  }
  auto last = std::make_unique<TVoAction>();
  last->Command = ctAssign;
  last->Param1 = u"b";
  last->Param2 = u"false";
  level->Actions.push_back(std::move(last));
}

int Depth(const TVoActions& list) {
  int depth = 1;
  for (const TVoActions* l = &list; !l->Actions.empty() && !l->Actions[0]->Actions1.Actions.empty();
       l = &l->Actions[0]->Actions1)
    ++depth;
  return depth;
}

class DeepNestingRobustTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetProject(false, false, apstNone, 0); }
  test::ScopedRecordingUi ui_;
};

TEST_F(DeepNestingRobustTest, TwoHundredFiftySixLevelsRoundTripOnASmallStack) {
  std::string failure = test::RunOnStack(test::kWindowsDefaultStack, [&] {
    TVoActions list;
    Nest(list, 256);
    MemoryStream out;
    WriteActionsRecord(out, list);
    out.Seek(0);
    TVoActions back;
    ReadActionsRecord(out, back);
    EXPECT_EQ(Depth(back), 256);
    MemoryStream again;
    WriteActionsRecord(again, back);
    EXPECT_EQ(again.Bytes(), out.Bytes());

    // The same list as the start actions of a project file.
    ResetProject(false, false, apstScript, 0);
    Nest(ZephraProject().OnStartActions, 256);
    MemoryStream file;
    WriteInt32(file, kProjectFileMagic);
    WriteInt32(file, kProjectFileVersion);
    for (int i = 0; i < 3; ++i) WriteStringRecord(file, {});
    WriteProjectStream(file, nullptr, u"Save Project");
    file.Seek(0);
    EXPECT_TRUE(ReadProjectFrom(file, u"deep.ksv", true));
    EXPECT_EQ(Depth(ZephraProject().OnStartActions), 256);
    ResetProject(false, false, apstNone, 0);
  });
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(DeepNestingRobustTest, PastTheCapTheReadSaysTheNestingIsTooDeep) {
  std::string failure = test::RunOnStack(test::kWindowsDefaultStack, [&] {
    TVoActions list;
    Nest(list, NestingGuard::kMaxDepth + 1);
    MemoryStream out;
    WriteActionsRecord(out, list);
    out.Seek(0);
    TVoActions back;
    EXPECT_THROW(ReadActionsRecord(out, back), RecordError);
  });
  EXPECT_EQ(failure, "");
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ToUtf8(ui_.shown()[0].text),
            "The data is nested too deeply (more than " + std::to_string(NestingGuard::kMaxDepth) +
                " levels). (Error Code: 0/0).");
  EXPECT_EQ(RecordNestingDepth(), 0);
}

}  // namespace
}  // namespace kv
