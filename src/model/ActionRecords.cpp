// Records of action lists, actions and action groups.
//   action list:  int32 -1; int32 version (0, 1); (1) locals container
//                 variable; string StringParam; int32 count; action records.
//                 Legacy form: int32 count >= 0, then the action records.
//   action:       int32 0; byte command; three strings; byte OptionBool;
//                 int32 OptionInt; int32 picture flag [picture]; int32 font
//                 flag [font]; action list Actions1; action list Actions2.
//   action group: int32 0; int32 count; action list records.
#include "model/Records.h"

namespace kv {

namespace {
constexpr int32_t kActionsMarker = -1;
constexpr int32_t kActionsVersion = 1;
// The smallest action record: header, empty strings, flags 0, two legacy
// empty lists.
constexpr int64_t kMinActionRecord = 4 + 1 + 3 * 4 + 1 + 4 + 4 + 4 + 4 + 4;
constexpr int64_t kMinActionsRecord = 4;

void ReadActions(Stream& s, TVoActions& list, int32_t count) {
  list.Actions.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto a = std::make_unique<TVoAction>();
    ReadActionRecord(s, *a);
    list.Actions.push_back(std::move(a));
  }
}
}  // namespace

void WriteActionsRecord(Stream& s, const TVoActions& list) {
  GuardRecord(siteActionsWrite, [&] {
    WriteInt32(s, kActionsMarker);
    WriteInt32(s, kActionsVersion);
    // The locals container is always stored as an array.
    WriteInt32(s, 0);
    WriteStringRec(s, list.Variables.VarName);
    WriteByte(s, vtArray);
    WriteInt32(s, list.Variables.IntValue);
    WriteDouble(s, list.Variables.FloatValue);
    WriteStringRec(s, list.Variables.StringValue);
    WriteInt32(s, static_cast<int32_t>(list.Variables.ArrayValue.size()));
    for (const auto& v : list.Variables.ArrayValue) WriteVariableRecord(s, *v);
    WriteStringRec(s, list.StringParam);
    WriteInt32(s, static_cast<int32_t>(list.Actions.size()));
    for (const auto& a : list.Actions) WriteActionRecord(s, *a);
  });
}

void ReadActionsRecord(Stream& s, TVoActions& list) {
  GuardRecord(siteActionsRead, [&] {
    NestingGuard nest(RecordNestingDepth());
    ClearActions(list);
    list.StringParam.clear();
    list.Variables.VarName.clear();
    list.Variables.VarType = vtArray;
    int32_t first = ReadInt32(s);
    if (first >= 0) {  // legacy: the action count
      CheckAvailable(s, first, kMinActionRecord);
      ReadActions(s, list, first);
      return;
    }
    int32_t version = ReadRecordVersion(s, 0, kActionsVersion);
    if (version >= 1) ReadVariableRecord(s, list.Variables);
    list.StringParam = ReadStringRec(s);
    int32_t n = ReadCount(s, kMinActionRecord);
    ReadActions(s, list, n);
  });
}

void WriteActionRecord(Stream& s, const TVoAction& a) {
  GuardRecord(siteActionWrite, [&] {
    WriteInt32(s, 0);
    WriteByte(s, a.Command);
    WriteStringRec(s, a.Param1);
    WriteStringRec(s, a.Param2);
    WriteStringRec(s, a.Param3);
    WriteBool(s, a.OptionBool);
    WriteInt32(s, a.OptionInt);
    bool picture = a.Picture && !a.Picture->Empty();
    WriteInt32(s, picture ? 1 : 0);
    if (picture) WritePictureRecord(s, a.Picture.get());
    WriteInt32(s, a.Font ? 1 : 0);
    if (a.Font) WriteFontRecord(s, *a.Font);
    WriteActionsRecord(s, a.Actions1);
    WriteActionsRecord(s, a.Actions2);
  });
}

void ReadActionRecord(Stream& s, TVoAction& a) {
  GuardRecord(siteActionRead, [&] {
    ReadRecordVersion(s, 0, 0);
    // A command this version does not know reads and does nothing at run time.
    a.Command = static_cast<TCommandType>(ReadByte(s));
    a.Param1 = ReadStringRec(s);
    a.Param2 = ReadStringRec(s);
    a.Param3 = ReadStringRec(s);
    a.OptionBool = ReadBool(s);
    a.OptionInt = ReadInt32(s);
    if (ReadInt32(s) > 0) {
      TPicture p = ReadPictureRecord(s);
      if (p.Empty())
        a.Picture.reset();
      else
        a.Picture = std::make_unique<TPicture>(std::move(p));
    } else {
      a.Picture.reset();
    }
    if (ReadInt32(s) > 0)
      a.Font = std::make_unique<TFont>(ReadFontRecord(s));
    else
      a.Font.reset();
    ReadActionsRecord(s, a.Actions1);
    ReadActionsRecord(s, a.Actions2);
  });
}

void WriteActionsGroupRecord(Stream& s, const TVoActionsGroup& group) {
  GuardRecord(siteActionsGroup, [&] {
    WriteInt32(s, 0);
    WriteInt32(s, static_cast<int32_t>(group.ActionsGroup.size()));
    for (const auto& list : group.ActionsGroup) WriteActionsRecord(s, *list);
  });
}

void ReadActionsGroupRecord(Stream& s, TVoActionsGroup& group) {
  GuardRecord(siteActionsGroup, [&] {
    ReadRecordVersion(s, 0, 0);
    ClearActionsGroup(group);
    int32_t n = ReadCount(s, kMinActionsRecord);
    group.ActionsGroup.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      auto list = std::make_unique<TVoActions>();
      ReadActionsRecord(s, *list);
      group.ActionsGroup.push_back(std::move(list));
    }
  });
}

}  // namespace kv
