// Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/) with
// our own writers: small projects, form blocks, a built application's file,
// an executable image with resources, VariableList files, printed scripts
// and JSON forms. Small seeds keep fuzzing fast; the fuzzer grows them.
//   make_corpus fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "actions/ScriptPrinter.h"
#include "actions/SubVariableList.h"
#include "components/FormModel.h"
#include "components/ProjectJson.h"
#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/PeResources.h"
#include "model/ProjectFile.h"
#include "model/Records.h"
#include "player/CoreServices.h"

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Root folder of the corpus, taken from argv[1] in main; it must be set before any Put, which
// writes below it.
fs::path g_root;

// Creates the target folder if needed, replaces any earlier file of that name, and prints the
// relative path with its size.
void Put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(g_root / target);
  std::ofstream out(g_root / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::printf("%s/%s (%zu bytes)\n", target.c_str(), name.c_str(), bytes.size());
}
// The text's bytes go out unchanged; Script already gives UTF-8.
void PutText(const std::string& target, const std::string& name, const std::string& text) {
  Put(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Parameters left out stay empty strings and the option stays 0, so short calls such as
// Act(ctExit) build a complete action.
std::unique_ptr<TVoAction> Act(TCommandType c, const char16_t* p1 = u"", const char16_t* p2 = u"",
                               const char16_t* p3 = u"", int32_t option = 0) {
  auto a = std::make_unique<TVoAction>();
  a->Command = c;
  a->Param1 = p1;
  a->Param2 = p2;
  a->Param3 = p3;
  a->OptionInt = option;
  return a;
}

// The list owns the new variable through a unique_ptr, so the returned pointer stays valid when
// the vector grows later.
TVariable* Var(std::vector<std::unique_ptr<TVariable>>& list, const char16_t* name, TVariableType type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = name;
  v->VarType = type;
  list.push_back(std::move(v));
  return list.back().get();
}

// Script-mode actions touching the commonest commands a script can hold:
// arithmetic, If, Loop, conversions, a method call, a custom method call.
void FillActions(TVoActions& list) {
  // The container is made an array because the locals live in its ArrayValue.
  list.Variables.VarType = vtArray;
  Var(list.Variables.ArrayValue, u"i", vtInteger)->IntValue = 3;
  Var(list.Variables.ArrayValue, u"f", vtFloat)->FloatValue = 1.5;
  Var(list.Variables.ArrayValue, u"s", vtString);
  Var(list.Variables.ArrayValue, u"b", vtBoolean);
  list.Actions.push_back(Act(ctAdd, u"i", u"i", u"1"));
  list.Actions.push_back(Act(ctMul, u"f", u"f", u"i"));
  list.Actions.push_back(Act(ctIntToStr, u"s", u"i"));
  list.Actions.push_back(Act(ctAdd, u"s", u"s", u"'!'"));
  list.Actions.push_back(Act(ctLess, u"b", u"i", u"10"));
  auto ifThen = Act(ctIfThenElse, u"b", u"", u"", -1);
  ifThen->Actions1.Actions.push_back(Act(ctSub, u"i", u"i", u"1"));
  ifThen->Actions2.Actions.push_back(Act(ctAssign, u"s", u"'no'"));
  list.Actions.push_back(std::move(ifThen));
  auto loop = Act(ctLoop, u"i", u"~");
  loop->Actions1.Actions.push_back(Act(ctAdd, u"f", u"f", u"0.5"));
  list.Actions.push_back(std::move(loop));
  list.Actions.push_back(Act(ctCallMethod, u"", u"Length", u"s\r\ni", -8));
  // "Twice" is the custom method SmallProject adds; the script_parser target registers the same
  // name so this seed parses there.
  list.Actions.push_back(Act(ctCallCustomMethod, u"Twice"));
}

// A small form: a button with a click list, a label, a menu, a status bar.
std::unique_ptr<TFormModel> SmallForm(bool rich) {
  auto form = std::make_unique<TFormModel>();
  form->Mode = ObjectMode::Designer;
  // The form is initialised in designer mode before objects are placed on its panel.
  form->InitForm(u"Seed", false);
  form->StatusPanels.push_back(TStatusPanelData{spaLeft, u"Ready", 120});
  auto item = std::make_unique<TMenuItemData>();
  item->Caption = u"&Exit";
  item->Hint = u"Exit";
  item->OnClickActions.Actions.push_back(Act(ctExit));
  form->MainMenu.push_back(std::move(item));
  const TObjectType types[] = {otStandardButton, otSimpleText, otEdit, otCheckBox};
  // A rich form places all four object types; otherwise only the button.
  for (int k = 0; k < (rich ? 4 : 1); ++k) {
    auto o = NewVoObject();
    o->ObjectType = types[k];
    o->ObjectName = ObjectTypeName(types[k]) + u"1";
    o->OnClickActions.Actions.push_back(Act(ctSetObjectText, u"'clicked'", o->ObjectName.c_str()));
    // The reference is taken before the move, because o is empty afterwards; the object itself
    // stays where it is, owned by the panel.
    TVoObject& ref = *o;
    ref.Parent = form->PanelObject.get();
    form->PanelObject->Objects.push_back(std::move(o));
    // Parent and ownership are set before the control is created. Any failure ends the program
    // with status 1.
    if (!CreateObjectControl(ref, form->PanelObject.get(), form.get(), nullptr, ObjectMode::Designer)) std::exit(1);
    // Positions are set after creation, giving Left values of 10, 40, 70 and 100 for k = 0 to 3.
    ref.Left = 10 + 30 * k;
    ref.Top = 10;
  }
  return form;
}

// A project of forms small forms, with variables, custom methods and start
// actions; every form holds its block.
void SmallProject(int forms) {
  // A script-mode project, so the start actions and custom methods are valid script seeds.
  ResetProject(false, false, apstScript, 0);
  TZephraProject& p = ZephraProject();
  p.AppTitle = u"Seed";
  Var(p.Variables, u"Count", vtInteger)->IntValue = 2;
  Var(p.Variables, u"Name", vtString)->StringValue = u"seed";
  TVariable* list = Var(p.Variables, u"List", vtArray);
  // An unnamed float element of the array variable.
  Var(list->ArrayValue, u"", vtFloat)->FloatValue = 0.25;
  FillActions(p.OnStartActions);
  auto twice = std::make_unique<TVoActions>();
  twice->StringParam = u"Twice";
  twice->Actions.push_back(Act(ctAdd, u"Count", u"Count", u"Count"));
  p.CustomMethods.ActionsGroup.push_back(std::move(twice));
  auto c = std::make_unique<TConnectionData>();
  c->Name = u"Data";
  c->ConnectionString = u"seed.db";
  p.Connections.push_back(std::move(c));
  for (int i = 0; i < forms; ++i) {
    // Only the first form is rich, so Forms[0] holds four objects and Forms[1] holds one button,
    // as main relies on.
    auto form = SmallForm(i == 0);
    auto data = std::make_unique<TFormData>();
    data->FormName = u"Form" + IntToStr(i + 1);
    data->ObjectInfo = std::make_unique<TObjectInfo>();
    // SaveToFormData fills the form's block (FormInfoData), which main writes out as the
    // form_block seeds.
    if (!form->SaveToFormData(*data)) std::exit(1);
    p.Forms.push_back(std::move(data));
  }
}

// A 32-bit image of headers, one code section and a resource section
// holding a version block, a manifest and an icon group.
std::vector<uint8_t> SmallImage() {
  pe::VersionNode root;
  ApplyVersionStamp(root, VersionStamp{1, 0, 0, 0, u"Seed", u"Seed program", u"(C)", u"Seed.exe"});
  std::vector<pe::Resource> r(4);
  const std::string manifest = "<assembly/>";
  // All four entries use language 0x409.
  r[0] = {pe::ResourceId::Number(pe::kRtVersion), pe::ResourceId::Number(1), 0x409, 0, pe::WriteVersionBlock(root)};
  r[1] = {pe::ResourceId::Number(pe::kRtManifest), pe::ResourceId::Number(1), 0x409, 0,
          std::vector<uint8_t>(manifest.begin(), manifest.end())};
  r[2] = {pe::ResourceId::Number(pe::kRtIcon), pe::ResourceId::Number(1), 0x409, 0, std::vector<uint8_t>(40, 7)};
  r[3] = {pe::ResourceId::Number(pe::kRtGroupIcon), pe::ResourceId::Text(u"MAINICON"), 0x409, 0,
          {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 4, 0, 40, 0, 0, 0, 1, 0}};
  std::vector<uint8_t> rsrc = BuildResourceSection(r, 0x2000);
  // Headers fill 0x200 bytes, equal to the file alignment and to the headers size set below.
  std::vector<uint8_t> b(0x200, 0);
  b[0] = 'M', b[1] = 'Z';
  // The PE header offset 0x40 sits right after this 0x40-byte DOS area; the PE signature goes
  // there.
  pe::Put32(b, 0x3C, 0x40);
  pe::Put32(b, 0x40, 0x4550);
  pe::Put16(b, 0x44, 0x14C);  // i386
  pe::Put16(b, 0x46, 2);      // sections
  pe::Put16(b, 0x54, 0xE0);   // optional header size
  // The optional header starts at 0x40 + 4 signature bytes + 20 file-header bytes = 0x58.
  const size_t oh = 0x58;
  pe::Put16(b, oh, 0x10B);
  pe::Put32(b, oh + 32, 0x1000);  // section alignment
  pe::Put32(b, oh + 36, 0x200);   // file alignment
  pe::Put32(b, oh + 56, 0x3000);  // image size
  pe::Put32(b, oh + 60, 0x200);   // headers size
  pe::Put32(b, oh + 92, 16);      // data directories
  // Each data-directory entry is 8 bytes, so entry 2 (resources) starts 16 bytes into the table.
  pe::Put32(b, oh + 96 + 16, 0x2000);
  pe::Put32(b, oh + 96 + 20, static_cast<uint32_t>(rsrc.size()));
  const char* names[] = {".text", ".rsrc"};
  for (uint32_t i = 0; i < 2; ++i) {
    const std::vector<uint8_t> data = i == 0 ? std::vector<uint8_t>{0xC3} : rsrc;
    // Raw size is rounded up to the 0x200 file alignment; the 1-byte .text becomes 0x200.
    const uint32_t raw = static_cast<uint32_t>((data.size() + 0x1FF) & ~size_t{0x1FF});
    // Section headers follow the 0xE0-byte optional header, 40 bytes each.
    const size_t o = oh + 0xE0 + 40 * i;
    for (size_t k = 0; names[i][k]; ++k) b[o + k] = static_cast<uint8_t>(names[i][k]);
    pe::Put32(b, o + 8, static_cast<uint32_t>(data.size()));
    pe::Put32(b, o + 12, 0x1000 * (i + 1));
    pe::Put32(b, o + 16, raw);
    // Raw data starts at the current end of the file, so .text lands at 0x200 and .rsrc right
    // after its padded raw size.
    pe::Put32(b, o + 20, static_cast<uint32_t>(b.size()));
    pe::Put32(b, o + 36, 0x40000040);
    b.insert(b.end(), data.begin(), data.end());
    b.resize(b.size() + (raw - data.size()), 0);
  }
  // The checksum is computed last, over the finished bytes; the offset of its own field is passed
  // in.
  pe::Put32(b, oh + 64, ComputePeChecksum(b, oh + 64));
  return b;
}

std::vector<uint8_t> VariableListFile(bool nested) {
  TSubVariableList list;
  TVariable v;
  v.VarType = vtString;
  v.StringValue = u"text";
  list.Add(&v);
  v.VarType = vtInteger;
  v.IntValue = -7;
  list.Add(&v);
  v.VarType = vtFloat;
  v.FloatValue = 2.5;
  list.Add(&v);
  if (nested) {
    TSubVariableList* sub = list.AddSubList();
    v.VarType = vtBoolean;
    v.IntValue = -1;
    sub->Add(&v);
    // An empty sub-list inside the sub-list, so the nested seed reaches two levels and ends in an
    // empty list.
    sub->AddSubList();
  }
  MemoryStream out;
  // A save failure ends the program with status 1.
  if (!list.SaveToStream(out)) std::exit(1);
  return out.Bytes();
}

// Lines are joined as UTF-8 with a newline after each. A printing failure reports its message and
// exits with status 1.
std::string Script(const TVoActions& list) {
  std::vector<String> lines;
  String error;
  if (!PrintActionsScript(list, lines, error)) {
    std::fprintf(stderr, "cannot print: %s\n", ToUtf8(error).c_str());
    std::exit(1);
  }
  std::string text;
  for (const String& line : lines) text += ToUtf8(line) + "\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus CORPUS_DIR\n");
    return 2;
  }
  g_root = argv[1];
  // The platform and core services are installed, and designer mode set, before any project, form
  // or resource call.
  InstallDefaultPlatform();
  InstallCoreServices();
  Process().DesignerMode = true;

  // The empty project is written before SmallProject, giving the smallest project_stream seed.
  ResetProject(false, false, apstNone, 0);
  Put("project_stream", "empty.ksv", fuzz::ProjectFileBytes(nullptr));
  SmallProject(2);
  const std::vector<uint8_t> project = fuzz::ProjectFileBytes(nullptr);
  Put("project_stream", "small.ksv", project);
  // dump(1) indents with one space, which keeps the seed small and still line-structured.
  Put("json_import", "small.json", [] {
    std::string text = ProjectToJson(ZephraProject()).dump(1);
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  PutText("script_parser", "start.txt", Script(ZephraProject().OnStartActions));
  PutText("script_parser", "method.txt", Script(*ZephraProject().CustomMethods.ActionsGroup[0]));

  // Forms[1] is the one-button form and Forms[0] the rich one (see SmallProject).
  Put("form_block", "one_button.blk", *ZephraProject().Forms[1]->FormInfoData);
  Put("form_block", "four_objects.blk", *ZephraProject().Forms[0]->FormInfoData);

  // A built application: a program's bytes with the project appended.
  const fs::path exe = g_root / "built_app.tmp";
  {
    // The ofstream closes at the end of this block, so the program bytes are on disk before the
    // project is appended.
    std::vector<uint8_t> program = SmallImage();
    std::ofstream(exe, std::ios::binary).write(reinterpret_cast<const char*>(program.data()),
                                               static_cast<std::streamsize>(program.size()));
  }
  // WriteAppendedProject appends the current two-form project to the file written above.
  if (!WriteAppendedProject(FromUtf8(exe.string()), u"")) return 1;
  {
    std::ifstream in(exe, std::ios::binary);
    // The whole temporary file is read back as the built_app seed.
    Put("built_app", "small.exe", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  fs::remove(exe);
  // The project is reset after the built application is written.
  ResetProject(false, false, apstNone, 0);

  // The same image without the appended project seeds the resource reader.
  Put("pe_resources", "small.exe", SmallImage());
  Put("variable_list", "flat.vl", VariableListFile(false));
  Put("variable_list", "nested.vl", VariableListFile(true));
  return 0;
}
