// Readers and writers of the shared records of the project file: strings,
// fonts, pictures, variables, action lists, actions, action groups,
// connections, menu items (with the action list packed into the hint),
// status panels, object-info trees, form table entries and the framing of
// object records.
//
// Error model. Every record reader and writer reports its own failure once,
// with the system error box and its site code (or the data version error for
// a version word out of range), then throws RecordError. Enclosing records
// see RecordError, show nothing more and fail too; the file-level routines
// (ProjectFile.h, BuiltApplication.h) turn it into a false answer. Readers
// never trust the bytes: counts are checked against the remaining bytes
// before anything is allocated and nesting is capped (NestingGuard).
//
// Code that reads or writes its own records (the property streams of the
// object classes, the form block) wraps its body in GuardRecord(site, ...)
// to get the same behaviour, and throws DataVersionException for a version
// out of range (CheckRecordVersion does both checks in one call).
#pragma once
#include <functional>
#include <utility>

#include "base/Stream.h"
#include "model/Project.h"

namespace kv {

// A version word outside the accepted range; GuardRecord shows the data
// version error for it.
class DataVersionException : public StreamReadError {
 public:
  DataVersionException() : StreamReadError("Invalid data, maybe software version problem.") {}
};

// Thrown after a failure was reported; enclosing records only propagate it.
class RecordError : public StreamReadError {
 public:
  using StreamReadError::StreamReadError;
};

// Site codes of the system error box, one per record and direction.
enum RecordSite : int {
  siteVariable = 0, siteActionsGroup = 0,
  siteConnectionWrite = 4015, siteConnectionRead = 4016,
  sitePictureWrite = 5205, sitePictureRead = 5206,
  siteFontWrite = 5207, siteFontRead = 5208,
  siteStringWrite = 5209, siteStringRead = 5210,
  sitePackedActionsWrite = 5501, sitePackedActionsRead = 5502,
  siteStatusPanelWrite = 5503, siteStatusPanelRead = 5504,
  siteMenuItemWrite = 5505, siteMenuItemRead = 5506,
  siteActionWrite = 5509, siteActionRead = 5510,
  siteActionsWrite = 5511, siteActionsRead = 5512,
  siteObjectWrite = 5513, siteObjectRead = 5514,
  siteObjectInfoWrite = 5517, siteObjectInfoRead = 5518,
  siteFormEntryWrite = 5519, siteFormEntryRead = 5520,
  siteFormBlockCopy = 5521,
  siteProjectStreamWrite = 5522, siteProjectStreamRead = 5523,
  siteFormBlockRead = 5524, siteFormBlockWrite = 5525,
};

// Reports a failure of body (the error box with site: the system's text for
// a system failure, plain words for damaged data; or the data version
// error) and turns it into RecordError; RecordError passes through.
void ReportRecordFailure(int site, const std::exception& failure);
void ReportDataVersionFailure();
template <typename F>
auto GuardRecord(int site, F&& body) -> decltype(body()) {
  try {
    return std::forward<F>(body)();
  } catch (const RecordError&) {
    throw;
  } catch (const DataVersionException&) {
    ReportDataVersionFailure();
    throw RecordError("Invalid data, maybe software version problem.");
  } catch (const std::exception& e) {
    ReportRecordFailure(site, e);
    throw RecordError(e.what());
  }
}
// Reads the int32 version word and throws DataVersionException unless it
// lies in [lowest, newest].
int32_t ReadRecordVersion(Stream& s, int32_t lowest, int32_t newest);

// Nesting depth of the record readers of this thread (action lists in
// actions, menu items, object records, array variables share one cap).
int& RecordNestingDepth();

// ---- strings, fonts, pictures ---------------------------------------------
void WriteStringRec(Stream& s, StringView text);  // with site codes
String ReadStringRec(Stream& s);
void WriteFontRecord(Stream& s, const TFont& font);
TFont ReadFontRecord(Stream& s);
// The seven graphic class names files carry.
const std::vector<String>& PictureClassNames();
// The canonical spelling of a class name (compared without case); "" when unknown.
String CanonicalPictureClass(StringView name);
void WritePictureRecord(Stream& s, const TPicture* picture);  // nullptr or empty: empty name
TPicture ReadPictureRecord(Stream& s);

// ---- variables, actions ---------------------------------------------------
void WriteVariableRecord(Stream& s, const TVariable& v);
void ReadVariableRecord(Stream& s, TVariable& v);
void WriteVariableList(Stream& s, const std::vector<std::unique_ptr<TVariable>>& vars);  // count + records
void ReadVariableList(Stream& s, std::vector<std::unique_ptr<TVariable>>& vars);  // empties first
void WriteActionsRecord(Stream& s, const TVoActions& list);
void ReadActionsRecord(Stream& s, TVoActions& list);  // also the legacy form; empties first
void WriteActionRecord(Stream& s, const TVoAction& action);
void ReadActionRecord(Stream& s, TVoAction& action);
void WriteActionsGroupRecord(Stream& s, const TVoActionsGroup& group);
void ReadActionsGroupRecord(Stream& s, TVoActionsGroup& group);  // empties first

// ---- connections, menus, status panels ------------------------------------
void WriteConnectionRecord(Stream& s, const TConnectionData& c);
void ReadConnectionRecord(Stream& s, TConnectionData& c);

// The stored hint of a menu item: name, U+0001, then the action list record
// packed two bytes per character into as many characters as it has bytes
// (the unused characters are zero).
String PackMenuItemHint(StringView name, const TVoActions& actions);
// The name: the text before the first U+0001 ("" without one).
String MenuItemNameFromHint(StringView hint);
// Decodes the action list of a stored hint (site 5502 on failure).
void UnpackMenuItemActions(StringView hint, TVoActions& actions);

void WriteMenuItemRecord(Stream& s, const TMenuItemData& item);
void ReadMenuItemRecord(Stream& s, TMenuItemData* item);  // nullptr: parse and discard
// int32 count, then the item records.
void WriteMenuItems(Stream& s, const std::vector<std::unique_ptr<TMenuItemData>>& items);
void ReadMenuItems(Stream& s, std::vector<std::unique_ptr<TMenuItemData>>* items);  // nullptr: discard

void WriteStatusPanelRecord(Stream& s, const TStatusPanelData& panel);
void ReadStatusPanelRecord(Stream& s, TStatusPanelData& panel);

// ---- object-info trees, form table ----------------------------------------
void WriteObjectInfoRecord(Stream& s, const TObjectInfo& info);
void ReadObjectInfoRecord(Stream& s, TObjectInfo& info);
void WriteFormTableEntry(Stream& s, const TFormData& form);  // version 2
void ReadFormTableEntry(Stream& s, TFormData& form);         // versions 0 to 2

// ---- object records ---------------------------------------------------------
// An object record: version 0, name, hint, type, Enable, Visible, Align,
// Locked, MoveHandle, Cursor, bounds, the six action lists, the popup menu
// (count and items), then the class's property stream, then the child count
// and the child records. The property stream has no stored length; the
// object framework reads and writes it through these callbacks.
struct ObjectRecordIo {
  // Before an object is written: copy the live control's bounds and
  // alignment into the record.
  std::function<void(TVoObject& object)> syncFromControl;
  // Writes the class's property stream.
  std::function<void(Stream& s, TVoObject& object)> writeProperties;
  // Creates the control of object's class under parent (nullptr for the
  // page panel) and reads the property stream. An unknown type fails here.
  std::function<void(Stream& s, TVoObject& object, TVoObject* parent)> readProperties;
  // Around reading the children of object (suspend alignment, tab pages...).
  std::function<void(TVoObject& object)> beforeChildren;
  std::function<void(TVoObject& object)> afterChildren;
};
// Items 1 to 8 alone.
void WriteObjectRecordHead(Stream& s, const TVoObject& object);
void ReadObjectRecordHead(Stream& s, TVoObject& object);
// The whole record. childCountOffset, when given, receives the stream
// offset of this object's child count (the form block's
// WebFormObjectsPosition for the page panel).
void WriteObjectRecord(Stream& s, TVoObject& object, const ObjectRecordIo& io,
                       int64_t* childCountOffset = nullptr);
// Releases object's children, reads items 1 to 8, lets readProperties read
// item 9, then reads the children (new objects with Parent set).
void ReadObjectRecord(Stream& s, TVoObject& object, TVoObject* parent, const ObjectRecordIo& io,
                      int64_t* childCountOffset = nullptr);

}  // namespace kv
