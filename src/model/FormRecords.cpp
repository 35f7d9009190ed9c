// Records of database connections, object-info trees and form table entries.
//   connection:   int32 0; string name; string connection string; byte type;
//                 int32 time-out; byte login prompt; byte connected.
//   object-info:  int32 0; string name; byte type; int32 count; children.
//   form entry:   int32 version (0..2); (2) int32 WebFormDataPosition;
//                 (1) string WebFormCaption, colour WebFormColor, int32
//                 WebFormObjectsPosition; string FormName; int32 Position;
//                 int32 Length.
#include "model/Records.h"

namespace kv {

namespace {
constexpr int64_t kMinObjectInfoRecord = 4 + 4 + 1 + 4;
constexpr int32_t kFormEntryVersion = 2;
}  // namespace

void WriteConnectionRecord(Stream& s, const TConnectionData& c) {
  GuardRecord(siteConnectionWrite, [&] {
    WriteInt32(s, 0);
    WriteStringRec(s, c.Name);
    WriteStringRec(s, c.ConnectionString);
    WriteByte(s, c.ConnectionType);
    WriteInt32(s, c.Timeout);
    WriteBool(s, c.LoginPrompt);
    WriteBool(s, c.Connected);
  });
}

void ReadConnectionRecord(Stream& s, TConnectionData& c) {
  GuardRecord(siteConnectionRead, [&] {
    ReadRecordVersion(s, 0, 0);
    c.Name = ReadStringRec(s);
    c.ConnectionString = ReadStringRec(s);
    uint8_t type = ReadByte(s);
    if (type > dctString) throw StreamReadError("Invalid connection type");
    c.ConnectionType = static_cast<TDBConnectionType>(type);
    c.Timeout = ReadInt32(s);
    c.LoginPrompt = ReadBool(s);
    c.Connected = ReadBool(s);
  });
}

void WriteObjectInfoRecord(Stream& s, const TObjectInfo& info) {
  GuardRecord(siteObjectInfoWrite, [&] {
    WriteInt32(s, 0);
    WriteStringRec(s, info.ObjectName);
    WriteByte(s, info.ObjectType);
    WriteInt32(s, static_cast<int32_t>(info.Objects.size()));
    for (const auto& child : info.Objects) WriteObjectInfoRecord(s, *child);
  });
}

void ReadObjectInfoRecord(Stream& s, TObjectInfo& info) {
  GuardRecord(siteObjectInfoRead, [&] {
    NestingGuard nest(RecordNestingDepth());
    ReadRecordVersion(s, 0, 0);
    info.Objects.clear();
    info.ObjectName = ReadStringRec(s);
    // Any byte reads (a type this version does not know is named "Unknow");
    // only loading the form's block refuses it, through the object factory.
    info.ObjectType = static_cast<TObjectType>(ReadByte(s));
    int32_t n = ReadCount(s, kMinObjectInfoRecord);
    info.Objects.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto child = std::make_unique<TObjectInfo>();
      ReadObjectInfoRecord(s, *child);
      info.Objects.push_back(std::move(child));
    }
  });
}

void WriteFormTableEntry(Stream& s, const TFormData& form) {
  GuardRecord(siteFormEntryWrite, [&] {
    WriteInt32(s, kFormEntryVersion);
    WriteInt32(s, form.WebFormDataPosition);
    WriteStringRec(s, form.WebFormCaption);
    WriteInt32(s, form.WebFormColor);
    WriteInt32(s, form.WebFormObjectsPosition);
    WriteStringRec(s, form.FormName);
    WriteInt32(s, form.Position);
    WriteInt32(s, form.Length);
  });
}

void ReadFormTableEntry(Stream& s, TFormData& form) {
  GuardRecord(siteFormEntryRead, [&] {
    int32_t version = ReadRecordVersion(s, 0, kFormEntryVersion);
    form.WebFormDataPosition = version >= 2 ? ReadInt32(s) : 0;
    if (version >= 1) {
      form.WebFormCaption = ReadStringRec(s);
      form.WebFormColor = ReadInt32(s);
      form.WebFormObjectsPosition = ReadInt32(s);
    } else {
      form.WebFormCaption.clear();
      form.WebFormColor = 0;
      form.WebFormObjectsPosition = 0;
    }
    form.FormName = ReadStringRec(s);
    form.Position = ReadInt32(s);
    form.Length = ReadInt32(s);
  });
}

}  // namespace kv
