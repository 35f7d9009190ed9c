/*
 * Builds the sample data the model tests share, each part filled with values other than the
 * defaults: the bytes of an icon file, variables, action lists, menu items, an object tree, a
 * serialized form block and a whole project. Nesting is bounded by depth counters that every
 * recursive call lowers by one, so each structure ends. SampleFormBlock writes its parts through
 * the record writers into a memory stream in a fixed order. FillRichProject resets the global
 * project before filling it, and stores one such block per form in FormInfoData and the icon bytes
 * as the project's icon stream.
 */
#include "ModelSamples.h"

#include "model/Records.h"

namespace kv::test {

namespace {
// Appends v lowest byte first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> SampleIconFile() {
  std::vector<uint8_t> dib;
  // The bitmap header begins with its own size, 40, followed by the width 16.
  Put32(dib, 40);
  Put32(dib, 16);
  Put32(dib, 32);  // height of colour and mask together
  dib.insert(dib.end(), {1, 0, 32, 0});
  // The header so far holds three dwords and two 16-bit fields, 16 bytes; six zero dwords make up
  // the remaining 24 of the 40.
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  // One four-byte pixel for each of the 16 x 16 positions, all the same colour.
  for (int i = 0; i < 16 * 16; ++i) Put32(dib, 0xFF2080C0u);
  // The mask has one bit per pixel with each 16-pixel row padded to four bytes, so 16 rows take 64
  // zero bytes.
  dib.resize(dib.size() + 16 * 4, 0);
  std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
  // The directory holds 14 bytes here; the size and offset fields bring it to 22, which is why the
  // offset written next is 22 and the bitmap follows directly.
  Put32(ico, static_cast<uint32_t>(dib.size()));
  Put32(ico, 22);
  ico.insert(ico.end(), dib.begin(), dib.end());
  return ico;
}

std::unique_ptr<TVariable> SampleVariable(StringView name, TVariableType type, int depth) {
  auto v = std::make_unique<TVariable>();
  v->VarName = String(name);
  v->VarType = type;
  // The value shows the nesting level: a depth-1 array gets 43, its depth-0 elements 42.
  v->IntValue = 42 + depth;
  v->FloatValue = 45678.25;
  v->StringValue = type == vtString ? u"Grüße \"quoted\"" : u"";
  // Only arrays recurse, and only while depth is positive; with the default depth 1 an array holds
  // an integer, a string and an empty array of depth 0.
  if (type == vtArray && depth > 0) {
    v->ArrayValue.push_back(SampleVariable(u"", vtInteger, 0));
    v->ArrayValue.push_back(SampleVariable(u"", vtString, 0));
    v->ArrayValue.push_back(SampleVariable(u"", vtArray, depth - 1));
  }
  return v;
}

// Appends two variables and three actions (image, font, if-then-else). The if-then-else nests a
// full list of depth - 1 in its first branch and one message in its second, so depth 2 gives three
// levels of if-then-else with only the innermost branches empty.
void FillSampleActions(TVoActions& list, int depth) {
  list.Variables.ArrayValue.push_back(SampleVariable(u"i", vtInteger));
  list.Variables.ArrayValue.push_back(SampleVariable(u"names", vtArray));
  auto a = std::make_unique<TVoAction>();
  a->Command = ctSetObjectImage;
  a->Param1 = u"Image1";
  a->Param2 = u"~pic";
  a->OptionBool = true;
  a->OptionInt = -7;
  a->Picture = std::make_unique<TPicture>(TPicture{u"TPngImage", {0x89, 'P', 'N', 'G', 1, 2, 3}});
  list.Actions.push_back(std::move(a));
  auto f = std::make_unique<TVoAction>();
  f->Command = ctSetObjectFont;
  f->Param1 = u"Label1";
  f->Font = std::make_unique<TFont>(TFont{u"Arial", 0x0000FF, 12, 0, fsBold | fsUnderline});
  list.Actions.push_back(std::move(f));
  auto c = std::make_unique<TVoAction>();
  c->Command = ctIfThenElse;
  c->Param1 = u"i > 3";
  // At depth 0 both branches of the if-then-else stay empty.
  if (depth > 0) {
    FillSampleActions(c->Actions1, depth - 1);
    auto m = std::make_unique<TVoAction>();
    m->Command = ctMessage;
    m->Param1 = u"else branch";
    c->Actions2.Actions.push_back(std::move(m));
  }
  list.Actions.push_back(std::move(c));
}

namespace {
std::unique_ptr<TMenuItemData> SampleMenuItem(StringView name, int depth) {
  auto item = std::make_unique<TMenuItemData>();
  // The caption gets a leading '&' before the name; the hint keeps the bare name.
  item->Caption = u"&" + String(name);
  item->Hint = String(name);
  item->ShortCut = 0x4000 | 'S';
  item->GroupIndex = 3;
  item->Checked = true;
  item->Bitmap = TPicture{u"TBitmap", {'B', 'M', 0, 0, 0}};
  // Every menu item carries a depth-0 action list as its click handler.
  FillSampleActions(item->OnClickActions, 0);
  // Each level with depth left adds a submenu named with "Sub" appended plus a "-" item; "File" at
  // depth 2 yields File, FileSub and FileSubSub.
  if (depth > 0) {
    item->Items.push_back(SampleMenuItem(String(name) + u"Sub", depth - 1));
    item->Items.push_back(SampleMenuItem(u"-", 0));
  }
  return item;
}

// Returns the root "PagePanel" owning all objects through Objects; each object's Parent is a raw
// pointer into this same tree, valid only while the root lives.
std::unique_ptr<TVoObject> SampleObjectTree(int objects) {
  auto root = NewVoObject();
  root->ObjectName = u"PagePanel";
  root->Align = alClient;
  TVoObject* parent = root.get();
  for (int i = 0; i < objects; ++i) {
    auto o = NewVoObject();
    o->ObjectName = u"Object" + IntToStr(i);
    // Spreads the objects over the type list: object i gets type (7 * i) modulo the type count.
    o->ObjectType = static_cast<TObjectType>((i * 7) % kObjectTypeCount);
    o->Hint = u"hint " + IntToStr(i);
    o->Left = i * 10;
    o->Top = i * 5;
    o->Cursor = -21;
    FillSampleActions(o->OnClickActions, 1);
    // Objects 0, 3, 6 and so on get a popup menu with one nested item.
    if (i % 3 == 0) {
      o->PopupMenu = std::make_unique<TPopupMenuData>();
      o->PopupMenu->Items.push_back(SampleMenuItem(u"Popup", 1));
    }
    o->Parent = parent;
    // The raw pointer is taken before the move, since o is empty afterwards.
    TVoObject* raw = o.get();
    parent->Objects.push_back(std::move(o));
    // Traced for six objects: object 0 sits under the root, objects 1 and 2 under object 0,
    // objects 3 and 4 under object 2, object 5 under object 4.
    if (i % 2 == 0) parent = raw;  // alternate nesting and siblings
  }
  return root;
}
}  // namespace

// The order of the writes below is the block's layout; the leading 1 is the first value a reader
// of the block gets back.
std::vector<uint8_t> SampleFormBlock(int index, int objects) {
  MemoryStream s;
  WriteInt32(s, 1);
  std::vector<std::unique_ptr<TVariable>> vars;
  vars.push_back(SampleVariable(u"count", vtInteger));
  vars.push_back(SampleVariable(u"list", vtArray));
  WriteVariableList(s, vars);
  TVoActionsGroup methods;
  methods.ActionsGroup.push_back(std::make_unique<TVoActions>());
  methods.ActionsGroup.back()->StringParam = u"Recalc";
  FillSampleActions(*methods.ActionsGroup.back(), 1);
  WriteActionsGroupRecord(s, methods);
  // The event group has a name but no actions.
  TVoActionsGroup events;
  events.ActionsGroup.push_back(std::make_unique<TVoActions>());
  events.ActionsGroup.back()->StringParam = u"OnCloseQuery";
  WriteActionsGroupRecord(s, events);
  WriteStringRec(s, u"Form caption " + IntToStr(index));
  std::vector<std::unique_ptr<TMenuItemData>> menu;
  menu.push_back(SampleMenuItem(u"File", 2));
  WriteMenuItems(s, menu);
  WriteStatusPanelRecord(s, TStatusPanelData{spaCenter, u"Ready", 120});
  auto root = SampleObjectTree(objects);
  // The object tree is written with default ObjectRecordIo settings.
  WriteObjectRecord(s, *root, ObjectRecordIo{});
  return s.Bytes();
}

// Calls ResetProject first, so any earlier project content is discarded before the fields are set,
// and leaves the project marked modified.
void FillRichProject(int forms, int objectsPerForm) {
  ResetProject(false, false, apstScript, 1);
  TZephraProject& p = ZephraProject();
  p.AppTitle = u"Sample Application";
  p.AppFileDescription = u"Sample description";
  p.AppCompanyName = u"Sample Company";
  p.AppLegalCopyright = u"(c) Sample";
  p.AppFileName = u"sample";
  p.AppOutputDir = u"C:\\out";
  p.AppFileVersionMajor = 2;
  p.AppFileVersionMinor = 3;
  p.AppFileVersionRelease = 4;
  p.AppFileVersionBuild = 5;
  p.AppIconFileStream = std::make_unique<std::vector<uint8_t>>(SampleIconFile());
  FillSampleActions(p.OnStartActions, 2);
  FillSampleActions(p.OnExitActions, 0);
  p.WebSessionTimeout = 25;
  p.WebPort = 9090;
  p.UserName = u"admin";
  p.Password = u"secret";
  p.UserLabel = u"Who:";
  p.TerminateMessage = u"Bye.";
  // One variable per type, named v0, v1 and so on in type order.
  for (int t = 0; t < kVariableTypeCount; ++t)
    p.Variables.push_back(SampleVariable(u"v" + IntToStr(t), static_cast<TVariableType>(t)));
  p.CustomMethods.ActionsGroup.push_back(std::make_unique<TVoActions>());
  p.CustomMethods.ActionsGroup.back()->StringParam = u"DoWork";
  FillSampleActions(*p.CustomMethods.ActionsGroup.back(), 1);
  p.CustomEvents.ActionsGroup.push_back(std::make_unique<TVoActions>());
  p.CustomEvents.ActionsGroup.back()->StringParam = u"OnIdle";
  auto c = std::make_unique<TConnectionData>();
  c->Name = u"Main";
  c->ConnectionString = u"Provider=SQLite;Data Source=\\data.db";
  c->ConnectionType = dctString;
  c->Timeout = 30;
  c->LoginPrompt = true;
  c->Connected = true;
  p.Connections.push_back(std::move(c));
  for (int i = 0; i < forms; ++i) {
    auto f = std::make_unique<TFormData>();
    f->FormName = u"Form" + IntToStr(i + 1);
    f->WebFormCaption = u"Page " + IntToStr(i + 1);
    f->WebFormColor = 0x00C0FFEE;
    // Each form owns its block in memory, and Length is taken from that block's size so the two
    // agree.
    f->FormInfoData = std::make_unique<std::vector<uint8_t>>(SampleFormBlock(i, objectsPerForm));
    f->WebFormDataPosition = 4;
    f->WebFormObjectsPosition = 100 + i;
    f->Length = static_cast<int32_t>(f->FormInfoData->size());
    // The object info holds a PagePanel with one Button1 child, kept apart from the object tree
    // serialized inside the block.
    f->ObjectInfo = std::make_unique<TObjectInfo>();
    f->ObjectInfo->ObjectName = u"PagePanel";
    auto child = std::make_unique<TObjectInfo>();
    child->ObjectName = u"Button1";
    child->ObjectType = otStandardButton;
    f->ObjectInfo->Objects.push_back(std::move(child));
    p.Forms.push_back(std::move(f));
  }
  p.Modified = true;
}

}  // namespace kv::test
