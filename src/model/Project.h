// The in-memory model of a project: the project record, its form table,
// object trees, action lists and typed variables, and the enumerations every
// other layer names. Ownership follows the records: vectors of unique_ptr
// own their elements; plain pointers never own.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Strings.h"

namespace kv {

enum TVariableType : uint8_t {
  vtNil = 0, vtString, vtInteger, vtFloat, vtDateTime, vtColor, vtBoolean, vtPointer, vtArray, vtRaw
};
constexpr int kVariableTypeCount = 10;

enum TApplicationType : uint8_t { atNormal = 0, atWebStandAlone = 1 };
enum TAppScriptType : uint8_t { apstNone = 0, apstScript = 1 };
enum TFormPositionType : uint8_t { fptScreen = 0, fptWorkArea, fptDesktop };
enum TFormPosition : uint8_t {
  fpDesigned = 0, fpCenter, fpLeftCenter, fpTopCenter, fpRightCenter, fpBottomCenter, fpLeft, fpTop,
  fpRight, fpBottom, fpLeftTopCorner, fpTopRightCorner, fpRightBottomCorner, fpBottomLeftCorner
};
enum TAlign : uint8_t { alNone = 0, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TObjectType : uint8_t {
  otPanel = 0, otTabNotebook, otTabSheet, otGroupBox, otScrollBox, otSplitter, otStandardButton,
  otImageButton, otImage, otSimpleText, otMemo, otRichText, otBevel, otDBQuery, otDBTable,
  otDBNavigator, otDBGrid, otDBText, otDBEdit, otDBMemo, otDBCheckBox, otDBListBox, otDBComboBox,
  otDBRadioGroup, otDBLookupListBox, otDBLookupComboBox, otDBRichText, otDBImage, otDBChart,
  otReport, otRepBand, otRepSubDetailBand, otRepLabel, otRepDBText, otRepSysData, otRepShape,
  otRepExpr, otRepMemo, otRepDBRichText, otRepRichText, otRepDBImage, otRepImage, otEdit,
  otCheckBox, otRadioButton, otListBox, otComboBox, otMaskEdit, otSpinEdit, otDateTimePicker,
  otColorBox, otTrackBar, otProgressBar, otTreeView, otListView, otWebBrowser, otMediaPlayer,
  otImageList, otTimer, otScrollBar, otMonthCalendar, otLabel, otText, otFadeButton, otShape,
  otBalloon, otNote, otRepContainer, otFlashPlayer, otPDFReader, otSlideShow, otVariableList
};
constexpr int kObjectTypeCount = 72;

enum TCommandType : uint8_t {
  ctClosePage = 0, ctExit, ctShowPage, ctShowPageModal, ctGoToPage, ctNextPage, ctPreviousPage,
  ctFirstPage, ctLastPage, ctShowFullScreenBackground, ctSetWindowState, ctApplicationMinimize,
  ctApplicationRestore, ctMessage, ctOpenDatabase, ctCloseDatabase, ctOpenDataSet, ctCloseDataSet,
  ctDataSetFirst, ctDataSetLast, ctDataSetPrior, ctDataSetNext, ctDataSetEdit, ctDataSetAppend,
  ctDataSetInsert, ctDataSetDelete, ctDataSetPost, ctDataSetCancel, ctDataSetRefresh,
  ctPreviewPreport, ctPrintReport, ctPrinterSetup, ctPrintChart, ctExecuteSQL, ctShellExecute,
  ctDBGridNextPage, ctDBGridPriorPage, ctIfThenElse, ctSetObjectEnabled, ctSetObjectVisible,
  ctSetObjectFont, ctSetObjectColor, ctSetObjectText, ctSetObjectImage, ctSetObjectSelected,
  ctSetObjectUnselected, ctSetDataSetFieldValue, ctSetModalResult, ctDataSetLocate,
  ctCallObjectMethod, ctCallMethod, ctWhileDo, ctCallCustomMethod, ctLoop, ctAssign, ctAdd, ctSub,
  ctMul, ctDiv, ctNot, ctAnd, ctOr, ctEqu, ctInequ, ctLess, ctGreater, ctLessOrEqu, ctGreaterOrEqu,
  ctReferenceTo, ctReferenceAssign, ctTrunc, ctIntToStr, ctFloatToStr, ctDateTimeToStr,
  ctDateToStr, ctTimeToStr, ctStrToInt, ctStrToFloat, ctStrToDateTime, ctArraySetCount,
  ctArrayGetCount, ctArrayGetElement
};
constexpr int kCommandCount = 82;

// An object value: a weak handle (kind, id, generation) to a live thing of
// the runtime (a variable, a window, an object, a tree node...). It is never
// a pointer: every use looks it up and a stale handle reads as nil.
struct ObjectRef {
  uint8_t kind = 0;  // 0: nil
  uint32_t id = 0;
  uint32_t generation = 0;
  bool IsNil() const { return kind == 0; }
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

// Identity of a record that object values (ObjectRef) can name. The handle
// table of the action engine (actions/Handles.h) gives a record an id the
// first time a handle to it is made; destroying the record retires the id,
// so every handle to it reads as nil from then on. A copy or a moved-to
// record is a new record without an id.
struct HandleAnchor {
  uint32_t id = 0;
  HandleAnchor() = default;
  HandleAnchor(const HandleAnchor&) noexcept {}
  HandleAnchor& operator=(const HandleAnchor&) noexcept { return *this; }
  ~HandleAnchor() {
    if (id != 0 && RetireHook != nullptr) RetireHook(id);
  }
  static inline void (*RetireHook)(uint32_t id) = nullptr;
};

struct TVariable;
using PVariable = TVariable*;

struct TVariable {
  String VarName;
  TVariableType VarType = vtNil;
  int32_t IntValue = 0;
  double FloatValue = 0.0;
  String StringValue;
  ObjectRef PointerValue;  // never stored in files
  std::vector<std::unique_ptr<TVariable>> ArrayValue;
  HandleAnchor Anchor;  // run-time identity for references; never stored or copied
};

// Picture record: graphic class name ("TPngImage", ...) and the file bytes.
struct TPicture {
  String ClassName;
  std::vector<uint8_t> Data;
  bool Empty() const { return ClassName.empty() || Data.empty(); }
  friend bool operator==(const TPicture&, const TPicture&) = default;
};

enum TFontStyleBit : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  String Name = u"Tahoma";
  int32_t Color = 0;
  int32_t Size = 8;
  uint8_t Charset = 1;  // DEFAULT_CHARSET
  uint8_t Style = 0;
  friend bool operator==(const TFont&, const TFont&) = default;
};

struct TVoAction;
using PVoAction = TVoAction*;

inline TVariable LocalsContainer() {
  TVariable v;
  v.VarType = vtArray;
  return v;
}

struct TVoActions {
  String StringParam;
  TVariable Variables = LocalsContainer();  // locals container (ArrayValue holds the locals)
  std::vector<std::unique_ptr<TVoAction>> Actions;
};
using PVoActions = TVoActions*;

struct TVoAction {
  TCommandType Command = ctClosePage;
  String Param1, Param2, Param3;
  bool OptionBool = false;
  int32_t OptionInt = 0;
  std::unique_ptr<TPicture> Picture;
  std::unique_ptr<TFont> Font;
  TVoActions Actions1;
  TVoActions Actions2;
};

struct TVoActionsGroup {
  std::vector<std::unique_ptr<TVoActions>> ActionsGroup;
};

// A menu item of a main menu or a popup menu. Its click actions travel
// packed in the hint of the stored record; here they are unpacked.
struct TMenuItemData {
  String Caption;
  String Hint;  // the item's name (the stored hint packs name and click actions)
  uint16_t ShortCut = 0;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  bool Enabled = true;
  bool Default = false;
  bool Checked = false;
  bool AutoCheck = false;
  bool Visible = true;
  TPicture Bitmap;
  TVoActions OnClickActions;
  std::vector<std::unique_ptr<TMenuItemData>> Items;
  // A stored hint whose action list could not be decoded is kept here as it
  // was read and written back unchanged (Hint and OnClickActions stay empty).
  String UndecodedHint;
};

enum TStatusPanelAlignment : uint8_t { spaLeft = 0, spaRight, spaCenter };

// One panel of a form's status bar.
struct TStatusPanelData {
  TStatusPanelAlignment Alignment = spaLeft;
  String Text;
  int32_t Width = 50;
};

struct TPopupMenuData {
  std::vector<std::unique_ptr<TMenuItemData>> Items;
};

// The live part of a placed object (its control, or its headless record
// holder); defined by the object framework.
class IObjectControl {
 public:
  virtual ~IObjectControl() = default;
};

struct TObjectInfo;
using PObjectInfo = TObjectInfo*;
struct TObjectInfo {
  String ObjectName = u"Unknown";
  TObjectType ObjectType = otPanel;
  std::vector<std::unique_ptr<TObjectInfo>> Objects;
};

struct TVoObject;
using PVoObject = TVoObject*;
struct TVoObject {
  String ObjectName;
  TObjectType ObjectType = otPanel;
  TAlign Align = alNone;
  bool Enable = true;
  bool Visible = true;
  bool Locked = false;
  bool MoveHandle = false;
  int16_t Cursor = 0;
  String Hint;
  int32_t Left = 0, Top = 0, Width = 100, Height = 100;
  TVoActions OnClickActions;
  TVoActions OnDblClickActions;
  TVoActions OnEnterActions;
  TVoActions OnLeaveActions;
  TVoActions OnMouseDownActions;
  TVoActions OnMouseUpActions;
  std::vector<std::unique_ptr<TVoObject>> Objects;
  std::unique_ptr<TPopupMenuData> PopupMenu;
  std::unique_ptr<IObjectControl> ObjectControl;
  bool Selected = false;
  void* TreeNode = nullptr;  // designer's tree node; not owned
  TVoObject* Parent = nullptr;  // not owned; set when attached to a parent
  HandleAnchor Anchor;  // run-time identity for object values; never stored or copied
};

struct TFormData;
using PFormData = TFormData*;
struct TFormData {
  String FormName;
  int32_t Position = 0;
  int32_t OldPosition = 0;
  String WebFormCaption;
  int32_t WebFormColor = 0;
  int32_t WebFormDataPosition = 0;
  int32_t WebFormObjectsPosition = 0;
  int32_t Length = 0;
  std::unique_ptr<TObjectInfo> ObjectInfo;
  std::unique_ptr<std::vector<uint8_t>> FormInfoData;  // the block itself when edited since saving
  void* TreeNode = nullptr;
};

enum TDBConnectionType : uint8_t { dctAccess = 0, dctFile, dctString };

struct TConnectionData {
  String Name;
  String ConnectionString;
  TDBConnectionType ConnectionType = dctAccess;
  int32_t Timeout = 15;
  bool LoginPrompt = false;
  bool Connected = false;
  HandleAnchor Anchor;  // run-time identity (the live connection); never stored or copied
};

struct TZephraProject {
  String AppTitle;
  TAppScriptType AppScriptType = apstNone;
  int32_t ApplicationTypeDetail = 0;
  String AppFileDescription, AppCompanyName, AppLegalCopyright, AppFileName, AppOutputDir;
  int32_t AppFileVersionMajor = 1, AppFileVersionMinor = 0, AppFileVersionRelease = 0,
          AppFileVersionBuild = 0;
  std::unique_ptr<std::vector<uint8_t>> AppIconFileStream;
  TVoActions OnStartActions;
  TVoActions OnExitActions;
  std::vector<std::unique_ptr<TFormData>> Forms;
  TApplicationType ApplicationType = atNormal;
  int32_t WebSessionTimeout = 10;
  uint32_t WebPort = 8888;
  String UserName;
  String UserLabel = u"User name:";
  String Password;
  String PasswordLabel = u"Password:";
  String LoginErrorMessage = u"Invalid user name or password.";
  String LoginTitle = u"Login:";
  String LoginButtonCaption = u"Login";
  String CancelButtonCaption = u"Cancel";
  String TerminateMessage = u"Good bye.";
  std::vector<std::unique_ptr<TVariable>> Variables;
  TVoActionsGroup CustomMethods;
  TVoActionsGroup CustomEvents;
  std::vector<std::unique_ptr<TConnectionData>> Connections;

  // Stream offsets remembered by the reader for the web sessions.
  int64_t ProjectVariablesPosition = -1;
  int64_t ProjectConnectionsPosition = -1;
  bool Modified = false;
};

// The one current project of the process.
TZephraProject& ZephraProject();

// ---- creating, copying, emptying and releasing the records ---------------
// Releasing goes last to first and children before parents, the order in
// which live controls must be destroyed.

// A new object with the defaults: otPanel, enabled, visible, 0, 0, 100, 100.
std::unique_ptr<TVoObject> NewVoObject();
// Releases the children (last to first), the six action lists, the popup
// menu and the control, then the record; object is left null.
void FreeVoObject(std::unique_ptr<TVoObject>& object);
void FreeVoObjectChildren(TVoObject& object);
// Empties a list: locals and actions, last to first. nullptr is ignored.
void ClearActions(TVoActions* list);
inline void ClearActions(TVoActions& list) { ClearActions(&list); }
void ClearActionsGroup(TVoActionsGroup* group);
inline void ClearActionsGroup(TVoActionsGroup& group) { ClearActionsGroup(&group); }
void ClearVariableArray(TVariable* variable);
void DisposeVariable(std::unique_ptr<TVariable>& variable);
void ClearVariables(std::vector<std::unique_ptr<TVariable>>& variables);  // last to first
// Name, type, integer, float and pointer; the string only from a vtString
// source; for a vtArray source a deep copy of the elements.
void CopyVariable(TVariable& target, const TVariable& source);
std::unique_ptr<TVariable> CloneVariable(const TVariable& source);
// Deep copies of action lists (locals, actions, nested lists, pictures, fonts).
void CopyActions(TVoActions& target, const TVoActions& source);
void CopyActionsGroup(TVoActionsGroup& target, const TVoActionsGroup& source);
// Makes info mirror the object tree (names and types only).
void BuildObjectInfo(const TVoObject& object, TObjectInfo& info);

// Hooks installed by higher layers; the model runs without them.
struct ProjectHooks {
  // Resets the editing window to an empty form captioned caption and
  // serializes it into form (FormInfoData, ObjectInfo, web fields, relative
  // positions). Installed by the form model; without it a first form gets
  // no block.
  std::function<bool(TFormData& form, StringView caption)> writeNewForm;
  // Serializes the designer's editing window into its form when it holds
  // unsaved changes (before a build); answers false when that failed.
  std::function<bool()> commitEditedForm;
  // Closes and releases the live database connections of the project.
  std::function<void()> closeConnections;
  // The designer's progress window while a project is saved or built.
  std::function<void(StringView caption, int steps)> progressStart;
  std::function<void(int step)> progressStep;
  std::function<void()> progressFinish;
};
ProjectHooks& ProjectHooksInstalled();

// Empties the current project and gives it the defaults of a new project;
// with createFirstForm it holds one form "Form1" and is marked modified.
void ResetProject(bool createFirstForm, bool isWeb, TAppScriptType scriptType, int32_t typeDetail);
// The index of the project form named name, compared exactly (as the
// commands of action lists name forms); -1 when none.
int FindFormIndex(StringView name);
// The same compared without letter case (as form names given to methods are).
int FindFormIndexNoCase(StringView name);
// How a project form opens beside the running ones: a normal window, a
// modal one, or the full-screen background. A web page shows the first two
// as a sub-page and has no background.
enum TShowKind : int { skNormal = 0, skModal = 1, skFullScreenBackground = 2 };
// The show kind of a show-page command (ctShowPage, ctShowPageModal,
// ctShowFullScreenBackground); -1 for any other command.
int ShowKindOfCommand(int command);
// The web time-out and port, the login texts and the terminate message of a
// new project (ResetProject, and project streams too old to hold them).
void ResetWebAndLoginSettings(TZephraProject& p);
// The title a new project gets.
String DefaultAppTitle(bool isWeb, int32_t typeDetail);

}  // namespace kv
