/*
 * Builds and runs the modal disc-writing dialog over a DiscBurner. The controls pass the user's
 * choices and commands to the burner, and the burner's Changed callback redraws the whole window
 * state through Show. Work from other threads reaches the window through WindowWork: the frame
 * hands its posted message back to RunPosted on the window's thread. The drives are wrapped in
 * PostedDrives on that same work queue. Run must create the frame and attach the work before
 * opening the burner, and the modal loop ends once CloseIfIdle sets closed_.
 */
#include "win32/cdmenu/CdBurnerForm.h"

#include <windows.h>
#include <commctrl.h>

#include "cdmenu/DiscBurner.h"
#include "platform/Platform.h"
#include "win32/Win32Platform.h"
#include "win32/cdmenu/BurnerIcons.h"
#include "win32/cdmenu/Imapi2Drives.h"
#include "win32/cdmenu/PostedDrives.h"
#include "win32/cdmenu/WindowWork.h"
#include "win32/ui/DialogParts.h"
#include "win32/ui/MessageLoop.h"

namespace kv::cdmenu {
namespace {

using ui::Notify;

constexpr const wchar_t* kCaption = L"Burn CD/DVD";
constexpr int kWidth = 560, kHeight = 400;
constexpr int kItemHeight = 18;  // the drive list's entries
constexpr int kTextIndent = 20;  // an entry's text, right of its icon
constexpr int kDriveListId = 100;

// The drive list draws each entry with the drive icon at its left.
class DriveListDraw : public ui::InputHandler {
 public:
  DriveListDraw(HICON icon, std::function<void()> changed) : icon_(icon), changed_(std::move(changed)) {}
  bool Notified(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    // A selection change is reported but not consumed, so the message still reaches the
    // WM_DRAWITEM test and returns false.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) changed_();
    if (message != WM_DRAWITEM) return false;
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
  }

 private:
  void Draw(const DRAWITEMSTRUCT& d) {
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An itemID of -1 marks an empty list or edit area, so only the background is painted.
    if (d.itemID == static_cast<UINT>(-1)) return;
    // Centres the 16-pixel icon vertically: an 18-pixel entry places it 1 pixel below the top.
    const int top = d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - 16) / 2;
    if (icon_) DrawIconEx(d.hDC, d.rcItem.left + 2, top, icon_, 16, 16, 0, nullptr, DI_NORMAL);
    const auto length = SendMessageW(d.hwndItem, CB_GETLBTEXTLEN, d.itemID, 0);
    // The buffer holds the length plus a terminator. An error or an empty entry leaves a single
    // null, and the resize trims the buffer to the text actually copied.
    std::wstring text(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
    if (length > 0) SendMessageW(d.hwndItem, CB_GETLBTEXT, d.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT r = d.rcItem;
    r.left += kTextIndent;
    DrawTextW(d.hDC, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
  }

  HICON icon_;
  std::function<void()> changed_;
};

class BurnerDialog {
 public:
  // posted_ and burner_ take work_ by reference; work_ is declared first, so it is built before
  // them.
  explicit BurnerDialog(IDiscDrives& drives) : posted_(drives, work_), burner_(posted_, work_) {}
  ~BurnerDialog() {
    // Unhooks the burner's callback and the work's window first, so nothing reaches the frame
    // while it closes.
    burner_.Changed = nullptr;
    work_.Attach(nullptr);
    if (frame_) frame_->Close();
    if (images_) ImageList_Destroy(images_);
    if (driveIcon_) DestroyIcon(driveIcon_);
  }

  bool Run(const String& dir, const String& label, const String& projectFile) {
    if (!Create()) return false;
    // Attaching the window before Open lets any work the burner posts while opening reach this
    // frame.
    work_.Attach(frame_->Handle());
    // The layout, the drives and their messages come before the dialog shows.
    burner_.Open(dir, label, projectFile);
    // The callback is set only after Open, so the explicit Show that follows displays Open's
    // results once.
    burner_.Changed = [this] { Show(); };
    Show();
    frame_->Show();
    // CloseIfIdle sets closed_ and wakes the frame, so the loop tests the condition again.
    ui::RunModalLoop(frame_->Handle(), [this] { return closed_; });
    // True whenever the window was created, whatever happened inside it.
    return true;
  }

 private:
  std::shared_ptr<ui::Control> AddButton(const wchar_t* text, int y, std::function<void()> click,
                                         Notify::Role role = Notify::Role::None) {
    // Every button sits in the right column at x = 446 and measures 102 by 26 pixels.
    auto b = frame_->Add(L"BUTTON", text, WS_TABSTOP, 446, y, 102, 26);
    frame_->On(*b, BN_CLICKED, std::move(click), role);
    return b;
  }

  bool Create() {
    frame_ = std::make_shared<ui::DialogFrame>();
    // A close request from the window follows the same idle rule as the Close button.
    frame_->OnClose = [this] { CloseIfIdle(); };
    frame_->OnMessage = [this](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
      if (message == win::WindowWork::kMessage) {
        work_.RunPosted();
        return true;
      }
      // Sets the height of the owner-drawn combo entries; any other control measured here keeps
      // its default.
      if (message == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m->CtlType != ODT_COMBOBOX) return false;
        m->itemHeight = kItemHeight;
        result = TRUE;
        return true;
      }
      return false;
    };
    if (!frame_->CreateFrame(kCaption, kWidth, kHeight)) return false;
    ui::DialogFrame& f = *frame_;
    // The dialog owns this icon and destroys it in its destructor, after the list that draws it.
    driveIcon_ = win::SmallDriveIcon();
    f.Add(L"STATIC", L"Device:", 0, 12, 12, 300, 16);
    drives_ = f.Add(L"COMBOBOX", L"",
                    WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 12, 30, 300,
                    200);
    // On each change, forwards the list's current selection index to the burner; CB_GETCURSEL
    // gives -1 when nothing is selected.
    driveDraw_ = std::make_unique<DriveListDraw>(driveIcon_, [this] {
      burner_.SelectDrive(static_cast<int>(SendMessageW(drives_->Handle(), CB_GETCURSEL, 0, 0)));
    });
    drives_->Input = driveDraw_.get();
    // Drawing requests name their control by its id: the list needs one.
    SetWindowLongPtrW(drives_->Handle(), GWLP_ID, kDriveListId);
    f.Add(L"STATIC", L"Write Speed:", 0, 324, 12, 110, 16);
    speeds_ = f.Add(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 324, 30, 110, 200);
    f.On(*speeds_, CBN_SELCHANGE, [this] {
      burner_.SelectSpeed(static_cast<int>(SendMessageW(speeds_->Handle(), CB_GETCURSEL, 0, 0)));
    });
    log_ = f.Add(WC_LISTVIEWW, L"",
                 WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 12, 64, 422, 270,
                 WS_EX_CLIENTEDGE);
    // An entry's image index is its icon number minus one, as Show computes it.
    images_ = win::LogImageList();
    SendMessageW(log_->Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
    SendMessageW(log_->Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The single column spans the list's 422 pixels less 4 and the width of a vertical scroll bar.
    column.cx = 422 - 4 - GetSystemMetrics(SM_CXVSCROLL);
    SendMessageW(log_->Handle(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    status_ = f.Add(L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_SUNKEN | SS_ENDELLIPSIS, 12, 342, 422, 20);
    progress_ = f.Add(PROGRESS_CLASSW, L"", 0, 12, 370, 422, 18);
    // A range of 0 to 100 for the value Show sets from burner_.Progress().
    SendMessageW(progress_->Handle(), PBM_SETRANGE32, 0, 100);
    write_ = AddButton(L"&Write", 30, [this] { burner_.Write(); });
    abort_ = AddButton(L"&Abort", 62, [this] { burner_.Abort(); });
    saveIso_ = AddButton(L"&Save ISO File...", 94, [this] { SaveIso(); });
    erase_ = AddButton(L"&Quick Erase", 126, [this] { burner_.QuickErase(); });
    eject_ = AddButton(L"&Eject", 158, [this] { burner_.Eject(); });
    closeTray_ = AddButton(L"Close &Tray", 190, [this] { burner_.CloseTray(); });
    // Close acts as the dialog's cancel button and applies the same idle check.
    close_ = AddButton(L"&Close", 362, [this] { CloseIfIdle(); }, Notify::Role::Cancel);
    return true;
  }

  // Closes unless an operation runs (after an erase error the dialog may
  // close while the erase ends).
  void CloseIfIdle() {
    // While UnloadOk refuses, the dialog stays open and closed_ stays false.
    if (!burner_.UnloadOk()) return;
    closed_ = true;
    frame_->Wake();
  }

  void SaveIso() {
    String file;
    // The burner receives the save request only when the user picks a file.
    if (Dialogs().FileDialog(true, u"ISO File (*.iso)|*.iso", u"iso", file)) burner_.SaveIso(file);
  }

  // A list's entries, rebuilt only when they changed.
  static void ShowList(HWND combo, const std::vector<ListEntry>& entries, std::vector<String>& shown, int selected) {
    std::vector<String> texts;
    for (const ListEntry& e : entries) texts.push_back(e.text);
    // Comparing the texts avoids rebuilding the list when its entries are unchanged.
    if (texts != shown) {
      SendMessageW(combo, CB_RESETCONTENT, 0, 0);
      for (const String& t : texts) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(t).c_str()));
      shown = std::move(texts);
    }
    // The selection is set only when it differs; a selected value of -1 clears it.
    if (SendMessageW(combo, CB_GETCURSEL, 0, 0) != selected) SendMessageW(combo, CB_SETCURSEL, selected, 0);
  }

  // The burner's state on the window.
  void Show() {
    ShowList(drives_->Handle(), burner_.Drives(), shownDrives_, burner_.SelectedDrive());
    ShowList(speeds_->Handle(), burner_.Speeds(), shownSpeeds_, burner_.SelectedSpeed());
    const auto& log = burner_.Log();
    const HWND list = log_->Handle();
    // Appends only the entries past shownLog_, the count already in the list, scrolling each one
    // into view.
    for (; shownLog_ < log.size(); ++shownLog_) {
      std::wstring text = W(log[shownLog_].text);
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = static_cast<int>(shownLog_);
      item.pszText = text.data();
      const int icon = log[shownLog_].icon;
      // Icon numbers from liFolder to liSuccess map to image index icon - 1; any other number
      // shows no image.
      item.iImage = icon >= iso::liFolder && icon <= iso::liSuccess ? icon - 1 : I_IMAGENONE;
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(shownLog_), FALSE);
    }
    const std::wstring status = W(burner_.Status());
    // The status text is set only when it changed.
    if (ui::WindowText(status_->Handle()) != status) SetWindowTextW(status_->Handle(), status.c_str());
    SendMessageW(progress_->Handle(), PBM_SETPOS, static_cast<WPARAM>(burner_.Progress()), 0);
    const bool drive = burner_.WriteEnabled();
    // Write, Quick Erase, Eject and Close Tray are enabled or disabled together by WriteEnabled.
    for (const auto& b : {write_, erase_, eject_, closeTray_}) EnableWindow(b->Handle(), drive);
    EnableWindow(saveIso_->Handle(), burner_.SaveIsoEnabled());
    EnableWindow(close_->Handle(), burner_.SaveIsoEnabled());
    EnableWindow(abort_->Handle(), burner_.AbortEnabled());
    EnableWindow(drives_->Handle(), burner_.DriveListEnabled());
    EnableWindow(speeds_->Handle(), burner_.SpeedListEnabled());
  }

  // Destroyed last to first: the burner (cancelling its image writer), the
  // posted drives, then the work, which waits for the writer.
  win::WindowWork work_;
  win::PostedDrives posted_;
  DiscBurner burner_;
  std::shared_ptr<ui::DialogFrame> frame_;
  std::unique_ptr<DriveListDraw> driveDraw_;
  std::shared_ptr<ui::Control> drives_, speeds_, log_, status_, progress_, write_, abort_, saveIso_, erase_, eject_,
      closeTray_, close_;
  std::vector<String> shownDrives_, shownSpeeds_;
  size_t shownLog_ = 0;
  HIMAGELIST images_ = nullptr;
  HICON driveIcon_ = nullptr;
  bool closed_ = false;
};

}  // namespace

// Runs the dialog over drives supplied by the caller, who keeps them alive for the whole call.
bool BurnCD(const String& dir, const String& cdLabel, const String& proFileName, IDiscDrives& drives) {
  BurnerDialog dialog(drives);
  return dialog.Run(dir, cdLabel, proFileName);
}

bool BurnCD(const String& dir, const String& cdLabel, const String& proFileName) {
  // The default drives are created here and live past Run, until the reset below.
  auto drives = std::make_unique<win::Imapi2Drives>();
  BurnerDialog dialog(*drives);
  const bool shown = dialog.Run(dir, cdLabel, proFileName);
  // The service's thread ends (after any erase still running) while the
  // dialog can still take its last events.
  drives.reset();
  return shown;
}

}  // namespace kv::cdmenu
