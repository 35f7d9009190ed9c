// The Dialogs family. Every argument is read into locals before a dialog
// opens (events during the dialog's message loop may run other calls);
// results go only to the variables captured before.
#include "methods/MethodSupport.h"
#include "methods/RuntimeWindows.h"
#include "methods/SystemFamilies.h"
#include "model/Global.h"
#include "model/Project.h"
#include "platform/Platform.h"

namespace kv {
namespace {

// A string argument that may be a Nil variable (read as empty).
String TextOrEmpty(TVariable* a) {
  // A value that cannot be read as a string also yields the empty string.
  String text;
  if (a != nullptr && a->VarType != vtNil) GetStringArgument(a, text);
  return text;
}

void FileDialog(MethodCall& c, bool save) {
  // At least two elements are required even when the filter is "~". Element 0 supplies the initial
  // name and receives the chosen one. A cancelled dialog writes the empty string.
  if (c.count < 2) return;
  TVariable* target = Given(c, 0);
  if (target == nullptr) return;
  String name = TextOrEmpty(target);
  String filter = TextOrEmpty(Given(c, 1));
  if (!Dialogs().FileDialog(save, filter, u"1", name)) name.clear();
  SetStringResult(target, name);
}

void ColorDialog(MethodCall& c) {
  TVariable* target = Given(c, 0);
  if (target == nullptr) return;
  int32_t color = 0;
  // A Nil target starts the dialog at color 0. On cancel the target keeps its value, because the
  // result is set only when the dialog answers true.
  if (target->VarType != vtNil && !GetColorArgument(target, color)) return;
  if (Dialogs().ColorDialog(color)) SetColorResult(target, color);
}

// Elements 0 to 6 are name, color, size, then bold, italic, underline and strike-out, one style
// bit each from bit 0.
void FontDialog(MethodCall& c) {
  TFont font;
  TVariable* slots[7];
  for (int i = 0; i < 7; ++i) slots[i] = Given(c, i);
  // Initial values from the given, typed arguments.
  String name;
  int32_t n = 0;
  bool b = false;
  if (slots[0] && slots[0]->VarType != vtNil && GetStringArgument(slots[0], name) && !name.empty()) font.Name = name;
  if (slots[1] && slots[1]->VarType != vtNil && GetColorArgument(slots[1], n)) font.Color = n;
  // A size outside 1..1638 keeps the font's default instead of reaching the dialog.
  if (slots[2] && slots[2]->VarType != vtNil && GetIntegerArgument(slots[2], n) && n > 0 && n <= 1638) font.Size = n;
  // Style bits are only added here, for elements that read as true. Elements that are false, Nil
  // or unreadable leave the default style.
  for (int i = 0; i < 4; ++i)
    if (slots[3 + i] && slots[3 + i]->VarType != vtNil && GetBooleanArgument(slots[3 + i], b) && b)
      font.Style |= static_cast<uint8_t>(1u << i);
  FontChoice choice{font.Name, font.Color, font.Size, font.Style};
  // On OK, every given element receives the choice, including Nil ones, which then take the
  // choice's type. On cancel, nothing is written.
  if (!Dialogs().FontDialog(choice)) return;
  if (slots[0]) SetStringResult(slots[0], choice.name);
  if (slots[1]) SetColorResult(slots[1], choice.color);
  if (slots[2]) SetIntegerResult(slots[2], choice.size);
  for (int i = 0; i < 4; ++i)
    if (slots[3 + i]) SetBooleanResult(slots[3 + i], (choice.style >> i) & 1);
}

void SelectDir(MethodCall& c) {
  TVariable* target = Given(c, 0);
  if (target == nullptr) return;
  String folder = TextOrEmpty(target);
  // On cancel the target keeps its text.
  if (Dialogs().SelectFolder(folder, {})) SetStringResult(target, folder);
}

void MessageDialog(MethodCall& c) {
  String text;
  if (!GetStringArgument(Given(c, 0), text)) return;
  // On the web only the text reaches the browser. Caption, flags and the result element are
  // ignored, and no answer is written.
  if (c.isWeb) {
    if (IWebPageCalls* page = WebPageOf(c.context)) page->ShowBrowserMessage(text);
    return;
  }
  // Each of caption and flags keeps its default when its element is omitted or unreadable; flags
  // default to 0.
  String caption = ZephraProject().AppTitle;  // the application title unless given
  GetStringArgument(Given(c, 1), caption);
  int32_t flags = 0;
  GetIntegerArgument(Given(c, 2), flags);
  TVariable* result = Given(c, 3);
  MsgResult answer = ShowMessageBox(DecodeMessageFlags(static_cast<uint32_t>(flags), text, caption));
  // The answer is stored as the integer value of MsgResult.
  if (result) SetIntegerResult(result, static_cast<int>(answer));
}

}  // namespace

void RegisterDialogMethods() {
  // Open and Save share FileDialog and differ only in the save flag.
  AttachMethods(mfDialogs, {{u"OpenDialog", [](MethodCall& c) { FileDialog(c, false); }},
                            {u"SaveDialog", [](MethodCall& c) { FileDialog(c, true); }},
                            {u"ColorDialog", ColorDialog},
                            {u"FontDialog", FontDialog},
                            {u"SelectDir", SelectDir},
                            {u"MessageDialog", MessageDialog}});
}

}  // namespace kv
