// Stacking and moving placed objects: the records' order and parents, and
// what the views are told, on recording views.
#include <gtest/gtest.h>

#include "components/FormModel.h"
#include "components/ObjectStacking.h"

namespace kv {
namespace {

// Test fake: the views record what they were told, in one shared log.
struct ViewLog {
  // Every RecordingView appends here in call order, so one list shows the sequence of calls across
  // all objects.
  std::vector<String> lines;
};

// Logs BringToTop as "top <name>" and Reparent as "into <parent name>", with "-" for a null
// parent.
class RecordingView : public IObjectView {
 public:
  RecordingView(TVoObject& object, ViewLog& log) : object_(object), log_(log) {}
  void BringToTop() override { log_.lines.push_back(u"top " + object_.ObjectName); }
  void Reparent(TVoObject* parent) override {
    log_.lines.push_back(u"into " + (parent ? parent->ObjectName : String(u"-")));
  }

 private:
  TVoObject& object_;
  ViewLog& log_;
};

// Hands out a RecordingView for every created control, all writing to the same log.
class RecordingViews : public IObjectViewFactory {
 public:
  explicit RecordingViews(ViewLog& log) : log_(log) {}
  std::unique_ptr<IObjectView> CreateView(TVoObject& object, ObjectProps&, TVoObject*, TFormModel*) override {
    return std::make_unique<RecordingView>(object, log_);
  }

 private:
  ViewLog& log_;
};

class ObjectStackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory must be installed before CreateObjectControl so even the page gets a recording
    // view. TearDown removes it so no later test creates views tied to this fixture's log.
    SetObjectViewFactory(&views_);
    form_.PanelObject->ObjectName = u"Page";
    CreateObjectControl(*form_.PanelObject, nullptr, &form_, nullptr, ObjectMode::Designer);
  }
  void TearDown() override { SetObjectViewFactory(nullptr); }
  // Unlike a bare append, this sets Parent and creates the control, so the stacking functions see
  // a complete tree with views.
  TVoObject& Add(TVoObject& parent, TObjectType type, StringView name) {
    parent.Objects.push_back(NewVoObject());
    TVoObject& o = *parent.Objects.back();
    o.ObjectType = type;
    o.ObjectName = String(name);
    o.Parent = &parent;
    CreateObjectControl(o, &parent, &form_, nullptr, ObjectMode::Designer);
    return o;
  }
  static std::vector<String> Names(const TVoObject& parent) {
    std::vector<String> names;
    for (const auto& c : parent.Objects) names.push_back(c->ObjectName);
    return names;
  }
  ViewLog log_;
  // log_ is declared before views_, and members are built in declaration order, so views_ binds to
  // a constructed log.
  RecordingViews views_{log_};
  TFormModel form_;
};

TEST_F(ObjectStackingTest, FrontAndBackMoveTheRecordAndRestackEveryViewInOrder) {
  TVoObject& page = *form_.PanelObject;
  Add(page, otSimpleText, u"L");
  TVoObject& a = Add(page, otStandardButton, u"A");
  Add(page, otEdit, u"B");
  TVoObject& t = Add(page, otTimer, u"T");
  Add(page, otStandardButton, u"C");
  // The order rule moves the timer behind C and keeps the label first, which turns L A B T C into
  // L A B C T.
  TFormModel::ReSetObjectsOrder(page);
  ASSERT_EQ(Names(page), (std::vector<String>{u"L", u"A", u"B", u"C", u"T"}));

  log_.lines.clear();
  BringObjectToFront(a);
  // The z-order rule keeps the timer last and the label first.
  EXPECT_EQ(Names(page), (std::vector<String>{u"L", u"B", u"C", u"A", u"T"}));
  // Front goes to the end of the visible run, before the timer. Then every sibling's view is
  // raised in the new record order, so all five appear in the log.
  EXPECT_EQ(log_.lines, (std::vector<String>{u"top L", u"top B", u"top C", u"top A", u"top T"}));
  SendObjectToBack(a);
  EXPECT_EQ(Names(page), (std::vector<String>{u"L", u"A", u"B", u"C", u"T"}));
  SendObjectToBack(t);  // a non-visual object stays in its run
  EXPECT_EQ(Names(page), (std::vector<String>{u"L", u"A", u"B", u"C", u"T"}));
  log_.lines.clear();
  SendObjectToBack(page);  // the root has no siblings: nothing happens
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(ObjectStackingTest, ReparentMovesTheRecordAndItsViewIntoAContainerOnly) {
  TVoObject& page = *form_.PanelObject;
  TVoObject& a = Add(page, otStandardButton, u"A");
  TVoObject& panel = Add(page, otPanel, u"P");
  TVoObject& inner = Add(panel, otGroupBox, u"G");
  TVoObject& edit = Add(page, otEdit, u"E");
  TVoObject& notebook = Add(page, otTabNotebook, u"N");
  TVoObject& sheet = Add(notebook, otTabSheet, u"S");
  // A distinct position, checked after the move to show it is kept unchanged relative to the new
  // parent.
  a.Left = 7;
  a.Top = 9;

  log_.lines.clear();
  ASSERT_TRUE(ReparentObject(a, inner));
  EXPECT_EQ(a.Parent, &inner);
  EXPECT_EQ(Names(page), (std::vector<String>{u"P", u"E", u"N"}));
  EXPECT_EQ(Names(inner), std::vector<String>{u"A"});
  EXPECT_EQ(a.Left, 7);  // its place, now in the group box
  EXPECT_EQ(a.Top, 9);
  // The view is first moved into the group box and then raised to its top.
  EXPECT_EQ(log_.lines, (std::vector<String>{u"into G", u"top A"}));

  const struct {
    TVoObject* object;
    TVoObject* into;
    const char* why;
  } refused[] = {
      {&panel, &panel, "into itself"},
      {&panel, &inner, "into its own child"},
      {&a, &inner, "where it already is"},
      {&a, &edit, "an edit takes no children"},
      {&a, &notebook, "a notebook takes only its sheets"},
      {&sheet, &panel, "a sheet lives in its notebook"},
      {&page, &panel, "the root"},
  };
  // Every refused move must return false, keep the old Parent and tell no view anything.
  for (const auto& r : refused) {
    log_.lines.clear();
    TVoObject* parentBefore = r.object->Parent;
    EXPECT_FALSE(ReparentObject(*r.object, *r.into)) << r.why;
    EXPECT_EQ(r.object->Parent, parentBefore) << r.why;
    EXPECT_TRUE(log_.lines.empty()) << r.why;
  }
  // Moving to the page appends A at the end of the list, which is the front.
  ASSERT_TRUE(ReparentObject(a, page));  // back onto the page, in front
  EXPECT_EQ(Names(page), (std::vector<String>{u"P", u"E", u"N", u"A"}));
  EXPECT_TRUE(inner.Objects.empty());
}

}  // namespace
}  // namespace kv
