// The failure reporting of the record readers and writers, and the records
// of strings, fonts, pictures and variables.
#include "model/Global.h"
#include "model/Records.h"

namespace kv {

// GuardRecord calls these adapters once per failure; they forward to the global error boxes.
void ReportRecordFailure(int site, const std::exception& failure) { FailureBox(failure, site); }
void ReportDataVersionFailure() { DataVersionError(); }

// The range is inclusive and the word is consumed either way. For example, (0, 0) accepts only 0.
int32_t ReadRecordVersion(Stream& s, int32_t lowest, int32_t newest) {
  int32_t v = ReadInt32(s);
  if (v < lowest || v > newest) throw DataVersionException();
  return v;
}

// The depth is thread_local, so readers on different threads count their nesting separately. Every
// reader that puts a NestingGuard on it shares it.
int& RecordNestingDepth() {
  thread_local int depth = 0;
  return depth;
}

// ---- strings ----------------------------------------------------------------
void WriteStringRec(Stream& s, StringView text) {
  // The wrappers give a plain string record failure its own sites, 5209 for writing and 5210 for
  // reading.
  GuardRecord(siteStringWrite, [&] { WriteStringRecord(s, text); });
}
String ReadStringRec(Stream& s) {
  return GuardRecord(siteStringRead, [&] { return ReadStringRecord(s); });
}

// ---- fonts: name, colour, size, character set, style bits --------------------
void WriteFontRecord(Stream& s, const TFont& font) {
  // The field order must match ReadFontRecord.
  GuardRecord(siteFontWrite, [&] {
    WriteStringRec(s, font.Name);
    WriteInt32(s, font.Color);
    WriteInt32(s, font.Size);
    WriteByte(s, font.Charset);
    WriteByte(s, font.Style);
  });
}

TFont ReadFontRecord(Stream& s) {
  return GuardRecord(siteFontRead, [&] {
    TFont f;
    f.Name = ReadStringRec(s);
    f.Color = ReadInt32(s);
    f.Size = ReadInt32(s);
    f.Charset = ReadByte(s);
    f.Style = ReadByte(s);
    return f;
  });
}

// ---- pictures: class name, then (when named) byte count and the file bytes ---
const std::vector<String>& PictureClassNames() {
  // Matching is by name, not by position in this list.
  static const std::vector<String> names = {u"TJPEGImage", u"TBitmap",  u"TIcon",    u"TMetafile",
                                            u"TPngImage",  u"TGIFImage", u"TWICImage"};
  return names;
}

// Returns the first name equal to the argument under an ASCII case-insensitive compare, so a
// lowercase spelling maps to the stored spelling.
String CanonicalPictureClass(StringView name) {
  for (const auto& n : PictureClassNames())
    if (SameTextAscii(n, name)) return n;
  return {};
}

void WritePictureRecord(Stream& s, const TPicture* picture) {
  GuardRecord(sitePictureWrite, [&] {
    // A null or empty picture writes only an empty name, and ReadPictureRecord reads that back as
    // an empty picture with no byte count.
    if (!picture || picture->Empty()) {
      WriteStringRec(s, {});
      return;
    }
    WriteStringRec(s, picture->ClassName);
    WriteInt32(s, static_cast<int32_t>(picture->Data.size()));
    s.WriteExact(picture->Data.data(), picture->Data.size());
  });
}

TPicture ReadPictureRecord(Stream& s) {
  return GuardRecord(sitePictureRead, [&] {
    TPicture p;
    String name = ReadStringRec(s);
    if (name.empty()) return p;
    p.ClassName = CanonicalPictureClass(name);
    // An unknown class name fails the record instead of reading bytes of an unknown format.
    if (p.ClassName.empty()) throw StreamReadError("Unknown graphic class");
    int32_t n = ReadCount(s, 1);
    p.Data.resize(static_cast<size_t>(n));
    s.ReadExact(p.Data.data(), p.Data.size());
    return p;
  });
}

// ---- variables ----------------------------------------------------------------
// int32 0; name; byte type; int32; double; string; int32 element count; elements.
namespace {
// 29 bytes, following the layout above, with each of the two strings counted at 4 bytes.
constexpr int64_t kMinVariableRecord = 4 + 4 + 1 + 4 + 8 + 4 + 4;
}

void WriteVariableRecord(Stream& s, const TVariable& v) {
  // A non-array still writes a count of 0, so every record has the same layout. StringValue is
  // written for every type.
  GuardRecord(siteVariable, [&] {
    WriteInt32(s, 0);
    WriteStringRec(s, v.VarName);
    WriteByte(s, v.VarType);
    WriteInt32(s, v.IntValue);
    WriteDouble(s, v.FloatValue);
    WriteStringRec(s, v.StringValue);
    if (v.VarType == vtArray) {
      WriteInt32(s, static_cast<int32_t>(v.ArrayValue.size()));
      for (const auto& e : v.ArrayValue) WriteVariableRecord(s, *e);
    } else {
      WriteInt32(s, 0);
    }
  });
}

void ReadVariableRecord(Stream& s, TVariable& v) {
  GuardRecord(siteVariable, [&] {
    // The guard caps recursion through nested arrays.
    NestingGuard nest(RecordNestingDepth());
    ReadRecordVersion(s, 0, 0);
    // The old array is released first, so reading into a reused variable does not keep stale
    // elements.
    ClearVariableArray(&v);
    v.VarName = ReadStringRec(s);
    uint8_t type = ReadByte(s);
    if (type >= kVariableTypeCount) throw StreamReadError("Invalid variable type");
    v.VarType = static_cast<TVariableType>(type);
    v.IntValue = ReadInt32(s);
    v.FloatValue = ReadDouble(s);
    v.StringValue = ReadStringRec(s);
    // Pointers are not stored, so a read variable has an empty one.
    v.PointerValue = {};
    // Elements are read for any type. The writer writes 0 for a non-array, so one comes back
    // empty.
    int32_t n = ReadCount(s, kMinVariableRecord);
    v.ArrayValue.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto e = std::make_unique<TVariable>();
      ReadVariableRecord(s, *e);
      v.ArrayValue.push_back(std::move(e));
    }
  });
}

void WriteVariableList(Stream& s, const std::vector<std::unique_ptr<TVariable>>& vars) {
  GuardRecord(siteVariable, [&] {
    WriteInt32(s, static_cast<int32_t>(vars.size()));
    for (const auto& v : vars) WriteVariableRecord(s, *v);
  });
}

void ReadVariableList(Stream& s, std::vector<std::unique_ptr<TVariable>>& vars) {
  GuardRecord(siteVariable, [&] {
    // The list is emptied before the count is read, so its old contents are gone even if the read
    // fails.
    ClearVariables(vars);
    int32_t n = ReadCount(s, kMinVariableRecord);
    vars.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto v = std::make_unique<TVariable>();
      ReadVariableRecord(s, *v);
      vars.push_back(std::move(v));
    }
  });
}

}  // namespace kv
