// The Registry family. A key is "<root>\<sub-key>" with one of the seven
// predefined root names (any letter case). The sub-key must name a key
// below the root: empty, "." or ".." parts are refused, so no path reaches
// the root itself; DeleteKey also refuses a key directly below a root
// ("HKEY_CURRENT_USER\Software" would take every program's settings with
// it).
#include <cmath>
#include <cstring>

#include "methods/MethodSupport.h"
#include "methods/RegistryPaths.h"
#include "methods/SystemFamilies.h"

namespace kv {

// Example: "hkey_local_machine\A\B" gives root index 2, sub "A\B" and depth 2. "HKEY_USERS\" fails
// on the empty rest, and "HKEY_USERS\A\\B" fails on an empty part.
bool ParseRegistryKey(StringView key, RegRoot& root, String& sub, int& depth) {
  static const char16_t* const names[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                          u"HKEY_USERS", u"HKEY_CURRENT_CONFIG", u"HKEY_PERFORMANCE_DATA",
                                          u"HKEY_DYN_DATA"};
  size_t slash = key.find(u'\\');
  if (slash == StringView::npos) return false;
  StringView head = key.substr(0, slash);
  int found = -1;
  // The position in names becomes the RegRoot value at the end, so this table's order must match
  // that enum.
  for (int i = 0; i < 7; ++i)
    if (SameTextAscii(head, names[i])) found = i;
  if (found < 0) return false;
  StringView rest = key.substr(slash + 1);
  if (rest.empty()) return false;
  depth = 0;
  size_t start = 0;
  // Walks the parts between backslashes and counts them into depth. A trailing backslash produces
  // an empty last part and is refused.
  while (true) {
    size_t end = rest.find(u'\\', start);
    StringView part = rest.substr(start, end == StringView::npos ? StringView::npos : end - start);
    if (part.empty() || part == u"." || part == u"..") return false;
    ++depth;
    if (end == StringView::npos) break;
    start = end + 1;
  }
  root = static_cast<RegRoot>(found);
  sub = String(rest);
  return true;
}

namespace {

// Can be nullptr. KeyArg checks it first, so each Reg()-> call that follows a successful KeyArg
// has a registry.
IRegistry* Reg() { return Platform().registry; }

bool KeyArg(const MethodCall& c, RegRoot& root, String& sub, int& depth) {
  String key;
  return Reg() != nullptr && GetStringArgument(Given(c, 0), key) && ParseRegistryKey(key, root, sub, depth);
}

void CreateKey(MethodCall& c) {
  RegRoot root;
  String sub;
  int depth;
  if (KeyArg(c, root, sub, depth)) Reg()->CreateKey(root, sub);
}

void DeleteKey(MethodCall& c) {
  RegRoot root;
  String sub;
  int depth;
  // A depth of at least two keeps roots' direct children out: "A" is refused, while "A\B" may be
  // deleted.
  if (KeyArg(c, root, sub, depth) && depth >= 2) Reg()->DeleteKey(root, sub);
}

void KeyExists(MethodCall& c) {
  RegRoot root;
  String sub;
  int depth;
  // Needs element 1 for the answer; nothing is written when the key text is refused.
  if (c.count >= 2 && KeyArg(c, root, sub, depth)) SetBooleanResult(c.Arg(1), Reg()->KeyExists(root, sub));
}

bool KeyAndName(const MethodCall& c, RegRoot& root, String& sub, String& name) {
  int depth;
  return c.count >= 2 && KeyArg(c, root, sub, depth) && GetStringArgument(Given(c, 1), name);
}

// Copies the double's raw 8 bytes in memory order; ReadValue copies them back the same way.
std::vector<uint8_t> DoubleBytes(double value) {
  std::vector<uint8_t> bytes(8);
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// The target's current type decides which stored kind it accepts. Text goes only to strings, DWord
// to integer, color or boolean, and 8-byte binary to float or date-time. A kind mismatch leaves
// the target unchanged.
void ReadValue(MethodCall& c) {
  RegRoot root;
  String sub, name;
  TVariable* v = c.Arg(2);
  if (c.count < 3 || !KeyAndName(c, root, sub, name) || v == nullptr || v->VarType == vtRaw) return;
  RegData data;
  if (!Reg()->ReadData(root, sub, name, data)) return;
  switch (v->VarType) {
    case vtString:
      if (data.kind == RegData::Text) SetStringResult(v, data.text);
      break;
    case vtInteger:
    case vtColor:
    case vtBoolean:
      if (data.kind != RegData::DWord) return;
      // A DWord read into a boolean gives true for any non-zero value. For an integer or color,
      // the 32 bits are taken as signed, so 0xFFFFFFFF reads as -1.
      if (v->VarType == vtBoolean) SetBooleanResult(v, data.dword != 0);
      else if (v->VarType == vtColor) SetColorResult(v, static_cast<int32_t>(data.dword));
      else SetIntegerResult(v, static_cast<int32_t>(data.dword));
      break;
    case vtFloat:
    case vtDateTime: {
      if (data.kind != RegData::Binary || data.bytes.size() != 8) return;
      double value;
      std::memcpy(&value, data.bytes.data(), 8);
      // NaN and infinite bytes are dropped, so such values never reach a variable.
      if (!std::isfinite(value)) return;
      v->VarType == vtFloat ? SetFloatResult(v, value) : SetDateTimeResult(v, value);
      break;
    }
    default:
      break;  // Nil and the other types read nothing
  }
}

void WriteValue(MethodCall& c) {
  RegRoot root;
  String sub, name;
  TVariable* v = c.Arg(2);
  if (c.count < 3 || !KeyAndName(c, root, sub, name) || v == nullptr) return;
  // Writing never creates the key; the script must call CreateKey first.
  if (!Reg()->KeyExists(root, sub)) return;  // the key is not created
  RegData data;
  switch (v->VarType) {
    case vtString: data.kind = RegData::Text; data.text = v->StringValue; break;
    case vtInteger:
    // Negative integers are stored as their 32-bit pattern; for example, -1 becomes 0xFFFFFFFF.
    case vtColor: data.kind = RegData::DWord; data.dword = static_cast<uint32_t>(v->IntValue); break;
    // Any non-zero boolean is stored as 1.
    case vtBoolean: data.kind = RegData::DWord; data.dword = v->IntValue != 0 ? 1 : 0; break;
    case vtFloat:
    case vtDateTime: data.kind = RegData::Binary; data.bytes = DoubleBytes(v->FloatValue); break;
    default: return;  // literals and untyped values write nothing
  }
  Reg()->WriteData(root, sub, name, data);
}

void DeleteValue(MethodCall& c) {
  RegRoot root;
  String sub, name;
  // The value is not checked for existence first; the registry call handles a missing one.
  if (KeyAndName(c, root, sub, name)) Reg()->DeleteKeyValue(root, sub, name);
}

void ValueExists(MethodCall& c) {
  RegRoot root;
  String sub, name;
  // Element 2 receives the answer, so three elements are required.
  if (c.count >= 3 && KeyAndName(c, root, sub, name))
    SetBooleanResult(c.Arg(2), Reg()->ValueExists(root, sub, name));
}

}  // namespace

void RegisterRegistryMethods() {
  AttachMethods(mfRegistry, {{u"ReadValue", ReadValue}, {u"WriteValue", WriteValue}, {u"CreateKey", CreateKey},
                             {u"DeleteKey", DeleteKey}, {u"DeleteValue", DeleteValue},
                             {u"KeyExists", KeyExists}, {u"ValueExists", ValueExists}});
}

}  // namespace kv
