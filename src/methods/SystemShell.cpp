// The Shell and System families. Paths beginning with "\" or "." are made
// absolute against the project's folder first. A fall-back start of the
// associated program passes the document as one quoted parameter; a name
// holding a double quote is never passed that way.
#include "methods/FilePaths.h"
#include "methods/MethodSupport.h"
#include "methods/SystemFamilies.h"
#include "model/Global.h"

namespace kv {
namespace {

constexpr int kShowNormal = 1;

IShell* Shell() { return Platform().shell; }

// An empty path is refused. Otherwise AbsoluteArgumentPath makes a "\" or "." path absolute
// against the project's folder.
bool PathArg(const MethodCall& c, int i, String& path) {
  if (!GetStringArgument(Given(c, i), path) || path.empty()) return false;
  path = AbsoluteArgumentPath(path);
  return true;
}

void Open(MethodCall& c) {
  String file;
  if (!Shell() || !PathArg(c, 0, file)) return;
  // A return above 32 counts as success, and only a lower code tries the associated program.
  if (Shell()->Execute(u"open", file, u"", u"", kShowNormal) > 32) return;
  String program = Shell()->FindAssociatedProgram(file, u"");
  // The file is passed as one quoted parameter, so a name containing a double quote could not be
  // passed intact and is skipped.
  if (program.empty() || file.find(u'"') != String::npos) return;
  Shell()->Execute(u"open", program, u"\"" + file + u"\"", u"", kShowNormal);
}

void Verb(MethodCall& c, const char16_t* verb) {
  String file;
  if (Shell() && PathArg(c, 0, file)) Shell()->Execute(verb, file, u"", u"", kShowNormal);
}

void Email(MethodCall& c) {
  String address;
  // The address gets a "mailto:" prefix and goes to the default handler; an empty address is
  // ignored.
  if (Shell() && GetStringArgument(Given(c, 0), address) && !address.empty())
    Shell()->Execute(u"open", u"mailto:" + address, u"", u"", kShowNormal);
}

void Execute(MethodCall& c) {
  // Five elements are required: operation, file, parameters, directory and show. A sixth, optional
  // element receives the return code.
  if (c.count < 5 || !Shell()) return;
  String operation, file, parameters, directory;
  int32_t show = kShowNormal;
  if (!GetStringArgument(Given(c, 0), operation) || !PathArg(c, 1, file)) return;
  // Only the three operations the method offers.
  if (!SameTextAscii(operation, u"open") && !SameTextAscii(operation, u"print") &&
      !SameTextAscii(operation, u"explore"))
    return;
  GetStringArgument(Given(c, 2), parameters);
  if (GetStringArgument(Given(c, 3), directory)) directory = AbsoluteArgumentPath(directory);
  // When the element is omitted or unreadable, the show value stays kShowNormal.
  GetIntegerArgument(Given(c, 4), show);
  intptr_t code = Shell()->Execute(AsciiLowerCase(operation), file, parameters, directory, show);
  // The code is truncated to 32 bits to fit an integer variable.
  if (TVariable* r = Given(c, 5)) SetIntegerResult(r, static_cast<int32_t>(code));
}

void FindExecutable(MethodCall& c) {
  String file, directory;
  if (c.count < 3 || !Shell() || !PathArg(c, 0, file)) return;
  if (GetStringArgument(Given(c, 1), directory)) directory = AbsoluteArgumentPath(directory);
  // Element 2 receives what FindAssociatedProgram answers, whether or not a program was found.
  SetStringResult(c.Arg(2), Shell()->FindAssociatedProgram(file, directory));
}

void FindWindow(MethodCall& c) {
  String title;
  if (c.count < 2 || !Shell() || !GetStringArgument(Given(c, 0), title)) return;
  // The window handle is truncated to 32 bits. Foreground widens it back without sign extension.
  SetIntegerResult(c.Arg(1), static_cast<int32_t>(Shell()->FindWindowByTitle(title)));
}

void Foreground(MethodCall& c) {
  int32_t handle = 0;
  // Zero-extends through uint32, so -2 from FindWindow becomes 0xFFFFFFFE again instead of a
  // sign-extended value. Zero is ignored.
  if (Shell() && GetIntegerArgument(Given(c, 0), handle) && handle != 0)
    Shell()->BringWindowToFront(static_cast<intptr_t>(static_cast<uint32_t>(handle)));
}

// ---- System ------------------------------------------------------------------

OsVersion Version() {
  OsVersion v;
  // With no system service, or when GetVersion answers nothing, v keeps its default-constructed
  // fields.
  if (Platform().system)
    if (auto got = Platform().system->GetVersion()) v = *got;
  return v;
}

void IsVersion(MethodCall& c, uint32_t major, uint32_t minor) {
  OsVersion v = Version();
  // Only major and minor are compared, so any build matches; IsXP, for example, checks 5.1.
  if (TVariable* r = Given(c, 0)) SetBooleanResult(r, v.major == major && v.minor == minor);
}

void OsVersionNumbers(MethodCall& c) {
  OsVersion v = Version();
  // Elements 0 to 2 receive major, minor and build; each omitted element is skipped.
  const uint32_t parts[] = {v.major, v.minor, v.build};
  for (int i = 0; i < 3; ++i)
    if (TVariable* r = Given(c, i)) SetIntegerResult(r, static_cast<int32_t>(parts[i]));
}

}  // namespace

void RegisterShellMethods() {
  AttachMethods(mfShell, {{u"Open", Open},
                          {u"Print", [](MethodCall& c) { Verb(c, u"print"); }},
                          {u"Email", Email},
                          {u"Browse", [](MethodCall& c) { Verb(c, u"explore"); }},
                          {u"ShellExecute", Execute},
                          {u"FindExecutable", FindExecutable},
                          {u"FindWindow", FindWindow},
                          {u"SetForegroundWindow", Foreground}});
  // Each IsXxx lambda fixes the major and minor pair that IsVersion compares against.
  AttachMethods(mfSystem, {{u"Is2000", [](MethodCall& c) { IsVersion(c, 5, 0); }},
                           {u"IsXP", [](MethodCall& c) { IsVersion(c, 5, 1); }},
                           {u"Is2003", [](MethodCall& c) { IsVersion(c, 5, 2); }},
                           {u"IsVista", [](MethodCall& c) { IsVersion(c, 6, 0); }},
                           {u"IsWin7", [](MethodCall& c) { IsVersion(c, 6, 1); }},
                           {u"GetOSVersion", OsVersionNumbers}});
}

}  // namespace kv
