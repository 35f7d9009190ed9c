// The project file (.ksv) and the project stream it holds.
//   .ksv:  int32 magic 2138442; int32 file version 0; three reserved string
//          records; the project stream.
//   project stream (version 2; versions 0 and 1 are read): settings,
//          variables, custom methods and events, connections, icon, start
//          and exit actions, the form table, the object-info trees, then
//          the form blocks, addressed by absolute offsets from the table.
// Form blocks are never parsed here: a writer copies the blocks of forms
// without FormInfoData by byte range from the previous file; a reader reads
// the table and leaves the blocks in the file until a form is shown.
#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "base/Stream.h"
#include "model/Project.h"

namespace kv {

constexpr int32_t kProjectFileMagic = 2138442;
constexpr int32_t kProjectFileVersion = 0;
constexpr int32_t kProjectStreamVersion = 2;

// Writes the project stream of the current project at s's position. source
// holds the blocks of forms without FormInfoData at their Position (nullptr:
// there is no previous file). On success the forms' Position and Length
// address their blocks in s and the modified mark is cleared; on failure
// (reported, RecordError thrown) the forms are unchanged.
void WriteProjectStream(Stream& s, Stream* source, StringView caption);
// Reads the project stream into the current project (its variables are
// released first). The object-info trees are read when readObjectInfo (the
// designer); the player addresses blocks by offset and skips them. Every
// form block must lie inside s. Throws RecordError after reporting.
void ReadProjectStream(Stream& s, bool readObjectInfo);

// Writes FileName (created or truncated); the blocks of unedited forms come
// from sourceFileName (opened read-only) when given. Answers success.
bool WriteProjectFile(StringView fileName, StringView sourceFileName = {});
// ResetProject(false, false, apstNone, 0), then reads the file. On failure
// the project is left reset and without forms.
bool ReadProjectFile(StringView fileName);
bool ReadProjectFile(StringView fileName, bool readObjectInfo);
// The body of ReadProjectFile once the file is open: the same reset, header
// checks, messages (failures name fileName, site 105) and reset on failure.
bool ReadProjectFrom(Stream& s, StringView fileName, bool readObjectInfo);

// Saves the current project to fileName through a temporary file beside it
// and an atomic replace, copying unedited blocks from the open project file
// (Process().ProjectFileName). On success every FormInfoData is released,
// ProjectFileName becomes fileName and the project is unmodified. On failure
// the previous file is untouched, the temporary file removed and the forms
// still address the previous file.
bool SaveProjectFile(StringView fileName);

// The web sessions read their own copies of these again from the file at the
// offsets the reader remembered (ProjectVariablesPosition,
// ProjectConnectionsPosition). Throw RecordError after reporting.
void ReadProjectVariablesAt(Stream& s, int64_t position, std::vector<std::unique_ptr<TVariable>>& variables,
                            TVoActionsGroup& methods, TVoActionsGroup& events);
void ReadProjectConnectionsAt(Stream& s, int64_t position,
                              std::vector<std::unique_ptr<TConnectionData>>& connections);

// Opens a file for reading, shared for reading and writing, retrying every
// 1000 ms up to retries more times (the player reading its own executable).
std::unique_ptr<Stream> OpenSharedWithRetries(StringView fileName, int retries);
constexpr int kPlayerOpenRetries = 27;

// The bytes of a form's block: FormInfoData, else Length bytes at Position of
// the project file (Process().ProjectFileName; the designer opens it
// read-only, the player shared with retries). Reports failures (site 102).
std::optional<std::vector<uint8_t>> ReadFormBlock(const TFormData& form);
// Hands load a stream over the form's block alone, positioned at its first
// byte (relative offsets of the block are stream offsets). Answers load's
// result, or false when the block could not be read.
bool LoadFormBlock(const TFormData& form, const std::function<bool(Stream& block)>& load);
bool LoadFormBlock(int formIndex, const std::function<bool(Stream& block)>& load);

}  // namespace kv
