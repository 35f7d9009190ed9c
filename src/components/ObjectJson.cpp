/*
 * Converts object property records, and the values inside them, to and from JSON: texts, colours,
 * fonts, pictures, byte blobs, variables, action lists and groups, menu items and status panels.
 * JsonFieldWriter and JsonFieldReader are field visitors that the record drives through Top with
 * its current version. Each field call writes or reads one key of the object on top of stack_, and
 * records and lists push and pop that stack. Readers keep a field's current value when its key is
 * absent and throw JsonFormatError on a wrong shape. Values JSON cannot carry exactly fall back to
 * tagged forms: a "utf16" base64 object, "bits:" hex or "x87:" hex.
 */
#include "components/ObjectJson.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "components/ObjectStreams.h"

namespace kv {
namespace {

const Json& EmptyObject() {
  static const Json empty = Json::object();
  return empty;
}

// Marked noreturn so callers such as EnumFromJson and DoubleFromJson can end with it instead of a
// return statement; the message names the offending key in quotes.
[[noreturn]] void Bad(const char* name, const char* what) {
  throw JsonFormatError(std::string("\"") + name + "\": " + what);
}

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard padded base64 over groups of three bytes packed into the top 24 bits of v. For example,
// n = 1 reserves (1+2)/3*4 = 4 characters and emits two alphabet characters and then "==".
std::string Base64(const uint8_t* data, size_t n) {
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  for (size_t i = 0; i < n; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < n) v |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < n) v |= data[i + 2];
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
    out += i + 2 < n ? kB64[v & 63] : '=';
  }
  return out;
}

// Decodes six bits per character into acc and emits a byte each time eight or more bits are
// pending. Padding, spaces and line breaks are skipped wherever they appear, and bits left over at
// the end (fewer than 8) are dropped.
std::vector<uint8_t> Unbase64(const std::string& text) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    else throw JsonFormatError("invalid base64 text");
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    // acc is never masked; only its low bits matter, because the uint8_t cast keeps the eight bits
    // just above the `bits` still pending.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

// Two uppercase hex digits per byte, high nibble first, in the order the bytes appear in data.
std::string Hex(const uint8_t* data, size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[data[i] >> 4];
    s += d[data[i] & 15];
  }
  return s;
}

// Needs exactly 2*n digits and accepts either case. On a bad digit it answers false after out may
// already be partly written, so callers treat the bytes as unusable.
bool Unhex(const std::string& s, uint8_t* out, size_t n) {
  if (s.size() != n * 2) return false;
  for (size_t i = 0; i < n; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[i * 2 + k];
      int x = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (x < 0) return false;
      v = v * 16 + x;
    }
    out[i] = uint8_t(v);
  }
  return true;
}

// Names written for known colour values; ColorToJson matches on the value and ColorFromJson on the
// name.
struct NamedColor {
  const char* name;
  int32_t value;
};
const NamedColor kColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},   {"clGreen", 0x008000},
    {"clOlive", 0x008080},  {"clNavy", 0x800000},     {"clPurple", 0x800080},
    {"clTeal", 0x808000},   {"clGray", 0x808080},     {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},    {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},  {"clNone", 0x1FFFFFFF},   {"clDefault", 0x20000000},
    {"clScrollBar", int32_t(0xFF000000)},      {"clBackground", int32_t(0xFF000001)},
    {"clActiveCaption", int32_t(0xFF000002)},  {"clInactiveCaption", int32_t(0xFF000003)},
    {"clMenu", int32_t(0xFF000004)},           {"clWindow", int32_t(0xFF000005)},
    {"clWindowFrame", int32_t(0xFF000006)},    {"clMenuText", int32_t(0xFF000007)},
    {"clWindowText", int32_t(0xFF000008)},     {"clCaptionText", int32_t(0xFF000009)},
    {"clActiveBorder", int32_t(0xFF00000A)},   {"clInactiveBorder", int32_t(0xFF00000B)},
    {"clAppWorkSpace", int32_t(0xFF00000C)},   {"clHighlight", int32_t(0xFF00000D)},
    {"clHighlightText", int32_t(0xFF00000E)},  {"clBtnFace", int32_t(0xFF00000F)},
    {"clBtnShadow", int32_t(0xFF000010)},      {"clGrayText", int32_t(0xFF000011)},
    {"clBtnText", int32_t(0xFF000012)},        {"clInactiveCaptionText", int32_t(0xFF000013)},
    {"clBtnHighlight", int32_t(0xFF000014)},   {"cl3DDkShadow", int32_t(0xFF000015)},
    {"cl3DLight", int32_t(0xFF000016)},        {"clInfoText", int32_t(0xFF000017)},
    {"clInfoBk", int32_t(0xFF000018)},
};

// Bit i of a font style set is the name at index i, so this order is the stored bit order.
const char* const kStyleBits[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const EnumInfo kFontStyles = MakeEnum("TFontStyles", kStyleBits);
const char* const kVarTypes[] = {"vtNil", "vtString", "vtInteger", "vtFloat", "vtDateTime",
                                 "vtColor", "vtBoolean", "vtPointer", "vtArray", "vtRaw"};
const EnumInfo kVarTypeEnum = MakeEnum("TVariableType", kVarTypes);
const char* const kPanelAlign[] = {"spaLeft", "spaRight", "spaCenter"};
const EnumInfo kPanelAlignEnum = MakeEnum("TStatusPanelAlignment", kPanelAlign);

// Each name's index is its stored command number; CommandName and CommandFromName both index this
// array, so reordering it changes what every saved name means.
const char* const kCommands[kCommandCount] = {
    "ctClosePage", "ctExit", "ctShowPage", "ctShowPageModal", "ctGoToPage", "ctNextPage",
    "ctPreviousPage", "ctFirstPage", "ctLastPage", "ctShowFullScreenBackground", "ctSetWindowState",
    "ctApplicationMinimize", "ctApplicationRestore", "ctMessage", "ctOpenDatabase",
    "ctCloseDatabase", "ctOpenDataSet", "ctCloseDataSet", "ctDataSetFirst", "ctDataSetLast",
    "ctDataSetPrior", "ctDataSetNext", "ctDataSetEdit", "ctDataSetAppend", "ctDataSetInsert",
    "ctDataSetDelete", "ctDataSetPost", "ctDataSetCancel", "ctDataSetRefresh", "ctPreviewPreport",
    "ctPrintReport", "ctPrinterSetup", "ctPrintChart", "ctExecuteSQL", "ctShellExecute",
    "ctDBGridNextPage", "ctDBGridPriorPage", "ctIfThenElse", "ctSetObjectEnabled",
    "ctSetObjectVisible", "ctSetObjectFont", "ctSetObjectColor", "ctSetObjectText",
    "ctSetObjectImage", "ctSetObjectSelected", "ctSetObjectUnselected", "ctSetDataSetFieldValue",
    "ctSetModalResult", "ctDataSetLocate", "ctCallObjectMethod", "ctCallMethod", "ctWhileDo",
    "ctCallCustomMethod", "ctLoop", "ctAssign", "ctAdd", "ctSub", "ctMul", "ctDiv", "ctNot",
    "ctAnd", "ctOr", "ctEqu", "ctInequ", "ctLess", "ctGreater", "ctLessOrEqu", "ctGreaterOrEqu",
    "ctReferenceTo", "ctReferenceAssign", "ctTrunc", "ctIntToStr", "ctFloatToStr",
    "ctDateTimeToStr", "ctDateToStr", "ctTimeToStr", "ctStrToInt", "ctStrToFloat",
    "ctStrToDateTime", "ctArraySetCount", "ctArrayGetCount", "ctArrayGetElement"};

// Writes the name for an in-range value; out-of-range bytes stay numbers so they survive a round
// trip.
Json EnumToJson(uint8_t v, const EnumInfo& info) {
  if (v < info.count) return info.values[v];
  return v;
}
// Accepts a name or any integer. The integer is not range-checked here, so JsonFieldReader::Enum
// checks 0..255 itself.
int EnumFromJson(const Json& j, const EnumInfo& info, const char* name) {
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (int i = 0; i < info.count; ++i)
      if (s == info.values[i]) return i;
  }
  Bad(name, "unknown enumeration value");
}
Json SetToJson(uint32_t v, const EnumInfo& info) {
  // If any bit at or above info.count is set, names cannot express the value, so it stays a plain
  // number. With the four font styles, 5 gives ["fsBold","fsUnderline"] and 16 gives 16.
  if (info.count < 32 && (v >> info.count) != 0) return v;
  Json a = Json::array();
  for (int i = 0; i < info.count; ++i)
    if (v & (1u << i)) a.push_back(info.values[i]);
  return a;
}
uint32_t SetFromJson(const Json& j, const EnumInfo& info, const char* name) {
  if (j.is_number_integer()) return j.get<uint32_t>();
  if (!j.is_array()) Bad(name, "a set must be an array of names");
  uint32_t v = 0;
  // Each element goes through EnumFromJson, so elements may be names or bit numbers, and an
  // unknown name throws.
  for (const Json& e : j) v |= 1u << EnumFromJson(e, info, name);
  return v;
}

// Accepts true/false as 1/0 and integers within T's range. For example, 300 for a uint8_t field
// throws "number out of range" instead of wrapping.
template <class T>
T NumberFromJson(const Json& j, const char* name) {
  if (j.is_boolean()) return static_cast<T>(j.get<bool>());
  if (!j.is_number_integer()) Bad(name, "a whole number is expected");
  long long v = j.get<long long>();
  if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
      v > static_cast<long long>(std::numeric_limits<T>::max()))
    Bad(name, "number out of range");
  return static_cast<T>(v);
}

Json DoubleToJson(double v) {
  // Finite values are plain JSON numbers; NaN and infinities become "bits:" plus the 16 hex digits
  // of the double's bytes as they sit in memory.
  if (std::isfinite(v)) return v;
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  return "bits:" + Hex(b, 8);
}
double DoubleFromJson(const Json& j, const char* name) {
  if (j.is_number()) return j.get<double>();
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    uint8_t b[8];
    // Restores the bytes exactly as DoubleToJson wrote them, so non-finite values keep their exact
    // bit pattern.
    if (s.rfind("bits:", 0) == 0 && Unhex(s.substr(5), b, 8)) {
      double v;
      std::memcpy(&v, b, 8);
      return v;
    }
  }
  Bad(name, "a number is expected");
}

Json LinesToJson(const String& text) {
  // An array of lines when the text is exactly lines each ending CR LF.
  Json a = Json::array();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(u"\r\n", pos);
    // A last line without CR LF, or a bare CR or LF inside a line, makes the whole text a single
    // string. For example, "a\r\nb\r\n" gives ["a","b"] but "a\r\nb" stays one string.
    if (end == String::npos) return StringToJson(text);
    String line = text.substr(pos, end - pos);
    if (line.find_first_of(u"\r\n") != String::npos) return StringToJson(text);
    Json item = StringToJson(line);
    // A line that needed the utf16 object form is not a JSON string; the whole text is then
    // written in one piece instead.
    if (!item.is_string()) return StringToJson(text);
    a.push_back(std::move(item));
    pos = end + 2;
  }
  // Empty text gives an empty array, which LinesFromJson turns back into an empty string.
  return a;
}
String LinesFromJson(const Json& j) {
  // Also takes a plain string or a utf16 object, so both forms LinesToJson produces read back.
  if (!j.is_array()) return StringFromJson(j);
  String text;
  for (const Json& line : j) text += StringFromJson(line) + u"\r\n";
  return text;
}

}  // namespace

// ---- shared records ---------------------------------------------------------

Json StringToJson(StringView text) {
  std::string utf8 = ToUtf8(text);
  // The UTF-8 form is used only when converting it back yields the same text; otherwise converting
  // would lose units.
  if (FromUtf8(utf8) == text) return utf8;
  // Text that UTF-8 cannot carry (lone surrogates): the UTF-16 units.
  std::vector<uint8_t> bytes(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = uint8_t(text[i]);
    bytes[2 * i + 1] = uint8_t(text[i] >> 8);
  }
  return Json{{"utf16", Base64(bytes.data(), bytes.size())}};
}

String StringFromJson(const Json& j) {
  // null reads as empty text.
  if (j.is_string()) return FromUtf8(j.get<std::string>());
  if (j.is_null()) return String();
  if (j.is_object() && j.contains("utf16") && j["utf16"].is_string()) {
    std::vector<uint8_t> b = Unbase64(j["utf16"].get<std::string>());
    String s;
    // Pairs bytes low byte first; a trailing odd byte is ignored.
    for (size_t i = 0; i + 1 < b.size(); i += 2) s += char16_t(b[i] | b[i + 1] << 8);
    return s;
  }
  throw JsonFormatError("a text is expected");
}

// Null for a missing key and for a non-object j, so every JsonGet below leaves its value untouched
// when the member is absent.
const Json* JsonMember(const Json& j, const char* name) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}
void JsonGet(const Json& j, const char* name, String& value) {
  if (const Json* m = JsonMember(j, name)) value = StringFromJson(*m);
}
void JsonGet(const Json& j, const char* name, int32_t& value) {
  if (const Json* m = JsonMember(j, name)) value = NumberFromJson<int32_t>(*m, name);
}
void JsonGet(const Json& j, const char* name, uint32_t& value) {
  if (const Json* m = JsonMember(j, name)) value = NumberFromJson<uint32_t>(*m, name);
}
void JsonGet(const Json& j, const char* name, int16_t& value) {
  if (const Json* m = JsonMember(j, name)) value = NumberFromJson<int16_t>(*m, name);
}
void JsonGet(const Json& j, const char* name, uint8_t& value) {
  if (const Json* m = JsonMember(j, name)) value = NumberFromJson<uint8_t>(*m, name);
}
void JsonGet(const Json& j, const char* name, bool& value) {
  // Goes through the uint8_t rules, so true/false and 0..255 are accepted and any nonzero value
  // means true.
  if (const Json* m = JsonMember(j, name)) value = NumberFromJson<uint8_t>(*m, name) != 0;
}
void JsonGet(const Json& j, const char* name, double& value) {
  if (const Json* m = JsonMember(j, name)) value = DoubleFromJson(*m, name);
}

Json ColorToJson(int32_t color) {
  // The first table entry with this value wins; any other value becomes "$" and eight uppercase
  // hex digits of its unsigned bits.
  for (const NamedColor& c : kColors)
    if (c.value == color) return c.name;
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

int32_t ColorFromJson(const Json& j) {
  if (j.is_number_integer()) return NumberFromJson<int32_t>(j, "colour");
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (const NamedColor& c : kColors)
      if (s == c.name) return c.value;
    // The "$" form must have exactly eight hex digits, read most significant byte first; for
    // example, "$000000FF" gives 255.
    if (s.size() == 9 && s[0] == '$') {
      uint8_t b[4];
      if (Unhex(s.substr(1), b, 4)) return int32_t(uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]);
    }
  }
  throw JsonFormatError("invalid colour: " + j.dump());
}

Json FontToJson(const TFont& font) {
  Json j;
  j["Name"] = StringToJson(font.Name);
  j["Color"] = ColorToJson(font.Color);
  j["Size"] = font.Size;
  j["Charset"] = font.Charset;
  j["Style"] = SetToJson(font.Style, kFontStyles);
  return j;
}

// Members absent from j keep the defaults of a fresh TFont.
TFont FontFromJson(const Json& j) {
  TFont f;
  if (!j.is_object()) throw JsonFormatError("a font must be an object");
  JsonGet(j, "Name", f.Name);
  if (const Json* c = JsonMember(j, "Color")) f.Color = ColorFromJson(*c);
  JsonGet(j, "Size", f.Size);
  JsonGet(j, "Charset", f.Charset);
  // Style is narrowed to a byte; with four named styles, a list of names always fits.
  if (const Json* s = JsonMember(j, "Style")) f.Style = uint8_t(SetFromJson(*s, kFontStyles, "Style"));
  return f;
}

// Base64 of the raw bytes; an empty vector gives an empty string, which Unbase64 reads back as no
// bytes.
Json BytesToJson(const std::vector<uint8_t>& bytes) { return Base64(bytes.data(), bytes.size()); }

std::vector<uint8_t> BytesFromJson(const Json& j) {
  if (j.is_null()) return {};
  if (!j.is_string()) throw JsonFormatError("base64 text expected");
  return Unbase64(j.get<std::string>());
}

Json PictureToJson(const TPicture& picture) {
  // An empty picture is JSON null, and PictureFromJson turns null back into an empty picture.
  if (picture.Empty()) return nullptr;
  return Json{{"Class", StringToJson(picture.ClassName)}, {"Data", BytesToJson(picture.Data)}};
}

TPicture PictureFromJson(const Json& j) {
  TPicture p;
  if (j.is_null()) return p;
  if (!j.is_object()) throw JsonFormatError("a picture must be an object or null");
  JsonGet(j, "Class", p.ClassName);
  if (const Json* d = JsonMember(j, "Data")) p.Data = BytesFromJson(*d);
  return p;
}

Json VariableToJson(const TVariable& v) {
  Json j;
  j["Name"] = StringToJson(v.VarName);
  j["Type"] = EnumToJson(v.VarType, kVarTypeEnum);
  // Int, Float and String are written only when set; the reader resets the variable first, so the
  // omitted ones come back as their defaults.
  if (v.IntValue != 0) j["Int"] = v.IntValue;
  // signbit keeps -0.0, which compares equal to 0.0 and would otherwise be dropped.
  if (v.FloatValue != 0.0 || std::signbit(v.FloatValue)) j["Float"] = DoubleToJson(v.FloatValue);
  if (!v.StringValue.empty()) j["String"] = StringToJson(v.StringValue);
  // Elements are written only for array-typed variables, each element recursing through this
  // function.
  if (v.VarType == vtArray) {
    Json a = Json::array();
    for (const auto& e : v.ArrayValue) a.push_back(VariableToJson(*e));
    j["Elements"] = std::move(a);
  }
  return j;
}

void VariableFromJson(const Json& j, TVariable& v, int depth) {
  // depth grows by one for each Elements level, so deeply nested input throws instead of recursing
  // without bound.
  if (depth > NestingGuard::kMaxDepth) throw JsonFormatError("variables nested too deeply");
  if (!j.is_object()) throw JsonFormatError("a variable must be an object");
  // Starts from a fresh variable so nothing from a previous value survives members missing from j.
  v = TVariable{};
  JsonGet(j, "Name", v.VarName);
  if (const Json* t = JsonMember(j, "Type")) v.VarType = TVariableType(EnumFromJson(*t, kVarTypeEnum, "Type"));
  JsonGet(j, "Int", v.IntValue);
  JsonGet(j, "Float", v.FloatValue);
  JsonGet(j, "String", v.StringValue);
  if (const Json* e = JsonMember(j, "Elements")) {
    if (!e->is_array()) throw JsonFormatError("\"Elements\" must be an array");
    for (const Json& ej : *e) {
      auto element = std::make_unique<TVariable>();
      VariableFromJson(ej, *element, depth + 1);
      v.ArrayValue.push_back(std::move(element));
    }
  }
}

Json VariablesToJson(const std::vector<std::unique_ptr<TVariable>>& vars) {
  Json a = Json::array();
  for (const auto& v : vars) a.push_back(VariableToJson(*v));
  return a;
}

// Replaces the whole list; null gives an empty list, matching an empty array.
void VariablesFromJson(const Json& j, std::vector<std::unique_ptr<TVariable>>& vars) {
  vars.clear();
  if (j.is_null()) return;
  if (!j.is_array()) throw JsonFormatError("variables must be an array");
  for (const Json& e : j) {
    auto v = std::make_unique<TVariable>();
    VariableFromJson(e, *v);
    vars.push_back(std::move(v));
  }
}

// Null for command numbers past the table, so callers can fall back to writing the number.
const char* CommandName(uint8_t command) { return command < kCommandCount ? kCommands[command] : nullptr; }

bool CommandFromName(std::string_view name, uint8_t& command) {
  for (int i = 0; i < kCommandCount; ++i)
    if (name == kCommands[i]) {
      command = uint8_t(i);
      return true;
    }
  return false;
}

namespace {
Json ActionToJson(const TVoAction& a) {
  Json j;
  const char* name = CommandName(a.Command);
  if (name)
    j["Command"] = name;
  else
    j["Command"] = static_cast<int>(a.Command);
  if (!a.Param1.empty()) j["Param1"] = StringToJson(a.Param1);
  if (!a.Param2.empty()) j["Param2"] = StringToJson(a.Param2);
  if (!a.Param3.empty()) j["Param3"] = StringToJson(a.Param3);
  if (a.OptionBool) j["OptionBool"] = true;
  if (a.OptionInt != 0) j["OptionInt"] = a.OptionInt;
  if (a.Picture && !a.Picture->Empty()) j["Picture"] = PictureToJson(*a.Picture);
  if (a.Font) j["Font"] = FontToJson(*a.Font);
  // Nested lists are written only when they hold something, because ActionsToJson gives {} for an
  // empty list.
  Json a1 = ActionsToJson(a.Actions1), a2 = ActionsToJson(a.Actions2);
  if (!a1.empty()) j["Actions1"] = std::move(a1);
  if (!a2.empty()) j["Actions2"] = std::move(a2);
  return j;
}

// depth is that of the list holding this action; nested Actions1 and Actions2 lists are read one
// level deeper, so the guard in ActionsFromJson bounds the recursion.
void ActionFromJson(const Json& j, TVoAction& a, int depth) {
  if (!j.is_object()) throw JsonFormatError("an action must be an object");
  const Json* c = JsonMember(j, "Command");
  if (!c) throw JsonFormatError("an action needs \"Command\"");
  uint8_t command = 0;
  if (c->is_string()) {
    if (!CommandFromName(c->get<std::string>(), command))
      throw JsonFormatError("unknown command " + c->get<std::string>());
  } else {
    // Numeric commands are accepted as long as they fit a byte, including numbers with no name in
    // the table.
    command = NumberFromJson<uint8_t>(*c, "Command");
  }
  a.Command = TCommandType(command);
  JsonGet(j, "Param1", a.Param1);
  JsonGet(j, "Param2", a.Param2);
  JsonGet(j, "Param3", a.Param3);
  JsonGet(j, "OptionBool", a.OptionBool);
  JsonGet(j, "OptionInt", a.OptionInt);
  // A null Picture or Font member leaves the pointer as it was rather than creating an empty
  // object.
  if (const Json* p = JsonMember(j, "Picture"); p && !p->is_null())
    a.Picture = std::make_unique<TPicture>(PictureFromJson(*p));
  if (const Json* f = JsonMember(j, "Font"); f && !f->is_null())
    a.Font = std::make_unique<TFont>(FontFromJson(*f));
  if (const Json* l = JsonMember(j, "Actions1")) ActionsFromJson(*l, a.Actions1, depth + 1);
  if (const Json* l = JsonMember(j, "Actions2")) ActionsFromJson(*l, a.Actions2, depth + 1);
}
}  // namespace

// An empty list is an empty object; otherwise Name, Locals and Actions.
Json ActionsToJson(const TVoActions& list) {
  // The members are omitted when empty, so an empty list writes {} and ActionToJson can skip it.
  Json j = Json::object();
  if (!list.StringParam.empty()) j["Name"] = StringToJson(list.StringParam);
  if (!list.Variables.ArrayValue.empty()) j["Locals"] = VariablesToJson(list.Variables.ArrayValue);
  if (!list.Actions.empty()) {
    Json a = Json::array();
    for (const auto& action : list.Actions) a.push_back(ActionToJson(*action));
    j["Actions"] = std::move(a);
  }
  return j;
}

void ActionsFromJson(const Json& j, TVoActions& list, int depth) {
  if (depth > NestingGuard::kMaxDepth) throw JsonFormatError("action lists nested too deeply");
  // The list is cleared before the null check, so null also yields an empty list.
  ClearActions(list);
  list.StringParam.clear();
  if (j.is_null()) return;
  if (!j.is_object()) throw JsonFormatError("an action list must be an object");
  JsonGet(j, "Name", list.StringParam);
  // Locals go through VariablesFromJson, which resets the variable list and has its own nesting
  // guard.
  if (const Json* l = JsonMember(j, "Locals")) VariablesFromJson(*l, list.Variables.ArrayValue);
  if (const Json* a = JsonMember(j, "Actions")) {
    if (!a->is_array()) throw JsonFormatError("\"Actions\" must be an array");
    for (const Json& e : *a) {
      auto action = std::make_unique<TVoAction>();
      // The action gets this list's depth; ActionFromJson adds one for its nested lists.
      ActionFromJson(e, *action, depth);
      list.Actions.push_back(std::move(action));
    }
  }
}

Json GroupToJson(const TVoActionsGroup& group) {
  Json a = Json::array();
  for (const auto& list : group.ActionsGroup) a.push_back(ActionsToJson(*list));
  return a;
}

// Each list starts at ActionsFromJson's default depth, because lists in a group are siblings, not
// nested.
void GroupFromJson(const Json& j, TVoActionsGroup& group) {
  ClearActionsGroup(group);
  if (j.is_null()) return;
  if (!j.is_array()) throw JsonFormatError("an action group must be an array");
  for (const Json& e : j) {
    auto list = std::make_unique<TVoActions>();
    ActionsFromJson(e, *list);
    group.ActionsGroup.push_back(std::move(list));
  }
}

namespace {
Json MenuItemToJson(const TMenuItemData& item) {
  Json j;
  j["Caption"] = StringToJson(item.Caption);
  // The "Name" key carries the item's Hint field; MenuItemsFromJson reads it back into Hint.
  j["Name"] = StringToJson(item.Hint);
  // The stored form of the hint is written only when present.
  if (!item.UndecodedHint.empty()) j["StoredHint"] = StringToJson(item.UndecodedHint);
  j["ShortCut"] = item.ShortCut;
  j["RadioItem"] = item.RadioItem;
  j["GroupIndex"] = item.GroupIndex;
  j["Enabled"] = item.Enabled;
  j["Default"] = item.Default;
  j["Checked"] = item.Checked;
  j["AutoCheck"] = item.AutoCheck;
  j["Visible"] = item.Visible;
  j["Bitmap"] = PictureToJson(item.Bitmap);
  j["OnClick"] = ActionsToJson(item.OnClickActions);
  j["Items"] = MenuItemsToJson(item.Items);
  return j;
}
}  // namespace

Json MenuItemsToJson(const std::vector<std::unique_ptr<TMenuItemData>>& items) {
  Json a = Json::array();
  for (const auto& item : items) a.push_back(MenuItemToJson(*item));
  return a;
}

// Clears items first; null gives no items. Each level of "Items" adds one to depth, and the guard
// stops runaway nesting.
void MenuItemsFromJson(const Json& j, std::vector<std::unique_ptr<TMenuItemData>>& items, int depth) {
  if (depth > NestingGuard::kMaxDepth) throw JsonFormatError("menu items nested too deeply");
  items.clear();
  if (j.is_null()) return;
  if (!j.is_array()) throw JsonFormatError("menu items must be an array");
  for (const Json& e : j) {
    if (!e.is_object()) throw JsonFormatError("a menu item must be an object");
    auto item = std::make_unique<TMenuItemData>();
    JsonGet(e, "Caption", item->Caption);
    JsonGet(e, "Name", item->Hint);
    JsonGet(e, "StoredHint", item->UndecodedHint);
    // ShortCut is read as uint16_t, so values outside 0..65535 throw.
    if (const Json* s = JsonMember(e, "ShortCut")) item->ShortCut = NumberFromJson<uint16_t>(*s, "ShortCut");
    JsonGet(e, "RadioItem", item->RadioItem);
    JsonGet(e, "GroupIndex", item->GroupIndex);
    JsonGet(e, "Enabled", item->Enabled);
    JsonGet(e, "Default", item->Default);
    JsonGet(e, "Checked", item->Checked);
    JsonGet(e, "AutoCheck", item->AutoCheck);
    JsonGet(e, "Visible", item->Visible);
    // Every member is optional on read, although MenuItemToJson always writes them all.
    if (const Json* b = JsonMember(e, "Bitmap")) item->Bitmap = PictureFromJson(*b);
    if (const Json* a = JsonMember(e, "OnClick")) ActionsFromJson(*a, item->OnClickActions);
    if (const Json* c = JsonMember(e, "Items")) MenuItemsFromJson(*c, item->Items, depth + 1);
    items.push_back(std::move(item));
  }
}

Json StatusPanelToJson(const TStatusPanelData& panel) {
  return Json{{"Alignment", EnumToJson(panel.Alignment, kPanelAlignEnum)},
              {"Text", StringToJson(panel.Text)},
              {"Width", panel.Width}};
}

// Missing members keep the defaults of a fresh TStatusPanelData.
TStatusPanelData StatusPanelFromJson(const Json& j) {
  TStatusPanelData p;
  if (!j.is_object()) throw JsonFormatError("a status panel must be an object");
  if (const Json* a = JsonMember(j, "Alignment"))
    p.Alignment = TStatusPanelAlignment(EnumFromJson(*a, kPanelAlignEnum, "Alignment"));
  JsonGet(j, "Text", p.Text);
  JsonGet(j, "Width", p.Width);
  return p;
}

// ---- writer -----------------------------------------------------------------

void JsonFieldWriter::Double(const char* n, double& v) { Put(n, DoubleToJson(v)); }
// A plain number is used only when converting to double and back gives exactly the same 80-bit
// value. Otherwise the value is written as "x87:" and the 20 hex digits of its ten bytes.
void JsonFieldWriter::Extended(const char* n, TExtended80& v) {
  double d = v.ToDouble();
  if (std::isfinite(d) && TExtended80::FromDouble(d) == v)
    Put(n, d);
  else
    Put(n, "x87:" + Hex(v.Bytes.data(), 10));
}
void JsonFieldWriter::Color(const char* n, int32_t& v) { Put(n, ColorToJson(v)); }
void JsonFieldWriter::Enum(const char* n, uint8_t& v, const EnumInfo& info) { Put(n, EnumToJson(v, info)); }
void JsonFieldWriter::Set(const char* n, uint8_t& v, const EnumInfo& info) { Put(n, SetToJson(v, info)); }
void JsonFieldWriter::Set16(const char* n, uint16_t& v, const EnumInfo& info) { Put(n, SetToJson(v, info)); }
void JsonFieldWriter::Str(const char* n, String& v) { Put(n, StringToJson(v)); }
void JsonFieldWriter::Lines(const char* n, String& v) { Put(n, LinesToJson(v)); }
void JsonFieldWriter::Font(const char* n, TFont& v) { Put(n, FontToJson(v)); }
void JsonFieldWriter::Picture(const char* n, TPicture& v) { Put(n, PictureToJson(v)); }
void JsonFieldWriter::Blob(const char* n, std::vector<uint8_t>& v) { Put(n, BytesToJson(v)); }
void JsonFieldWriter::Actions(const char* n, TVoActions& v) { Put(n, ActionsToJson(v)); }
void JsonFieldWriter::Group(const char* n, TVoActionsGroup& v) { Put(n, GroupToJson(v)); }

// Replaces any earlier value under name with an empty object and makes it the target of the
// following field calls.
void JsonFieldWriter::BeginRecord(const char* name) {
  Json& slot = (*stack_.back())[name];
  slot = Json::object();
  stack_.push_back(&slot);
}
// Writes a fresh array and returns the caller's own count, so the caller writes that many
// elements; the last argument is not used here.
size_t JsonFieldWriter::BeginList(const char* name, size_t count, int64_t) {
  Json& slot = (*stack_.back())[name];
  slot = Json::array();
  stack_.push_back(&slot);
  return count;
}
// Elements are appended in call order, so the index argument is not needed; the new object becomes
// the current target.
void JsonFieldWriter::BeginElement(size_t) {
  Json& array = *stack_.back();
  array.push_back(Json::object());
  stack_.push_back(&array.back());
}

// ---- reader -----------------------------------------------------------------

const Json* JsonFieldReader::Find(const char* name) const { return JsonMember(*stack_.back(), name); }

void JsonFieldReader::Byte(const char* n, uint8_t& v) {
  if (const Json* j = Find(n)) v = NumberFromJson<uint8_t>(*j, n);
}
void JsonFieldReader::Bool(const char* n, bool& v) {
  if (const Json* j = Find(n)) v = NumberFromJson<uint8_t>(*j, n) != 0;
}
void JsonFieldReader::Int16(const char* n, int16_t& v) {
  if (const Json* j = Find(n)) v = NumberFromJson<int16_t>(*j, n);
}
void JsonFieldReader::UInt16(const char* n, uint16_t& v) {
  if (const Json* j = Find(n)) v = NumberFromJson<uint16_t>(*j, n);
}
void JsonFieldReader::Int32(const char* n, int32_t& v) {
  if (const Json* j = Find(n)) v = NumberFromJson<int32_t>(*j, n);
}
void JsonFieldReader::Double(const char* n, double& v) {
  if (const Json* j = Find(n)) v = DoubleFromJson(*j, n);
}
// An absent key keeps v. A number goes through FromDouble; an "x87:" string with exactly 20 hex
// digits is copied straight into the bytes; anything else throws.
void JsonFieldReader::Extended(const char* n, TExtended80& v) {
  const Json* j = Find(n);
  if (!j) return;
  if (j->is_number()) {
    v = TExtended80::FromDouble(j->get<double>());
    return;
  }
  if (j->is_string()) {
    std::string s = j->get<std::string>();
    if (s.rfind("x87:", 0) == 0 && Unhex(s.substr(4), v.Bytes.data(), 10)) return;
  }
  Bad(n, "a number or x87:<20 hex digits> is expected");
}
void JsonFieldReader::Color(const char* n, int32_t& v) {
  if (const Json* j = Find(n)) v = ColorFromJson(*j);
}
void JsonFieldReader::Enum(const char* n, uint8_t& v, const EnumInfo& info) {
  if (const Json* j = Find(n)) {
    int x = EnumFromJson(*j, info, n);
    // EnumFromJson passes integers through unchecked, so the byte range is enforced here.
    if (x < 0 || x > 255) Bad(n, "value out of range");
    v = uint8_t(x);
  }
}
void JsonFieldReader::Set(const char* n, uint8_t& v, const EnumInfo& info) {
  if (const Json* j = Find(n)) {
    uint32_t x = SetFromJson(*j, info, n);
    if (x > 255) Bad(n, "value out of range");
    v = uint8_t(x);
  }
}
void JsonFieldReader::Set16(const char* n, uint16_t& v, const EnumInfo& info) {
  if (const Json* j = Find(n)) {
    uint32_t x = SetFromJson(*j, info, n);
    if (x > 0xFFFF) Bad(n, "value out of range");
    v = uint16_t(x);
  }
}
void JsonFieldReader::Str(const char* n, String& v) {
  if (const Json* j = Find(n)) v = StringFromJson(*j);
}
void JsonFieldReader::Lines(const char* n, String& v) {
  if (const Json* j = Find(n)) v = LinesFromJson(*j);
}
void JsonFieldReader::Font(const char* n, TFont& v) {
  if (const Json* j = Find(n)) v = FontFromJson(*j);
}
void JsonFieldReader::Picture(const char* n, TPicture& v) {
  if (const Json* j = Find(n)) v = PictureFromJson(*j);
}
void JsonFieldReader::Blob(const char* n, std::vector<uint8_t>& v) {
  if (const Json* j = Find(n)) v = BytesFromJson(*j);
}
void JsonFieldReader::Actions(const char* n, TVoActions& v) {
  if (const Json* j = Find(n)) ActionsFromJson(*j, v);
}
void JsonFieldReader::Group(const char* n, TVoActionsGroup& v) {
  if (const Json* j = Find(n)) GroupFromJson(*j, v);
}

// Records and lists share depth_ and are limited by kMaxRecordNesting. A missing record pushes the
// shared empty object, so its fields all keep their values.
void JsonFieldReader::BeginRecord(const char* name) {
  if (++depth_ > kMaxRecordNesting) throw JsonFormatError("records nested too deeply");
  const Json* j = Find(name);
  if (j && !j->is_object()) Bad(name, "an object is expected");
  stack_.push_back(j ? j : &EmptyObject());
}
void JsonFieldReader::EndRecord() {
  --depth_;
  stack_.pop_back();
}
// The count argument is ignored; the size comes from the JSON array, so the caller sizes its list
// from the document. A missing list reads as empty, so the caller's loop runs zero times.
size_t JsonFieldReader::BeginList(const char* name, size_t, int64_t) {
  if (++depth_ > kMaxRecordNesting) throw JsonFormatError("records nested too deeply");
  static const Json emptyArray = Json::array();
  const Json* j = Find(name);
  if (j && !j->is_array()) Bad(name, "an array is expected");
  stack_.push_back(j ? j : &emptyArray);
  return stack_.back()->size();
}
// index must be below the size BeginList returned; every element must be an object so field
// lookups inside it work.
void JsonFieldReader::BeginElement(size_t index) {
  const Json& e = (*stack_.back())[index];
  if (!e.is_object()) throw JsonFormatError("list elements must be objects");
  stack_.push_back(&e);
}
// Elements do not change depth_; only records and lists count toward the nesting limit.
void JsonFieldReader::EndElement() { stack_.pop_back(); }
void JsonFieldReader::EndList() {
  --depth_;
  stack_.pop_back();
}

// ---- property records -----------------------------------------------------

Json PropsToJson(ObjectProps& props) {
  Json j = Json::object();
  JsonFieldWriter w(j);
  // The record drives the writer through all its fields at its current version, filling j as it
  // goes.
  w.Top(props, props.CurrentVersion());
  return j;
}

void PropsFromJson(const Json& j, ObjectProps& props) {
  if (!j.is_object()) throw JsonFormatError("properties must be an object");
  JsonFieldReader r(j);
  // Reads every field the record visits at its current version; keys the document lacks leave the
  // record's values as they were.
  r.Top(props, props.CurrentVersion());
  // AfterRead runs only after every field is in place, so it sees the complete record.
  props.AfterRead();
}

}  // namespace kv
