// Opening and saving .ksv files, and reading form blocks from the file the
// project was read from.
#include "model/ProjectFile.h"

#include "model/BufferedStream.h"
#include "model/Global.h"
#include "model/Records.h"

namespace kv {

namespace {
// Site codes given to the failure boxes so that a report names the operation: saving the project,
// opening it, or reading a form block.
constexpr int kSiteSaveProject = 104;
constexpr int kSiteOpenProject = 105;
constexpr int kSiteReadFormBlock = 102;

// Any other exception gets a box here, so each failure is reported exactly once.
void ReportFileFailure(StringView fileName, int site, const std::exception& e) {
  // Record readers and writers have reported their own failure already.
  if (!dynamic_cast<const RecordError*>(&e)) FileFailureBox(fileName, e, site);
}

// The temporary file sits beside the target: "a.ksv" gives "a.ksv.tmp".
String TempFileName(StringView fileName) { return String(fileName) + u".tmp"; }
}  // namespace

// The previous file is opened first, so a failed open of either file is reported and answers false
// before anything is written.
bool WriteProjectFile(StringView fileName, StringView sourceFileName) {
  std::unique_ptr<Stream> source;
  if (!sourceFileName.empty()) {
    source = Platform().files->Open(sourceFileName, FileOpen::Read);
    if (!source) {
      SystemFileErrorBox(sourceFileName, kSiteSaveProject);
      return false;
    }
  }
  auto file = Platform().files->Open(fileName, FileOpen::Create);
  if (!file) {
    SystemFileErrorBox(fileName, kSiteSaveProject);
    return false;
  }
  try {
    BufferedStream out(*file);
    std::unique_ptr<BufferedStream> in;
    if (source) in = std::make_unique<BufferedStream>(*source);
    WriteInt32(out, kProjectFileMagic);
    WriteInt32(out, kProjectFileVersion);
    // The reserved header records are written empty; the reader reads them and discards them.
    for (int i = 0; i < 3; ++i) WriteStringRecord(out, {});
    WriteProjectStream(out, in.get(), u"Save Project");
    // Flush stays inside the try, so a failure writing the buffered bytes is reported and answers
    // false instead of escaping.
    out.Flush();
    return true;
  } catch (const std::exception& e) {
    ReportFileFailure(fileName, kSiteSaveProject, e);
    return false;
  }
}

// By default only the designer reads the object-info trees.
bool ReadProjectFile(StringView fileName) { return ReadProjectFile(fileName, Process().DesignerMode); }

bool ReadProjectFile(StringView fileName, bool readObjectInfo) {
  // Resetting before the open leaves an empty project even when the file cannot be opened.
  ResetProject(false, false, apstNone, 0);
  auto file = Platform().files->Open(fileName, FileOpen::Read);
  if (!file) {
    SystemFileErrorBox(fileName, kSiteOpenProject);
    return false;
  }
  BufferedStream in(*file);
  return ReadProjectFrom(in, fileName, readObjectInfo);
}

bool ReadProjectFrom(Stream& in, StringView fileName, bool readObjectInfo) {
  ResetProject(false, false, apstNone, 0);
  bool ok = false;
  try {
    // The magic is checked before the version; either mismatch shows its message and leaves ok
    // false.
    if (ReadInt32(in) != kProjectFileMagic) {
      ShowMessageBox(u"Invalid file format.", u"File Format", MsgIcon::Information);
    } else if (ReadInt32(in) != kProjectFileVersion) {
      ShowMessageBox(u"The file is too new to read, maybe you need install newest version of the software.",
                     u"Information", MsgIcon::Information);
    } else {
      for (int i = 0; i < 3; ++i) ReadStringRecord(in);
      ReadProjectStream(in, readObjectInfo);
      ok = true;
    }
  } catch (const std::exception& e) {
    ReportFileFailure(fileName, kSiteOpenProject, e);
  }
  // Any failure, including one partway through the stream, resets the project so no half-read
  // project remains.
  if (!ok) ResetProject(false, false, apstNone, 0);
  return ok;
}

bool SaveProjectFile(StringView fileName) {
  const String temp = TempFileName(fileName);
  const String source = Process().ProjectFileName;
  // Without an existing project file, in stays null and no blocks are copied from a previous file.
  const bool hasSource = !source.empty() && Platform().files->Exists(source);
  if (!WriteProjectFile(temp, hasSource ? StringView(source) : StringView())) {
    // Only the partial temporary file is removed; fileName has not been touched yet.
    Platform().files->Delete(temp);
    return false;
  }
  if (!Platform().files->ReplaceAtomically(temp, fileName)) {
    SystemFileErrorBox(fileName, kSiteSaveProject);
    Platform().files->Delete(temp);
    return false;
  }
  // The blocks now live in the new file at the offsets the writer set. The in-memory copies are
  // dropped and ProjectFileName is repointed, so later ReadFormBlock calls read the new file.
  for (auto& f : ZephraProject().Forms) f->FormInfoData.reset();
  Process().ProjectFileName = String(fileName);
  ZephraProject().Modified = false;
  return true;
}

// attempt starts at 0, so with retries 27 there are at most 28 opens and 27 one-second sleeps. A
// negative retries gives a single attempt.
std::unique_ptr<Stream> OpenSharedWithRetries(StringView fileName, int retries) {
  for (int attempt = 0;; ++attempt) {
    auto file = Platform().files->Open(fileName, FileOpen::ReadShared);
    if (file || attempt >= retries) return file;
    Platform().system->Sleep(1000);
  }
}

std::optional<std::vector<uint8_t>> ReadFormBlock(const TFormData& form) {
  // A form edited since saving answers its in-memory block without touching the file.
  if (form.FormInfoData) return *form.FormInfoData;
  const String& fileName = Process().ProjectFileName;
  std::unique_ptr<Stream> file;
  if (Process().DesignerMode) {
    file = Platform().files->Open(fileName, FileOpen::Read);
    if (!file) {
      SystemFileErrorBox(fileName, kSiteReadFormBlock);
      return std::nullopt;
    }
  } else {
    file = OpenSharedWithRetries(fileName, kPlayerOpenRetries);
    if (!file) {
      ErrorBox(Platform().system->ErrorText(Platform().system->LastError()) + u" \"" + fileName + u"\" ");
      return std::nullopt;
    }
  }
  try {
    // The sum is computed in 64 bits to avoid int32 overflow. Position 100 and Length 50 on a
    // 120-byte file throws before anything is allocated.
    if (form.Position < 0 || form.Length < 0 || int64_t{form.Position} + form.Length > file->Size())
      throw StreamReadError("Form block outside the file");
    std::vector<uint8_t> block(static_cast<size_t>(form.Length));
    file->Seek(form.Position);
    file->ReadExact(block.data(), block.size());
    return block;
  } catch (const std::exception& e) {
    FileFailureBox(fileName, e, kSiteReadFormBlock);
    return std::nullopt;
  }
}

bool LoadFormBlock(const TFormData& form, const std::function<bool(Stream& block)>& load) {
  auto bytes = ReadFormBlock(form);
  if (!bytes) return false;
  // The stream holds the block alone, so offsets relative to the block are stream positions.
  MemoryStream block(std::move(*bytes));
  try {
    return load(block);
  } catch (const std::exception& e) {
    ReportFileFailure(Process().ProjectFileName, kSiteReadFormBlock, e);
    return false;
  }
}

bool LoadFormBlock(int formIndex, const std::function<bool(Stream& block)>& load) {
  auto& forms = ZephraProject().Forms;
  // An out-of-range index answers false without a message.
  if (formIndex < 0 || formIndex >= static_cast<int>(forms.size())) return false;
  return LoadFormBlock(*forms[static_cast<size_t>(formIndex)], load);
}

}  // namespace kv
