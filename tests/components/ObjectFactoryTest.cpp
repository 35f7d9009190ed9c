// The factory's rules and the naming of objects in a form.
#include <gtest/gtest.h>

#include "components/FormModel.h"
#include "components/ObjectTypes.h"
#include "components/VisualContainers.h"

namespace kv {
namespace {

// Appends a new object to parent.Objects and returns it. It neither sets Parent nor creates a
// control; callers do that when a test needs it. The reference stays usable after later push_backs
// because the vector holds pointers to the objects.
TVoObject& AddChild(TVoObject& parent, TObjectType type, StringView name) {
  auto o = NewVoObject();
  o->ObjectType = type;
  o->ObjectName = String(name);
  parent.Objects.push_back(std::move(o));
  return *parent.Objects.back();
}

// Display names differ from the enum names for several types. An unregistered byte gets the
// fallback name.
TEST(ObjectTypes, DisplayAndClassNames) {
  EXPECT_EQ(ObjectTypeName(otStandardButton), u"Button");
  EXPECT_EQ(ObjectTypeName(otSimpleText), u"Label");
  EXPECT_EQ(ObjectTypeName(otRepSubDetailBand), u"RepSubDetail");
  EXPECT_EQ(ObjectTypeName(otRepExpr), u"RepSUM");
  EXPECT_EQ(ObjectTypeName(otLabel), u"FadeLabel");
  EXPECT_EQ(ObjectTypeName(72), u"Unknow");
  EXPECT_EQ(ObjectClassName(otRepSubDetailBand), u"TVoRepSubDetailBand");
  // ObjectTypeFromName accepts the enum name or the display name, ignoring case ("fadelabel" gives
  // otLabel). It returns false for names it does not know.
  TObjectType t;
  ASSERT_TRUE(ObjectTypeFromName(u"otRepExpr", t));
  EXPECT_EQ(t, otRepExpr);
  ASSERT_TRUE(ObjectTypeFromName(u"fadelabel", t));
  EXPECT_EQ(t, otLabel);
  EXPECT_FALSE(ObjectTypeFromName(u"Gadget", t));
}

// wiring is a mask of w* event flags and common a mask of cp* common-property flags. Each case
// fixes the table row for one type.
TEST(ObjectTypes, FactoryRulesAsData) {
  struct Case {
    TObjectType type;
    uint16_t wiring;
    uint8_t common;
  } cases[] = {
      {otTrackBar, wChange, cpAll},
      {otDBGrid, wHover, cpAll},
      {otColorBox, wClick | wHover | wChange, cpAll},
      {otTabSheet, wClick | wHover | wMouse, cpAll & ~cpAlign},
      {otReport, wReport, cpVisible},
      {otRepLabel, 0, 0},
      {otRepContainer, 0, 0},
      {otTimer, wTimer, 0},
      {otListView, wClick | wHover | wMouse | wListChange | wListKey, cpAll},
      {otSlideShow, wClick | wHover | wMouse | wFadeOver | wChange, cpAll},
      {otImageList, wClick | wHover | wMouse, cpAll & ~cpVisible},
  };
  for (const Case& c : cases) {
    const ObjectTypeInfo* info = ObjectTypeInfoOf(c.type);
    EXPECT_EQ(info->wiring, c.wiring) << ToUtf8(ObjectClassName(c.type));
    EXPECT_EQ(info->common, c.common) << ToUtf8(ObjectClassName(c.type));
  }
  // The splitter's commonFromStream mask is exactly align and cursor.
  EXPECT_EQ(ObjectTypeInfoOf(otSplitter)->commonFromStream, cpAlign | cpCursor);
  int nonVisual = 0;
  // Summing the flag across the whole table pins the non-visual group at five types. Adding a type
  // to that group or dropping one from it breaks the count.
  for (int t = 0; t < kObjectTypeCount; ++t) nonVisual += ObjectTypeInfoOf(uint8_t(t))->nonVisual;
  EXPECT_EQ(nonVisual, 5);
  // The byte just past the table has no info entry.
  EXPECT_EQ(ObjectTypeInfoOf(72), nullptr);
}

TEST(ObjectNaming, NewNamesSkipUsedOnesWithoutCase) {
  TFormModel form;
  TVoObject& panel = AddChild(*form.PanelObject, otPanel, u"Panel1");
  AddChild(panel, otStandardButton, u"button1");
  // Name lookup ignores case, so the child "button1" makes "BUTTON1" taken.
  EXPECT_FALSE(form.IsNewObjectName(u"BUTTON1"));
  EXPECT_TRUE(form.IsNewObjectName(u"Button2"));
  // GetNewObjectName appends the lowest free number to the display name. Button1 is taken, giving
  // Button2. No RepSUM exists yet, giving RepSUM1. Unknown type 99 uses the fallback display name.
  EXPECT_EQ(form.GetNewObjectName(otStandardButton), u"Button2");
  EXPECT_EQ(form.GetNewObjectName(otRepExpr), u"RepSUM1");
  EXPECT_EQ(form.GetNewObjectName(otPanel), u"Panel2");
  EXPECT_EQ(form.GetNewObjectName(99), u"Unknow1");
}

TEST(ObjectNaming, PastedCopiesGetTheFirstFreeName) {
  TFormModel form;
  AddChild(*form.PanelObject, otEdit, u"Edit1");
  auto pasted = NewVoObject();
  pasted->ObjectType = otPanel;
  pasted->ObjectName = u"FreeName";
  AddChild(*pasted, otEdit, u"Edit1");
  // After both calls, the pasted root keeps its name because nothing in the form uses it. Its
  // child, clashing with the form's Edit1, becomes Edit2.
  form.SetPasteObjectName(*pasted, true);
  form.SetPasteObjectName(*pasted, false);
  EXPECT_EQ(pasted->ObjectName, u"FreeName");
  EXPECT_EQ(pasted->Objects[0]->ObjectName, u"Edit2");
}

TEST(ObjectFactory, NewObjectsKeepTheConstructorSizeLoadedOnesTheirOwn) {
  TFormModel form;
  TVoObject& button = AddChild(*form.PanelObject, otStandardButton, u"Button1");
  button.Width = 300;
  // With no stream, the control is created as a new object, and the width of 300 is overwritten by
  // the control's own default size.
  ASSERT_TRUE(CreateObjectControl(button, form.PanelObject.get(), &form, nullptr, ObjectMode::Designer));
  EXPECT_EQ(button.Width, 97);
  EXPECT_EQ(button.Height, 25);

  MemoryStream m;
  button.Width = 300;
  // The width of 300 is written into the class stream, so creating the control from that stream
  // must keep it.
  WriteObjectClassStream(m, button);
  m.Seek(0);
  ASSERT_TRUE(CreateObjectControl(button, form.PanelObject.get(), &form, &m, ObjectMode::Player));
  EXPECT_EQ(button.Width, 300);
}

TEST(ObjectFactory, NewSplitterAndMemoTakeTheControlDefaults) {
  TFormModel form;
  TVoObject& splitter = AddChild(*form.PanelObject, otSplitter, u"Splitter1");
  CreateObjectControl(splitter, form.PanelObject.get(), &form, nullptr, ObjectMode::Designer);
  // A new splitter takes left alignment, its own cursor value and a width of 5 from the control
  // defaults. A new memo also gets its own cursor.
  EXPECT_EQ(splitter.Align, alLeft);
  EXPECT_EQ(splitter.Cursor, -14);
  EXPECT_EQ(splitter.Width, 5);
  TVoObject& memo = AddChild(*form.PanelObject, otMemo, u"Memo1");
  CreateObjectControl(memo, form.PanelObject.get(), &form, nullptr, ObjectMode::Designer);
  EXPECT_EQ(memo.Cursor, -2);
}

TEST(ObjectFactory, VisibilityByMode) {
  struct Case {
    TObjectType type;
    bool visible;
    ObjectMode mode;
    bool shown;
  } cases[] = {
      {otStandardButton, false, ObjectMode::Designer, true},
      {otStandardButton, false, ObjectMode::Preview, false},
      {otStandardButton, true, ObjectMode::Player, true},
      {otTimer, true, ObjectMode::Player, false},
      {otDBQuery, true, ObjectMode::Preview, false},
      {otVariableList, false, ObjectMode::Designer, true},
  };
  // Designer shows everything, hidden or non-visual. Preview honours Visible = false and hides the
  // non-visual query. Player hides the timer even when Visible.
  for (const Case& c : cases) {
    TFormModel form;
    TVoObject& o = AddChild(*form.PanelObject, c.type, u"X");
    o.Visible = c.visible;
    CreateObjectControl(o, form.PanelObject.get(), &form, nullptr, c.mode);
    auto* control = dynamic_cast<TVoControl*>(o.ObjectControl.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Shown, c.shown) << int(c.type) << " mode " << int(c.mode);
    // The control maps back to the object that created it.
    EXPECT_EQ(ObjectOfControl(control), &o);
  }
}

TEST(ObjectFactory, ObjectsAreReorderedWindowlessFirstNonVisualLast) {
  TFormModel form;
  TVoObject& p = *form.PanelObject;
  AddChild(p, otTimer, u"Timer1");
  AddChild(p, otStandardButton, u"Button1");
  AddChild(p, otLabel, u"FadeLabel1");
  AddChild(p, otEdit, u"Edit1");
  AddChild(p, otImage, u"Image1");
  form.MoveVoObject(p, 3, 1);  // Edit1 before Button1
  std::vector<String> names;
  for (auto& c : p.Objects) names.push_back(c->ObjectName);
  // The reorder after the move puts the windowless label and image first and the timer last. The
  // windowed edit and button keep the order the move gave them.
  EXPECT_EQ(names, (std::vector<String>{u"FadeLabel1", u"Image1", u"Edit1", u"Button1", u"Timer1"}));
}

TEST(FormModel, InitFormGivesTheEmptyFormDefaults) {
  TFormModel form;
  // The second argument selects the page panel colour: true gives white and false gives the button
  // face colour.
  form.InitForm(u"Form1", true);
  EXPECT_EQ(form.Caption, u"Form1");
  EXPECT_EQ(form.Width, 696);
  EXPECT_EQ(form.Height, 480);
  EXPECT_EQ(form.FormPosition, fpCenter);
  // A new form starts with exactly one action list, for OnCloseQuery.
  ASSERT_EQ(form.CustomEvents.ActionsGroup.size(), 1u);
  EXPECT_EQ(form.CustomEvents.ActionsGroup[0]->StringParam, u"OnCloseQuery");
  EXPECT_EQ(form.PagePanelColor(), clWhite);
  form.InitForm(u"Form1", false);
  EXPECT_EQ(form.PagePanelColor(), clBtnFace);
}

}  // namespace
}  // namespace kv
