// Menu item records with their click actions packed into the hint, and
// status panel records.
//   menu item:    int32 0; string caption; string hint; uint16 shortcut;
//                 bytes radio item, group index, enabled, default, checked,
//                 auto-check, visible; picture; int32 child count; children.
//   status panel: int32 0; byte alignment; string text; int32 width.
#include "model/Records.h"

namespace kv {

namespace {
// Separates the visible hint text from the packed click actions; reading searches for the same
// character.
constexpr char16_t kHintMark = u'\x0001';
// The bytes of an item record's fixed fields, 29 in all, passed to ReadCount with each child
// count.
constexpr int64_t kMinMenuItemRecord = 4 + 4 + 4 + 2 + 7 + 4 + 4;
}  // namespace

// The actions are written to a memory record, and its bytes are stored two per character after the
// mark, low byte first: bytes 0x01, 0x02 become character 0x0201. An odd last byte fills only the
// low half of its character.
String PackMenuItemHint(StringView name, const TVoActions& actions) {
  return GuardRecord(sitePackedActionsWrite, [&] {
    MemoryStream record;
    WriteActionsRecord(record, actions);
    const auto& bytes = record.Bytes();
    const size_t n = bytes.size();
    String out(name);
    out.push_back(kHintMark);
    size_t start = out.size();
    out.resize(start + n, u'\0');
    for (size_t i = 0; i < n; ++i) {
      char16_t& c = out[start + i / 2];
      c = static_cast<char16_t>(c | (bytes[i] << (i % 2 ? 8 : 0)));
    }
    return out;
  });
}

// Returns "" when the hint holds no mark, so a hint without packed actions has no name.
String MenuItemNameFromHint(StringView hint) {
  size_t mark = hint.find(kHintMark);
  return mark == StringView::npos ? String() : String(hint.substr(0, mark));
}

// Reverses the packing: each character yields its low byte, then its high byte. Without a mark,
// the whole hint is taken as packed data.
void UnpackMenuItemActions(StringView hint, TVoActions& actions) {
  GuardRecord(sitePackedActionsRead, [&] {
    size_t mark = hint.find(kHintMark);
    StringView packed = mark == StringView::npos ? hint : hint.substr(mark + 1);
    std::vector<uint8_t> bytes(packed.size() * 2);
    for (size_t i = 0; i < packed.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(packed[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<uint8_t>(packed[i] >> 8);
    }
    MemoryStream s(std::move(bytes));
    ReadActionsRecord(s, actions);
  });
}

void WriteMenuItemRecord(Stream& s, const TMenuItemData& item) {
  GuardRecord(siteMenuItemWrite, [&] {
    WriteInt32(s, 0);
    WriteStringRec(s, item.Caption);
    // An item whose hint did not decode when read writes that hint back unchanged instead of
    // packing its cleared action list.
    if (!item.UndecodedHint.empty())
      WriteStringRec(s, item.UndecodedHint);
    else
      WriteStringRec(s, PackMenuItemHint(item.Hint, item.OnClickActions));
    WriteUInt16(s, item.ShortCut);
    WriteBool(s, item.RadioItem);
    WriteByte(s, item.GroupIndex);
    WriteBool(s, item.Enabled);
    WriteBool(s, item.Default);
    WriteBool(s, item.Checked);
    WriteBool(s, item.AutoCheck);
    WriteBool(s, item.Visible);
    WritePictureRecord(s, &item.Bitmap);
    WriteMenuItems(s, item.Items);
  });
}

void ReadMenuItemRecord(Stream& s, TMenuItemData* item) {
  GuardRecord(siteMenuItemRead, [&] {
    // Limits the recursion through nested submenus, with one guard per item level.
    NestingGuard nest(RecordNestingDepth());
    ReadRecordVersion(s, 0, 0);
    TMenuItemData scratch;
    // A null item still reads the whole record into scratch, children included, so the stream
    // moves past it.
    TMenuItemData& it = item ? *item : scratch;
    it.Caption = ReadStringRec(s);
    String hint = ReadStringRec(s);
    it.ShortCut = ReadUInt16(s);
    it.RadioItem = ReadBool(s);
    it.GroupIndex = ReadByte(s);
    it.Enabled = ReadBool(s);
    it.Default = ReadBool(s);
    it.Checked = ReadBool(s);
    it.AutoCheck = ReadBool(s);
    it.Visible = ReadBool(s);
    it.Bitmap = ReadPictureRecord(s);
    ReadMenuItems(s, item ? &it.Items : nullptr);
    // The click actions are decoded here so that a damaged list shows at once;
    // a hint that does not decode (an item written without actions) is kept
    // as it was read.
    it.UndecodedHint.clear();
    if (item && hint.find(kHintMark) != String::npos) {
      it.Hint = MenuItemNameFromHint(hint);
      UnpackMenuItemActions(hint, it.OnClickActions);
    } else if (item) {
      it.Hint.clear();
      ClearActions(it.OnClickActions);
      it.UndecodedHint = hint;
    }
  });
}

void WriteMenuItems(Stream& s, const std::vector<std::unique_ptr<TMenuItemData>>& items) {
  WriteInt32(s, static_cast<int32_t>(items.size()));
  for (const auto& i : items) WriteMenuItemRecord(s, *i);
}

// With a null vector the items are read and dropped. Otherwise the vector is cleared first, so it
// ends up holding exactly the items read.
void ReadMenuItems(Stream& s, std::vector<std::unique_ptr<TMenuItemData>>* items) {
  int32_t n = ReadCount(s, kMinMenuItemRecord);
  if (items) {
    items->clear();
    items->reserve(static_cast<size_t>(n));
  }
  for (int32_t i = 0; i < n; ++i) {
    if (items) {
      auto item = std::make_unique<TMenuItemData>();
      ReadMenuItemRecord(s, item.get());
      items->push_back(std::move(item));
    } else {
      ReadMenuItemRecord(s, nullptr);
    }
  }
}

void WriteStatusPanelRecord(Stream& s, const TStatusPanelData& panel) {
  GuardRecord(siteStatusPanelWrite, [&] {
    WriteInt32(s, 0);
    WriteByte(s, panel.Alignment);
    WriteStringRec(s, panel.Text);
    WriteInt32(s, panel.Width);
  });
}

void ReadStatusPanelRecord(Stream& s, TStatusPanelData& panel) {
  GuardRecord(siteStatusPanelRead, [&] {
    ReadRecordVersion(s, 0, 0);
    uint8_t align = ReadByte(s);
    // Alignment bytes above spaCenter are refused, whereas the object type of an object-info
    // record accepts any byte.
    if (align > spaCenter) throw StreamReadError("Invalid alignment");
    panel.Alignment = static_cast<TStatusPanelAlignment>(align);
    panel.Text = ReadStringRec(s);
    panel.Width = ReadInt32(s);
  });
}

}  // namespace kv
