/*
 * Builds sample content. SampleFiller walks a property record through its Visit method and
 * overwrites each field with a sample value, most of them computed from the old one. Add, MenuItem
 * and AddMessage create objects, menu items and message actions. BuildAllObjectsForm places
 * objects of each type into a designer-mode form under nested containers, using one shared index
 * so that positions and flags differ. It then adds menus, status panels, variables and actions.
 * BuildAllObjectsProject resets the current project and saves that form, plus an empty second
 * form, into it as form data.
 */
#include "components/SampleProject.h"

#include "components/VisualContainers.h"

namespace kv {
namespace {

// A 1 x 1 PNG image and a 1 x 1 24-bit BMP file.
const std::vector<uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The vector is built on each call and returned by value, so each caller gets its own copy.
std::vector<uint8_t> TinyBmp() {
  std::vector<uint8_t> b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                            40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                            4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x20, 0x40, 0xC0, 0};
  return b;
}

TPicture SamplePicture() { return TPicture{u"TPngImage", kPng}; }

// Each call appends a new action after any actions already in the list.
void AddMessage(TVoActions& list, StringView text) {
  auto a = std::make_unique<TVoAction>();
  a->Command = ctMessage;
  a->Param1 = String(text);
  a->Param2 = u"Sample";
  a->OptionInt = 64;
  list.Actions.push_back(std::move(a));
}

// A visitor that writes rather than reads: each callback overwrites the field it is handed, in
// place.
class SampleFiller : public FieldVisitor {
 public:
  // Presents itself as a reading pass, so that lists take the element
  // count this pass chooses.
  FieldPass Pass() const override { return FieldPass::JsonRead; }
  // Top stores the version in version_, then lets the record call back into this visitor once for
  // each field.
  template <class T>
  void Top(T& record, int version) {
    version_ = version;
    record.Visit(*this);
  }
  // Flipping the lowest bit always changes the value: 0 becomes 1, and 1 becomes 0.
  void Byte(const char*, uint8_t& v) override { v ^= 1; }
  void Bool(const char*, bool& v) override { v = !v; }
  // The cast wraps, so 32766 + 3 becomes -32767.
  void Int16(const char*, int16_t& v) override { v = int16_t(v + 3); }
  void UInt16(const char*, uint16_t& v) override { v ^= 1; }
  void Int32(const char*, int32_t& v) override { v += 7; }
  void Double(const char*, double& v) override { v += 45000.25; }
  // The value goes through double, so it is stored at double precision plus 2.5.
  void Extended(const char*, TExtended80& v) override { v = TExtended80::FromDouble(v.ToDouble() + 2.5); }
  // The colour alternates between two fixed values. A value equal to the first becomes the second,
  // and anything else becomes the first, so the result always differs from the input.
  void Color(const char*, int32_t& v) override { v = v == 0x00336699 ? 0x00996633 : 0x00336699; }
  void Enum(const char*, uint8_t& v, const EnumInfo& info) override {
    // Steps to the next enumerator and wraps: with 3 values, 2 becomes 0. An enumeration with one
    // value is left unchanged.
    if (info.count > 1) v = uint8_t((v + 1) % info.count);
  }
  void Set(const char*, uint8_t& v, const EnumInfo&) override { v ^= 1; }
  void Set16(const char*, uint16_t& v, const EnumInfo&) override { v ^= 1; }
  // The field name makes each string distinct, so a field named Caption gets "Sample Caption".
  void Str(const char* name, String& v) override { v = u"Sample " + FromUtf8(name); }
  void Lines(const char* name, String& v) override {
    // Two lines plus a trailing CR LF, so a multi-line value is exercised.
    v = u"First " + FromUtf8(name) + u"\r\nSecond line\r\n";
  }
  void Font(const char*, TFont& v) override {
    v.Name = u"Arial";
    v.Size = 12;
    v.Color = 0x800000;
    v.Charset = 0;
    v.Style = fsBold | fsItalic;
  }
  void Picture(const char*, TPicture& v) override { v = SamplePicture(); }
  // The blob is a minimal rich text document whose only text is the field name.
  void Blob(const char* name, std::vector<uint8_t>& v) override {
    std::string text = std::string("{\\rtf1 ") + name + "}";
    v.assign(text.begin(), text.end());
  }
  void BmpFile(const char*, std::vector<uint8_t>& v) override { v = TinyBmp(); }
  void Actions(const char* name, TVoActions& v) override { AddMessage(v, FromUtf8(name)); }
  void Group(const char* name, TVoActionsGroup& v) override {
    // Each existing action list gets one more message, and then a new list named OnSample is
    // appended.
    for (auto& list : v.ActionsGroup) AddMessage(*list, list->StringParam);
    auto extra = std::make_unique<TVoActions>();
    extra->StringParam = u"OnSample";
    AddMessage(*extra, FromUtf8(name));
    v.ActionsGroup.push_back(std::move(extra));
  }

 protected:
  // Versions are returned unchanged, so the record is filled at the version Top was given.
  int VersionWord(int current) override { return current; }
  void BeginRecord(const char*) override {}
  void EndRecord() override {}
  // The two outermost open lists get two elements each, and anything deeper gets none: the first
  // list gets 2, its inner list 2 and the third level 0. The post-increment counts every opened
  // list, so depth_ stays correct only if EndList is called once per BeginList.
  size_t BeginList(const char*, size_t, int64_t) override { return depth_++ < 2 ? 2 : 0; }
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndList() override { --depth_; }

 private:
  int depth_ = 0;
};

// Creates an object of the given type under parent, gives it a generated name and props filled by
// FillSampleValues, and attaches its control. It then sets layout and flags from index.
TVoObject& Add(TFormModel& form, TVoObject& parent, TObjectType type, int index) {
  auto object = NewVoObject();
  object->ObjectType = type;
  object->Parent = &parent;
  TVoObject& o = *object;
  // Ownership moves into parent.Objects; o still refers to the object that was moved.
  parent.Objects.push_back(std::move(object));
  o.ObjectName = form.GetNewObjectName(type);
  o.Hint = u"Hint of " + o.ObjectName;
  auto props = NewObjectProps(type);
  FillSampleValues(*props);
  AttachObjectControl(o, &parent, &form, std::move(props), form.Mode);
  // index spreads the values. Index 0 gives Left 8, Top 16, Width 120, Height 40, Cursor 0 and
  // MoveHandle true. Index 3 gives Left 17, Top 22, Cursor -3 and Visible false.
  o.Left = 8 + index * 3;
  o.Top = 16 + index * 2;
  o.Width = 120 + index;
  o.Height = 40 + index;
  o.Cursor = int16_t(-(index % 5));
  o.MoveHandle = index % 3 == 0;
  o.Locked = index % 4 == 1;
  o.Visible = index % 7 != 3;
  o.Enable = index % 6 != 2;
  if (type == otSplitter) o.Align = alLeft;
  AddMessage(o.OnClickActions, u"Clicked " + o.ObjectName);
  // Only objects with an even index get a mouse-up action.
  if (index % 2 == 0) AddMessage(o.OnMouseUpActions, u"Mouse up on " + o.ObjectName);
  return o;
}

// caption becomes the item's Caption, and name becomes its Hint and labels its click message.
std::unique_ptr<TMenuItemData> MenuItem(StringView caption, StringView name) {
  auto item = std::make_unique<TMenuItemData>();
  item->Caption = String(caption);
  item->Hint = String(name);
  AddMessage(item->OnClickActions, u"Menu " + String(name));
  return item;
}

}  // namespace

void FillSampleValues(ObjectProps& props) {
  SampleFiller filler;
  // Fills the record at its current version.
  filler.Top(props, props.CurrentVersion());
}

std::unique_ptr<TFormModel> BuildAllObjectsForm(StringView caption) {
  auto form = std::make_unique<TFormModel>();
  TFormModel& f = *form;
  // Mode is set before InitForm and before any Add, so each attached control receives the designer
  // mode.
  f.Mode = ObjectMode::Designer;
  f.InitForm(caption, false);
  TVoObject& page = *f.PanelObject;
  int index = 0;
  // index is captured by reference, so each call numbers the next object one higher, across all
  // containers.
  auto add = [&](TVoObject& parent, TObjectType type) -> TVoObject& { return Add(f, parent, type, index++); };

  // These five types are placed directly on the page, not inside a container.
  for (TObjectType t : {otDBQuery, otDBTable, otImageList, otTimer, otVariableList}) add(page, t);
  add(page, otSplitter);
  TVoObject& panel = add(page, otPanel);
  for (TObjectType t : {otStandardButton, otImageButton, otImage, otSimpleText, otMemo, otRichText,
                        otBevel, otLabel, otText, otFadeButton, otShape, otBalloon, otNote, otSlideShow})
    add(panel, t);
  TVoObject& notebook = add(page, otTabNotebook);
  TVoObject& sheet1 = add(notebook, otTabSheet);
  TVoObject& sheet2 = add(notebook, otTabSheet);
  // These ranges depend on enumerator order: otDBNavigator through otDBChart are contiguous values
  // of TObjectType.
  for (int t = otDBNavigator; t <= otDBChart; ++t) add(sheet1, TObjectType(t));
  // The otEdit..otMonthCalendar range includes otImageList and otTimer, which are already on the
  // page, so they are skipped here.
  for (int t = otEdit; t <= otMonthCalendar; ++t)
    if (t != otImageList && t != otTimer) add(sheet2, TObjectType(t));
  TVoObject& group = add(page, otGroupBox);
  add(group, otFlashPlayer);
  add(group, otPDFReader);
  TVoObject& scroll = add(page, otScrollBox);
  // A group box inside the scroll box puts a button two containers deep.
  TVoObject& inner = add(scroll, otGroupBox);
  add(inner, otStandardButton);
  TVoObject& report = add(page, otReport);
  TVoObject& band = add(report, otRepBand);
  add(report, otRepSubDetailBand);
  // The report elements from otRepLabel to otRepImage all go on the first band.
  for (int t = otRepLabel; t <= otRepImage; ++t) add(band, TObjectType(t));
  add(band, otRepContainer);

  // A popup menu on the first button.
  TVoObject& button = *panel.Objects.front();
  // The panel's first child is the otStandardButton added first in the loop above, so front()
  // refers to that button.
  button.PopupMenu = std::make_unique<TPopupMenuData>();
  button.PopupMenu->Items.push_back(MenuItem(u"Copy", u"PopupCopy"));

  // The main menu is File (Open, a "-" item and Exit) and then Help. Each submenu is filled before
  // it is moved into its parent.
  auto file = MenuItem(u"&File", u"File");
  file->Items.push_back(MenuItem(u"&Open", u"Open"));
  file->Items.push_back(MenuItem(u"-", u"Separator1"));
  auto exit = MenuItem(u"E&xit", u"Exit");
  exit->ShortCut = 0x4000 | 'Q';
  file->Items.push_back(std::move(exit));
  f.MainMenu.push_back(std::move(file));
  f.MainMenu.push_back(MenuItem(u"&Help", u"Help"));

  f.StatusPanels.push_back(TStatusPanelData{spaLeft, u"Ready", 120});
  f.StatusPanels.push_back(TStatusPanelData{spaCenter, u"Sample", 80});

  // Three form variables: a string, an integer, and an array of two floats, 1.5 and 3.0.
  auto text = std::make_unique<TVariable>();
  text->VarName = u"Greeting";
  text->VarType = vtString;
  text->StringValue = u"Hello";
  f.Variables.push_back(std::move(text));
  auto count = std::make_unique<TVariable>();
  count->VarName = u"Counter";
  count->VarType = vtInteger;
  count->IntValue = 42;
  f.Variables.push_back(std::move(count));
  auto list = std::make_unique<TVariable>();
  list->VarName = u"Values";
  list->VarType = vtArray;
  for (int i = 0; i < 2; ++i) {
    auto e = std::make_unique<TVariable>();
    e->VarType = vtFloat;
    e->FloatValue = 1.5 * (i + 1);
    list->ArrayValue.push_back(std::move(e));
  }
  f.Variables.push_back(std::move(list));

  auto method = std::make_unique<TVoActions>();
  method->StringParam = u"ShowGreeting";
  AddMessage(*method, u"Hello from a custom method");
  f.CustomMethods.ActionsGroup.push_back(std::move(method));
  // front() needs CustomEvents to already hold at least one list, and this function adds none.
  AddMessage(*f.CustomEvents.ActionsGroup.front(), u"Closing");
  AddMessage(f.OnShowActions, u"Shown");
  AddMessage(f.OnCloseActions, u"Closed");
  f.Icon = SamplePicture();
  f.FormPosition = fpRightCenter;
  f.FormPositionMargin = 10;
  f.FormAlpha = 90;
  // PropsAs gives null when the page's props are not panel props, and the caption is then left as
  // it is.
  if (auto* pagePanel = PropsAs<TVoPanelProps>(page)) pagePanel->Back.Caption = u"All objects";
  return form;
}

// Returns false as soon as either form fails to save. The project then keeps whatever was added
// before the failure.
bool BuildAllObjectsProject() {
  ResetProject(false, false, apstScript, 0);
  TZephraProject& p = ZephraProject();
  p.AppTitle = u"All objects";
  p.AppCompanyName = u"Kestrova samples";
  p.AppFileVersionMinor = 2;
  auto form = BuildAllObjectsForm(u"All objects");
  auto data = std::make_unique<TFormData>();
  data->FormName = u"Form1";
  if (!form->SaveToFormData(*data)) return false;
  p.Forms.push_back(std::move(data));
  // No Add call is made on the second form, so it holds only what InitForm sets up.
  auto second = std::make_unique<TFormModel>();
  second->InitForm(u"Second page", false);
  auto data2 = std::make_unique<TFormData>();
  data2->FormName = u"Form2";
  if (!second->SaveToFormData(*data2)) return false;
  p.Forms.push_back(std::move(data2));
  auto v = std::make_unique<TVariable>();
  v->VarName = u"AppCounter";
  v->VarType = vtInteger;
  v->IntValue = 1;
  p.Variables.push_back(std::move(v));
  AddMessage(p.OnStartActions, u"Starting");
  return true;
}

}  // namespace kv
