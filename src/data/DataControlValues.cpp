/*
 * Implements the value rules of data-aware controls. Check boxes and radio groups map between a
 * field's text and ";"- or line-separated option lists. Lookup lists copy a list data set's key
 * and display columns into two parallel vectors, one entry per row. The blob helpers read files
 * within a size limit and recognise picture formats by their leading bytes. Failures come back as
 * false with a message, or as a neutral answer such as Grayed or -1.
 */
#include "data/DataControlValues.h"

#include "actions/Arguments.h"
#include "actions/Literals.h"
#include "data/DataLink.h"
#include "platform/Platform.h"

namespace kv {
namespace {

// Splits on ";" without trimming, and a trailing ";" or empty input yields an empty entry, so the
// result always has at least one element. For example, "Y;N" gives {Y, N} and "" gives one empty
// entry.
std::vector<String> Entries(StringView list) {
  std::vector<String> out;
  String cur;
  for (char16_t c : list) {
    if (c == u';') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

bool InList(StringView text, StringView list) {
  for (const auto& e : Entries(list))
    if (SameText(e, text)) return true;
  return false;
}

}  // namespace

TCheckState FieldCheckState(const TDbField& field, StringView valueChecked, StringView valueUnchecked) {
  try {
    if (field.IsNull()) return TCheckState::Grayed;
    // A Boolean field ignores the configured value lists entirely.
    if (field.DataType == ftBoolean) return field.AsBoolean() ? TCheckState::Checked : TCheckState::Unchecked;
    String text = field.AsString();
    // The checked list is tried first, so a text found in both lists counts as checked.
    if (InList(text, valueChecked)) return TCheckState::Checked;
    if (InList(text, valueUnchecked)) return TCheckState::Unchecked;
  } catch (const std::exception&) {
  }
  // Text matching neither list, and any exception while reading the field, both end up grayed.
  return TCheckState::Grayed;
}

DbValue CheckedFieldValue(const TDbField& field, bool checked, StringView valueChecked,
                          StringView valueUnchecked) {
  if (field.DataType == ftBoolean) return DbValue::Int(checked ? 1 : 0);
  // front() always has an element because Entries returns at least one entry. With valueChecked
  // "Yes;Y", a checked click stores Yes.
  String text = Entries(checked ? valueChecked : valueUnchecked).front();
  return DbValueFromText(text, field.DataType);
}

int RadioIndexOf(StringView fieldText, StringView items, StringView values) {
  std::vector<String> v = SplitArgumentLines(values);
  std::vector<String> i = SplitArgumentLines(items);
  // Values replace Items as keys only when there are any. The loop is bounded by both lists, so
  // with items A,B,C and values 1,2, only the first two buttons can match.
  const std::vector<String>& keys = v.empty() ? i : v;
  for (size_t k = 0; k < keys.size() && k < i.size(); ++k)
    if (keys[k] == fieldText) return static_cast<int>(k);
  return -1;
}

String RadioValueAt(int index, StringView items, StringView values) {
  std::vector<String> v = SplitArgumentLines(values);
  std::vector<String> i = SplitArgumentLines(items);
  // The index is bounded by the items, not the values; a button past the last value falls back to
  // its item text. With items A,B,C and values 1,2, index 2 gives C.
  if (index < 0 || index >= static_cast<int>(i.size())) return {};
  if (index < static_cast<int>(v.size())) return v[index];
  return i[index];
}

int TLookupList::IndexOf(const DbValue& key) const {
  if (key.IsNull()) return -1;
  for (size_t k = 0; k < keys.size(); ++k) {
    const DbValue& a = keys[k];
    // Exact equality is tried first; otherwise both values are compared as wide-string text. Null
    // and blob values skip the text comparison, and a failed conversion just moves on to the next
    // key.
    if (a == key) return static_cast<int>(k);
    // Integer keys may come back as floats or text from some back ends.
    try {
      if (!a.IsNull() && a.kind != DbKind::Blob && key.kind != DbKind::Blob &&
          DbValueToText(a, ftWideString) == DbValueToText(key, ftWideString))
        return static_cast<int>(k);
    } catch (const std::exception&) {
    }
  }
  return -1;
}

bool ReadLookupList(TDbDataSet& list, StringView keyField, StringView listField, int listFieldIndex,
                    TLookupList& out, String& error) {
  out.keys.clear();
  out.texts.clear();
  // A closed list data set gives an empty list and success.
  if (!list.Active()) return true;
  try {
    TDbField& key = list.FieldByName(keyField);
    std::vector<String> names = Entries(listField);
    // An out-of-range index falls back to the first named field, and an empty name, including an
    // empty listField, shows the key field itself.
    int pick = listFieldIndex >= 0 && listFieldIndex < static_cast<int>(names.size()) ? listFieldIndex : 0;
    TDbField& shown = names[pick].empty() ? key : list.FieldByName(names[pick]);
    // Rows beyond kMaxLookupRows are not listed.
    for (int64_t row = 0; row < kMaxLookupRows && list.HasRow(row); ++row) {
      out.keys.push_back(list.FieldValueAt(row, key));
      out.texts.push_back(list.FieldTextAt(row, shown, true));
    }
    return true;
  } catch (const std::exception& e) {
    // On failure, out keeps whatever rows were added before the exception, and the message is
    // returned.
    error = FailureText(e);
    return false;
  }
}

bool CheckBlobSize(int64_t size, String& error) {
  if (size <= kMaxBlobBytes) return true;
  // Sizes are shown in whole megabytes, rounded down: 40,000,000 bytes reports 38 MB against a
  // limit of 32.
  error = u"The file is too large for a field (" + IntegerToText(size / (1024 * 1024)) +
          u" MB); at most " + IntegerToText(kMaxBlobBytes / (1024 * 1024)) + u" MB can be stored.";
  return false;
}

bool ReadBlobFile(StringView path, std::string& bytes, String& error) {
  bytes.clear();
  // Without a file service, opening is handled like a file that cannot be opened.
  std::unique_ptr<Stream> file = Platform().files ? Platform().files->Open(path, FileOpen::Read) : nullptr;
  if (!file) {
    error = u"Cannot open file \"" + String(path) + u"\".";
    return false;
  }
  try {
    int64_t size = file->Size();
    if (!CheckBlobSize(size, error)) return false;
    bytes.resize(static_cast<size_t>(size));
    // The buffer is trimmed to what Read returned, so a short read gives fewer bytes instead of an
    // error.
    size_t got = size > 0 ? file->Read(bytes.data(), bytes.size()) : 0;
    bytes.resize(got);
    return true;
  } catch (const std::exception& e) {
    bytes.clear();
    error = u"Cannot read file \"" + String(path) + u"\": " + FromUtf8(e.what());
    return false;
  }
}

bool ReadPictureFile(StringView path, std::string& bytes, String& error) {
  if (!ReadBlobFile(path, bytes, error)) return false;
  // A file that is readable but unrecognised has its bytes cleared, so the caller does not receive
  // non-picture data.
  if (SniffPicture(bytes) != TPictureKind::None) return true;
  bytes.clear();
  error = u"\"" + String(path) + u"\" is not a picture (BMP, PNG, JPEG, GIF, ICO or TIFF).";
  return false;
}

TPictureKind SniffPicture(const std::string& b) {
  auto starts = [&](std::string_view sig) { return b.size() >= sig.size() && b.compare(0, sig.size(), sig) == 0; };
  // BMP and ICO also require a minimum total length (26 and 22 bytes) before they count.
  if (starts("BM") && b.size() >= 26) return TPictureKind::Bmp;
  if (starts("\x89PNG\r\n\x1a\n")) return TPictureKind::Png;
  if (starts("\xFF\xD8\xFF")) return TPictureKind::Jpeg;
  if (starts("GIF87a") || starts("GIF89a")) return TPictureKind::Gif;
  // The lengths are given explicitly because these signatures contain NUL bytes, which would end a
  // plain string literal early.
  if (starts(std::string_view("\0\0\1\0", 4)) && b.size() >= 22) return TPictureKind::Ico;
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4))) return TPictureKind::Tiff;
  return TPictureKind::None;
}

}  // namespace kv
