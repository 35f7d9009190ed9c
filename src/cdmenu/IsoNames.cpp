#include "cdmenu/IsoNames.h"

#include <algorithm>

namespace kv::iso {
namespace {

char16_t DCharacter(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
  if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_') return c;
  return u'_';
}

// Maps a run of UTF-16 units to d-characters; a surrogate pair is one
// character of the name and becomes one "_".
String MapD(StringView text) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    out.push_back(DCharacter(c));
  }
  return out;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The first n units of text, one less when that would split a pair.
StringView CutUnits(StringView text, size_t n) {
  if (text.size() <= n) return text;
  if (n > 0 && IsHighSurrogate(text[n - 1])) --n;
  return text.substr(0, n);
}

// Splits at the last dot: the part before it and the extension (without
// the dot); no extension: npos.
size_t ExtensionDot(StringView name) {
  size_t dot = name.rfind(u'.');
  return dot == 0 ? StringView::npos : dot;  // ".profile": a name, not an extension
}

// name part, extension part (with its dot) and version suffix (";1").
struct Parts {
  StringView base, ext, version;
};
Parts Split(StringView id, bool isFile) {
  Parts p;
  StringView rest = id;
  size_t semi = rest.rfind(u';');
  if (isFile && semi != StringView::npos) {
    p.version = rest.substr(semi);
    rest = rest.substr(0, semi);
  }
  size_t dot = isFile ? rest.rfind(u'.') : StringView::npos;
  if (dot != StringView::npos && dot > 0) {
    p.base = rest.substr(0, dot);
    p.ext = rest.substr(dot);
  } else {
    p.base = rest;
  }
  return p;
}

}  // namespace

String IsoDCharacters(StringView text, size_t max) {
  String out = MapD(text);
  if (out.size() > max) out.resize(max);
  return out;
}

String IsoFileName(StringView name) {
  size_t dot = ExtensionDot(name);
  String base = MapD(dot == StringView::npos ? name : name.substr(0, dot));
  String ext = dot == StringView::npos ? String() : MapD(name.substr(dot + 1));
  if (ext.size() > kIsoExtensionMax) ext.resize(kIsoExtensionMax);
  size_t room = kIsoFileNameMax - 1 - ext.size();
  if (base.size() > room) base.resize(room);
  if (base.empty() && ext.empty()) base = u"_";
  return base + u"." + ext + u";1";
}

String IsoFolderName(StringView name) {
  String out = MapD(name);
  if (out.size() > kIsoFolderNameMax) out.resize(kIsoFolderNameMax);
  if (out.empty()) out = u"_";
  return out;
}

String JolietName(StringView name, bool isFile) {
  String out(name);
  for (char16_t& c : out)
    if (c < 0x20 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' || c == u'\\') c = u'_';
  if (out.empty()) out = u"_";
  if (out.size() <= kJolietNameMax) return out;
  size_t dot = isFile ? ExtensionDot(out) : StringView::npos;
  StringView ext = dot == StringView::npos ? StringView() : StringView(out).substr(dot);
  if (ext.size() > kJolietNameMax / 2) ext = StringView();  // an "extension" that long is part of the name
  StringView base = StringView(out).substr(0, out.size() - ext.size());
  return String(CutUnits(base, kJolietNameMax - ext.size())) + String(ext);
}

String UniqueName(const String& candidate, std::set<String>& taken, size_t maxLength, bool isFile,
                  bool caseless) {
  auto key = [caseless](const String& s) { return caseless ? UpperCase(s) : s; };
  if (taken.insert(key(candidate)).second) return candidate;
  Parts p = Split(candidate, isFile);
  for (unsigned n = 1;; ++n) {
    String suffix = u"~" + IntToStr(n);
    size_t fixed = suffix.size() + p.ext.size() + p.version.size();
    size_t room = maxLength > fixed ? maxLength - fixed : 0;
    String name = String(CutUnits(p.base, room)) + suffix + String(p.ext) + String(p.version);
    if (taken.insert(key(name)).second) return name;
  }
}

bool IdentifierLess(StringView a, StringView b) {
  // Directory identifiers have no extension; a file's has its dot, so the
  // split at the last dot serves both (the version is cut off first).
  auto cut = [](StringView s) {
    size_t semi = s.rfind(u';');
    return semi == StringView::npos ? s : s.substr(0, semi);
  };
  Parts pa = Split(cut(a), true), pb = Split(cut(b), true);
  if (pa.base != pb.base) return pa.base < pb.base;
  return pa.ext < pb.ext;
}

}  // namespace kv::iso
