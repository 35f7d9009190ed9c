// kestrova-cli info FILE: the settings, variables, connections, action lists
// and form table of a project file (.ksv) or a built application (.exe),
// read the way the designer reads them. Secrets are masked.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/Stream.h"
#include "cli/CliCommands.h"
#include "components/ObjectTypes.h"
#include "model/BuiltApplication.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv::cli {
namespace {

std::string U(StringView s) { return ToUtf8(s); }

// Backslashes and double quotes get a backslash, and CR and LF become \r and \n. Other bytes,
// UTF-8 included, pass through unchanged. Example: a"b plus a newline prints as "a\"b\n".
std::string Quoted(StringView s) {
  std::string out = "\"";
  for (char c : U(s)) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// The table is indexed by the enum value, so its order must match the enum's. Values at or past
// kVariableTypeCount print as "unknown".
const char* TypeName(TVariableType t) {
  static const char* names[] = {"nil",   "string",  "integer", "float", "datetime",
                                "color", "boolean", "pointer", "array", "raw"};
  return t < kVariableTypeCount ? names[t] : "unknown";
}

// Days since 30 December 1899, the time of day as the fraction.
std::string DateTimeText(double value) {
  char buf[128];
  // Infinite, NaN and values beyond three million days are printed as the raw number. This keeps
  // the day arithmetic below within range.
  if (!std::isfinite(value) || std::fabs(value) > 3e6) {
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
  }
  double whole = std::floor(value);
  // The fraction is rounded to whole seconds. A fraction that rounds to 86400 carries into the
  // next day through seconds / 86400 and the modulo. Example: 1.999999999 gives 86400 seconds, so
  // days rises by one and the time is 00:00:00.
  long long seconds = std::llround((value - whole) * 86400.0);
  // Example: 25569.5 gives whole 25569 and 43200 seconds, so days is 0, which prints as 1970-01-01
  // 12:00:00. Because of floor, -0.25 gives whole -1 and 64800 seconds, which prints as 1899-12-29
  // 18:00:00.
  long long days = static_cast<long long>(whole) - 25569 + seconds / 86400;  // days since 1970-01-01
  seconds %= 86400;
  // Civil date from a day count (proleptic Gregorian calendar).
  long long z = days + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  // yoe is the year within the era, 0..399, and doy is the day within the March-based year,
  // 0..365.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March. Values 10 and 11 are January and February, which also belong to
  // the next civil year. Trace for day 0: z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so
  // the date is 1970-01-01.
  long long m = mp < 10 ? mp + 3 : mp - 9;
  long long y = yoe + era * 400 + (m <= 2);
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return buf;
}

// Raw values print as quoted strings, like string values. A colour prints as the integer's low 32
// bits in eight hex digits. An array shows only its count, and any other type shows "nil".
std::string ValueText(const TVariable& v) {
  char buf[64];
  switch (v.VarType) {
    case vtString:
    case vtRaw: return Quoted(v.StringValue);
    case vtInteger: return std::to_string(v.IntValue);
    case vtFloat:
      std::snprintf(buf, sizeof buf, "%.17g", v.FloatValue);
      return buf;
    case vtDateTime: return DateTimeText(v.FloatValue);
    case vtColor:
      std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(v.IntValue));
      return buf;
    case vtBoolean: return v.IntValue != 0 ? "true" : "false";
    case vtArray: return std::to_string(v.ArrayValue.size()) + " elements";
    default: return "nil";
  }
}

// Entries with no name, such as array elements, print as "(element)". Array elements are printed
// recursively, two columns deeper per level.
void PrintVariable(const TVariable& v, int indent) {
  std::printf("%*s%s: %s = %s\n", indent, "", v.VarName.empty() ? "(element)" : U(v.VarName).c_str(),
              TypeName(v.VarType), ValueText(v).c_str());
  if (v.VarType == vtArray)
    for (const auto& e : v.ArrayValue) PrintVariable(*e, indent + 2);
}

// Hides the value of password entries of a connection string.
std::string MaskConnectionString(StringView text) {
  // Splits on ';' and compares each key lowercased with spaces removed. That way "Jet
  // OLEDB:Database Password" matches, and " PWD " matches too. The key keeps its original spelling
  // and only the value is replaced. Parts without '=' and a trailing ';' are kept. Example:
  // "Provider=X;Password=abc" becomes "Provider=X;Password=********".
  std::string s = U(text), out;
  size_t i = 0;
  while (i < s.size()) {
    size_t end = s.find(';', i);
    if (end == std::string::npos) end = s.size();
    std::string part = s.substr(i, end - i);
    size_t eq = part.find('=');
    if (eq != std::string::npos) {
      std::string key = part.substr(0, eq);
      std::string lower;
      for (char c : key)
        if (c != ' ') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower == "password" || lower == "pwd" || lower == "jetoledb:databasepassword")
        part = key + "=********";
    }
    out += part;
    if (end < s.size()) out += ';';
    i = end + 1;
  }
  return out;
}

// Prints the object tree depth-first, each child two columns deeper than its parent.
void PrintObjectInfo(const TObjectInfo& info, int indent) {
  std::printf("%*s%s (%s)\n", indent, "", U(info.ObjectName).c_str(), U(ObjectTypeName(info.ObjectType)).c_str());
  for (const auto& child : info.Objects) PrintObjectInfo(*child, indent + 2);
}

void PrintProject(const std::string& file) {
  const TZephraProject& p = ZephraProject();
  static const char* connectionTypes[] = {"access", "file", "string"};
  std::printf("file: %s\n", file.c_str());
  std::printf("application type: %s\n", p.ApplicationType == atWebStandAlone ? "web" : "desktop");
  std::printf("application type detail: %d\n", p.ApplicationTypeDetail);
  std::printf("naming mode: %s\n", p.AppScriptType == apstScript ? "script" : "list");
  std::printf("title: %s\n", Quoted(p.AppTitle).c_str());
  std::printf("file description: %s\n", Quoted(p.AppFileDescription).c_str());
  std::printf("company: %s\n", Quoted(p.AppCompanyName).c_str());
  std::printf("copyright: %s\n", Quoted(p.AppLegalCopyright).c_str());
  std::printf("file name: %s\n", Quoted(p.AppFileName).c_str());
  std::printf("output folder: %s\n", Quoted(p.AppOutputDir).c_str());
  std::printf("version: %d.%d.%d.%d\n", p.AppFileVersionMajor, p.AppFileVersionMinor, p.AppFileVersionRelease,
              p.AppFileVersionBuild);
  // The temporary string lives until the end of the full printf expression, so its c_str stays
  // valid for the call.
  std::printf("icon: %s\n",
              p.AppIconFileStream && !p.AppIconFileStream->empty()
                  ? (std::to_string(p.AppIconFileStream->size()) + " bytes").c_str()
                  : "default");
  std::printf("web port: %u\n", p.WebPort);
  std::printf("web session timeout: %d minutes\n", p.WebSessionTimeout);
  std::printf("user name: %s\n", Quoted(p.UserName).c_str());
  // Only whether a password exists is shown; its text is never printed.
  std::printf("password: %s\n", p.Password.empty() ? "(none)" : "********");
  std::printf("user label: %s\n", Quoted(p.UserLabel).c_str());
  std::printf("password label: %s\n", Quoted(p.PasswordLabel).c_str());
  std::printf("login error message: %s\n", Quoted(p.LoginErrorMessage).c_str());
  std::printf("login title: %s\n", Quoted(p.LoginTitle).c_str());
  std::printf("login button: %s\n", Quoted(p.LoginButtonCaption).c_str());
  std::printf("cancel button: %s\n", Quoted(p.CancelButtonCaption).c_str());
  std::printf("terminate message: %s\n", Quoted(p.TerminateMessage).c_str());
  std::printf("variables: %zu\n", p.Variables.size());
  for (const auto& v : p.Variables) PrintVariable(*v, 2);
  std::printf("connections: %zu\n", p.Connections.size());
  // A connection type above dctString falls back to index 0 ("access") instead of reading past the
  // table.
  for (const auto& c : p.Connections)
    std::printf("  %s: %s, timeout %d, login prompt %s, connected %s, %s\n", U(c->Name).c_str(),
                connectionTypes[c->ConnectionType <= dctString ? c->ConnectionType : 0], c->Timeout,
                c->LoginPrompt ? "yes" : "no", c->Connected ? "yes" : "no",
                Quoted(FromUtf8(MaskConnectionString(c->ConnectionString))).c_str());
  std::printf("custom methods: %zu\n", p.CustomMethods.ActionsGroup.size());
  for (const auto& m : p.CustomMethods.ActionsGroup) std::printf("  %s\n", U(m->StringParam).c_str());
  std::printf("custom events: %zu\n", p.CustomEvents.ActionsGroup.size());
  for (const auto& m : p.CustomEvents.ActionsGroup) std::printf("  %s\n", U(m->StringParam).c_str());
  std::printf("start actions: %zu\n", p.OnStartActions.Actions.size());
  std::printf("exit actions: %zu\n", p.OnExitActions.Actions.size());
  std::printf("forms: %zu\n", p.Forms.size());
  // The printed index is the form's position in Forms. Position and length locate its block in the
  // file.
  for (size_t i = 0; i < p.Forms.size(); ++i) {
    const TFormData& f = *p.Forms[i];
    std::printf("  %zu: %s, web caption %s, position %d, length %d\n", i, Quoted(f.FormName).c_str(),
                Quoted(f.WebFormCaption).c_str(), f.Position, f.Length);
    if (f.ObjectInfo) PrintObjectInfo(*f.ObjectInfo, 6);
  }
}

// The type is judged from the file's first two bytes ("MZ"), not from its extension. A file
// shorter than two bytes counts as a project file.
bool LooksLikeExecutable(const std::string& file) {
  auto in = Platform().files->Open(FromUtf8(file), FileOpen::Read);
  if (!in) return false;
  uint8_t head[2] = {};
  return in->Read(head, 2) == 2 && head[0] == 'M' && head[1] == 'Z';
}

// A built application's blocks lie between its trailer and its last 4 bytes.
bool BlocksInsideAppendedRegion(const std::string& file) {
  // The last four bytes hold e. Each block must start at e + 16 or later and end by size - 4.
  // Example: with size 1000 and e 600, every block must lie within 616..996. The end is summed in
  // 64 bits so that Position plus Length cannot overflow.
  auto in = Platform().files->Open(FromUtf8(file), FileOpen::Read);
  if (!in) return false;
  const int64_t size = in->Size();
  in->Seek(size - 4);
  const int64_t e = ReadInt32(*in);
  for (const auto& f : ZephraProject().Forms)
    if (f->Position < e + 16 || int64_t{f->Position} + f->Length > size - 4) return false;
  return true;
}

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError("usage: kestrova-cli info FILE");
  const std::string& file = args[0];
  const String path = FromUtf8(file);
  if (!Platform().files->Exists(path)) {
    std::fprintf(stderr, "kestrova-cli: cannot open \"%s\"\n", file.c_str());
    return 1;
  }
  const bool executable = LooksLikeExecutable(file);
  // The form table is then checked against the file only for executables, since their blocks sit
  // inside the appended region.
  const bool ok = executable ? ReadAppendedProject(path, true) : ReadProjectFile(path, true);
  if (!ok) {
    std::fprintf(stderr, "kestrova-cli: \"%s\" is not a readable project\n", file.c_str());
    return 1;
  }
  if (executable && !BlocksInsideAppendedRegion(file)) {
    std::fprintf(stderr, "kestrova-cli: \"%s\": a form block lies outside the appended project\n", file.c_str());
    return 1;
  }
  PrintProject(file);
  return 0;
}

// Static construction adds "info" to the command table before main runs.
CliCommandRegistration registration({"info", "info FILE             settings, variables and forms of a .ksv or built .exe",
                                     RunInfo});

}  // namespace
}  // namespace kv::cli
