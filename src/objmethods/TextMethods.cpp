// Button, Label, Edit, MaskEdit, Memo and RichText.
#include "actions/ActionError.h"
#include "actions/VariableCommands.h"
#include "components/RichTextDocument.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "methods/FontMethods.h"
#include "methods/MethodSupport.h"
#include "methods/TextFile.h"
#include "objmethods/ObjectAccess.h"
#include "objmethods/ObjectMethods.h"

namespace kv {
namespace {

// SetCaption / SetText of one string field (key) of the record.
void SetField(MethodCall& c, const char16_t* key) {
  // Only a string argument is applied. The value is written through SetPlacedProperty under the
  // key, not into the record directly.
  String text;
  if (GetStringArgument(Given(c, 1), text)) SetPlacedProperty(c, key, std::move(text));
}

// Writes the given field into argument 1.
void GetField(MethodCall& c, const String& field) { SetStringResult(Given(c, 1), field); }


// ---- Button ------------------------------------------------------------------

TVoStandardButtonProps& Button(const MethodCall& c) {
  // Raises when the object is not a button. The lambdas below call it only for this check.
  auto* p = LiveProps<TVoStandardButtonProps>(c);
  if (p == nullptr) RaiseActionError(u"The object is not button object.");
  return *p;
}

// ---- Label -------------------------------------------------------------------

TVoSimpleTextProps& Label(const MethodCall& c) {
  // Raises when the object is not a label. It is used the same way as Button.
  auto* p = LiveProps<TVoSimpleTextProps>(c);
  if (p == nullptr) RaiseActionError(u"The object is not label object.");
  return *p;
}

// ---- Edit and MaskEdit -------------------------------------------------------

template <class T>
void EditMethod(MethodCall& c) {
  // MaskEdit does nothing on the web, while Edit works on both.
  if (std::is_same_v<T, TVoMaskEditProps> && c.isWeb) return;
  T* p = LiveProps<T>(c);
  if (p == nullptr) return;
  // SetText writes the "Text" property, and GetText reads p->Text from the live record.
  if (c.method == u"SetText") SetField(c, u"Text");
  else if (c.method == u"GetText") GetField(c, p->Text);
  else if (c.method == u"SetFocus") FocusPlacedControl(c);
}

// ---- Memo --------------------------------------------------------------------

void MemoMethod(MethodCall& c) {
  auto* p = LiveProps<TVoMemoProps>(c);
  if (p == nullptr) return;
  // The lines are split from p->Lines on every call. Edits change this local copy, so each
  // changing branch must call store to write the joined text back.
  std::vector<String> lines = SplitArgumentLines(p->Lines);
  // The count is taken before any change. GetLine and DeleteLine check their index against it.
  const int32_t count = static_cast<int32_t>(lines.size());
  auto store = [&]() {
    SetPlacedProperty(c, u"Lines", LinesToText(lines));
  };
  String text;
  int32_t index = 0;
  const StringView m = c.method;
  if (m == u"SetText") {
    if (!GetStringArgument(Given(c, 1), text)) return;
    lines = SplitArgumentLines(text);
    store();
  } else if (m == u"GetText") {
    SetStringResult(Given(c, 1), LinesToText(lines));
  } else if (m == u"GetLineCount") {
    SetIntegerResult(Given(c, 1), count);
  } else if (m == u"GetLine") {
    // The index must be 0 to count-1. With three lines, index 3 leaves the result as it was.
    if (Given(c, 1) && GetIntegerArgument(Given(c, 2), index) && index >= 0 && index < count)
      SetStringResult(c.Arg(1), lines[static_cast<size_t>(index)]);
  } else if (m == u"AddLine") {
    if (!GetStringArgument(Given(c, 1), text)) return;
    lines.push_back(text);
    store();
  } else if (m == u"DeleteLine") {
    if (!GetIntegerArgument(Given(c, 1), index) || index < 0 || index >= count) return;
    lines.erase(lines.begin() + index);
    store();
  } else if (m == u"Clear") {
    lines.clear();
    store();
  } else if (m == u"SaveToFile") {
    // An empty name is ignored. A failed save raises with the file name.
    if (GetStringArgument(Given(c, 1), text) && !text.empty() && !SaveTextFile(text, LinesToText(lines), false))
      RaiseActionError(QuotedMessage(u"Cannot create file ", text));
  } else if (m == u"LoadFromFile") {
    if (!GetStringArgument(Given(c, 1), text) || text.empty()) return;
    String content;
    bool utf16 = false;
    // A failed load raises before the lines change, so the memo keeps its text.
    if (!LoadTextFile(text, content, utf16)) RaiseActionError(QuotedMessage(u"Cannot open file ", text));
    lines = SplitArgumentLines(content);
    store();
  } else if (m == u"SetFocus") {
    FocusPlacedControl(c);
  }
}

// ---- RichText ----------------------------------------------------------------
// The text as lines (as the Memo's); the files hold the document as the
// control writes it (rich text, or plain text for a plain-text object).

void RichTextMethod(MethodCall& c) {
  // On the web every RichText method does nothing.
  if (c.isWeb) return;
  auto* p = LiveProps<TVoRichTextProps>(c);
  if (p == nullptr) return;
  String text;
  const StringView m = c.method;
  if (m == u"SetText") {
    if (!GetStringArgument(Given(c, 1), text)) return;
    // Plain text becomes a document, using the control's font and its PlainText flag.
    SetPlacedProperty(c, u"Document", PlainToRichText(text, p->Font, p->PlainText));
  } else if (m == u"GetText") {
    // The text passes through SplitArgumentLines and LinesToText, the same way as Memo's GetText.
    SetStringResult(Given(c, 1), LinesToText(SplitArgumentLines(RichTextToPlain(p->Document, p->PlainText))));
  } else if (m == u"SaveToFile") {
    // The document bytes are written exactly as stored.
    if (GetStringArgument(Given(c, 1), text) && !text.empty() &&
        !SaveBinaryFile(text, std::string(p->Document.begin(), p->Document.end())))
      RaiseActionError(QuotedMessage(u"Cannot create file ", text));
  } else if (m == u"LoadFromFile") {
    if (!GetStringArgument(Given(c, 1), text) || text.empty()) return;
    std::string bytes;
    if (!LoadBinaryFile(text, bytes)) RaiseActionError(QuotedMessage(u"Cannot open file ", text));
    // The file's bytes become the document as read.
    SetPlacedProperty(c, u"Document", std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
}

}  // namespace

void RegisterTextObjectMethods() {
  AttachMethods(otStandardButton,
                {{u"SetCaption",
                  [](MethodCall& c) {
                    Button(c);
                    SetField(c, u"Caption");
                  }},
                 {u"GetCaption", [](MethodCall& c) { GetField(c, Button(c).Caption); }},
                 {u"Click",
                  [](MethodCall& c) {
                    Button(c);
                    TVoControl* control = PlacedControl(c);
                    // The click only happens on the desktop, and only when the control has a view
                    // and is enabled.
                    if (!c.isWeb && control->View && control->Enabled) control->View->Click();
                  }},
                 {u"SetFocus",
                  [](MethodCall& c) {
                    Button(c);
                    if (!c.isWeb) FocusPlacedControl(c);
                  }}});
  AttachMethods(otSimpleText,
                {{u"SetCaption",
                  [](MethodCall& c) {
                    Label(c);
                    SetField(c, u"Caption");
                  }},
                 {u"GetCaption", [](MethodCall& c) { GetField(c, Label(c).Caption); }},
                 {u"SetFontProperties",
                  [](MethodCall& c) {
                    // "Font" is reported only when SetFontProperties says it changed something.
                    if (SetFontProperties(Label(c).Font, c, 1)) PlacedPropertyChanged(c, u"Font");
                  }},
                 {u"GetFontProperties", [](MethodCall& c) { GetFontProperties(Label(c).Font, c, 1); }}});
  // Edit and MaskEdit share the names, each with its own instance of EditMethod.
  for (const char16_t* name : {u"SetText", u"GetText", u"SetFocus"}) {
    AttachMethodHandler(otEdit, name, EditMethod<TVoEditProps>);
    AttachMethodHandler(otMaskEdit, name, EditMethod<TVoMaskEditProps>);
  }
  for (const char16_t* name : {u"SetText", u"GetText", u"GetLineCount", u"GetLine", u"AddLine", u"DeleteLine",
                               u"Clear", u"SaveToFile", u"LoadFromFile", u"SetFocus"})
    AttachMethodHandler(otMemo, name, MemoMethod);
  for (const char16_t* name : {u"SetText", u"GetText", u"SaveToFile", u"LoadFromFile"})
    AttachMethodHandler(otRichText, name, RichTextMethod);
}

}  // namespace kv
