// Writes examples/sample.ksv, the small project scripts/run.sh builds and
// starts: one form with a button that shows a message, a menu with an Exit
// item, a status bar and a project variable. Built on demand:
//   cmake --build build/native --target kv_components   (any native build)
//   g++ -std=c++20 -Isrc examples/make_sample.cpp -Lbuild/native/src \
//       -lkv_components -lkv_methods -lkv_actions -lkv_model -lkv_platform -lkv_base \
//       -o build/make_sample && build/make_sample examples/sample.ksv
#include <cstdio>

#include "components/FormModel.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

using namespace kv;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUT.ksv\n");
    return 2;
  }
  InstallDefaultPlatform();
  Process().DesignerMode = true;
  InstallFormModelHooks();
  ResetProject(false, false, apstScript, 0);
  TZephraProject& p = ZephraProject();
  p.AppTitle = u"Kestrova Sample";
  p.AppFileDescription = u"Kestrova sample application";
  p.AppCompanyName = u"Kestrova";
  p.AppLegalCopyright = u"Public domain";
  p.AppFileName = u"Sample";
  p.AppFileVersionMajor = 1;
  p.AppFileVersionMinor = 2;
  p.AppFileVersionRelease = 3;
  p.AppFileVersionBuild = 4;
  auto greeting = std::make_unique<TVariable>();
  greeting->VarName = u"Greeting";
  greeting->VarType = vtString;
  greeting->StringValue = u"Hello from Kestrova!";
  p.Variables.push_back(std::move(greeting));

  TFormModel form;
  form.Mode = ObjectMode::Designer;
  form.InitForm(u"Kestrova Sample", false);
  form.Width = 420;
  form.Height = 260;
  form.StatusPanels.push_back(TStatusPanelData{spaLeft, u"Ready", 200});
  auto file = std::make_unique<TMenuItemData>();
  file->Caption = u"&File";
  file->Hint = u"File";
  auto exit = std::make_unique<TMenuItemData>();
  exit->Caption = u"E&xit";
  exit->Hint = u"Exit";
  auto exitAction = std::make_unique<TVoAction>();
  exitAction->Command = ctExit;
  exit->OnClickActions.Actions.push_back(std::move(exitAction));
  file->Items.push_back(std::move(exit));
  form.MainMenu.push_back(std::move(file));

  auto button = NewVoObject();
  button->ObjectType = otStandardButton;
  button->ObjectName = u"Button1";
  auto message = std::make_unique<TVoAction>();
  message->Command = ctMessage;
  message->Param1 = u"Hello from Kestrova!";
  message->Param2 = u"Kestrova";
  button->OnClickActions.Actions.push_back(std::move(message));
  TVoObject& ref = *button;
  ref.Parent = form.PanelObject.get();
  form.PanelObject->Objects.push_back(std::move(button));
  if (!CreateObjectControl(ref, form.PanelObject.get(), &form, nullptr, ObjectMode::Designer)) return 1;
  ref.Left = 150;
  ref.Top = 80;
  ref.Width = 110;
  ref.Height = 30;

  auto data = std::make_unique<TFormData>();
  data->FormName = u"Form1";
  data->ObjectInfo = std::make_unique<TObjectInfo>();
  if (!form.SaveToFormData(*data)) return 1;
  p.Forms.push_back(std::move(data));
  if (!SaveProjectFile(FromUtf8(argv[1]))) return 1;
  std::printf("%s\n", argv[1]);
  return 0;
}
