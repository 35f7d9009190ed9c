// Readers and writers of the shared records of the project file: fonts,
// pictures, variables, action lists, actions, action groups, connections,
// menu items, status panels and object-info trees. Readers throw
// StreamReadError on damaged bytes and answer false after a version error
// (the data version error has then been shown).
#pragma once
#include "base/Stream.h"
#include "model/Project.h"

namespace kv {

class DataVersionException : public StreamReadError {
 public:
  DataVersionException() : StreamReadError("Invalid data, maybe software version problem.") {}
};

void WriteFontRecord(Stream& s, const TFont& font);
TFont ReadFontRecord(Stream& s);
void WritePictureRecord(Stream& s, const TPicture* picture);  // nullptr or empty: empty name
TPicture ReadPictureRecord(Stream& s);

void WriteVariableRecord(Stream& s, const TVariable& v);
void ReadVariableRecord(Stream& s, TVariable& v);  // throws DataVersionException on a bad version
void WriteActionsRecord(Stream& s, const TVoActions& list);
void ReadActionsRecord(Stream& s, TVoActions& list);
void WriteActionRecord(Stream& s, const TVoAction& action);
void ReadActionRecord(Stream& s, TVoAction& action);
void WriteActionsGroupRecord(Stream& s, const TVoActionsGroup& group);
void ReadActionsGroupRecord(Stream& s, TVoActionsGroup& group);
void WriteConnectionRecord(Stream& s, const TConnectionData& c);
void ReadConnectionRecord(Stream& s, TConnectionData& c);
void WriteMenuItemRecord(Stream& s, const TMenuItemData& item);
void ReadMenuItemRecord(Stream& s, TMenuItemData* item);  // nullptr: parse and discard
void WriteObjectInfoRecord(Stream& s, const TObjectInfo& info);
void ReadObjectInfoRecord(Stream& s, TObjectInfo& info);

}  // namespace kv
