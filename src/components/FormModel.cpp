/*
 * Implements the form model: resetting it to a blank form, writing and reading the form block, and
 * naming and ordering the objects under the page panel. SaveToStream and LoadFromStream visit the
 * block's fields in the same order, and both hand the page panel's object record the callbacks
 * built by MakeObjectIo. Those callbacks copy a control's current bounds into its object, write or
 * read each object's class property stream through the object factory, and let a view act once its
 * children exist. Both also record WebFormDataPosition and WebFormObjectsPosition as offsets from
 * the block's first byte, which SaveToFormData copies into the project form record.
 */
#include "components/FormModel.h"

#include <algorithm>

#include "components/VisualContainers.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

namespace kv {
namespace {

// A RecordError is rethrown as it is, before the ObjectDataError handler can see it. An
// ObjectDataError is first shown in an error box and then turned into a RecordError carrying the
// same message, so the outer record code sees a record failure. Any other exception leaves body
// untouched.
void GuardClassStream(int site, const std::function<void()>& body) {
  GuardRecord(site, [&] {
    try {
      body();
    } catch (const RecordError&) {
      throw;
    } catch (const ObjectDataError& e) {
      ErrorBox(FromUtf8(e.what()));
      throw RecordError(e.what());
    }
  });
}

// The read callback captures form and mode by value, so every control created while reading is
// made for this form and in this mode.
ObjectRecordIo MakeObjectIo(TFormModel* form, ObjectMode mode) {
  ObjectRecordIo io;
  io.syncFromControl = [](TVoObject& object) {
    auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
    if (c && c->View) {
      int32_t l, t, w, h;
      TAlign a;
      // The object's stored bounds and alignment change only when the view answers true; otherwise
      // they keep their values.
      if (c->View->CurrentBounds(l, t, w, h, a)) {
        object.Left = l;
        object.Top = t;
        object.Width = w;
        object.Height = h;
        object.Align = a;
      }
    }
  };
  io.writeProperties = [](Stream& s, TVoObject& object) {
    GuardClassStream(siteClassStreamWrite, [&] { WriteObjectClassStream(s, object); });
  };
  // CreateObjectControl builds the object's property record, reads it from s and makes its view.
  // The parent is passed along so that the tab-sheet rule can be checked.
  io.readProperties = [form, mode](Stream& s, TVoObject& object, TVoObject* parent) {
    bool known = true;
    GuardClassStream(siteClassStreamRead,
                     [&] { known = CreateObjectControl(object, parent, form, &s, mode); });
    // False means the type has no registered class; the factory has already shown its message, and
    // the read stops here.
    if (!known) throw RecordError("Unknown object type, maybe file version has problem.");
  };
  io.afterChildren = [](TVoObject& object) {
    auto* c = dynamic_cast<TVoControl*>(object.ObjectControl.get());
    if (c && c->View) c->View->AfterChildren(object);
  };
  return io;
}

// Depth-first search over the descendants only: the root's own name is never compared. Beyond four
// times NestingGuard::kMaxDepth levels the search answers false, so names that deep count as
// absent. For example, "button1" matches a child named "Button1" at any level within that limit.
bool AnyName(const TVoObject& object, StringView lowered, int depth) {
  if (depth > NestingGuard::kMaxDepth * 4) return false;
  for (const auto& child : object.Objects) {
    if (LowerCase(child->ObjectName) == lowered) return true;
    if (AnyName(*child, lowered, depth + 1)) return true;
  }
  return false;
}

// A type missing from the type table answers false here and in IsNonVisual, so ReSetObjectsOrder
// ranks it with the ordinary visual objects.
bool IsWindowless(uint8_t type) {
  const ObjectTypeInfo* info = ObjectTypeInfoOf(type);
  return info && info->windowless;
}
bool IsNonVisual(uint8_t type) {
  const ObjectTypeInfo* info = ObjectTypeInfoOf(type);
  return info && info->nonVisual;
}

}  // namespace

// The page panel exists from construction on. Mode still holds its initializer (Player) here, so
// the panel's first control is made in that mode.
TFormModel::TFormModel() { CreatePagePanel(); }

TFormModel::~TFormModel() { ReleaseObjects(); }

void TFormModel::CreatePagePanel() {
  PanelObject = NewVoObject();
  PanelObject->ObjectType = otPanel;
  CreateObjectControl(*PanelObject, nullptr, this, nullptr, Mode);
  PanelObject->Align = alClient;
  PanelObject->ObjectName = u"PagePanel";
}

// Only the children are freed; the panel object itself goes with its unique_ptr.
void TFormModel::ReleaseObjects() {
  if (PanelObject) FreeVoObjectChildren(*PanelObject);
}

// Resets every form-level field to the same values as the header's initializers. CustomEvents is
// rebuilt to hold a single OnCloseQuery entry.
void TFormModel::InitForm(StringView caption, bool isWeb) {
  ClearVariables(Variables);
  ClearActionsGroup(CustomMethods);
  ClearActionsGroup(CustomEvents);
  auto closeQuery = std::make_unique<TVoActions>();
  closeQuery->StringParam = u"OnCloseQuery";
  CustomEvents.ActionsGroup.push_back(std::move(closeQuery));
  Caption = String(caption);
  Icon = TPicture{};
  BorderIcons = biSystemMenu | biMinimize | biMaximize;
  BorderStyle = fbsSizeable;
  FormPositionX = FormPositionY = 0;
  Width = 696;
  Height = 480;
  FormPositionType = fptScreen;
  FormPositionMargin = 0;
  FormPosition = fpCenter;
  FormWindowState = wsNormal;
  FormStyle = fsNormal;
  TransparentColor = false;
  TransparentColorValue = 0;
  FormAlpha = 100;
  FormFade = true;
  FormFadeInStep = FormFadeOutStep = 10;
  ClearActions(OnShowActions);
  ClearActions(OnCloseActions);

  // The panel object and its control are kept; only its children are freed and its fields reset.
  TVoObject& p = *PanelObject;
  FreeVoObjectChildren(p);
  p.ObjectName.clear();
  p.Hint.clear();
  p.Enable = p.Visible = true;
  p.Align = alClient;
  p.Cursor = 0;
  p.Left = p.Top = 0;
  p.Width = p.Height = 100;
  p.PopupMenu.reset();
  p.Selected = false;
  p.TreeNode = nullptr;
  ClearActions(p.OnClickActions);
  ClearActions(p.OnDblClickActions);
  ClearActions(p.OnEnterActions);
  ClearActions(p.OnLeaveActions);
  ClearActions(p.OnMouseDownActions);
  ClearActions(p.OnMouseUpActions);
  // This is skipped when the panel's record is not a TVoPanelProps. The colour is white for a web
  // form and button face otherwise.
  if (auto* panel = PropsAs<TVoPanelProps>(p)) {
    *panel = TVoPanelProps{};
    panel->Color = isWeb ? clWhite : clBtnFace;
    panel->BorderStyle = bsNone;
    panel->Back.Caption.clear();
    panel->Back.Border = pbbNone;
    panel->Back.BorderStyle = pbbsRaised;
  }

  MainMenu.clear();
  StatusPanels.clear();
  // Takes the font of the freshly reset panel record as the status bar's font.
  if (auto* panel = PropsAs<TVoPanelProps>(p)) StatusBarFont = panel->Font;
  StatusBarHeight = 19;
  WebFormDataPosition = WebFormObjectsPosition = 0;
}

int32_t TFormModel::PagePanelColor() const {
  auto* panel = PanelObject ? PropsAs<TVoPanelProps>(*PanelObject) : nullptr;
  return panel ? panel->Color : clBtnFace;
}

// Any change to this order must be mirrored in LoadFromStream. Only StreamReadError and
// StreamWriteError become false; any other exception leaves the method.
bool TFormModel::SaveToStream(Stream& s) {
  try {
    GuardRecord(siteFormBlockWrite, [&] {
      int64_t start = s.Position();
      WriteInt32(s, kVersion);
      // Version is the first field, so this is always 4.
      WebFormDataPosition = static_cast<int32_t>(s.Position() - start);
      WriteVariableList(s, Variables);
      WriteActionsGroupRecord(s, CustomMethods);
      WriteActionsGroupRecord(s, CustomEvents);
      WriteStringRec(s, Caption);
      WriteByte(s, BorderIcons);
      WriteByte(s, BorderStyle);
      WriteByte(s, FormPositionType);
      WriteInt32(s, FormPositionMargin);
      WriteByte(s, FormPosition);
      WriteByte(s, FormWindowState);
      WriteByte(s, FormStyle);
      WriteBool(s, TransparentColor);
      WriteInt32(s, TransparentColorValue);
      WriteInt32(s, FormAlpha);
      WriteBool(s, FormFade);
      WriteInt32(s, FormFadeInStep);
      WriteInt32(s, FormFadeOutStep);
      WritePictureRecord(s, &Icon);
      WriteActionsRecord(s, OnShowActions);
      WriteActionsRecord(s, OnCloseActions);
      WriteMenuItems(s, MainMenu);
      WriteInt32(s, StatusBarHeight);
      WriteFontRecord(s, StatusBarFont);
      WriteInt32(s, static_cast<int32_t>(StatusPanels.size()));
      for (const TStatusPanelData& panel : StatusPanels) WriteStatusPanelRecord(s, panel);
      WriteInt32(s, FormPositionX);
      WriteInt32(s, FormPositionY);
      WriteInt32(s, Width);
      WriteInt32(s, Height);
      // WriteObjectRecord stores the stream position of the panel's child count here; subtracting
      // start turns it into the relative offset.
      int64_t childCount = 0;
      WriteObjectRecord(s, *PanelObject, MakeObjectIo(this, Mode), &childCount);
      WebFormObjectsPosition = static_cast<int32_t>(childCount - start);
    });
    return true;
  } catch (const StreamReadError&) {
    return false;
  } catch (const StreamWriteError&) {
    return false;
  }
}

// With isGotoPage, every field is still read so the stream stays aligned. The window's icons,
// border, form style, transparency, fade and opacity, close actions, main menu, position and size
// are kept. The caption, position type, margin and position, window state, icon, show actions,
// status bar and panel objects are replaced.
bool TFormModel::LoadFromStream(Stream& s, bool isGotoPage) {
  try {
    GuardRecord(siteFormBlockRead, [&] {
      int64_t start = s.Position();
      int32_t version = ReadRecordVersion(s, 0, kVersion);
      ClearVariables(Variables);
      // A version 0 block has no variables, methods or events. Variables are still cleared,
      // CustomMethods and CustomEvents keep their contents, and WebFormDataPosition is not
      // updated.
      if (version >= 1) {
        WebFormDataPosition = static_cast<int32_t>(s.Position() - start);
        ReadVariableList(s, Variables);
        ReadActionsGroupRecord(s, CustomMethods);
        ReadActionsGroupRecord(s, CustomEvents);
      }
      Caption = ReadStringRec(s);
      uint8_t icons = ReadByte(s);
      uint8_t border = ReadByte(s);
      uint8_t positionType = ReadByte(s);
      int32_t margin = ReadInt32(s);
      uint8_t position = ReadByte(s);
      uint8_t state = ReadByte(s);
      uint8_t style = ReadByte(s);
      bool transparent = ReadBool(s);
      int32_t transparentColor = ReadInt32(s);
      if (!isGotoPage) {
        BorderIcons = icons;
        BorderStyle = border;
        FormStyle = style;
        TransparentColor = transparent;
        TransparentColorValue = transparentColor;
      }
      FormPositionType = static_cast<TFormPositionType>(positionType);
      FormPositionMargin = margin;
      FormPosition = static_cast<TFormPosition>(position);
      FormWindowState = state;
      int32_t alpha = ReadInt32(s);
      bool fade = ReadBool(s);
      int32_t fadeIn = ReadInt32(s);
      int32_t fadeOut = ReadInt32(s);
      if (!isGotoPage) {  // a page keeps the window's fade and opacity
        FormAlpha = alpha;
        FormFade = fade;
        FormFadeInStep = fadeIn;
        FormFadeOutStep = fadeOut;
      }
      Icon = ReadPictureRecord(s);
      ReadActionsRecord(s, OnShowActions);
      // The close actions and the menu must be consumed even when they are thrown away, or the
      // fields after them would be read from the wrong bytes.
      if (isGotoPage) {
        TVoActions discarded;
        ReadActionsRecord(s, discarded);
        ReadMenuItems(s, nullptr);
      } else {
        ReadActionsRecord(s, OnCloseActions);
        MainMenu.clear();
        ReadMenuItems(s, &MainMenu);
      }
      StatusBarHeight = ReadInt32(s);
      StatusBarFont = ReadFontRecord(s);
      StatusPanels.clear();
      // Passes 13 bytes as the fewest that one stored status panel takes, which the stored count
      // is checked against.
      int32_t panels = ReadCount(s, 4 + 1 + 4 + 4);
      StatusPanels.resize(static_cast<size_t>(panels));
      for (TStatusPanelData& panel : StatusPanels) ReadStatusPanelRecord(s, panel);
      int32_t x = ReadInt32(s), y = ReadInt32(s), w = ReadInt32(s), h = ReadInt32(s);
      if (!isGotoPage) {
        FormPositionX = x;
        FormPositionY = y;
        Width = w;
        Height = h;
      }
      // Reading the record also rebuilds the panel's own control. The alignment is then forced
      // back to alClient, whatever the block held.
      FreeVoObjectChildren(*PanelObject);
      int64_t childCount = 0;
      ReadObjectRecord(s, *PanelObject, nullptr, MakeObjectIo(this, Mode), &childCount);
      PanelObject->Align = alClient;
      WebFormObjectsPosition = static_cast<int32_t>(childCount - start);
    });
    return true;
  } catch (const StreamReadError&) {
    return false;
  }
}

// On a failed save the form record is left untouched. An existing ObjectInfo is reused, and it is
// filled from the tree just written. The two positions come from this same save.
bool TFormModel::SaveToFormData(TFormData& form) {
  MemoryStream block;
  if (!SaveToStream(block)) return false;
  if (!form.ObjectInfo) form.ObjectInfo = std::make_unique<TObjectInfo>();
  BuildObjectInfo(*PanelObject, *form.ObjectInfo);
  form.FormInfoData = std::make_unique<std::vector<uint8_t>>(std::move(block.Bytes()));
  form.WebFormCaption = Caption;
  form.WebFormColor = PagePanelColor();
  form.WebFormDataPosition = WebFormDataPosition;
  form.WebFormObjectsPosition = WebFormObjectsPosition;
  return true;
}

bool TFormModel::LoadFromFormData(const TFormData& form, bool isGotoPage) {
  return LoadFormBlock(form, [&](Stream& block) { return LoadFromStream(block, isGotoPage); });
}

// Compares without case against every object below the page panel. The panel's own name is not
// checked.
bool TFormModel::IsNewObjectName(StringView name) const {
  return !AnyName(*PanelObject, LowerCase(name), 0);
}

// Counts up from 1 with no upper bound until a free name turns up. For example, if the type name
// is "Button" and Button1 and Button2 are taken, the answer is Button3.
String TFormModel::GetNewObjectName(uint8_t objectType) const {
  String base = ObjectTypeName(objectType);
  for (long long n = 1;; ++n) {
    String candidate = base + IntToStr(n);
    if (IsNewObjectName(candidate)) return candidate;
  }
}

// With clear, names that clash with a name already in the form are emptied, and empty names stay
// empty. Without it, empty names get freshly generated ones. An object already placed under the
// panel finds its own name and counts it as taken. The same rule is applied to every descendant.
void TFormModel::SetPasteObjectName(TVoObject& object, bool clear) {
  if (clear) {
    if (!object.ObjectName.empty() && !IsNewObjectName(object.ObjectName)) object.ObjectName.clear();
  } else if (object.ObjectName.empty()) {
    object.ObjectName = GetNewObjectName(object.ObjectType);
  }
  for (auto& child : object.Objects) SetPasteObjectName(*child, clear);
}

void TFormModel::MoveVoObject(TVoObject& parent, int index, int newIndex) {
  int n = static_cast<int>(parent.Objects.size());
  // Out-of-range or equal indexes do nothing.
  if (index < 0 || index >= n || newIndex < 0 || newIndex >= n || index == newIndex) return;
  auto moved = std::move(parent.Objects[index]);
  parent.Objects.erase(parent.Objects.begin() + index);
  parent.Objects.insert(parent.Objects.begin() + newIndex, std::move(moved));
  // The regrouping can undo the move. For example, in [A windowless, B visual, C non-visual],
  // moving C to index 0 gives [C, A, B], and sorting brings it back to [A, B, C].
  ReSetObjectsOrder(parent);
}

void TFormModel::ReSetObjectsOrder(TVoObject& object) {
  auto rank = [](const std::unique_ptr<TVoObject>& o) {
    if (IsWindowless(o->ObjectType)) return 0;
    if (IsNonVisual(o->ObjectType)) return 2;
    return 1;
  };
  // A stable sort keeps the user's order within each of the three groups.
  std::stable_sort(object.Objects.begin(), object.Objects.end(),
                   [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

IObjectEventSink& DroppedEvents() {
  static IObjectEventSink dropped;  // every handler of the base does nothing
  return dropped;
}

// The hook builds a temporary designer-mode model and resets it with the caption, marking the form
// as web when the project type is atWebStandAlone. It then writes the model into form and answers
// SaveToFormData's result; the model itself is discarded.
void InstallFormModelHooks() {
  ProjectHooksInstalled().writeNewForm = [](TFormData& form, StringView caption) {
    TFormModel model;
    model.Mode = ObjectMode::Designer;
    model.InitForm(caption, ZephraProject().ApplicationType == atWebStandAlone);
    return model.SaveToFormData(form);
  };
}

}  // namespace kv
