/*
 * Wraps the Win32 edit and rich edit controls as views of edit, memo and rich text records.
 * TextBoxView holds the shared steps: creating the control with a client edge, writing text with
 * updating_ raised, rewriting style bits with the right refresh, and answering the control's
 * colour messages from color_ and font_. Each subclass's ApplyProperties pushes its whole props_
 * record into the control. ApplyProperty handles one named key and falls back to the full apply
 * for keys it neither handles nor lists as ignored. ReadLiveState copies the control's text back
 * into props_, and rich text moves bytes in and out through a StreamBuffer cursor and the stream
 * callbacks.
 */
#include "win32/views/EditViews.h"

#include <richedit.h>

#include <algorithm>

#include "base/Guarded.h"
#include "win32/Win32Platform.h"
#include "win32/ui/Gdi.h"
#include "win32/views/PropertyKeys.h"

namespace kv::views {
namespace {

// ssBoth sets both scroll bits, ssHorizontal or ssVertical sets one, and any other value sets
// none.
DWORD ScrollStyle(uint8_t bars) {
  return (bars == ssHorizontal || bars == ssBoth ? WS_HSCROLL : 0) |
         (bars == ssVertical || bars == ssBoth ? WS_VSCROLL : 0);
}

// The styles of an edit box's letter case and tab stop.
DWORD BoxStyle(const TEditBoxFields& box) {
  // CharCase 1 gives upper case and 2 gives lower case; any other value gives neither.
  return (box.CharCase == 1 ? ES_UPPERCASE : box.CharCase == 2 ? ES_LOWERCASE : 0) | (box.TabStop ? WS_TABSTOP : 0);
}

DWORD AlignStyle(uint8_t alignment) {
  // taRightJustify and taCenter map to their edit styles; every other value is left aligned.
  return alignment == taRightJustify ? ES_RIGHT : alignment == taCenter ? ES_CENTER : ES_LEFT;
}

// Lines as stored end each with CR LF; the control holds them without the
// last one's ending.
std::wstring LinesToText(const String& lines) {
  std::wstring text = W(lines);
  // Only one trailing CR LF is removed, so "a\r\nb\r\n" becomes "a\r\nb"; text without a final
  // ending is kept as it is.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, L"\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

// This is the reverse of LinesToText. An empty control gives an empty String, not a lone CR LF.
String TextToLines(const std::wstring& text) {
  if (text.empty()) return {};
  String lines = FromW(text.c_str());
  // One CR LF is appended unless the text already ends with one, so "a\r\nb" becomes "a\r\nb\r\n".
  if (lines.size() < 2 || lines.compare(lines.size() - 2, 2, u"\r\n") != 0) lines += u"\r\n";
  return lines;
}

const wchar_t* RichEditClass() {
  // The static initialiser runs once, on the first call, and the loaded library is never freed. If
  // neither rich edit library loads, the plain EDIT class is used.
  static const wchar_t* cls = [] {
    if (LoadLibraryW(L"msftedit.dll")) return L"RICHEDIT50W";
    if (LoadLibraryW(L"riched20.dll")) return L"RichEdit20W";
    return L"EDIT";
  }();
  return cls;
}

// This is the cursor shared with the stream callbacks: in and at are for reading, and out is for
// writing. Each stream sets only the side it uses.
struct StreamBuffer {
  const std::vector<uint8_t>* in = nullptr;
  size_t at = 0;
  std::vector<uint8_t>* out = nullptr;
};

// Rich-edit stream callbacks: 0 goes on, anything else stops the stream.
DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) noexcept {
  *done = 0;
  return Guarded("rich text stream", [&]() -> DWORD {
    auto* b = reinterpret_cast<StreamBuffer*>(cookie);
    // Copies at most count bytes and at most what remains, and a negative count is taken as 0. For
    // 10 bytes and count 4, the calls deliver 4, 4, 2 and then 0, and the 0 ends the stream.
    size_t n = std::min<size_t>(static_cast<size_t>(std::max<LONG>(count, 0)), b->in->size() - b->at);
    std::copy_n(b->in->data() + b->at, n, buffer);
    b->at += n;
    *done = static_cast<LONG>(n);
    return 0;
  }, DWORD{1});
}

DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) noexcept {
  *done = 0;
  return Guarded("rich text stream", [&]() -> DWORD {
    auto* b = reinterpret_cast<StreamBuffer*>(cookie);
    // Every byte the control hands over is appended, and all count bytes are reported as taken.
    if (count > 0) b->out->insert(b->out->end(), buffer, buffer + count);
    *done = count;
    return 0;
  }, DWORD{1});
}

}  // namespace

bool TextBoxView::Create(const wchar_t* className, DWORD style) {
  if (!CreateControl(className, WS_EX_CLIENTEDGE, style)) return false;
  window_->ClickOnRelease = true;
  return true;
}

void TextBoxView::SetText(const std::wstring& text) {
  if (!Handle()) return;
  // updating_ is true only while the view itself writes the text, which covers the EN_CHANGE that
  // SetWindowTextW sends synchronously.
  updating_ = true;
  SetWindowTextW(Handle(), text.c_str());
  updating_ = false;
}

void TextBoxView::SetStyleBits(LONG_PTR mask, LONG_PTR bits) {
  HWND h = Handle();
  if (!h) return;
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  // Bits inside mask are replaced by bits, and bits outside it are kept. An unchanged style
  // returns early, with no refresh.
  LONG_PTR want = (style & ~mask) | bits;
  if (want == style) return;
  SetWindowLongPtrW(h, GWL_STYLE, want);
  // Scroll bars change the frame; the other bits (case, alignment, tab
  // stop) only what is drawn.
  if ((want ^ style) & (WS_HSCROLL | WS_VSCROLL))
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  else if (IsWindowVisible(h))
    InvalidateRect(h, nullptr, TRUE);
}

void TextBoxView::SetClientEdge(bool on) {
  HWND h = Handle();
  if (!h) return;
  LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
  // on adds WS_EX_CLIENTEDGE and off removes it. SWP_FRAMECHANGED makes the window recompute its
  // non-client area, so the border appears or goes.
  LONG_PTR want = on ? ex | WS_EX_CLIENTEDGE : ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE);
  if (want == ex) return;
  SetWindowLongPtrW(h, GWL_EXSTYLE, want);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TextBoxView::SetColor(int32_t color) {
  // color_ is read when the control asks for its colours in Notified.
  color_ = color;
  Redraw(Handle());
}

void TextBoxView::SetTextFont(const TFont& font) {
  font_ = font;
  SetFont(font);
  Redraw(Handle());  // the text colour is the font's
}

void TextBoxView::ApplyBox(const TEditBoxFields& box) {
  color_ = box.Color;
  font_ = box.Font;
  SetFont(box.Font);
  // The mask covers only case and tab stop, so the styles given at creation stay.
  SetStyleBits(ES_UPPERCASE | ES_LOWERCASE | WS_TABSTOP, BoxStyle(box));
  // Only bsSingle gives the sunken edge; any other BorderStyle removes it.
  SetClientEdge(box.BorderStyle == bsSingle);
  if (Handle()) {
    // The character is passed as one UTF-16 unit, and 0 makes the control show its text plainly.
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<uint16_t>(box.PasswordChar)), 0);
    // A zero or negative MaxLength sends 0, which the edit control takes as its default limit.
    SendMessageW(Handle(), EM_SETLIMITTEXT, box.MaxLength > 0 ? static_cast<WPARAM>(box.MaxLength) : 0, 0);
  }
}

// Returns true for the keys handled here, including AutoSize, which does nothing. false lets the
// caller decide what else to do with the key.
bool TextBoxView::ApplyBoxField(const TEditBoxFields& box, StringView name) {
  HWND h = Handle();
  if (name == u"Font") {
    SetTextFont(box.Font);
  } else if (name == u"Color") {
    SetColor(box.Color);
  } else if (KeyIn(name, {u"CharCase", u"TabStop"})) {
    SetStyleBits(ES_UPPERCASE | ES_LOWERCASE | WS_TABSTOP, BoxStyle(box));
  } else if (name == u"BorderStyle") {
    SetClientEdge(box.BorderStyle == bsSingle);
  } else if (name == u"PasswordChar") {
    if (h) SendMessageW(h, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<uint16_t>(box.PasswordChar)), 0);
    Redraw(h);
  } else if (name == u"MaxLength") {
    if (h) SendMessageW(h, EM_SETLIMITTEXT, box.MaxLength > 0 ? static_cast<WPARAM>(box.MaxLength) : 0, 0);
  } else if (name != u"AutoSize") {  // the record's height is kept
    return false;
  }
  return true;
}

bool TextBoxView::Notified(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  // EN_CHANGE arrives as WM_COMMAND with the code in the high word. Changes made through SetText
  // also reach RaiseChange.
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    RaiseChange();
    result = 0;
    return true;
  }
  // Read-only and disabled edit controls ask through WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT,
  // so both messages get the same colours.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    // The system window colour is passed to ToColorRef as its second argument.
    COLORREF back = ui::ToColorRef(color_, GetSysColor(COLOR_WINDOW));
    SetBkColor(dc, back);
    SetTextColor(dc, ui::FontColor(font_));
    // The returned brush is the message result, and the control fills behind its text with it. It
    // uses the same colour as SetBkColor, so the text cells match the rest of the box.
    result = reinterpret_cast<LRESULT>(ui::SolidBrush(back));
    return true;
  }
  return false;
}

// Edit.

EditView::EditView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoEditProps& props)
    : TextBoxView(object, parent, form), props_(props) {
  // The case and tab-stop styles are in place from creation. ES_AUTOHSCROLL lets single-line text
  // scroll past the box's width.
  Create(L"EDIT", ES_AUTOHSCROLL | BoxStyle(props_.Box));
}

void EditView::ApplyProperties(const ObjectProps&) {
  ApplyBox(props_.Box);
  SetText(W(props_.Text));
  // The colours reach the control only at paint time through WM_CTLCOLOREDIT, so a visible box is
  // repainted.
  if (Handle() && IsWindowVisible(Handle())) InvalidateRect(Handle(), nullptr, TRUE);
}

void EditView::ApplyProperty(const ObjectProps& props, StringView name) {
  if (name == u"Text") {
    SetText(W(props_.Text));
  } else if (!ApplyBoxField(props_.Box, name) && !EventKey(name) &&
             // The retry rules and their messages, and the exact text of web pages.
             !KeyIn(name, {u"AllowRetry", u"ErrorMessage", u"ErrorCaption", u"CanNotRetryMessage",
                           u"CanNotRetryCaption", u"AccurateText"})) {
    // Any other key, such as a text-box field the record shares, triggers the full apply again.
    ApplyProperties(props);
  }
}

void EditView::ReadLiveState(ObjectProps&) {
  // Without a window, props_.Text keeps its stored value.
  if (Handle()) props_.Text = FromW(WindowText(Handle()).c_str());
}

// Memo.

MemoView::MemoView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoMemoProps& props)
    : TextBoxView(object, parent, form), props_(props) {
  // ES_WANTRETURN makes Enter insert a line break. Scroll bars, alignment and tab stop are added
  // later by ApplyStyles.
  Create(L"EDIT", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
}

void MemoView::ApplyProperties(const ObjectProps&) {
  color_ = props_.Color;
  font_ = props_.Font;
  SetFont(props_.Font);
  ApplyStyles();
  SetClientEdge(props_.BorderStyle == bsSingle);
  if (Handle()) SendMessageW(Handle(), EM_SETREADONLY, props_.ReadOnly ? TRUE : FALSE, 0);
  // The text is written last, after font and styles are in place.
  SetText(LinesToText(props_.Lines));
}

void MemoView::ApplyStyles() {
  // ES_LEFT is zero, so clearing ES_RIGHT and ES_CENTER through the mask is what leaves a memo
  // left aligned. With WordWrap off, ES_AUTOHSCROLL keeps long lines unbroken.
  SetStyleBits(WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_LEFT | ES_RIGHT | ES_CENTER | WS_TABSTOP,
               ScrollStyle(props_.ScrollBars) | (props_.WordWrap ? 0 : ES_AUTOHSCROLL) |
                   AlignStyle(props_.Alignment) | (props_.TabStop ? WS_TABSTOP : 0));
}

void MemoView::ApplyProperty(const ObjectProps& props, StringView name) {
  // Both keys reload from Lines, which is the memo's only stored text.
  if (name == u"Lines" || name == u"Text") {
    SetText(LinesToText(props_.Lines));
  } else if (name == u"Font") {
    SetTextFont(props_.Font);
  } else if (name == u"Color") {
    SetColor(props_.Color);
  } else if (KeyIn(name, {u"Alignment", u"WordWrap", u"ScrollBars", u"TabStop"})) {
    ApplyStyles();
  } else if (name == u"BorderStyle") {
    SetClientEdge(props_.BorderStyle == bsSingle);
  } else if (name == u"ReadOnly") {
    if (Handle()) SendMessageW(Handle(), EM_SETREADONLY, props_.ReadOnly ? TRUE : FALSE, 0);
  } else if (!EventKey(name)) {
    ApplyProperties(props);
  }
}

void MemoView::ReadLiveState(ObjectProps&) {
  // The control's text comes back with one trailing CR LF, or as empty.
  if (Handle()) props_.Lines = TextToLines(WindowText(Handle()));
}

// Rich text.

RichTextView::RichTextView(TVoObject& object, TVoObject* parent, TFormModel* form, TVoRichTextProps& props)
    : TextBoxView(object, parent, form), props_(props) {
  Create(RichEditClass(), ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL);
  // A rich edit control sends EN_CHANGE only when ENM_CHANGE is in its event mask; without this,
  // Notified would never see edits.
  if (Handle()) SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
}

void RichTextView::ApplyFont() {
  if (!Handle()) return;
  // The control's default format must be set outright (some rich edit
  // versions start bold).
  CHARFORMAT2W cf{};
  // All eight attributes are in dwMask. A style bit left out of dwEffects therefore clears that
  // effect rather than keeping the control's own.
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
  LOGFONTW lf{};
  // The face name and character set come from the GDI font resolved for props_.Font.
  GetObjectW(ui::FontOf(props_.Font), sizeof lf, &lf);
  lstrcpynW(cf.szFaceName, lf.lfFaceName, LF_FACESIZE);
  HDC screen = GetDC(nullptr);
  // 96 is used when the screen DC cannot be had or reports no resolution.
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  // yHeight is in twips, 1440 per inch. lfHeight -16 at 96 dpi gives 16*1440/96 = 240 twips, which
  // is 12 points. The absolute value treats both signs of lfHeight alike.
  cf.yHeight = MulDiv(std::abs(lf.lfHeight), 1440, dpi > 0 ? dpi : 96);
  cf.crTextColor = ui::FontColor(props_.Font);
  cf.bCharSet = lf.lfCharSet;
  cf.dwEffects = (props_.Font.Style & fsBold ? CFE_BOLD : 0) | (props_.Font.Style & fsItalic ? CFE_ITALIC : 0) |
                 (props_.Font.Style & fsUnderline ? CFE_UNDERLINE : 0) |
                 (props_.Font.Style & fsStrikeOut ? CFE_STRIKEOUT : 0);
  // SCF_DEFAULT sets the default format, which covers text streamed in with no format of its own.
  SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}

void RichTextView::LoadDocument() {
  if (!Handle()) return;
  updating_ = true;
  const std::vector<uint8_t>& doc = props_.Document;
  // Bytes are read as RTF only when PlainText is off and they begin with "{\rtf". All other bytes,
  // including RTF in plain mode, load as text.
  bool rtf = !props_.PlainText && doc.size() >= 5 && std::equal(doc.begin(), doc.begin() + 5, "{\\rtf");
  StreamBuffer b;
  b.in = &doc;
  // The fields are the cookie, the error slot the control fills, and the callback.
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, StreamIn};
  SendMessageW(Handle(), EM_STREAMIN, rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&es));
  // Clearing the modify flag keeps ReadLiveState from replacing Document with the control's own
  // rewrite until the user edits.
  SendMessageW(Handle(), EM_SETMODIFY, FALSE, 0);
  updating_ = false;
}

void RichTextView::ApplyStyles() {
  SetStyleBits(WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | WS_TABSTOP,
               ScrollStyle(props_.ScrollBars) | (props_.WordWrap ? 0 : ES_AUTOHSCROLL) |
                   (props_.TabStop ? WS_TABSTOP : 0));
  // Wrapping follows the window's width unless it is off.
  if (Handle()) SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, props_.WordWrap ? 0 : 1);
}

void RichTextView::ApplyAlignment() {
  if (!Handle()) return;
  PARAFORMAT pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = props_.Alignment == taRightJustify ? PFA_RIGHT : props_.Alignment == taCenter ? PFA_CENTER
                                                                                                : PFA_LEFT;
  updating_ = true;
  // Selecting everything makes the paragraph format reach every paragraph. The caret is then
  // collapsed to the start.
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
  SendMessageW(Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  SendMessageW(Handle(), EM_SETSEL, 0, 0);
  updating_ = false;
}

// The default font is set before the document is streamed in, so plain text takes it. Alignment
// comes last because it formats the paragraphs the load created.
void RichTextView::ApplyProperties(const ObjectProps&) {
  color_ = props_.Color;
  font_ = props_.Font;
  ApplyStyles();
  SetClientEdge(props_.BorderStyle == bsSingle);
  if (Handle()) {
    // wParam 0 makes the control use the given colour instead of the system one.
    SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ui::ToColorRef(props_.Color)));
    SendMessageW(Handle(), EM_SETTEXTMODE, props_.PlainText ? TM_PLAINTEXT : TM_RICHTEXT, 0);
  }
  ApplyFont();
  LoadDocument();
  ApplyAlignment();
}

void RichTextView::ApplyProperty(const ObjectProps& props, StringView name) {
  HWND h = Handle();
  if (name == u"Document" || name == u"Text") {
    LoadDocument();
    // Streaming in replaces the paragraphs, so alignment is applied again.
    ApplyAlignment();
  } else if (name == u"Font") {
    font_ = props_.Font;
    ApplyFont();
  } else if (name == u"Alignment") {
    ApplyAlignment();
  } else if (KeyIn(name, {u"WordWrap", u"ScrollBars", u"TabStop"})) {
    ApplyStyles();
  } else if (name == u"PlainText") {
    // The control changes its text mode only while it is empty (nothing
    // to undo either); the document is then read again in the new mode.
    if (h) {
      updating_ = true;
      SetWindowTextW(h, L"");
      SendMessageW(h, EM_EMPTYUNDOBUFFER, 0, 0);
      SendMessageW(h, EM_SETTEXTMODE, props_.PlainText ? TM_PLAINTEXT : TM_RICHTEXT, 0);
      updating_ = false;
    }
    ApplyFont();
    LoadDocument();
    ApplyAlignment();
  } else if (name == u"Color") {
    color_ = props_.Color;
    if (h) SendMessageW(h, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ui::ToColorRef(props_.Color)));
  } else if (name == u"BorderStyle") {
    SetClientEdge(props_.BorderStyle == bsSingle);
  } else {
    // Every other key, including events, triggers the full apply.
    ApplyProperties(props);
  }
}

void RichTextView::ReadLiveState(ObjectProps&) {
  // The control writes its own form of the document: the stored bytes stay
  // until the user changed the text.
  if (!Handle() || !SendMessageW(Handle(), EM_GETMODIFY, 0, 0)) return;
  std::vector<uint8_t> out;
  StreamBuffer b;
  b.out = &out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, StreamOut};
  // The output format follows PlainText, as the load does.
  SendMessageW(Handle(), EM_STREAMOUT, props_.PlainText ? SF_TEXT : SF_RTF, reinterpret_cast<LPARAM>(&es));
  // dwError is nonzero when a callback stopped the stream; then the partial bytes are dropped and
  // Document keeps its old value.
  if (es.dwError == 0) props_.Document = std::move(out);
}

}  // namespace kv::views
