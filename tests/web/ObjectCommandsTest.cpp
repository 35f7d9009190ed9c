// Commands 40 (font) and 41 (colour) on every object type: the same rows run
// in a desktop window (headless views) and on a web page, each side checked
// against the types the commands are described to act on there.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "components/ObjectTypes.h"
#include "components/PropertyService.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "player/FormTestSupport.h"
#include "player/HeadlessObjectViews.h"
#include "web/WebForm.h"
#include "web/WebSession.h"

namespace kv::web {
namespace {

using kv::test::Act;
using kv::test::AddForm;
using kv::test::AddObject;
using TypeSet = std::set<int>;

// These are the data-aware types shared by all four expected sets below, so each side's list only
// adds its own extra types.
const TypeSet kGridToLookup = {otDBGrid,     otDBText,      otDBEdit,       otDBMemo,          otDBCheckBox,
                               otDBListBox,  otDBComboBox,  otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox};
// The first set is taken by value, so the union is built on a copy and the shared set stays
// unchanged.
TypeSet With(TypeSet a, const TypeSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Written out from the command descriptions.
const TypeSet kDesktopFont =
    With({otPanel, otTabNotebook, otGroupBox, otScrollBox, otStandardButton, otSimpleText, otMemo, otEdit,
          otCheckBox, otRadioButton, otListBox, otComboBox, otMaskEdit, otSpinEdit, otDateTimePicker},
         kGridToLookup);
const TypeSet kDesktopColor =
    With({otPanel, otGroupBox, otScrollBox, otSplitter, otSimpleText, otMemo, otRichText, otDBRichText, otDBImage,
          otDBChart, otEdit, otCheckBox, otRadioButton, otListBox, otComboBox, otMaskEdit, otSpinEdit,
          otDateTimePicker},
         kGridToLookup);
// On a web page, font reaches fewer types than on the desktop: containers, tab notebooks and the
// masked, spin and date edits are missing here.
const TypeSet kWebFont =
    With({otStandardButton, otSimpleText, otMemo, otEdit, otCheckBox, otRadioButton, otListBox, otComboBox},
         kGridToLookup);
const TypeSet kWebColor = With({otSimpleText, otMemo, otDBImage, otDBChart, otEdit, otCheckBox, otRadioButton,
                                otListBox, otComboBox},
                               kGridToLookup);
// These are all the types the web test builds. Any type outside kWebFont or kWebColor must leave
// its record unchanged.
const TypeSet kWebTypes = {otStandardButton, otImage, otSimpleText, otMemo, otBevel, otDBQuery, otDBTable,
                           otDBNavigator, otDBGrid, otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox,
                           otDBComboBox, otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox, otDBImage, otDBChart,
                           otEdit, otCheckBox, otRadioButton, otListBox, otComboBox};

// The prefix keeps each generated object name apart from the bare type name.
String NameOf(int type) { return u"O" + ObjectTypeName(uint8_t(type)); }

// Every field differs from a default font, so a record that still holds its old font cannot pass
// the comparison by accident.
TFont Courier() {
  TFont f;
  f.Name = u"Courier New";
  f.Size = 17;
  f.Color = clRed;
  f.Style = fsItalic;
  return f;
}
constexpr int32_t kColor = 0x123456;

std::unique_ptr<TVoAction> FontAction(int type) {
  auto a = Act(ctSetObjectFont, {}, NameOf(type));
  a->Font = std::make_unique<TFont>(Courier());
  return a;
}
// The colour travels as the fifth argument of Act, the same slot that the selection test uses for
// an item index.
std::unique_ptr<TVoAction> ColorAction(int type) { return Act(ctSetObjectColor, {}, NameOf(type), {}, kColor); }

// What the object's record holds under key (monostate when it has no such field).
PropertyValue Held(TVoObject& object, StringView key) {
  PropertyValue value;
  GetProperty(object, key, value);
  return value;
}

// Runs font and colour on each object that run() finds and checks the record.
void CheckFontAndColour(const std::vector<int>& types, const std::function<TVoObject*(int)>& find,
                        const std::function<void(std::unique_ptr<TVoAction>)>& run, const TypeSet& fontTypes,
                        const TypeSet& colorTypes) {
  // Counts property notifications per object. The map's default of zero lets a type that heard
  // nothing compare equal to 0.
  std::map<TVoObject*, int> heard;
  // The listener lives only for this call, so notifications from building the form are not
  // counted.
  ScopedPropertyListener count([&](TVoObject& o, StringView) { ++heard[&o]; });
  for (int type : types) {
    SCOPED_TRACE(ToUtf8(ObjectTypeName(uint8_t(type))));
    TVoObject* o = find(type);
    ASSERT_NE(o, nullptr);
    // Both values are read before any command runs, so types outside a set can be checked to hold
    // exactly what they held before.
    const PropertyValue fontBefore = Held(*o, u"Font"), colorBefore = Held(*o, u"Color");
    run(FontAction(type));
    // A listed type must notify exactly once. A second notification would show the command writing
    // the property twice.
    EXPECT_EQ(heard[o], fontTypes.count(type) ? 1 : 0);
    // Set, or left alone.
    EXPECT_EQ(Held(*o, u"Font"), fontTypes.count(type) ? PropertyValue(Courier()) : fontBefore);
    // Clearing here makes the colour count below start from zero rather than include the font
    // notification.
    heard.clear();
    run(ColorAction(type));
    EXPECT_EQ(heard[o], colorTypes.count(type) ? 1 : 0);
    EXPECT_EQ(Held(*o, u"Color"), colorTypes.count(type) ? PropertyValue(kColor) : colorBefore);
    heard.clear();
  }
}

// The fixture swaps in headless views so a desktop window can open without real controls. TearDown
// removes the factory before the base teardown, so no later test inherits it.
class ObjectCommandsTest : public kv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    SetObjectViewFactory(&HeadlessPlayerViewFactory());
  }
  void TearDown() override {
    SetObjectViewFactory(nullptr);
    FormTest::TearDown();
  }
};

TEST_F(ObjectCommandsTest, FontAndColourInADesktopWindow) {
  UseNaming(apstScript);  // bare names, the tab sheet's too
  std::vector<int> types;
  for (int t = 0; t < kObjectTypeCount; ++t)
    if (t != otTabSheet) types.push_back(t);  // a tab sheet lives on a notebook: added there
  AddForm(u"Main", [&](TFormModel& m) {
    for (int t : types) AddObject(m, *m.PanelObject, TObjectType(t), NameOf(t));
    AddObject(m, *m.PanelObject->Objects[otTabNotebook], otTabSheet, NameOf(otTabSheet));
    // An extra button serves as the trigger. Its name does not come from NameOf, so it cannot
    // collide with the objects under test.
    AddObject(m, *m.PanelObject, otStandardButton, u"Go");
  });
  // The tab sheet joins the checked list only after the form is built, because it was placed
  // separately.
  types.push_back(otTabSheet);
  TZephraForm& form = OpenMain();
  TVoObject& trigger = *form.GetVoObjectFromName(u"Go");
  // Each command runs through a real click on the trigger, the same path a user's click takes.
  auto run = [&](std::unique_ptr<TVoAction> action) {
    // The previous action is removed first. Otherwise every click would also replay the earlier
    // commands.
    ClearActions(trigger.OnClickActions);
    trigger.OnClickActions.Actions.push_back(std::move(action));
    form.ObjectClick(trigger);
  };
  CheckFontAndColour(
      types, [&](int t) { return form.GetVoObjectFromName(NameOf(t)); }, run, kDesktopFont, kDesktopColor);
  // The edit's font and colour are the ones its control shows.
  EXPECT_EQ(kv::test::Props<TVoEditProps>(form, NameOf(otEdit)).Box.Font, Courier());
  EXPECT_EQ(kv::test::Props<TVoEditProps>(form, NameOf(otEdit)).Box.Color, kColor);
}

TEST_F(ObjectCommandsTest, FontAndColourOnAWebPage) {
  // The session is given a well-formed id of 32 lowercase hex digits.
  TIWUserSession session("0123456789abcdef0123456789abcdef");
  auto page = std::make_unique<TWebForm>(session);
  page->WebObjects = NewVoObject();
  std::vector<int> types(kWebTypes.begin(), kWebTypes.end());
  for (int t : types) {
    page->WebObjects->Objects.push_back(NewVoObject());
    TVoObject& o = *page->WebObjects->Objects.back();
    o.ObjectType = TObjectType(t);
    o.ObjectName = NameOf(t);
    // Each control gets its own properties, a base view and Shown set, so the page handles it like
    // a displayed control.
    auto control = std::make_unique<TVoControl>();
    control->VoObject = &o;
    control->Props = NewObjectProps(uint8_t(t));
    control->View = std::make_unique<IObjectView>();
    control->Shown = true;
    o.ObjectControl = std::move(control);
  }
  ActionContext context = page->Context(nullptr);
  // DoAction must return true for every type, including those on which the command has no effect.
  auto run = [&](std::unique_ptr<TVoAction> action) { EXPECT_TRUE(page->DoAction(*action, context)); };
  CheckFontAndColour(
      types, [&](int t) { return page->GetVoObjectFromName(NameOf(t)); }, run, kWebFont, kWebColor);

  // Visible: every shown type but the hidden data sets.
  for (int t : types) {
    auto hide = Act(ctSetObjectVisible, {}, NameOf(t));
    hide->OptionBool = false;
    run(std::move(hide));
    TVoObject& o = *page->GetVoObjectFromName(NameOf(t));
    // The query and the table keep Visible true after the hide command; every other type ends with
    // Visible false.
    EXPECT_EQ(o.Visible, t == otDBQuery || t == otDBTable) << t;
  }
}

TEST_F(ObjectCommandsTest, SelectionOnAWebPage) {
  TIWUserSession session("0123456789abcdef0123456789abcdef");
  TWebForm page(session);
  page.WebObjects = NewVoObject();
  // These controls have properties but no view, so selection is checked purely through the page's
  // records.
  for (auto [type, name] : std::vector<std::pair<TObjectType, const char16_t*>>{
           {otRadioButton, u"R1"}, {otRadioButton, u"R2"}, {otCheckBox, u"C"}, {otListBox, u"L"}, {otMemo, u"M"}}) {
    page.WebObjects->Objects.push_back(NewVoObject());
    TVoObject& o = *page.WebObjects->Objects.back();
    o.ObjectType = type;
    o.ObjectName = name;
    auto control = std::make_unique<TVoControl>();
    control->VoObject = &o;
    control->Props = NewObjectProps(type);
    o.ObjectControl = std::move(control);
  }
  // The list holds three items, so indexes 0 to 2 are valid.
  PropsAs<TVoListBoxProps>(*page.GetVoObjectFromName(u"L"))->Items = u"a\r\nb\r\nc\r\n";
  ActionContext context = page.Context(nullptr);
  auto run = [&](TCommandType command, StringView name, int32_t index = 0) {
    EXPECT_TRUE(page.DoAction(*Act(command, {}, name, {}, index), context));
  };
  // The condition check returns whether it applies to the object, and result carries the answer.
  // Both values matter: the memo below makes the call itself return false.
  auto selected = [&](StringView name, StringView index) {
    bool result = false;
    EXPECT_TRUE(page.CheckObjectCondition(4, name, index, result)) << ToUtf8(name);
    return result;
  };
  run(ctSetObjectSelected, u"R1");
  run(ctSetObjectSelected, u"R2");  // one radio button of the page is checked
  EXPECT_FALSE(selected(u"R1", u""));
  EXPECT_TRUE(selected(u"R2", u""));
  run(ctSetObjectSelected, u"C");
  EXPECT_TRUE(selected(u"C", u""));
  run(ctSetObjectUnselected, u"C");
  EXPECT_FALSE(selected(u"C", u""));
  run(ctSetObjectSelected, u"L", 2);
  EXPECT_TRUE(selected(u"L", u"2"));
  // With items a, b and c, index 3 is one past the end, so it is ignored rather than clearing the
  // selection.
  run(ctSetObjectSelected, u"L", 3);  // past the items: the selection stays
  EXPECT_TRUE(selected(u"L", u"2"));
  run(ctSetObjectUnselected, u"L", 2);
  // Unselecting the selected item leaves no selection, shown as ItemIndex -1.
  EXPECT_EQ(PropsAs<TVoListBoxProps>(*page.GetVoObjectFromName(u"L"))->ItemIndex, -1);
  bool result = false;
  EXPECT_FALSE(page.CheckObjectCondition(4, u"M", u"0", result));  // a memo has no selection
  EXPECT_TRUE(page.DoAction(*Act(ctSetObjectText, u"one\ntwo", u"M"), context));
  // A bare \n in the new text is stored as \r\n, and the stored lines end with a trailing \r\n.
  EXPECT_EQ(PropsAs<TVoMemoProps>(*page.GetVoObjectFromName(u"M"))->Lines, u"one\r\ntwo\r\n");
}

}  // namespace
}  // namespace kv::web
