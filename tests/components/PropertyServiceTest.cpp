// The property service: a property got and set by its key over the class's
// field list, the field's range and the type's rules, the view told once
// with that key alone after its live state was read, and the listeners.
#include <gtest/gtest.h>

#include <cmath>

#include "components/DbControls.h"
#include "components/DbGrid.h"
#include "components/PropertyService.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualViews.h"

namespace kv {
namespace {

// A fake view for tests: records what it is told; its live state is what a
// user typed into an edit since the last read.
struct RecordingViewLog {
  std::vector<String> properties;  // the names of ApplyProperty calls
  std::vector<uint8_t> common;     // the bits of ApplyCommon calls
  int wholeRecord = 0;             // ApplyProperties calls after creation
  int liveReads = 0;
  String typed;  // an edit's text on screen, copied into the record by ReadLiveState
  void Clear() {
    properties.clear();
    common.clear();
    wholeRecord = 0;
    liveReads = 0;
  }
};

class RecordingView : public IObjectView {
 public:
  explicit RecordingView(RecordingViewLog& log) : log_(log) {}
  void ApplyCommon(const TVoObject&, uint8_t bits, bool) override { log_.common.push_back(bits); }
  void ApplyProperties(const ObjectProps&) override { ++log_.wholeRecord; }
  void ApplyProperty(const ObjectProps&, StringView name) override { log_.properties.emplace_back(name); }
  void ReadLiveState(ObjectProps& props) override {
    ++log_.liveReads;
    if (auto* edit = dynamic_cast<TVoEditProps*>(&props); edit && !log_.typed.empty()) edit->Text = log_.typed;
  }

 private:
  RecordingViewLog& log_;
};

class RecordingViewFactory : public IObjectViewFactory {
 public:
  explicit RecordingViewFactory(RecordingViewLog& log) : log_(log) {}
  std::unique_ptr<IObjectView> CreateView(TVoObject&, ObjectProps&, TVoObject*, TFormModel*) override {
    return std::make_unique<RecordingView>(log_);
  }

 private:
  RecordingViewLog& log_;
};

class PropertyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { SetObjectViewFactory(&factory_); }
  void TearDown() override { SetObjectViewFactory(nullptr); }

  TVoObject& Make(TObjectType type, ObjectMode mode = ObjectMode::Player) {
    objects_.push_back(NewVoObject());
    TVoObject& o = *objects_.back();
    o.ObjectType = type;
    o.ObjectName = u"Object" + IntToStr(static_cast<long long>(objects_.size()));
    EXPECT_TRUE(CreateObjectControl(o, nullptr, nullptr, nullptr, mode));
    log_.Clear();
    return o;
  }
  TVoControl& Control(TVoObject& o) { return *dynamic_cast<TVoControl*>(o.ObjectControl.get()); }

  RecordingViewLog log_;
  RecordingViewFactory factory_{log_};
  std::vector<std::unique_ptr<TVoObject>> objects_;
};

TFont Font(StringView name, int32_t size) {
  TFont f;
  f.Name = String(name);
  f.Size = size;
  f.Style = fsBold;
  return f;
}

TEST_F(PropertyServiceTest, SetStoresTheFieldTellsTheViewOnceAndEachListenerOnce) {
  struct Case {
    TObjectType type;
    const char16_t* key;
    PropertyValue value;
    const char16_t* viewKey;  // what the view is told
    std::function<bool(TVoObject&)> stored;  // the record's own field holds the value
  };
  const TFont courier = Font(u"Courier New", 17);
  const TPicture picture{u"TPngImage", {1, 2, 3}};
  const Case cases[] = {
      {otStandardButton, u"Caption", String(u"OK"), u"Caption",
       [](TVoObject& o) { return PropsAs<TVoStandardButtonProps>(o)->Caption == u"OK"; }},
      // An edit's font and colour live in its box fields, named flat in its field list.
      {otEdit, u"Font", courier, u"Font",
       [&](TVoObject& o) { return PropsAs<TVoEditProps>(o)->Box.Font == courier; }},
      {otEdit, u"Color", int32_t{0x123456}, u"Color",
       [](TVoObject& o) { return PropsAs<TVoEditProps>(o)->Box.Color == 0x123456; }},
      // A nested block's field: the view hears the block's name.
      {otPanel, u"Background.Caption", String(u"Hello"), u"Background",
       [](TVoObject& o) { return PropsAs<TVoPanelProps>(o)->Back.Caption == u"Hello"; }},
      {otListBox, u"Items", String(u"a\r\nb\r\n"), u"Items",
       [](TVoObject& o) { return PropsAs<TVoListBoxProps>(o)->Items == u"a\r\nb\r\n"; }},
      {otImage, u"Picture", picture, u"Picture",
       [&](TVoObject& o) { return PropsAs<TVoImageProps>(o)->Picture == picture; }},
      {otDBGrid, u"Color", int32_t{clRed}, u"Color",
       [](TVoObject& o) { return PropsAs<TVoDBGridProps>(o)->Color == clRed; }},
      {otMemo, u"ScrollBars", int32_t{3}, u"ScrollBars",
       [](TVoObject& o) { return PropsAs<TVoMemoProps>(o)->ScrollBars == 3; }},
      // The check box's State follows Checked.
      {otCheckBox, u"Checked", true, u"Checked",
       [](TVoObject& o) { return PropsAs<TVoCheckBoxProps>(o)->Checked && PropsAs<TVoCheckBoxProps>(o)->State == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key));
    TVoObject& o = Make(c.type);
    std::vector<std::pair<TVoObject*, String>> heard, heardToo;
    ScopedPropertyListener one([&](TVoObject& object, StringView key) { heard.emplace_back(&object, String(key)); });
    ScopedPropertyListener two([&](TVoObject& object, StringView key) { heardToo.emplace_back(&object, String(key)); });
    ASSERT_EQ(SetProperty(o, c.key, c.value), PropertyStatus::Done);
    EXPECT_TRUE(c.stored(o));
    EXPECT_EQ(log_.properties, std::vector<String>{c.viewKey});
    EXPECT_TRUE(log_.common.empty());
    EXPECT_EQ(log_.wholeRecord, 0);
    EXPECT_EQ(heard, (std::vector<std::pair<TVoObject*, String>>{{&o, c.key}}));
    EXPECT_EQ(heardToo, heard);
    PropertyValue back;
    ASSERT_EQ(GetProperty(o, c.key, back), PropertyStatus::Done);
    EXPECT_EQ(back, c.value);
  }
}

TEST_F(PropertyServiceTest, RefusedValuesLeaveTheRecordTheViewAndTheListenersAlone) {
  struct Case {
    TObjectType type;
    const char16_t* key;
    PropertyValue value;
    PropertyStatus status;
  };
  const Case cases[] = {
      {otMemo, u"ScrollBars", int32_t{4}, PropertyStatus::OutOfRange},     // four scroll styles, 0..3
      {otMemo, u"ScrollBars", int32_t{-1}, PropertyStatus::OutOfRange},
      {otEdit, u"PasswordChar", int32_t{40000}, PropertyStatus::OutOfRange},  // a 16-bit field
      {otDBNavigator, u"VisibleButtons", int32_t{1 << 10}, PropertyStatus::OutOfRange},  // ten buttons
      {otEdit, u"Color", String(u"red"), PropertyStatus::WrongType},
      {otStandardButton, u"Caption", int32_t{1}, PropertyStatus::WrongType},
      {otCheckBox, u"Checked", int32_t{1}, PropertyStatus::WrongType},
      {otStandardButton, u"Colour", int32_t{1}, PropertyStatus::NoKey},
      {otStandardButton, u"", int32_t{1}, PropertyStatus::NoKey},
      {otPanel, u"Caption", String(u"x"), PropertyStatus::NoKey},            // the caption is the background's
      {otPanel, u"Background.Nothing", String(u"x"), PropertyStatus::NoKey},
      {otListView, u"Items", String(u"x"), PropertyStatus::NoKey},           // records, not a field
      {otMemo, u"CustomEvents", String(u"x"), PropertyStatus::Unsupported},  // action lists
      {otTimer, u"Interval", int32_t{-1}, PropertyStatus::OutOfRange},
      {otListBox, u"ItemIndex", int32_t{-2}, PropertyStatus::OutOfRange},
      {otDateTimePicker, u"DateTime", std::nan(""), PropertyStatus::OutOfRange},
      {otDateTimePicker, u"DateTime", 2958467.0, PropertyStatus::OutOfRange},  // after 9999-12-31
      {otMonthCalendar, u"Date", -693594.0, PropertyStatus::OutOfRange},      // before 0001-01-01
      {otStandardButton, u"Width", int32_t{-1}, PropertyStatus::OutOfRange},
      {otStandardButton, u"Visible", int32_t{0}, PropertyStatus::WrongType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key));
    TVoObject& o = Make(c.type);
    std::unique_ptr<ObjectProps> before = CloneObjectProps(*PropsOf(o));
    auto bytes = [](ObjectProps& p) {
      MemoryStream s;
      WriteObjectProps(s, p);
      return s.Bytes();
    };
    const int32_t width = o.Width;
    int heard = 0;
    ScopedPropertyListener count([&](TVoObject&, StringView) { ++heard; });
    EXPECT_EQ(SetProperty(o, c.key, c.value), c.status);
    EXPECT_EQ(bytes(*PropsOf(o)), bytes(*before));
    EXPECT_EQ(o.Width, width);
    EXPECT_TRUE(o.Visible);
    EXPECT_TRUE(log_.properties.empty());
    EXPECT_TRUE(log_.common.empty());
    EXPECT_EQ(heard, 0);
  }
  TVoObject bare;  // never instantiated: no record
  PropertyValue value;
  EXPECT_EQ(SetProperty(bare, u"Caption", String(u"x")), PropertyStatus::NoObject);
  EXPECT_EQ(GetProperty(bare, u"Caption", value), PropertyStatus::NoObject);
}

TEST_F(PropertyServiceTest, TypeRulesKeepValuesInsideTheirRanges) {
  struct Case {
    TObjectType type;
    const char16_t* key;
    std::function<void(ObjectProps&)> prepare;
    int32_t set, expected;
  };
  auto range = [](int32_t min, int32_t max) {
    return [=](ObjectProps& p) {
      auto& t = static_cast<TVoTrackBarProps&>(p);
      t.Min = min, t.Max = max;
    };
  };
  auto spin = [](int32_t min, int32_t max) {
    return [=](ObjectProps& p) {
      auto& s = static_cast<TVoSpinEditProps&>(p);
      s.MinValue = min, s.MaxValue = max;
    };
  };
  const Case cases[] = {
      {otTrackBar, u"Position", range(0, 10), 15, 10},
      {otTrackBar, u"Position", range(0, 10), -3, 0},
      {otTrackBar, u"Position", range(10, 0), 12, 10},  // a range stored upside down
      {otTrackBar, u"Position", range(0, 10), 7, 7},
      {otSpinEdit, u"Value", spin(1, 5), 9, 5},
      {otSpinEdit, u"Value", spin(1, 5), -9, 1},
      {otSpinEdit, u"Value", spin(0, 0), 99, 99},  // no range: any value
      {otSpinEdit, u"Value", spin(5, 1), -7, -7},
  };
  for (const Case& c : cases) {
    TVoObject& o = Make(c.type);
    c.prepare(*PropsOf(o));
    ASSERT_EQ(SetProperty(o, c.key, c.set), PropertyStatus::Done);
    PropertyValue value;
    ASSERT_EQ(GetProperty(o, c.key, value), PropertyStatus::Done);
    EXPECT_EQ(std::get<int32_t>(value), c.expected) << ToUtf8(c.key) << " " << c.set;
    if (auto* s = PropsAs<TVoSpinEditProps>(o)) {
      EXPECT_EQ(s->Text, IntToStr(c.expected));  // the text follows
    }
  }
}

TEST_F(PropertyServiceTest, WhatTheUserTypedIsReadBeforeTheRecordChanges) {
  TVoObject& o = Make(otEdit);
  log_.typed = u"typed on screen";
  ASSERT_EQ(SetProperty(o, u"Color", int32_t{clYellow}), PropertyStatus::Done);
  EXPECT_EQ(log_.liveReads, 1);
  EXPECT_EQ(PropsAs<TVoEditProps>(o)->Text, u"typed on screen");  // kept, not lost to a stale record
  log_.typed = u"typed again";
  PropertyValue text;
  ASSERT_EQ(GetProperty(o, u"Text", text), PropertyStatus::Done);
  EXPECT_EQ(std::get<String>(text), u"typed again");
}

TEST_F(PropertyServiceTest, CommonPropertiesGoToTheObjectRecordAndTheControl) {
  TVoObject& button = Make(otStandardButton);
  std::vector<String> heard;
  ScopedPropertyListener listen([&](TVoObject&, StringView key) { heard.emplace_back(key); });
  ASSERT_EQ(SetProperty(button, u"Enabled", false), PropertyStatus::Done);
  EXPECT_FALSE(button.Enable);
  EXPECT_FALSE(Control(button).Enabled);
  ASSERT_EQ(SetProperty(button, u"Visible", false), PropertyStatus::Done);
  EXPECT_FALSE(button.Visible);
  EXPECT_FALSE(Control(button).Shown);
  ASSERT_EQ(SetProperty(button, u"Width", int32_t{120}), PropertyStatus::Done);
  EXPECT_EQ(button.Width, 120);
  EXPECT_EQ(log_.common, (std::vector<uint8_t>{cpEnabled, cpVisible, 0}));
  EXPECT_TRUE(log_.properties.empty());
  EXPECT_EQ(heard, (std::vector<String>{u"Enabled", u"Visible", u"Width"}));
  PropertyValue value;
  ASSERT_EQ(GetProperty(button, u"Enabled", value), PropertyStatus::Done);
  EXPECT_EQ(value, PropertyValue(false));

  // The timer's own Enabled starts and stops it: the record's and the
  // class's field change together and the view hears the field.
  TVoObject& timer = Make(otTimer);
  ASSERT_EQ(SetProperty(timer, u"Enabled", false), PropertyStatus::Done);
  EXPECT_FALSE(timer.Enable);
  EXPECT_FALSE(PropsAs<TVoTimerProps>(timer)->Enabled);
  EXPECT_EQ(log_.properties, std::vector<String>{u"Enabled"});
  EXPECT_TRUE(log_.common.empty());

  // A non-visual object shows only in the designer, whatever Visible says.
  ASSERT_EQ(SetProperty(timer, u"Visible", true), PropertyStatus::Done);
  EXPECT_FALSE(Control(timer).Shown);
  TVoObject& designed = Make(otTimer, ObjectMode::Designer);
  ASSERT_EQ(SetProperty(designed, u"Visible", false), PropertyStatus::Done);
  EXPECT_FALSE(designed.Visible);
  EXPECT_TRUE(Control(designed).Shown);
}

TEST_F(PropertyServiceTest, ChangesInPlaceEndInTheSameNotificationAndRequestsInNone) {
  TVoObject& memo = Make(otMemo);
  int heard = 0;
  {
    ScopedPropertyListener listen([&](TVoObject& o, StringView key) {
      EXPECT_EQ(&o, &memo);
      EXPECT_EQ(key, u"Lines");
      ++heard;
    });
    PropsAs<TVoMemoProps>(memo)->Lines = u"one\r\n";
    PropertyChanged(memo, u"Lines");
    EXPECT_EQ(log_.properties, std::vector<String>{u"Lines"});
    EXPECT_EQ(heard, 1);
    ViewRequest(memo, u"MakeVisible:3");  // asks the view, changes nothing
    EXPECT_EQ(log_.properties, (std::vector<String>{u"Lines", u"MakeVisible:3"}));
    EXPECT_EQ(heard, 1);
  }
  PropertyChanged(memo, u"Lines");  // the listener is gone with its scope
  EXPECT_EQ(heard, 1);
  // A bounds change in place re-applies the common properties.
  memo.Left = 40;
  PropertyChanged(memo, u"Bounds");
  EXPECT_EQ(log_.common, std::vector<uint8_t>{0});
}

// Reading a record in place by key: the field itself, only as the type it
// is stored in, and nothing for keys the class does not have.
TEST(FieldAsTest, AnswersTheStoredFieldOnlyAsItsOwnType) {
  TVoDBRadioGroupProps radio;
  radio.Items = u"a\r\nb\r\n";
  radio.Color = 0x123456;
  radio.ReadOnly = true;
  EXPECT_EQ(FieldAs<String>(radio, u"Items"), &radio.Items);  // lines
  EXPECT_EQ(FieldAs<String>(radio, u"DataField"), &radio.DataField);  // a string
  EXPECT_EQ(FieldAs<TFont>(radio, u"Font"), &radio.Font);
  EXPECT_EQ(FieldAs<int32_t>(radio, u"Color"), &radio.Color);
  EXPECT_EQ(FieldAs<bool>(radio, u"ReadOnly"), &radio.ReadOnly);
  // Another type than the stored one, an unknown key, no key at all.
  EXPECT_EQ(FieldAs<int32_t>(radio, u"Items"), nullptr);
  EXPECT_EQ(FieldAs<String>(radio, u"Color"), nullptr);
  EXPECT_EQ(FieldAs<bool>(radio, u"Font"), nullptr);
  EXPECT_EQ(FieldAs<String>(radio, u"NoSuchField"), nullptr);
  EXPECT_EQ(FieldAs<String>(radio, static_cast<const char16_t*>(nullptr)), nullptr);

  // A path into a nested block.
  TVoPanelProps panel;
  panel.Back.Caption = u"Title";
  EXPECT_EQ(FieldAs<String>(panel, u"Background.Caption"), &panel.Back.Caption);
  EXPECT_EQ(FieldAs<String>(panel, u"Caption"), nullptr);
}

}  // namespace
}  // namespace kv
