/*
 * Builds and runs the CD menu options dialog over a CdMenuOptions record, in one of two layouts
 * chosen by IsSetCDInfo. OptionsDialog creates the controls in Create and copies them back into
 * the options in Read whenever the file name or label changes or OK is pressed. Run's modal loop
 * ends once Finish sets an answer. GetCDMenuProjectSettings and SetCDInfo each fill a record, run
 * the dialog, close it, and only then hand the results on.
 */
#include "win32/cdmenu/CdMenuProjectForm.h"

#include <windows.h>
#include <shlobj.h>

#include "cdmenu/CdMenuOptions.h"
#include "model/Global.h"
#include "model/Project.h"
#include "platform/Platform.h"
#include "win32/Win32Platform.h"
#include "win32/ui/DialogParts.h"
#include "win32/ui/MessageLoop.h"

namespace kv::cdmenu {
namespace {

using ui::Notify;
using ui::WindowText;

constexpr const wchar_t* kCaption = L"Zephra CD Menu Project Options";
constexpr const wchar_t* kNote =
    L"The project folder is what is written to the disc. The file name is the application that starts when "
    L"the disc is inserted. The disc icon and the disc label are what Windows shows for the disc.";
constexpr int kWidth = 440;

class OptionsDialog {
 public:
  explicit OptionsDialog(CdMenuOptions& options) : o_(options) {}
  ~OptionsDialog() {
    // The dialog owns its frame window and the icon handle now in the preview, so both are
    // released here when Run returns or creation fails.
    if (frame_) frame_->Close();
    if (icon_) DestroyIcon(icon_);
  }

  // Shows the dialog until OK is confirmed or it is cancelled.
  bool Run() {
    if (!Create()) return false;
    // The loop checks the answer only after it takes a message, which is why Finish posts a
    // wake-up message after setting the answer.
    ui::RunModalLoop(frame_->Handle(), [this] { return answer_ != Answer::None; });
    return answer_ == Answer::Ok;
  }

 private:
  enum class Answer { None, Ok, Cancel };

  void Finish(Answer answer) {
    answer_ = answer;
    frame_->Wake();
  }

  bool Create() {
    const bool info = o_.IsSetCDInfo;
    // The 58 pixels make room for the Forms group box, which spans 230 to 280. The note and
    // buttons move down by it: the window is 388 high for a new project and 330 for disc
    // information.
    const int formsShift = info ? 0 : 58;  // the form choices show in new-project mode only
    frame_ = std::make_shared<ui::DialogFrame>();
    frame_->OnClose = [this] { Finish(Answer::Cancel); };
    if (!frame_->CreateFrame(kCaption, kWidth, 330 + formsShift)) return false;
    ui::DialogFrame& f = *frame_;
    const DWORD edit = WS_TABSTOP | ES_AUTOHSCROLL;
    f.Add(L"STATIC", L"Project Folder:", 0, 12, 12, 200, 16);
    folder_ = f.Add(L"EDIT", W(o_.Folder), edit | (info ? ES_READONLY : 0), 12, 30, 330, 22, WS_EX_CLIENTEDGE);
    auto selectFolder = f.Add(L"BUTTON", L"&Select...", WS_TABSTOP | (info ? WS_DISABLED : 0), 350, 29, 78, 24);
    f.On(*selectFolder, BN_CLICKED, [this] { SelectFolder(); });
    f.Add(L"STATIC", info ? L"Executable File Name:" : L"File Name:", 0, 12, 62, 200, 16);
    fileName_ = f.Add(L"EDIT", W(o_.FileName), edit | (info ? ES_READONLY : 0), 12, 80, 330, 22, WS_EX_CLIENTEDGE);
    f.On(*fileName_, EN_CHANGE, [this] { ShowPreview(); });
    f.Add(L"STATIC", L"Disc Icon:", 0, 12, 112, 200, 16);
    iconView_ = f.Add(L"STATIC", L"", SS_ICON | SS_CENTERIMAGE, 12, 130, 40, 40, WS_EX_CLIENTEDGE);
    iconPath_ = f.Add(L"STATIC", L"", SS_PATHELLIPSIS | SS_CENTERIMAGE | SS_SUNKEN, 60, 139, 282, 22);
    auto selectIcon = f.Add(L"BUTTON", L"&Select...", WS_TABSTOP, 350, 138, 78, 24);
    f.On(*selectIcon, BN_CLICKED, [this] { SelectIcon(); });
    f.Add(L"STATIC", L"Disc Label:", 0, 12, 180, 200, 16);
    label_ = f.Add(L"EDIT", W(o_.Label), edit, 12, 198, 330, 22, WS_EX_CLIENTEDGE);
    f.On(*label_, EN_CHANGE, [this] { ShowPreview(); });
    if (!info) {
      f.Add(L"BUTTON", L"Forms", BS_GROUPBOX, 12, 230, 416, 50);
      main_ = f.Add(L"BUTTON", L"Main", BS_AUTOCHECKBOX | WS_DISABLED, 24, 252, 90, 20);
      splash_ = f.Add(L"BUTTON", L"Splash Screen", BS_AUTOCHECKBOX | WS_TABSTOP, 124, 252, 120, 20);
      background_ = f.Add(L"BUTTON", L"Full Screen Background", BS_AUTOCHECKBOX | WS_TABSTOP, 254, 252, 166, 20);
      // Main is always checked and cannot be changed. Read never reads it back, so the Main value
      // returned for a new project is whatever the options already held.
      SendMessageW(main_->Handle(), BM_SETCHECK, BST_CHECKED, 0);
      SendMessageW(splash_->Handle(), BM_SETCHECK, o_.SplashScreen ? BST_CHECKED : BST_UNCHECKED, 0);
      SendMessageW(background_->Handle(), BM_SETCHECK, o_.FullScreenBackground ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    f.Add(L"STATIC", kNote, SS_LEFT, 12, 232 + formsShift, 416, 44);
    // The autorun file as it will be written: kept up to date, not shown.
    preview_ = f.Add(L"EDIT", L"", ES_MULTILINE | ES_READONLY, 12, 232 + formsShift, 416, 44);
    ShowWindow(preview_->Handle(), SW_HIDE);
    auto ok = f.Add(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 262, 292 + formsShift, 80, 26);
    f.On(*ok, BN_CLICKED, [this] { Confirm(); }, Notify::Role::Default);
    auto cancel = f.Add(L"BUTTON", L"Cancel", WS_TABSTOP, 348, 292 + formsShift, 80, 26);
    f.On(*cancel, BN_CLICKED, [this] { Finish(Answer::Cancel); }, Notify::Role::Cancel);
    // Disc information: the icon already in the folder, none chosen.
    if (info) ShowIcon(o_.Folder + u"\\autorun.ico", false);
    ShowPreview();
    // Focus starts on the label in disc-information mode, because the folder field is read-only
    // there.
    frame_->Show((info ? label_ : folder_)->Handle());
    return true;
  }

  // The fields into the options.
  void Read() {
    // In disc-information mode the folder and file name cannot change and the form check boxes
    // were never created, so only the label is read.
    if (!o_.IsSetCDInfo) {
      o_.Folder = FromW(WindowText(folder_->Handle()).c_str());
      o_.FileName = FromW(WindowText(fileName_->Handle()).c_str());
      o_.SplashScreen = SendMessageW(splash_->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
      o_.FullScreenBackground = SendMessageW(background_->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    o_.Label = FromW(WindowText(label_->Handle()).c_str());
  }

  void ShowPreview() {
    // The change handlers are bound before the check boxes and the preview exist; until preview_
    // is set, Read could reach controls that are still null, so it is not called.
    if (!preview_) return;
    Read();
    SetWindowTextW(preview_->Handle(), W(AutorunPreview(o_)).c_str());
  }

  // Previews the icon of path (empty when it cannot be shown); chosen: it
  // becomes the icon to copy and its path is shown.
  void ShowIcon(const String& path, bool chosen) {
    // A path that does not load as a 32 by 32 icon gives a null handle, which clears the preview.
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, W(path).c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    SendMessageW(iconView_->Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // Setting an icon may resize the static control, so it is put back to its 40 by 40 frame.
    SetWindowPos(iconView_->Handle(), nullptr, 0, 0, 40, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The old handle is destroyed only after the new one is in the control, so the control never
    // shows a destroyed icon.
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
    if (chosen) {
      o_.IconFile = path;
      SetWindowTextW(iconPath_->Handle(), W(path).c_str());
    }
  }

  void SelectFolder() {
    String folder = Trim(FromW(WindowText(folder_->Handle()).c_str()));
    if (folder.empty()) {
      // An empty field starts the folder picker in a subfolder of the user's documents folder, if
      // the shell can report that folder; otherwise it starts empty.
      String documents = Platform().shell ? Platform().shell->SpecialFolderPath(CSIDL_PERSONAL) : String();
      if (!documents.empty()) folder = documents + u"\\Merrowin Kestrova Projects";
    }
    // The field changes only when the picker is confirmed.
    if (Dialogs().SelectFolder(folder, u"Zephra CD Menu Project Folder")) SetWindowTextW(folder_->Handle(), W(folder).c_str());
  }

  void SelectIcon() {
    String file = o_.IconFile;
    // The file dialog starts from the icon chosen so far and writes the picked path back into
    // file.
    if (Dialogs().FileDialog(false, u"Icons (*.ico)|*.ico", u"ico", file)) ShowIcon(file, true);
  }

  void Confirm() {
    Read();
    if (o_.IsSetCDInfo) {
      // The copy, the questions and the keys follow once the dialog is closed.
      Finish(Answer::Ok);
      return;
    }
    CdField focus = CdField::None;
    // When the checks fail, ConfirmNewProject names the field at fault in focus. The dialog then
    // stays open with that field focused; with None, focus does not move.
    if (ConfirmNewProject(o_, focus)) {
      Finish(Answer::Ok);
      return;
    }
    if (focus == CdField::Folder) SetFocus(folder_->Handle());
    if (focus == CdField::FileName) SetFocus(fileName_->Handle());
  }

  CdMenuOptions& o_;
  Answer answer_ = Answer::None;
  std::shared_ptr<ui::DialogFrame> frame_;
  std::shared_ptr<ui::Control> folder_, fileName_, iconView_, iconPath_, label_, main_, splash_, background_,
      preview_;
  HICON icon_ = nullptr;
};

}  // namespace

bool GetCDMenuProjectSettings(String& folder, String& fileName, bool& fm, bool& fs, bool& fb) {
  CdMenuOptions o;
  // The designer folder is the directory of the running executable, left unset when there is no
  // system platform.
  if (Platform().system) o.DesignerFolder = ExtractFileDir(Platform().system->ExecutablePath());
  {
    // The block scope closes the dialog window before the results are copied out.
    OptionsDialog dialog(o);
    if (!dialog.Run()) return false;
  }
  folder = o.Folder;
  // Only the file name is trimmed; the folder is returned as typed.
  fileName = Trim(o.FileName);
  fm = o.Main;
  fs = o.SplashScreen;
  fb = o.FullScreenBackground;
  return true;
}

bool SetCDInfo(String& cdl) {
  CdMenuOptions o = DiscInformationOptions(Process().ProjectFileName, ZephraProject().AppFileName);
  {
    OptionsDialog dialog(o);
    if (!dialog.Run()) return false;
  }
  return ConfirmDiscInformation(o, cdl);
}

}  // namespace kv::cdmenu
