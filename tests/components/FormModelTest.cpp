// The form block: a form holding every object type round-trips
// byte-identically natively and through JSON; page changes keep what a page
// change keeps; damaged and truncated blocks fail without crashing.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "components/FormActionLists.h"
#include "components/ProjectJson.h"
#include "components/SampleProject.h"
#include "components/VisualContainers.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// Saves the form into a new memory stream and returns its bytes. A failed save is only a non-fatal
// expectation, so the bytes are still returned and later comparisons report the mismatch.
std::vector<uint8_t> Save(TFormModel& form) {
  MemoryStream m;
  EXPECT_TRUE(form.SaveToStream(m));
  return m.Bytes();
}

// Walks the child tree depth first and adds the ObjectType of every descendant. The root's own
// type is not added, so callers must insert it themselves.
void CollectTypes(const TVoObject& o, std::set<int>& types) {
  for (auto& c : o.Objects) {
    types.insert(c->ObjectType);
    CollectTypes(*c, types);
  }
}

// Each test gets a freshly built form that holds every object type, along with its saved block as
// the reference bytes. The recorder captures any message shown during loads, so tests can require
// that none or exactly one appears.
class AllObjectsForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = BuildAllObjectsForm(u"All objects");
    bytes_ = Save(*form_);
  }
  // Declared before form_ so it is constructed first and destroyed last, which keeps recording
  // active for the form's whole lifetime.
  test::ScopedRecordingUi ui_;
  std::unique_ptr<TFormModel> form_;
  std::vector<uint8_t> bytes_;
};

TEST_F(AllObjectsForm, HoldsEveryTypeAndRoundTripsByteIdentically) {
  std::set<int> types;
  CollectTypes(*form_->PanelObject, types);
  // The root panel is not among its own Objects, so its type is added by hand to reach the full
  // count.
  types.insert(otPanel);
  EXPECT_EQ(types.size(), size_t(kObjectTypeCount));

  MemoryStream m(bytes_);
  TFormModel back;
  ASSERT_TRUE(back.LoadFromStream(m, false));
  // No bytes may be left over, so the loader must consume exactly the block it was given.
  EXPECT_EQ(m.Remaining(), 0);
  EXPECT_EQ(Save(back), bytes_);
  EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(AllObjectsForm, RoundTripsThroughJson) {
  // Dumping to text and parsing it again sends the form through real JSON text. The result must
  // then save to the same bytes as the native block.
  Json j = Json::parse(FormToJson(*form_).dump(1));
  TFormModel back;
  FormFromJson(j, back);
  EXPECT_EQ(Save(back), bytes_);
}

TEST_F(AllObjectsForm, RecordsTheWebPositions) {
  // The variable count sits four bytes into the block, after the field whose first byte is the
  // version that VersionTooNewIsADataError raises.
  EXPECT_EQ(form_->WebFormDataPosition, 4);
  MemoryStream m(bytes_);
  m.Seek(form_->WebFormObjectsPosition);
  EXPECT_EQ(ReadInt32(m), int32_t(form_->PanelObject->Objects.size()));
  m.Seek(form_->WebFormDataPosition);
  EXPECT_EQ(ReadInt32(m), int32_t(form_->Variables.size()));

  // The form-data export carries the native block byte for byte, plus the caption, page color and
  // top-level objects.
  TFormData data;
  ASSERT_TRUE(form_->SaveToFormData(data));
  EXPECT_EQ(*data.FormInfoData, bytes_);
  EXPECT_EQ(data.WebFormCaption, u"All objects");
  EXPECT_EQ(data.WebFormColor, form_->PagePanelColor());
  EXPECT_EQ(data.ObjectInfo->Objects.size(), form_->PanelObject->Objects.size());
}

// A load with true keeps the window's own settings (width, fade, alpha, menu) as they were before
// the load. Caption, variables, status panels, position and objects come from the block, and the
// close actions end up empty.
TEST_F(AllObjectsForm, PageChangeKeepsWindowSettingsAndReplacesThePage) {
  TFormModel window;
  window.InitForm(u"Main", false);
  window.Width = 300;
  window.FormFade = false;
  window.FormAlpha = 55;
  // With one menu item added beforehand, any load that cleared or replaced the menu would change
  // the count of 1.
  window.MainMenu.push_back(std::make_unique<TMenuItemData>());
  MemoryStream m(bytes_);
  ASSERT_TRUE(window.LoadFromStream(m, true));
  EXPECT_EQ(window.Caption, u"All objects");
  EXPECT_EQ(window.Width, 300);
  EXPECT_FALSE(window.FormFade);
  EXPECT_EQ(window.FormAlpha, 55);
  EXPECT_EQ(window.MainMenu.size(), 1u);
  EXPECT_TRUE(window.OnCloseActions.Actions.empty());
  EXPECT_EQ(window.Variables.size(), form_->Variables.size());
  EXPECT_EQ(window.StatusPanels.size(), 2u);
  EXPECT_EQ(window.FormPosition, fpRightCenter);
  EXPECT_EQ(window.PanelObject->Objects.size(), form_->PanelObject->Objects.size());
}

// Every prefix shorter than the whole block must fail. The first 600 lengths, starting at the
// empty stream, are tested one by one. After that the loop moves in steps, so a 6000-byte block
// steps by 4 and tests 600, 604 and so on. The full length itself is never tested.
TEST_F(AllObjectsForm, FormBlockTruncationFailsCleanly) {
  size_t step = bytes_.size() > 3000 ? bytes_.size() / 1500 : 1;
  for (size_t n = 0; n < bytes_.size(); n += (n < 600 ? 1 : step)) {
    MemoryStream m(std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + n));
    TFormModel back;
    EXPECT_FALSE(back.LoadFromStream(m, false)) << "length " << n;
  }
}

// Each round either fails with exactly one message (never the system's
// "no error" text) or loads a form that saves, loads again and saves the
// same bytes.
TEST_F(AllObjectsForm, FormBlockRobustAgainstDamagedBytes) {
  // A fixed seed makes the damage the same on every run, so a failing round number can be
  // reproduced.
  std::mt19937 random(12345);
  int loaded = 0, failed = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> damaged = bytes_;
    // One to four bytes are overwritten with random values. The positions may repeat, so fewer
    // distinct bytes can change.
    int flips = 1 + int(random() % 4);
    for (int k = 0; k < flips; ++k) damaged[random() % damaged.size()] = uint8_t(random());
    // Cleared so that each round counts only its own messages.
    ui_.ui().shown.clear();
    MemoryStream m(damaged);
    TFormModel back;
    if (!back.LoadFromStream(m, false)) {
      ++failed;
      ASSERT_EQ(ui_.shown().size(), 1u) << "round " << round;
      EXPECT_EQ(ToUtf8(ui_.shown()[0].text).find("Success"), std::string::npos) << ToUtf8(ui_.shown()[0].text);
      continue;
    }
    ++loaded;
    ASSERT_TRUE(ui_.shown().empty()) << "round " << round << ": " << ToUtf8(ui_.shown()[0].text);
    // A damaged form that loads need not reproduce the damaged bytes. Its own saved form must
    // still reload and save to the same bytes.
    std::vector<uint8_t> first = Save(back);
    MemoryStream again(first);
    TFormModel reloaded;
    ASSERT_TRUE(reloaded.LoadFromStream(again, false)) << "round " << round;
    ASSERT_EQ(Save(reloaded), first) << "round " << round;
  }
  // Both outcomes must occur at least once, or the test would exercise only one path.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}

// Lists are enumerated and resolved by path. Both "button1" and "Button1" resolve, and an unknown
// object name gives null.
TEST_F(AllObjectsForm, ActionListsAreReachableByPath) {
  auto lists = FormActionLists(*form_);
  EXPECT_GT(lists.size(), 72u * 6);
  TVoActions* click = FindFormActionList(*form_, u"object:button1/click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Actions.front()->Param1, u"Clicked Button1");
  // "show" must resolve to the form's own OnShowActions member, compared by address.
  EXPECT_EQ(FindFormActionList(*form_, u"show"), &form_->OnShowActions);
  EXPECT_NE(FindFormActionList(*form_, u"method:ShowGreeting"), nullptr);
  EXPECT_NE(FindFormActionList(*form_, u"menu:Exit/click"), nullptr);
  EXPECT_NE(FindFormActionList(*form_, u"object:Edit1/event:OnChange"), nullptr);
  EXPECT_NE(FindFormActionList(*form_, u"object:TreeView1/node:1/node:0/select"), nullptr);
  EXPECT_NE(FindFormActionList(*form_, u"object:Button1/popup:PopupCopy/click"), nullptr);
  EXPECT_EQ(FindFormActionList(*form_, u"object:NoSuchThing/click"), nullptr);
}

// A form with one child built by hand, its block, and the offset of the
// child's type byte.
std::vector<uint8_t> OneChildBlock(TObjectType parentType, TObjectType childType, size_t* typeAt) {
  // Builds a form whose panel holds "Holder" of the parent type, which in turn holds "Child" of
  // the child type.
  TFormModel form;
  form.InitForm(u"F", false);
  auto parent = NewVoObject();
  parent->ObjectType = parentType;
  parent->ObjectName = u"Holder";
  auto child = NewVoObject();
  child->ObjectType = childType;
  child->ObjectName = u"Child";
  parent->Objects.push_back(std::move(child));
  form.PanelObject->Objects.push_back(std::move(parent));
  std::vector<uint8_t> bytes = Save(form);
  if (typeAt) {
    // The child's name as stored: a four-byte length of 5, the UTF-16 little-endian letters, then
    // four zero bytes. The type byte is taken to follow right after this pattern. Only the child's
    // name matches, because the parent is named "Holder".
    const uint8_t name[] = {5, 0, 0, 0, 'C', 0, 'h', 0, 'i', 0, 'l', 0, 'd', 0, 0, 0, 0, 0};
    auto it = std::search(bytes.begin(), bytes.end(), std::begin(name), std::end(name));
    *typeAt = size_t(it - bytes.begin()) + sizeof name;
  }
  return bytes;
}

// A tab sheet under a panel must fail with a message, while the same sheet under a tab notebook
// loads. The same form object is reused for the second load after the failed one.
TEST(FormBlock, TabSheetOutsideATabNotebookFailsTheLoad) {
  test::ScopedRecordingUi ui;
  MemoryStream bad(OneChildBlock(otPanel, otTabSheet, nullptr));
  TFormModel form;
  EXPECT_FALSE(form.LoadFromStream(bad, false));
  EXPECT_FALSE(ui.shown().empty());

  MemoryStream good(OneChildBlock(otTabNotebook, otTabSheet, nullptr));
  EXPECT_TRUE(form.LoadFromStream(good, false));
}

TEST(FormBlock, UnknownTypeByteFailsWithItsMessage) {
  size_t at = 0;
  std::vector<uint8_t> bytes = OneChildBlock(otPanel, otStandardButton, &at);
  // Confirms that the offset found by OneChildBlock really holds the child's type before it is
  // overwritten.
  ASSERT_EQ(bytes[at], otStandardButton);
  for (uint8_t type : {uint8_t(72), uint8_t(200)}) {
    // A new recorder for each value, so each value must produce exactly one message of its own.
    test::ScopedRecordingUi ui;
    bytes[at] = type;
    MemoryStream m(bytes);
    TFormModel form;
    EXPECT_FALSE(form.LoadFromStream(m, false));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, u"Unknown object type, maybe file version has problem.");
    EXPECT_EQ(ui.shown()[0].caption, u"Error");
  }
}

// A default form is saved and its first byte raised to 2. The loader must reject this with the
// data-error text and caption.
TEST(FormBlock, VersionTooNewIsADataError) {
  test::ScopedRecordingUi ui;
  TFormModel form;
  std::vector<uint8_t> bytes = Save(form);
  bytes[0] = 2;
  MemoryStream m(bytes);
  EXPECT_FALSE(form.LoadFromStream(m, false));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, u"Invalid data, maybe software version problem.");
  EXPECT_EQ(ui.shown()[0].caption, u"Data Error");
}

TEST(FormBlock, ClassStreamVersionTooNewFailsTheForm) {
  size_t at = 0;
  std::vector<uint8_t> bytes = OneChildBlock(otPanel, otStandardButton, &at);
  // type, 5 flags, cursor, bounds, six empty lists (45 bytes each), no popup items.
  size_t classVersion = at + 1 + 5 + 2 + 16 + 6 * 45 + 4;
  // The computed offset must hold version 0 before it is raised to 1, otherwise the layout
  // arithmetic above is off.
  ASSERT_EQ(bytes[classVersion], 0);
  bytes[classVersion] = 1;
  test::ScopedRecordingUi ui;
  MemoryStream m(bytes);
  TFormModel form;
  EXPECT_FALSE(form.LoadFromStream(m, false));
  // Only the first message's caption is checked; further messages are allowed.
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown()[0].caption, u"Data Error");
}

}  // namespace
}  // namespace kv
