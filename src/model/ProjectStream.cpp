// The project stream: the settings of the project, then the form table, the
// object-info trees and the form blocks.
#include <algorithm>

#include "model/Global.h"
#include "model/ProjectFile.h"
#include "model/Records.h"

namespace kv {

namespace {
// 19 bytes, the least one connection record takes. ReadCount uses it to reject a count the
// remaining bytes cannot hold.
constexpr int64_t kMinConnectionRecord = 4 + 4 + 4 + 1 + 4 + 1 + 1;
// 16 bytes, the least one form table entry takes.
constexpr int64_t kMinFormEntry = 4 + 4 + 4 + 4;

// Starts the progress display in the constructor and finishes it in the destructor, so the finish
// hook runs even when a write throws out of the block. Each hook is optional.
struct Progress {
  Progress(StringView caption, int steps) {
    if (ProjectHooksInstalled().progressStart) ProjectHooksInstalled().progressStart(caption, steps);
  }
  ~Progress() {
    if (ProjectHooksInstalled().progressFinish) ProjectHooksInstalled().progressFinish();
  }
  void Step(int i) {
    if (ProjectHooksInstalled().progressStep) ProjectHooksInstalled().progressStep(i);
  }
};

// The field order must match ReadSettings for the newest version, so a change here needs the same
// change there. The version word comes first, eight zero bytes are reserved, and an empty reserved
// action list closes the settings.
void WriteSettings(Stream& s, const TZephraProject& p) {
  WriteInt32(s, kProjectStreamVersion);
  WriteVariableList(s, p.Variables);
  WriteActionsGroupRecord(s, p.CustomMethods);
  WriteActionsGroupRecord(s, p.CustomEvents);
  WriteByte(s, p.ApplicationType);
  WriteInt32(s, p.WebSessionTimeout);
  WriteUInt32(s, p.WebPort);
  for (const String* text : {&p.UserName, &p.UserLabel, &p.Password, &p.PasswordLabel, &p.LoginErrorMessage,
                             &p.TerminateMessage, &p.LoginTitle, &p.LoginButtonCaption, &p.CancelButtonCaption})
    WriteStringRec(s, *text);
  WriteStringRec(s, p.AppTitle);
  WriteByte(s, p.AppScriptType);
  const uint8_t reserved[8] = {};
  s.WriteExact(reserved, sizeof reserved);
  WriteInt32(s, p.ApplicationTypeDetail);
  for (const String* text :
       {&p.AppFileDescription, &p.AppCompanyName, &p.AppLegalCopyright, &p.AppFileName, &p.AppOutputDir})
    WriteStringRec(s, *text);
  WriteInt32(s, p.AppFileVersionMajor);
  WriteInt32(s, p.AppFileVersionMinor);
  WriteInt32(s, p.AppFileVersionRelease);
  WriteInt32(s, p.AppFileVersionBuild);
  WriteInt32(s, static_cast<int32_t>(p.Connections.size()));
  for (const auto& c : p.Connections) WriteConnectionRecord(s, *c);
  const auto* icon = p.AppIconFileStream.get();
  // The icon length is 0 when there is no icon, and ReadSettings reads 0 as no icon.
  WriteInt32(s, icon ? static_cast<int32_t>(icon->size()) : 0);
  if (icon) s.WriteExact(icon->data(), icon->size());
  WriteActionsRecord(s, p.OnStartActions);
  WriteActionsRecord(s, p.OnExitActions);
  WriteActionsRecord(s, TVoActions{});  // reserved list
}

// Clears the vector first, and checks the count against the remaining bytes before reserving.
void ReadConnections(Stream& s, std::vector<std::unique_ptr<TConnectionData>>& connections) {
  connections.clear();
  int32_t n = ReadCount(s, kMinConnectionRecord);
  connections.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    auto c = std::make_unique<TConnectionData>();
    ReadConnectionRecord(s, *c);
    connections.push_back(std::move(c));
  }
}

// Older versions lack fields. Below 2 there are no variables or groups, and the position is set to
// -1. Below 1 there are no web and login fields, so their defaults are applied. Version 1, for
// example, skips the first block and reads the application type.
void ReadSettings(Stream& s, TZephraProject& p, int32_t version) {
  if (version >= 2) {
    // The offset is recorded before the variable list so that ReadProjectVariablesAt can later
    // seek back and reread just this part.
    p.ProjectVariablesPosition = s.Position();
    ReadVariableList(s, p.Variables);
    ReadActionsGroupRecord(s, p.CustomMethods);
    ReadActionsGroupRecord(s, p.CustomEvents);
  } else {
    p.ProjectVariablesPosition = -1;
  }
  if (version >= 1) {
    uint8_t type = ReadByte(s);
    // The byte is checked against the highest application type before the cast.
    if (type > atWebStandAlone) throw StreamReadError("Invalid application type");
    p.ApplicationType = static_cast<TApplicationType>(type);
    p.WebSessionTimeout = ReadInt32(s);
    p.WebPort = ReadUInt32(s);
    for (String* text : {&p.UserName, &p.UserLabel, &p.Password, &p.PasswordLabel, &p.LoginErrorMessage,
                         &p.TerminateMessage, &p.LoginTitle, &p.LoginButtonCaption, &p.CancelButtonCaption})
      *text = ReadStringRec(s);
  } else {
    p.ApplicationType = atNormal;
    ResetWebAndLoginSettings(p);
  }
  p.AppTitle = ReadStringRec(s);
  uint8_t script = ReadByte(s);
  if (script > apstScript) throw StreamReadError("Invalid naming mode");
  p.AppScriptType = static_cast<TAppScriptType>(script);
  // Skips the eight reserved bytes that WriteSettings writes as zeros.
  s.Skip(8);
  p.ApplicationTypeDetail = ReadInt32(s);
  for (String* text :
       {&p.AppFileDescription, &p.AppCompanyName, &p.AppLegalCopyright, &p.AppFileName, &p.AppOutputDir})
    *text = ReadStringRec(s);
  p.AppFileVersionMajor = ReadInt32(s);
  p.AppFileVersionMinor = ReadInt32(s);
  p.AppFileVersionRelease = ReadInt32(s);
  p.AppFileVersionBuild = ReadInt32(s);
  // Recorded for ReadProjectConnectionsAt in the same way.
  p.ProjectConnectionsPosition = s.Position();
  ReadConnections(s, p.Connections);
  // With a minimum of one byte per element, an icon size larger than the remaining bytes fails
  // before the buffer is allocated.
  int32_t iconSize = ReadCount(s, 1);
  if (iconSize > 0) {
    auto icon = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(iconSize));
    s.ReadExact(icon->data(), icon->size());
    p.AppIconFileStream = std::move(icon);
  } else {
    p.AppIconFileStream.reset();
  }
  ReadActionsRecord(s, p.OnStartActions);
  ReadActionsRecord(s, p.OnExitActions);
  // The reserved list is read only to keep the stream in step, and is then discarded.
  TVoActions reserved;
  ReadActionsRecord(s, reserved);
}
// Form table positions and lengths are int32, so an offset past INT32_MAX cannot be stored.
int32_t CheckedOffset(int64_t offset) {
  if (offset > INT32_MAX) throw StreamWriteError("Project too large");
  return static_cast<int32_t>(offset);
}
}  // namespace

// Writes the settings, the form count, the form table, the info trees and then the blocks. The
// table is written first with the old positions and rewritten once the new ones are known. source
// is needed only for forms without an in-memory block.
void WriteProjectStream(Stream& s, Stream* source, StringView caption) {
  GuardRecord(siteProjectStreamWrite, [&] {
    TZephraProject& p = ZephraProject();
    WriteSettings(s, p);
    const int32_t count = static_cast<int32_t>(p.Forms.size());
    WriteInt32(s, count);
    // Remembers where the table starts so it can be rewritten in place.
    const int64_t table = s.Position();
    for (const auto& f : p.Forms) WriteFormTableEntry(s, *f);
    for (const auto& f : p.Forms) {
      // A form without an info tree gets an empty record, so every form has one.
      static const TObjectInfo kUnknown;
      WriteObjectInfoRecord(s, f->ObjectInfo ? *f->ObjectInfo : kUnknown);
    }
    // The blocks; the new positions are committed only once all is written.
    std::vector<std::pair<int32_t, int32_t>> placed;  // position, length
    placed.reserve(p.Forms.size());
    {
      Progress progress(caption, count);
      for (int32_t i = 0; i < count;) {
        progress.Step(i);
        const TFormData& f = *p.Forms[static_cast<size_t>(i)];
        const int64_t start = s.Position();
        // An edited form's block is held in memory and written as it stands.
        if (f.FormInfoData) {
          s.WriteExact(f.FormInfoData->data(), f.FormInfoData->size());
          placed.emplace_back(CheckedOffset(start), CheckedOffset(s.Position() - start));
          ++i;
          continue;
        }
        // The box is shown here with its own text. The outer GuardRecord lets RecordError pass, so
        // no second box appears.
        if (!source) {
          ErrorBox(u"System Error, \"OrgStream\" Error!");
          throw RecordError("no source stream");
        }
        // Unedited forms whose blocks follow each other in the source are
        // copied as one range.
        int32_t last = i;
        // For example, unedited forms at source positions 100 (length 50), 150 (length 30) and 180
        // join one range, because 100+50=150 and 150+30=180. The range stops at an edited form or
        // a gap.
        while (last + 1 < count) {
          const TFormData& next = *p.Forms[static_cast<size_t>(last + 1)];
          const TFormData& prev = *p.Forms[static_cast<size_t>(last)];
          if (next.FormInfoData || int64_t{prev.Position} + prev.Length != next.Position) break;
          ++last;
        }
        // Every block in the range is checked against the source size before any byte is copied.
        // The copy starts at the first form's position.
        GuardRecord(siteFormBlockCopy, [&] {
          int64_t total = 0;
          for (int32_t k = i; k <= last; ++k) {
            const TFormData& b = *p.Forms[static_cast<size_t>(k)];
            if (b.Position < 0 || b.Length < 0 || int64_t{b.Position} + b.Length > source->Size())
              throw StreamReadError("Form block outside the source file");
            total += b.Length;
          }
          source->Seek(f.Position);
          s.CopyFrom(*source, total);
        });
        // In the output, the copied blocks sit back to back from start, each keeping its old
        // length.
        int64_t at = start;
        for (int32_t k = i; k <= last; ++k) {
          // The step for k == i was already taken at the top of the loop.
          if (k > i) progress.Step(k);
          const int32_t length = p.Forms[static_cast<size_t>(k)]->Length;
          placed.emplace_back(CheckedOffset(at), length);
          at += length;
        }
        i = last + 1;
      }
    }
    // The table is rewritten, and the stream is then returned to its end.
    const int64_t end = s.Position();
    s.Seek(table);
    for (int32_t i = 0; i < count; ++i) {
      // The entry is written from a copy, so the live forms change only after every block and the
      // table have been written. If anything throws earlier, their positions still describe the
      // source.
      TFormData copy;
      const TFormData& f = *p.Forms[static_cast<size_t>(i)];
      copy.WebFormDataPosition = f.WebFormDataPosition;
      copy.WebFormCaption = f.WebFormCaption;
      copy.WebFormColor = f.WebFormColor;
      copy.WebFormObjectsPosition = f.WebFormObjectsPosition;
      copy.FormName = f.FormName;
      copy.Position = placed[static_cast<size_t>(i)].first;
      copy.Length = placed[static_cast<size_t>(i)].second;
      WriteFormTableEntry(s, copy);
    }
    s.Seek(end);
    for (int32_t i = 0; i < count; ++i) {
      p.Forms[static_cast<size_t>(i)]->Position = placed[static_cast<size_t>(i)].first;
      p.Forms[static_cast<size_t>(i)]->Length = placed[static_cast<size_t>(i)].second;
    }
    p.Modified = false;
  });
}

// Reads the settings and the form table, but not the form blocks; each form keeps its position and
// length for later reads. If readObjectInfo is false, each form keeps an empty info tree.
void ReadProjectStream(Stream& s, bool readObjectInfo) {
  GuardRecord(siteProjectStreamRead, [&] {
    TZephraProject& p = ZephraProject();
    // Variables are cleared here because ReadSettings leaves them alone for versions below 2.
    ClearVariables(p.Variables);
    // A version word outside 0 to kProjectStreamVersion throws DataVersionException, which shows
    // the data version box.
    int32_t version = ReadRecordVersion(s, 0, kProjectStreamVersion);
    ReadSettings(s, p, version);
    int32_t count = ReadCount(s, kMinFormEntry);
    p.Forms.clear();
    p.Forms.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      // Placeholders named Unknown, with empty info, that the entry reads overwrite.
      auto f = std::make_unique<TFormData>();
      f->FormName = u"Unknown";
      f->ObjectInfo = std::make_unique<TObjectInfo>();
      f->ObjectInfo->ObjectName.clear();
      p.Forms.push_back(std::move(f));
    }
    const int64_t size = s.Size();
    for (auto& f : p.Forms) {
      ReadFormTableEntry(s, *f);
      // The sum is taken in int64, so a position of 2,000,000,000 plus a length of 500,000,000 is
      // compared without int32 overflow. The check keeps later reads by position inside this
      // stream.
      if (f->Position < 0 || f->Length < 0 || int64_t{f->Position} + f->Length > size)
        throw StreamReadError("Form block outside the file");
    }
    if (readObjectInfo)
      for (auto& f : p.Forms) ReadObjectInfoRecord(s, *f->ObjectInfo);
    p.Modified = false;
  });
}

// Seeks to the offset ReadSettings recorded and reads into the caller's containers, not the
// project.
void ReadProjectVariablesAt(Stream& s, int64_t position, std::vector<std::unique_ptr<TVariable>>& variables,
                            TVoActionsGroup& methods, TVoActionsGroup& events) {
  GuardRecord(siteProjectStreamRead, [&] {
    s.Seek(position);
    ReadVariableList(s, variables);
    ReadActionsGroupRecord(s, methods);
    ReadActionsGroupRecord(s, events);
  });
}

// Rereads only the connection list, from the offset ReadSettings recorded.
void ReadProjectConnectionsAt(Stream& s, int64_t position,
                              std::vector<std::unique_ptr<TConnectionData>>& connections) {
  GuardRecord(siteProjectStreamRead, [&] {
    s.Seek(position);
    ReadConnections(s, connections);
  });
}

}  // namespace kv
