// The portable model of a runtime form: window settings, main menu, status
// bar, form variables, custom methods and events, show and close actions,
// and the page panel's object tree; read and written as the form block.
//
// Form block (version 1; offsets "relative" count from the block's first
// byte): int32 version; [v1] variables, CustomMethods, CustomEvents (the
// relative offset of the variable count, 4, is WebFormDataPosition);
// caption; byte border icons; byte border style; byte position type; int32
// margin; byte position; byte window state; byte form style; byte
// transparent-colour switch; colour; int32 alpha; byte fade; int32 fade-in
// step; int32 fade-out step; picture icon; OnShowActions; OnCloseActions;
// main menu (count, items); status bar (int32 height, font, count, panels);
// int32 x, y, width, height; the page panel's object record (the relative
// offset of its child count is WebFormObjectsPosition).
#pragma once
#include <memory>
#include <vector>

#include "components/ObjectEvents.h"
#include "components/ObjectFactory.h"
#include "model/Records.h"

namespace kv {

enum TFormBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum TFormBorderStyle : uint8_t {
  fbsNone = 0, fbsSingle, fbsSizeable, fbsDialog, fbsToolWindow, fbsSizeToolWin
};
enum TFormWindowState : uint8_t { wsNormal = 0, wsMinimized, wsMaximized };
enum TFormStyle : uint8_t { fsNormal = 0, fsMDIChild, fsMDIForm, fsStayOnTop };

class TFormModel {
 public:
  static constexpr int kVersion = 1;

  TFormModel();
  ~TFormModel();
  TFormModel(const TFormModel&) = delete;
  TFormModel& operator=(const TFormModel&) = delete;

  // Mode the objects are made for (visibility rules of the factory).
  ObjectMode Mode = ObjectMode::Player;
  // What the views of this form are made in and report their events to
  // (the runtime form); nullptr: no window and events go nowhere (plain
  // loading and writing).
  IViewHost* Host = nullptr;

  std::vector<std::unique_ptr<TVariable>> Variables;
  TVoActionsGroup CustomMethods;
  TVoActionsGroup CustomEvents;
  String Caption;
  uint8_t BorderIcons = biSystemMenu | biMinimize | biMaximize;
  uint8_t BorderStyle = fbsSizeable;
  TFormPositionType FormPositionType = fptScreen;
  int32_t FormPositionMargin = 0;
  TFormPosition FormPosition = fpCenter;
  uint8_t FormWindowState = wsNormal;
  uint8_t FormStyle = fsNormal;
  bool TransparentColor = false;
  int32_t TransparentColorValue = 0;
  int32_t FormAlpha = 100;
  bool FormFade = true;
  int32_t FormFadeInStep = 10;
  int32_t FormFadeOutStep = 10;
  TPicture Icon;
  TVoActions OnShowActions;
  TVoActions OnCloseActions;
  std::vector<std::unique_ptr<TMenuItemData>> MainMenu;
  int32_t StatusBarHeight = 19;
  TFont StatusBarFont;
  std::vector<TStatusPanelData> StatusPanels;
  int32_t FormPositionX = 0;
  int32_t FormPositionY = 0;
  int32_t Width = 696;
  int32_t Height = 480;
  // The page panel: the root of the object tree (type otPanel, named
  // "PagePanel" until a block names it otherwise).
  std::unique_ptr<TVoObject> PanelObject;

  // Relative offsets found by the last SaveToStream or LoadFromStream.
  int32_t WebFormDataPosition = 0;
  int32_t WebFormObjectsPosition = 0;

  // InitForm: an empty form captioned caption (designer's new form).
  void InitForm(StringView caption, bool isWeb);
  // The form block. Both answer false after the failure was reported.
  bool SaveToStream(Stream& s);
  bool LoadFromStream(Stream& s, bool isGotoPage);
  // Serializes the form into a project form record: FormInfoData, the
  // ObjectInfo tree, the web caption and colour, and the two positions.
  bool SaveToFormData(TFormData& form);
  // Loads the block of a project form (from FormInfoData or the file).
  bool LoadFromFormData(const TFormData& form, bool isGotoPage);

  // Naming of objects in this form (names compare without case).
  bool IsNewObjectName(StringView name) const;
  String GetNewObjectName(uint8_t objectType) const;
  void SetPasteObjectName(TVoObject& object, bool clear);
  // Moves child index to newIndex among parent's children, then reorders.
  static void MoveVoObject(TVoObject& parent, int index, int newIndex);
  // Windowless objects first, then other visual ones, then non-visual ones.
  static void ReSetObjectsOrder(TVoObject& object);

  // The page panel's colour (the web colour of the form).
  int32_t PagePanelColor() const;

 private:
  void ReleaseObjects();
  void CreatePagePanel();
};

// The event sink of design mode: every event is dropped.
IObjectEventSink& DroppedEvents();

// Installs the form model's hooks into the project model (the block of the
// first form of a new project).
void InstallFormModelHooks();

// Site codes of the class property streams in the error box.
enum : int { siteClassStreamWrite = 5601, siteClassStreamRead = 5602 };

}  // namespace kv
