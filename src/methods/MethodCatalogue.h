// The method catalogue: for every method family its ordered list of methods,
// their availability on the desktop and in web projects, and the argument
// descriptor rows of each method (ArgumentDescriptor.h). The same table
// gives the designer's lists, the script parser's checks and the
// dispatcher's lookup: an implementation is attached to a listed method
// (AttachMethodHandler), so the lists and the dispatch cannot drift apart.
//
// Rows: for a placed object and for Form, Font, MenuItem, StatusBarPanel,
// Strings, ListItem and TreeNode the first row describes the object itself
// ("vor:~i20~~Memo"); the other system families start with their first
// argument. The common methods SetEnabled, GetEnabled, SetVisible and
// GetVisible follow the family's own list where they apply and add one row
// after the object row.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Strings.h"
#include "methods/MethodFamilies.h"

namespace kv {

enum class MethodAvailability : uint8_t { Always, DesktopOnly, WebOnly };

// How a row's text is produced.
enum class MethodRowKind : uint8_t {
  Plain,
  DesktopOnly,          // absent in a web project
  QuotedEnumInScript,   // "~e" values each enclosed in double quotes in script mode
  SpecialFolderChoice,  // "sor:" + "~e" existing special folders + "~~Id(String)"
};

struct MethodRowDef {
  const char16_t* text;
  MethodRowKind kind = MethodRowKind::Plain;
};

// The dispatcher's call record (defined with the dispatcher).
struct MethodCall;
using MethodHandler = void (*)(MethodCall& call);

struct MethodDef {
  String name;
  MethodAvailability availability = MethodAvailability::Always;
  std::vector<MethodRowDef> rows;  // without the object row
  bool common = false;             // one of the four common methods
  MethodHandler handler = nullptr; // attached by the implementation
};

struct MethodFamilyDef {
  int family = 0;
  String objectRow;               // empty: no object row
  std::vector<MethodDef> methods; // own methods, in order
  bool hasCommonMethods = false;
};

// The family's entry; nullptr when family is not a method family.
const MethodFamilyDef* GetMethodFamily(int family);

bool IsMethodAvailable(const MethodDef& method, bool isWeb);
bool HasCommonMethods(int family);
// The four common methods, in order.
const std::vector<MethodDef>& CommonMethods();

// Appends the family's method names available in this kind of project, then
// the common methods where they apply.
void GetObjectMethodNames(int family, std::vector<String>& names, bool isWeb);

// Finds a method by exact name among the family's own methods, then the
// common methods (whatever the availability); nullptr when none.
const MethodDef* FindMethod(int family, StringView name);
// The script parser's lookup: without letter case, among the methods
// available in this kind of project; nullptr when none.
const MethodDef* FindMethodNoCase(int family, StringView name, bool isWeb);

// Appends the descriptor texts of the method's rows: the object row, the
// method's rows (those of the current mode), or the common method's row.
// An unknown method name adds only the object row. scriptMode decides the
// quoting of enumeration values; the overload without it reads the current
// project's naming mode.
void GetObjectMethodArguments(std::vector<String>& rows, int family, StringView method, bool isWeb,
                              bool scriptMode);
void GetObjectMethodArguments(std::vector<String>& rows, int family, StringView method, bool isWeb);

// Attaches an implementation to a listed method (exact name, own methods
// first, then the common methods). False when the family has no such method.
bool AttachMethodHandler(int family, StringView method, MethodHandler handler);

// The special-folder names offered for FileAndDir.GetSpecialFolder: the
// names of the table whose folder exists here, in table order.
std::vector<String> OfferedSpecialFolderNames();

}  // namespace kv
