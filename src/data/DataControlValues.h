// The value rules of the data-aware controls that are not plain text: check
// boxes (checked and unchecked values), radio groups (values or items),
// lookup lists (a list data set's key and display fields) and the blobs of
// pictures and rich text (size limit, picture recognition).
#pragma once
#include <string>
#include <vector>

#include "data/DataSet.h"

namespace kv {

enum class TCheckState : uint8_t { Unchecked, Checked, Grayed };

// A Boolean field by its value; any other field by its text, compared
// without letter case with the ";"-separated entries of the checked and
// unchecked values. Null or no match: grayed.
TCheckState FieldCheckState(const TDbField& field, StringView valueChecked, StringView valueUnchecked);
// The value a click stores: a Boolean field 1 or 0, any other field the
// first entry of the checked or unchecked values.
DbValue CheckedFieldValue(const TDbField& field, bool checked, StringView valueChecked,
                          StringView valueUnchecked);

// Radio groups: the button whose value (Values lines, else Items lines)
// equals the field's text; -1 when none.
int RadioIndexOf(StringView fieldText, StringView items, StringView values);
String RadioValueAt(int index, StringView items, StringView values);

// The rows of a lookup list: every record of the list data set, its key
// field's value and its list field's display text. listField may name
// several fields (";"); listFieldIndex picks the one shown.
struct TLookupList {
  std::vector<DbValue> keys;
  std::vector<String> texts;
  int IndexOf(const DbValue& key) const;
};
constexpr int64_t kMaxLookupRows = 100000;
bool ReadLookupList(TDbDataSet& list, StringView keyField, StringView listField, int listFieldIndex,
                    TLookupList& out, String& error);

// Blobs loaded into a field from a file or the clipboard.
constexpr int64_t kMaxBlobBytes = 32 * 1024 * 1024;
// False, with the message, when size bytes are too many for a field.
bool CheckBlobSize(int64_t size, String& error);
// Reads a file for a blob field: false with the message when it cannot be
// read or is too large (checked before anything is read).
bool ReadBlobFile(StringView path, std::string& bytes, String& error);
// Picture bytes for an image field: the file read and recognised as a
// picture; false with the message otherwise.
bool ReadPictureFile(StringView path, std::string& bytes, String& error);
enum class TPictureKind : uint8_t { None, Bmp, Png, Jpeg, Gif, Ico, Tiff };
// The format of picture bytes by their signature; None: not a picture.
TPictureKind SniffPicture(const std::string& bytes);

}  // namespace kv
