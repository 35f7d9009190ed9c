// The framing of object records: the fields every placed object has, its
// action lists and popup menu, then the class's property stream (through
// the callbacks of the object framework), then the children.
#include "model/Records.h"

namespace kv {

namespace {
// Version, two empty strings, type, five flags, cursor, bounds, six legacy
// empty lists, no popup items, no children.
constexpr int64_t kMinObjectRecord = 4 + 4 + 4 + 1 + 5 + 2 + 16 + 6 * 4 + 4 + 4;

// Empties the items from the back, then drops the menu. Does nothing when the object has no menu.
void ReleasePopup(TVoObject& object) {
  if (!object.PopupMenu) return;
  while (!object.PopupMenu->Items.empty()) object.PopupMenu->Items.pop_back();
  object.PopupMenu.reset();
}
}  // namespace

// The field order here is the format and must match ReadObjectRecordHead step for step. The record
// version written is always 0.
void WriteObjectRecordHead(Stream& s, const TVoObject& o) {
  WriteInt32(s, 0);
  WriteStringRec(s, o.ObjectName);
  WriteStringRec(s, o.Hint);
  WriteByte(s, o.ObjectType);
  WriteBool(s, o.Enable);
  WriteBool(s, o.Visible);
  WriteByte(s, o.Align);
  WriteBool(s, o.Locked);
  WriteBool(s, o.MoveHandle);
  WriteInt16(s, o.Cursor);
  WriteInt32(s, o.Left);
  WriteInt32(s, o.Top);
  WriteInt32(s, o.Width);
  WriteInt32(s, o.Height);
  WriteActionsRecord(s, o.OnClickActions);
  WriteActionsRecord(s, o.OnDblClickActions);
  WriteActionsRecord(s, o.OnEnterActions);
  WriteActionsRecord(s, o.OnLeaveActions);
  WriteActionsRecord(s, o.OnMouseDownActions);
  WriteActionsRecord(s, o.OnMouseUpActions);
  // An absent menu writes a zero count, the same bytes as a menu with no items, so both read back
  // as no menu.
  if (o.PopupMenu)
    WriteMenuItems(s, o.PopupMenu->Items);
  else
    WriteInt32(s, 0);
}

void ReadObjectRecordHead(Stream& s, TVoObject& o) {
  ReadRecordVersion(s, 0, 0);
  o.ObjectName = ReadStringRec(s);
  o.Hint = ReadStringRec(s);
  o.ObjectType = static_cast<TObjectType>(ReadByte(s));  // the factory checks it
  o.Enable = ReadBool(s);
  o.Visible = ReadBool(s);
  uint8_t align = ReadByte(s);
  // Alignment bytes above alCustom are refused rather than cast to TAlign.
  if (align > alCustom) throw StreamReadError("Invalid alignment");
  o.Align = static_cast<TAlign>(align);
  o.Locked = ReadBool(s);
  o.MoveHandle = ReadBool(s);
  o.Cursor = ReadInt16(s);
  o.Left = ReadInt32(s);
  o.Top = ReadInt32(s);
  o.Width = ReadInt32(s);
  o.Height = ReadInt32(s);
  ReadActionsRecord(s, o.OnClickActions);
  ReadActionsRecord(s, o.OnDblClickActions);
  ReadActionsRecord(s, o.OnEnterActions);
  ReadActionsRecord(s, o.OnLeaveActions);
  ReadActionsRecord(s, o.OnMouseDownActions);
  ReadActionsRecord(s, o.OnMouseUpActions);
  // Peek at the count: a menu is created only for items.
  int64_t at = s.Position();
  // The count is read only to decide; Seek(at) rewinds so that ReadMenuItems reads it again
  // itself. An existing menu is reused and refilled, and a zero or negative count releases any
  // menu the object already had.
  int32_t items = ReadInt32(s);
  if (items > 0) {
    s.Seek(at);
    if (!o.PopupMenu) o.PopupMenu = std::make_unique<TPopupMenuData>();
    ReadMenuItems(s, &o.PopupMenu->Items);
  } else {
    ReleasePopup(o);
  }
}

void WriteObjectRecord(Stream& s, TVoObject& object, const ObjectRecordIo& io, int64_t* childCountOffset) {
  GuardRecord(siteObjectWrite, [&] {
    // The live control's state is pulled into the object before writing, and only when a control
    // exists.
    if (io.syncFromControl && object.ObjectControl) io.syncFromControl(object);
    WriteObjectRecordHead(s, object);
    if (io.writeProperties) io.writeProperties(s, object);
    // Records where this object's child count is written, for the caller. Nested children get no
    // such offset.
    if (childCountOffset) *childCountOffset = s.Position();
    WriteInt32(s, static_cast<int32_t>(object.Objects.size()));
    for (auto& child : object.Objects) WriteObjectRecord(s, *child, io);
  });
}

void ReadObjectRecord(Stream& s, TVoObject& object, TVoObject* parent, const ObjectRecordIo& io,
                      int64_t* childCountOffset) {
  GuardRecord(siteObjectRead, [&] {
    // The guard stays alive while the children are read, so each nesting level of the recursion
    // holds one guard.
    NestingGuard nest(RecordNestingDepth());
    ReadObjectRecordHead(s, object);
    // Old children are freed before the properties are read, so the record's children never mix
    // with earlier ones.
    FreeVoObjectChildren(object);
    object.Parent = parent;
    if (io.readProperties) io.readProperties(s, object, parent);
    if (childCountOffset) *childCountOffset = s.Position();
    // Each child record takes at least 68 bytes (4+4+4+1+5+2+16+24+4+4). That is the
    // kMinObjectRecord passed along with the count.
    int32_t n = ReadCount(s, kMinObjectRecord);
    if (io.beforeChildren) io.beforeChildren(object);
    object.Objects.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto child = NewVoObject();
      child->Parent = &object;
      TVoObject& ref = *child;
      // The child is owned by the tree before it is read, so a read that throws part-way leaves it
      // inside object.Objects. ref stays valid because growing the vector moves the unique_ptr,
      // not its target.
      object.Objects.push_back(std::move(child));
      ReadObjectRecord(s, ref, &object, io);
    }
    if (io.afterChildren) io.afterChildren(object);
  });
}

}  // namespace kv
