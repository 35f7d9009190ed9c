// The in-memory model of a project: the project record, its form table,
// object trees, action lists and typed variables, and the enumerations every
// other layer names. Ownership follows the records: vectors of unique_ptr
// own their elements; plain pointers never own.
#pragma once
#include <cstdint>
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

struct TVoActions {
  String StringParam;
  TVariable Variables{{}, vtArray};  // locals container (ArrayValue holds the locals)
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
  String Hint;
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

}  // namespace kv
