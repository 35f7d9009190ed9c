/*
 * Builds a stand-alone application and reads one back. BuildApplication copies an executable to
 * the output name, and StampBuiltExecutable rewrites its icon and version information in memory.
 * WriteAppendedProject then seeks to the copy's end and appends a 16-byte header, the project
 * stream and the header's offset as a final int32. ReadAppendedProjectFrom walks that layout
 * backwards: the last four bytes, then the header, then the stream. A failed build deletes the
 * output, and a failed read resets the project, so neither leaves a half result.
 */
#include "model/BuiltApplication.h"

#include "model/BufferedStream.h"
#include "model/Global.h"
#include "model/PeResources.h"
#include "model/ProjectFile.h"
#include "model/Records.h"

namespace kv {

namespace {
// Site codes passed to the error boxes, which print them after the error number so a report shows
// which step failed.
constexpr int kSiteBuild = 100;
constexpr int kSiteReadAppended = 101;

// Takes the last backslash or slash of the path, so "C:/p/x.prj" yields '/'. Without one it asks
// the platform's file service, and falls back to a backslash when that service is not installed.
char16_t DelimiterOf(StringView path) {
  size_t cut = path.find_last_of(u"\\/");
  if (cut != StringView::npos) return path[cut];
  return Platform().files ? Platform().files->PathDelimiter() : u'\\';
}

// Forwards to the optional progress hooks; a missing hook makes its call do nothing. Close runs at
// most once because open is cleared first, so an explicit Close before a message box and the
// destructor at scope end finish the window only once.
struct ProgressWindow {
  ProgressWindow(StringView caption, int steps) {
    if (ProjectHooksInstalled().progressStart) ProjectHooksInstalled().progressStart(caption, steps);
  }
  void Step(int i) {
    if (ProjectHooksInstalled().progressStep) ProjectHooksInstalled().progressStep(i);
  }
  void Close() {
    if (!open) return;
    open = false;
    if (ProjectHooksInstalled().progressFinish) ProjectHooksInstalled().progressFinish();
  }
  ~ProgressWindow() { Close(); }
  bool open = true;
};

// Sizes the vector from the stream's Size and reads exactly that many bytes. Any exception from
// the read ends in false, possibly with the vector already resized, and the caller shows the
// system error.
bool ReadWholeFile(StringView fileName, std::vector<uint8_t>& bytes) {
  auto in = Platform().files->Open(fileName, FileOpen::Read);
  if (!in) return false;
  try {
    bytes.resize(static_cast<size_t>(in->Size()));
    in->ReadExact(bytes.data(), bytes.size());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool WriteWholeFile(StringView fileName, const std::vector<uint8_t>& bytes) {
  auto out = Platform().files->Open(fileName, FileOpen::Create);
  if (!out) return false;
  try {
    out->WriteExact(bytes.data(), bytes.size());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Gives the copied executable the project's icon and version information.
bool StampBuiltExecutable(StringView outputFileName) {
  const TZephraProject& p = ZephraProject();
  std::vector<uint8_t> image;
  if (!ReadWholeFile(outputFileName, image)) {
    SystemFileErrorBox(outputFileName, kSiteBuild);
    return false;
  }
  // Each version number is cast to 16 bits, so a project value of 70000 is stored as 4464.
  VersionStamp stamp;
  stamp.major = static_cast<uint16_t>(p.AppFileVersionMajor);
  stamp.minor = static_cast<uint16_t>(p.AppFileVersionMinor);
  stamp.release = static_cast<uint16_t>(p.AppFileVersionRelease);
  stamp.build = static_cast<uint16_t>(p.AppFileVersionBuild);
  stamp.companyName = p.AppCompanyName;
  stamp.fileDescription = p.AppFileDescription;
  stamp.legalCopyright = p.AppLegalCopyright;
  stamp.originalFilename = ExtractFileName(outputFileName);
  // An icon stream that is missing or empty is passed as nullptr rather than as an empty vector.
  const std::vector<uint8_t>* icon =
      p.AppIconFileStream && !p.AppIconFileStream->empty() ? p.AppIconFileStream.get() : nullptr;
  String error;
  if (!StampExecutable(image, icon, stamp, error)) {
    ShowMessageBox(u"Unable to write the icon and version information of \"" + String(outputFileName) +
                       u"\".\nMessage: " + error,
                   u"Build Application", MsgIcon::Information);
    return false;
  }
  // The stamped image replaces the whole file. When this write fails, BuildApplication deletes the
  // output.
  if (!WriteWholeFile(outputFileName, image)) {
    SystemFileErrorBox(outputFileName, kSiteBuild);
    return false;
  }
  return true;
}
}  // namespace

// For example, project "C:\Proj\demo.prj" with no output folder or file name gives folder
// "C:\Proj", name "demo" and the result "C:\Proj\demo.exe". A root such as "C:\" loses its
// backslash here and gets the delimiter back when the name is joined.
String GetOutputFileName(StringView projectFileName, const TZephraProject& project) {
  const char16_t delimiter = DelimiterOf(projectFileName);
  String folder = project.AppOutputDir.empty() ? ExtractFileDir(projectFileName) : project.AppOutputDir;
  folder = ExcludeTrailingPathDelimiter(folder);
  String name = project.AppFileName;
  if (name.empty()) name = ChangeFileExt(ExtractFileName(projectFileName), u"");
  return folder + delimiter + name + u".exe";
}

String GetOutputFileName() { return GetOutputFileName(Process().ProjectFileName, ZephraProject()); }

bool WriteAppendedProject(StringView fileName, StringView sourceFileName) {
  std::unique_ptr<Stream> file;
  // Tries to open the file up to kBuildOpenRetries + 2 times, which is 22 with 20, calling
  // Sleep(1000) after each failure except the last.
  for (int attempt = 0;; ++attempt) {
    file = Platform().files->Open(fileName, FileOpen::Write);
    if (file || attempt > kBuildOpenRetries) break;
    Platform().system->Sleep(1000);
  }
  if (!file) {
    SystemFileErrorBox(fileName, kSiteBuild);
    return false;
  }
  std::unique_ptr<Stream> source;
  // Without a source name no source stream is opened, and WriteProjectStream receives a null
  // input.
  if (!sourceFileName.empty()) {
    source = Platform().files->Open(sourceFileName, FileOpen::Read);
    if (!source) {
      SystemFileErrorBox(sourceFileName, kSiteBuild);
      return false;
    }
  }
  try {
    // The executable's size becomes the header's offset, stored as an int32 in the last four
    // bytes. A file above INT32_MAX is refused before anything is written.
    const int64_t e = file->Size();
    if (e > INT32_MAX) throw StreamWriteError("Executable too large");
    file->Seek(e);
    // The file is positioned at its end before the buffer wraps it. The bytes that follow are the
    // magic, a zero int32, 8 reserved bytes, the stream and finally e.
    BufferedStream out(*file);
    std::unique_ptr<BufferedStream> in;
    if (source) in = std::make_unique<BufferedStream>(*source);
    WriteInt32(out, kTrailerMagic);
    WriteInt32(out, 0);
    const uint8_t reserved[8] = {};
    out.WriteExact(reserved, sizeof reserved);
    WriteProjectStream(out, in.get(), u"Build");
    WriteInt32(out, static_cast<int32_t>(e));
    // Flush is called explicitly because the BufferedStream destructor drops write errors; here a
    // short write throws and reaches the catch.
    out.Flush();
    return true;
  } catch (const std::exception& ex) {
    // A RecordError gets no box here; every other exception names the file with site 100.
    if (!dynamic_cast<const RecordError*>(&ex)) FileFailureBox(fileName, ex, kSiteBuild);
    return false;
  }
}

bool BuildApplication(StringView outputFileName, StringView sourceExecutable) {
  TZephraProject& p = ZephraProject();
  // When installed, the hook commits the form being edited; if it returns false, the build stops
  // before anything is copied.
  if (ProjectHooksInstalled().commitEditedForm && !ProjectHooksInstalled().commitEditedForm()) return false;
  // The appended stream stores form positions as offsets in the built file. Each form's Position
  // is therefore saved to OldPosition and restored after the append, and the modified mark is put
  // back on success.
  const bool modified = p.Modified;
  for (auto& f : p.Forms) f->OldPosition = f->Position;
  const String exe = sourceExecutable.empty() ? Platform().system->ExecutablePath() : String(sourceExecutable);

  bool ok = false;
  {
    ProgressWindow progress(u"Build", 5);
    progress.Step(1);
    // A failed copy is reported as the application still running. The system's reason is read
    // before Close and the message box run.
    if (!Platform().files->Copy(exe, outputFileName, true)) {
      String reason = Platform().system->ErrorText(Platform().system->LastError());
      progress.Close();
      ShowMessageBox(u"The application is running. You need close it first. \nFile name: \"" +
                         String(outputFileName) + u"\".\nMessage: " + reason,
                     u"Build Application", MsgIcon::Information);
      return false;
    }
    progress.Step(2);
    progress.Step(3);
    ok = StampBuiltExecutable(outputFileName);
    progress.Step(4);
  }
  // The progress window closed at the end of the block, so errors from the append show without it.
  if (ok) ok = WriteAppendedProject(outputFileName, Process().ProjectFileName);
  // Positions are restored whether or not the append succeeded.
  for (auto& f : p.Forms) f->Position = f->OldPosition;
  if (!ok) {
    // A failed stamp or append deletes the copy, so no executable is left without its project.
    Platform().files->Delete(outputFileName);
    return false;
  }
  p.Modified = modified;
  return true;
}

// The player does not read object-info trees; the designer does.
bool ReadAppendedProject(StringView fileName) { return ReadAppendedProject(fileName, Process().DesignerMode); }

bool ReadAppendedProject(StringView fileName, bool readObjectInfo) {
  ResetProject(false, false, apstNone, 0);
  // file is declared before the BufferedStream built on it, so it stays alive for as long as the
  // buffer uses it.
  auto file = OpenSharedWithRetries(fileName, kPlayerOpenRetries);
  if (!file) {
    ErrorBox(Platform().system->ErrorText(Platform().system->LastError()) + u" \"" + String(fileName) + u"\" ");
    return false;
  }
  BufferedStream in(*file);
  return ReadAppendedProjectFrom(in, fileName, readObjectInfo);
}

bool ReadAppendedProjectFrom(Stream& in, StringView fileName, bool readObjectInfo) {
  // Resets again because callers may pass an open stream directly.
  ResetProject(false, false, apstNone, 0);
  bool ok = false;
  try {
    const int64_t size = in.Size();
    if (size < 4) throw StreamReadError("File too short");
    in.Seek(size - 4);
    const int64_t e = ReadInt32(in);
    // The 16-byte header at e must end before the final int32. With size 1000, e = 980 passes (980
    // + 16 = 996), while e = 981 fails.
    if (e < 0 || e + 16 > size - 4) {
      ShowMessageBox(u"Invalid file format.", u"File Format", MsgIcon::Information);
    } else {
      in.Seek(e);
      if (ReadInt32(in) != kTrailerMagic) {
        ShowMessageBox(u"Invalid file format.", u"File Format", MsgIcon::Information);
      } else {
        // Skips the zero int32 and the 8 reserved bytes that follow the magic.
        in.Skip(12);
        ReadProjectStream(in, readObjectInfo);
        ok = true;
      }
    }
  } catch (const std::exception& ex) {
    if (!dynamic_cast<const RecordError*>(&ex)) FileFailureBox(fileName, ex, kSiteReadAppended);
  }
  // Any failure, whether a format message or a caught exception, resets the project again so a
  // partly read project does not stay loaded.
  if (!ok) ResetProject(false, false, apstNone, 0);
  return ok;
}

}  // namespace kv
