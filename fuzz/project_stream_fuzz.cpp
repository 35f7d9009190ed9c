// libFuzzer target for the project readers. The first byte picks the reader:
//   0..127  a whole .ksv file (header, project stream, form table, trees)
//   128..   one shared record: action list, menu item with packed hint,
//           variable, object record framing, form table entry, picture.
// Seeds: examples/sample.ksv (prefix a zero byte) or any saved project.
#include <cstddef>
#include <cstdint>

#include "model/Global.h"
#include "model/ProjectFile.h"
#include "model/Records.h"

using namespace kv;

namespace {
void ReadOneRecord(uint8_t kind, Stream& s) {
  switch (kind % 6) {
    case 0: {
      TVoActions list;
      ReadActionsRecord(s, list);
      MemoryStream out;
      WriteActionsRecord(out, list);
      break;
    }
    case 1: {
      TMenuItemData item;
      ReadMenuItemRecord(s, &item);
      MemoryStream out;
      WriteMenuItemRecord(out, item);
      break;
    }
    case 2: {
      TVariable v;
      ReadVariableRecord(s, v);
      break;
    }
    case 3: {
      TVoObject o;
      ReadObjectRecord(s, o, nullptr, ObjectRecordIo{});
      break;
    }
    case 4: {
      TFormData f;
      ReadFormTableEntry(s, f);
      TObjectInfo info;
      ReadObjectInfoRecord(s, info);
      break;
    }
    default: {
      ReadPictureRecord(s);
      ReadFontRecord(s);
      TConnectionData c;
      ReadConnectionRecord(s, c);
      break;
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = [] {
    InstallDefaultPlatform();
    Platform().ui = nullptr;  // no message boxes: failures are silent answers
    return true;
  }();
  (void)installed;
  if (size < 1) return 0;
  MemoryStream s(std::vector<uint8_t>(data + 1, data + size));
  try {
    if (data[0] < 128) {
      ResetProject(false, false, apstNone, 0);
      if (ReadInt32(s) != kProjectFileMagic || ReadInt32(s) != kProjectFileVersion) return 0;
      for (int i = 0; i < 3; ++i) ReadStringRecord(s);
      ReadProjectStream(s, true);
      // What was read writes out again (blocks replaced by empty ones).
      for (auto& f : ZephraProject().Forms) f->FormInfoData = std::make_unique<std::vector<uint8_t>>();
      MemoryStream out;
      WriteProjectStream(out, nullptr, u"Save Project");
    } else {
      ReadOneRecord(data[0], s);
    }
  } catch (const StreamReadError&) {
  }
  return 0;
}
