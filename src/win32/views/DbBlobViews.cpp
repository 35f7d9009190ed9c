/*
 * Shows a database field's bytes in two kinds of control: DbImageView decodes them into a picture
 * and paints it itself in an owner-drawn window, and DbRichTextView streams them into a rich edit
 * control. Both read through link_, redisplay the current record in ShowRecord, and write back
 * through link_.SetValue with typing_ true only while that call runs. The rich text view gates
 * keystrokes, cuts and pastes with BeginChange before the control sees them, and writes its
 * document on focus loss or when the link asks for its data. On release of button 1, an object
 * without a popup menu of its own gets a built-in menu after its own mouse-up event.
 */
#include "win32/views/DbBlobViews.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "base/Guarded.h"
#include "model/Global.h"
#include "platform/NestedLoop.h"
#include "platform/Platform.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// Command identifiers returned by TrackPopupMenu with TPM_RETURNCMD; 0 stays free because the call
// returns 0 when the menu is dismissed without a choice.
enum : UINT { kLoad = 1, kCut = 2, kCopy = 3, kPaste = 4 };

// The popup of a data-aware blob control; answers the chosen command.
UINT TrackBuiltInMenu(HWND owner, bool image, bool canLoad, bool hasPicture, bool canPaste) {
  // Items that cannot act are greyed rather than left out, so the menu keeps the same shape
  // whatever the state.
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | (canLoad ? 0 : MF_GRAYED), kLoad, L"Load from File...\tCtrl+L");
  if (image) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (hasPicture ? 0 : MF_GRAYED), kCut, L"Cut\tCtrl+X");
    AppendMenuW(menu, MF_STRING | (hasPicture ? 0 : MF_GRAYED), kCopy, L"Copy\tCtrl+C");
    AppendMenuW(menu, MF_STRING | (canPaste ? 0 : MF_GRAYED), kPaste, L"Paste\tCtrl+V");
  }
  // The menu opens at the cursor, in screen coordinates as TrackPopupMenu expects.
  POINT pt;
  GetCursorPos(&pt);
  UINT chosen = 0;
  {
    // The guard is held only for the span of the menu's modal loop; TPM_RETURNCMD returns the
    // choice instead of posting WM_COMMAND, and TPM_NONOTIFY sends the owner no menu
    // notifications.
    NestedLoopGuard loop;
    chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x, pt.y, 0, owner, nullptr));
  }
  DestroyMenu(menu);
  return chosen;
}

// A popup menu with no items does not replace the built-in menu.
bool HasOwnPopup(const TVoObject& object) { return object.PopupMenu && !object.PopupMenu->Items.empty(); }

// Blob and text values give their bytes; no field, any other kind of value, or an exception from
// Value() give an empty string, which callers take as nothing to show.
std::string BlobBytes(const TFieldDataLink& link) {
  TDbField* f = link.Field();
  if (!f) return {};
  try {
    const DbValue& v = f->Value();
    if (v.kind == DbKind::Blob || v.kind == DbKind::Text) return v.s;
  } catch (const std::exception&) {
  }
  return {};
}

// A BMP file of a packed DIB (the clipboard's CF_DIB).
std::string BmpFromDib(const uint8_t* dib, size_t size) {
  // A block too short for the header gives an empty result, which callers treat as nothing pasted.
  if (size < sizeof(BITMAPINFOHEADER)) return {};
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib, sizeof header);
  // Palette length: biClrUsed when set, else 2 to the bit count for 8 bits or fewer (8 bits gives
  // 256 entries, 1024 bytes), else none.
  size_t colors = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? (size_t{1} << header.biBitCount) : 0;
  // With BI_BITFIELDS, a plain 40-byte header is followed by three DWORD masks (12 bytes); larger
  // headers hold the masks within biSize.
  size_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  BITMAPFILEHEADER file{};
  // The BMP file signature.
  file.bfType = 0x4D42;
  file.bfSize = static_cast<DWORD>(sizeof file + size);
  // Pixels start after the file header, info header, masks and palette: a 24-bit DIB with a
  // 40-byte header gives 14 + 40 = 54; an 8-bit one gives 14 + 40 + 1024 = 1078.
  file.bfOffBits = static_cast<DWORD>(sizeof file + header.biSize + masks + colors * sizeof(RGBQUAD));
  std::string out(reinterpret_cast<const char*>(&file), sizeof file);
  out.append(reinterpret_cast<const char*>(dib), size);
  return out;
}

// Passed to the callbacks as the stream cookie; reading uses in and at, writing uses out, and only
// the side in use is set.
struct StreamState {
  const std::string* in = nullptr;
  size_t at = 0;
  std::string* out = nullptr;
};

// Rich-edit stream callbacks: 0 goes on, anything else stops the stream.
DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) noexcept {
  *done = 0;
  // DWORD{1} is the result Guarded is given besides the lambda; by the rule above, a nonzero
  // result stops the stream.
  return Guarded("rich text stream", [&]() -> DWORD {
    auto* s = reinterpret_cast<StreamState*>(cookie);
    // A negative count is taken as 0; at the end of the input n becomes 0, which ends the stream.
    // at only grows by n, so it never passes size().
    size_t n = std::min<size_t>(static_cast<size_t>(std::max<LONG>(count, 0)), s->in->size() - s->at);
    std::memcpy(buffer, s->in->data() + s->at, n);
    s->at += n;
    *done = static_cast<LONG>(n);
    return 0;
  }, DWORD{1});
}

// Appends each chunk the control hands out; done reports the count as given.
DWORD CALLBACK WriteChunk(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) noexcept {
  *done = 0;
  return Guarded("rich text stream", [&]() -> DWORD {
    auto* s = reinterpret_cast<StreamState*>(cookie);
    if (count > 0) s->out->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
    *done = count;
    return 0;
  }, DWORD{1});
}

// Chosen once on the first call and kept in the static: the newer rich edit library, then the
// older one, then the plain EDIT class if neither loads.
const wchar_t* RichClass() {
  static const wchar_t* cls = [] {
    if (LoadLibraryW(L"msftedit.dll")) return L"RICHEDIT50W";
    if (LoadLibraryW(L"riched20.dll")) return L"RichEdit20W";
    return L"EDIT";
  }();
  return cls;
}

}  // namespace

// ---- DB image ----

DbImageView::DbImageView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBImageProps& props)
    : DbFieldView(object, parent, form), props_(props) {
  // If Create fails nothing is adopted and Handle() stays null, so later code works on a missing
  // window.
  auto control = std::make_shared<ui::Control>();
  if (control->Create(0, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, ParentWindow())) Adopt(std::move(control));
}

// Ends by showing the record again, since DataField may have changed.
void DbImageView::ApplyProperties(const ObjectProps&) {
  SetTabStopStyle(Handle(), props_.TabStop);
  SetClientEdgeStyle(Handle(), props_.BorderStyle == bsSingle);
  link_.FieldName = props_.DataField;
  link_.ReadOnly = props_.ReadOnly;
  ShowRecord();
}

void DbImageView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (name == u"DataField") {
    link_.FieldName = props_.DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = props_.ReadOnly;
  } else if (KeyIn(name, {u"Center", u"Color", u"Stretch", u"Font"})) {
    Redraw(h);
  } else if (name == u"BorderStyle") {
    SetClientEdgeStyle(h, props_.BorderStyle == bsSingle);
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, props_.TabStop);
  } else if (!KeyIn(name, {u"DataSetName", u"AutoDisplay", u"QuickDraw"})) {
    ApplyProperties(props);
  }
}

// An empty field clears the picture; bytes that fail to decode set damaged_ so Paint shows a note
// instead of a blank area.
void DbImageView::ShowRecord() {
  std::string bytes = BlobBytes(link_);
  picture_ = bytes.empty() ? nullptr
                           : ui::DecodePictureBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  damaged_ = !bytes.empty() && !picture_;
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void DbImageView::Paint(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  // The background is filled first with Color, falling back to the system window colour.
  FillRect(dc, &client, ui::SolidBrush(ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW))));
  if (picture_) {
    // Stretch wins over Center and fills the client area; Center puts the natural size in the
    // middle (100x50 in a 300x200 client lands at 100,75, negative offsets crop a larger picture
    // evenly); otherwise top-left.
    int w = picture_->Width(), h = picture_->Height();
    RECT dest{0, 0, w, h};
    if (props_.Stretch) {
      dest = client;
    } else if (props_.Center) {
      int x = (client.right - w) / 2, y = (client.bottom - h) / 2;
      dest = RECT{x, y, x + w, y + h};
    }
    picture_->Draw(dc, dest);
  } else if (damaged_) {
    HGDIOBJ old = SelectObject(dc, ui::FontOf(props_.Font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, L"(not a picture)", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
  // Drawn one pixel inside the edge only while this window has focus; the focus messages below
  // invalidate so it appears and goes.
  if (GetFocus() == Handle()) {
    RECT f = client;
    InflateRect(&f, -1, -1);
    DrawFocusRect(dc, &f);
  }
}

// Empty bytes store a null value, not an empty blob; ShowRecord runs on success and failure alike
// so the display matches what the field holds.
bool DbImageView::Store(std::string bytes) {
  String error;
  typing_ = true;
  bool ok = link_.SetValue(bytes.empty() ? DbValue::Null() : DbValue::Blob(std::move(bytes)), error);
  typing_ = false;
  if (!ok) ReportDataError(error);
  ShowRecord();
  return ok;
}

// The bytes are decoded only to check them before storing; a failed read or decode reports and
// stores nothing.
bool DbImageView::LoadPictureFile(StringView path) {
  std::string bytes;
  String error;
  if (!ReadPictureFile(path, bytes, error)) {
    ReportDataError(error);
    return false;
  }
  if (!ui::DecodePictureBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    ReportDataError(u"\"" + String(path) + u"\" is damaged or in a picture format that cannot be read.");
    return false;
  }
  return Store(std::move(bytes));
}

// Nothing happens when the field cannot be modified or the dialog is cancelled.
void DbImageView::LoadFromFile() {
  if (!link_.CanModify()) return;
  String name;
  if (!Dialogs().FileDialog(false,
                            u"All pictures|*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.ico;*.tif;*.tiff|Bitmaps (*.bmp)|*.bmp|"
                            u"PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF (*.gif)|*.gif|Icons (*.ico)|*.ico",
                            u"", name))
    return;
  LoadPictureFile(name);
}

// Without a picture or when the clipboard cannot be opened, nothing is copied.
void DbImageView::CopyToClipboard() {
  if (!picture_ || !OpenClipboard(Handle())) return;
  EmptyClipboard();
  // A 32-bit DIB of the drawn picture.
  int w = picture_->Width(), h = picture_->Height();
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  header.biHeight = h;  // bottom-up for the clipboard
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // Four bytes per pixel: a 10x10 picture takes 400 bytes after the 40-byte header.
  size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof header + pixels)) {
    auto* p = static_cast<uint8_t*>(GlobalLock(mem));
    std::memcpy(p, &header, sizeof header);
    HDC dc = GetDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = header;
    // GetDIBits writes the bitmap in the header's 32-bit layout right after the header in the same
    // block.
    GetDIBits(dc, picture_->Bitmap(), 0, static_cast<UINT>(h), p + sizeof header, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    GlobalUnlock(mem);
    // On success the clipboard owns the memory; it is freed here only when SetClipboardData fails.
    if (!SetClipboardData(CF_DIB, mem)) GlobalFree(mem);
  }
  CloseClipboard();
}

// A cut is a copy followed by storing an empty value, which leaves the field null.
void DbImageView::CutToClipboard() {
  if (!picture_ || !link_.CanModify()) return;
  CopyToClipboard();
  Store({});
}

// The clipboard block's size is checked against the blob limit before conversion; an empty
// conversion stores nothing.
void DbImageView::PasteFromClipboard() {
  if (!link_.CanModify() || !IsClipboardFormatAvailable(CF_DIB) || !OpenClipboard(Handle())) return;
  std::string bytes;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    size_t size = GlobalSize(data);
    if (const void* p = GlobalLock(data)) {
      String error;
      if (CheckBlobSize(static_cast<int64_t>(size), error)) bytes = BmpFromDib(static_cast<const uint8_t*>(p), size);
      else ReportDataError(error);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  if (!bytes.empty()) Store(std::move(bytes));
}

void DbImageView::MouseUp(int button, int x, int y) {
  // Other buttons, and objects with their own menu, only get the base handling; otherwise the
  // object's event runs before the modal menu opens.
  if (button != 1 || HasOwnPopup(object_)) return ObjectView::MouseUp(button, x, y);
  ObjectView::MouseUp(button, x, y);  // the object's event (it has no menu of its own)
  // Paste needs a modifiable field and a CF_DIB on the clipboard; Cut and Copy need a picture, and
  // Cut still checks CanModify itself.
  switch (TrackBuiltInMenu(Handle(), true, link_.CanModify(), picture_ != nullptr,
                           link_.CanModify() && IsClipboardFormatAvailable(CF_DIB))) {
    case kLoad: LoadFromFile(); break;
    case kCut: CutToClipboard(); break;
    case kCopy: CopyToClipboard(); break;
    case kPaste: PasteFromClipboard(); break;
    default: break;
  }
}

bool DbImageView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Base handling, then owner-draw painting, come first; what they consume does not reach the
  // switch.
  if (DbFieldView::Message(message, wParam, lParam, result)) return true;
  if (OwnerDrawMessage(Handle(), message, result, [this](HDC dc) { Paint(dc); })) return true;
  switch (message) {
    // A click gives this window keyboard focus so the Ctrl shortcuts reach it; false lets default
    // processing go on.
    case WM_LBUTTONDOWN:
      ::SetFocus(Handle());
      return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(Handle(), nullptr, FALSE);
      return false;
    case WM_KEYDOWN:
      // A negative GetKeyState means Ctrl is down; handled shortcuts return true so default
      // processing is skipped.
      if (GetKeyState(VK_CONTROL) < 0) {
        switch (wParam) {
          case 'L': LoadFromFile(); return true;
          case 'X': CutToClipboard(); return true;
          case 'C': CopyToClipboard(); return true;
          case 'V': PasteFromClipboard(); return true;
          default: break;
        }
      }
      return false;
    default:
      return false;
  }
}

// ---- DB rich text ----

DbRichTextView::DbRichTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoDBRichTextProps& props)
    : DbFieldView(object, parent, form), props_(props) {
  CreateControl(RichClass(), WS_EX_CLIENTEDGE, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL);
  window_->ClickOnRelease = true;
  // ENM_CHANGE makes the rich edit send EN_CHANGE, which Notified turns into changed_.
  if (Handle()) SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
  // The record is posted or left while the document still has the focus.
  link_.OnUpdateData = [this](String& error) { return WriteField(error); };
}

void DbRichTextView::ApplyProperties(const ObjectProps&) {
  SetTabStopStyle(Handle(), props_.TabStop);
  SetClientEdgeStyle(Handle(), props_.BorderStyle == bsSingle);
  if (HWND h = Handle()) {
    SendMessageW(h, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW))));
  }
  link_.FieldName = props_.DataField;
  link_.ReadOnly = props_.ReadOnly;
  ShowRecord();
}

void DbRichTextView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (!h) return;
  if (name == u"DataField") {
    link_.FieldName = props_.DataField;
    ShowRecord();
  } else if (name == u"ReadOnly") {
    link_.ReadOnly = props_.ReadOnly;
    // Read-only follows CanModify, not the ReadOnly property alone.
    SendMessageW(h, EM_SETREADONLY, link_.CanModify() ? FALSE : TRUE, 0);
  } else if (name == u"Color") {
    SendMessageW(h, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ui::ToColorRef(props_.Color, GetSysColor(COLOR_WINDOW))));
  } else if (name == u"BorderStyle") {
    SetClientEdgeStyle(h, props_.BorderStyle == bsSingle);
  } else if (name == u"TabStop") {
    SetTabStopStyle(h, props_.TabStop);
  } else if (!KeyIn(name, {u"DataSetName", u"AutoDisplay", u"Alignment", u"HideScrollBars", u"HideSelection",
                           u"ScrollBars", u"WordWrap"})) {
    // Bound when the form starts; the document carries its own paragraph
    // alignment; scroll bars, wrapping and selection keep the look the
    // control is made with.
    ApplyProperties(props);
  }
}

void DbRichTextView::StreamIn(const std::string& bytes) {
  if (!Handle()) return;
  // Bytes starting with "{\rtf" go in as RTF, anything else as plain text; updating_ keeps the
  // resulting EN_CHANGE from marking an edit.
  bool rtf = bytes.compare(0, 5, "{\\rtf") == 0;
  StreamState s;
  s.in = &bytes;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, ReadChunk};
  updating_ = true;
  SendMessageW(Handle(), EM_STREAMIN, rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&es));
  updating_ = false;
}

std::string DbRichTextView::StreamOut() {
  std::string out;
  if (!Handle()) return out;
  StreamState s;
  s.out = &out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, WriteChunk};
  // Always written out as RTF, even when the field held plain text.
  SendMessageW(Handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
  return out;
}

void DbRichTextView::ShowRecord() {
  // Cleared before loading; the load itself does not set it again because updating_ is raised.
  changed_ = false;
  StreamIn(BlobBytes(link_));
  if (Handle()) SendMessageW(Handle(), EM_SETREADONLY, link_.CanModify() ? FALSE : TRUE, 0);
}

bool DbRichTextView::WriteField(String& error) {
  if (!changed_) return true;
  TDbField* f = link_.Field();
  if (!f) return true;
  std::string rtf = StreamOut();
  typing_ = true;
  // A blob field whose type is not a string type gets a Blob value; others get Text. On failure
  // changed_ stays set so a later focus loss or update tries again.
  bool ok = link_.SetValue(f->IsBlob() && !IsStringFieldType(f->DataType) ? DbValue::Blob(rtf) : DbValue::Text(rtf), error);
  typing_ = false;
  if (ok) changed_ = false;
  return ok;
}

bool DbRichTextView::LoadDocumentFile(StringView path) {
  std::string bytes;
  String error;
  if (!ReadBlobFile(path, bytes, error)) {
    ReportDataError(error);
    return false;
  }
  // Order: read the file, start the edit (beep if refused), stream it in, mark it changed, then
  // write it to the field.
  if (!BeginChange()) {
    MessageBeep(MB_OK);
    return false;
  }
  StreamIn(bytes);
  changed_ = true;
  if (!WriteField(error)) {
    ReportDataError(error);
    return false;
  }
  return true;
}

void DbRichTextView::LoadFromFile() {
  if (!link_.CanModify()) return;
  String name;
  if (Dialogs().FileDialog(false, u"Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt", u"", name))
    LoadDocumentFile(name);
}

void DbRichTextView::MouseUp(int button, int x, int y) {
  if (button != 1 || HasOwnPopup(object_)) return ObjectView::MouseUp(button, x, y);
  ObjectView::MouseUp(button, x, y);
  if (TrackBuiltInMenu(Handle(), false, link_.CanModify(), false, false) == kLoad) LoadFromFile();
}

bool DbRichTextView::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (DbFieldView::Message(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_KILLFOCUS: {
      String error;
      // A failed write is reported, but the focus change goes on.
      if (!WriteField(error)) ReportDataError(error);
      return false;
    }
    case WM_KEYDOWN:
      if (wParam == 'L' && GetKeyState(VK_CONTROL) < 0) {
        LoadFromFile();
        return true;
      }
      // Escape during an edit goes to link_.Reset and is consumed.
      if (wParam == VK_ESCAPE && link_.Editing()) {
        link_.Reset();
        return true;
      }
      // Delete gives no WM_CHAR, so it is gated here; a refused Delete is swallowed.
      if (wParam == VK_DELETE && !BeginChange()) return true;
      return false;
    case WM_CHAR:
      // Escape and Tab pass through without starting an edit.
      if (wParam == VK_ESCAPE || wParam == VK_TAB) return false;
      if (!BeginChange()) {
        MessageBeep(MB_OK);
        return true;
      }
      return false;
    case WM_PASTE:
    case WM_CUT:
      // Cut and paste are consumed when the edit cannot start.
      return !BeginChange();
    default:
      return false;
  }
}

bool DbRichTextView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // EN_CHANGE comes as a WM_COMMAND notification; changes made while streaming in are ignored
  // through updating_.
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    if (!updating_) {
      changed_ = true;
      RaiseChange();
    }
    result = 0;
    return true;
  }
  return false;
}

}  // namespace kv::views
