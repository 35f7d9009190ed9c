/*
 * Converts a project, its forms and their object trees to and from a JSON document. Enumerations
 * and sets are written by name through the name tables and helpers at the top, and unknown values
 * fall back to plain numbers. ObjectToJson and ObjectFromJson recurse through the object tree with
 * a depth counter. FormToJson and FormFromJson wrap the page panel's tree. ProjectToJson decodes
 * each stored form block through a TFormModel, and ProjectFromJson re-encodes each form with
 * SaveToFormData after resetting the project.
 */
#include "components/ProjectJson.h"

#include "model/ProjectFile.h"

namespace kv {
namespace {

// In each table, the index is the stored value: entry i is the name written for value i and the
// value read back for that name. Reordering a table changes both directions and breaks existing
// JSON.
const char* const kAlign[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
const char* const kBorderIcons[] = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
const char* const kBorderStyles[] = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                     "bsSizeToolWin"};
const char* const kPositionTypes[] = {"fptScreen", "fptWorkArea", "fptDesktop"};
const char* const kPositions[] = {"fpDesigned", "fpCenter", "fpLeftCenter", "fpTopCenter",
                                  "fpRightCenter", "fpBottomCenter", "fpLeft", "fpTop", "fpRight",
                                  "fpBottom", "fpLeftTopCorner", "fpTopRightCorner",
                                  "fpRightBottomCorner", "fpBottomLeftCorner"};
const char* const kWindowStates[] = {"wsNormal", "wsMinimized", "wsMaximized"};
const char* const kFormStyles[] = {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
const char* const kAppTypes[] = {"atNormal", "atWebStandAlone"};
const char* const kScriptTypes[] = {"apstNone", "apstScript"};
const char* const kConnectionTypes[] = {"dctAccess", "dctFile", "dctString"};

// A value inside the table is written as its name, and anything else as the bare number, so an
// unknown value still round-trips through GetEnum. For example, 9 with the seven align names
// becomes 9.
template <size_t N>
Json Name(uint8_t v, const char* const (&names)[N]) {
  if (v < N) return names[v];
  return v;
}
// When the key is absent, v is left as it was. A string must equal one of the names exactly, with
// case kept, or this throws. Any other JSON goes to JsonGet, and the number is not checked against
// N here; callers that need a range check it themselves, as ObjectFromJson does for Align.
template <size_t N>
void GetEnum(const Json& j, const char* key, uint8_t& v, const char* const (&names)[N]) {
  const Json* m = JsonMember(j, key);
  if (!m) return;
  if (m->is_string()) {
    std::string s = m->get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) {
        v = uint8_t(i);
        return;
      }
    throw JsonFormatError(std::string("\"") + key + "\": unknown value " + s);
  }
  JsonGet(j, key, v);
}
// Bit i becomes names[i] in the array. If any bit at N or above is set, the whole value is written
// as a number instead. With the four border icons, 5 gives ["biSystemMenu","biMaximize"], 0 gives
// an empty array, and 16 gives 16.
template <size_t N>
Json Bits(uint8_t v, const char* const (&names)[N]) {
  if (v >> N) return v;
  Json a = Json::array();
  for (size_t i = 0; i < N; ++i)
    if (v & (1u << i)) a.push_back(names[i]);
  return a;
}
// An array replaces v entirely: v starts from 0 and ORs in the bit of each named element, so a
// repeated name is harmless. An element that is not one of the names, including a non-string,
// throws. A non-array value goes to JsonGet as a number.
template <size_t N>
void GetBits(const Json& j, const char* key, uint8_t& v, const char* const (&names)[N]) {
  const Json* m = JsonMember(j, key);
  if (!m) return;
  if (!m->is_array()) return JsonGet(j, key, v);
  v = 0;
  for (const Json& e : *m) {
    bool found = false;
    for (size_t i = 0; i < N; ++i)
      if (e.is_string() && e.get<std::string>() == names[i]) {
        v |= uint8_t(1u << i);
        found = true;
      }
    if (!found) throw JsonFormatError(std::string("\"") + key + "\": unknown value " + e.dump());
  }
}

// The order of these keys must match the order of the lists in EventList, because both are indexed
// by the same i.
const char* const kEventKeys[6] = {"OnClick", "OnDblClick", "OnEnter", "OnLeave", "OnMouseDown", "OnMouseUp"};
// The precondition is that i is in 0..5; there is no bounds check on lists.
TVoActions* EventList(TVoObject& o, int i) {
  TVoActions* lists[6] = {&o.OnClickActions,     &o.OnDblClickActions,  &o.OnEnterActions,
                          &o.OnLeaveActions,     &o.OnMouseDownActions, &o.OnMouseUpActions};
  return lists[i];
}

// Strips the three-character class prefix and adds "ot", so "TVoPanel" becomes "otPanel". It is
// called only for types that ObjectTypeInfoOf knows.
String TypeEnumerator(uint8_t type) { return u"ot" + ObjectClassName(type).substr(3); }

}  // namespace

// The depth counts nesting from the page panel, and the recursion stops with an error past
// NestingGuard::kMaxDepth.
Json ObjectToJson(TVoObject& o, int depth) {
  if (depth > NestingGuard::kMaxDepth) throw JsonFormatError("objects nested too deeply");
  Json j;
  j["Name"] = StringToJson(o.ObjectName);
  // A known type is written as its enumerator name; an unknown byte is written as its number.
  if (ObjectTypeInfoOf(o.ObjectType))
    j["Type"] = ToUtf8(TypeEnumerator(o.ObjectType));
  else
    j["Type"] = static_cast<int>(o.ObjectType);
  j["Hint"] = StringToJson(o.Hint);
  j["Enable"] = o.Enable;
  j["Visible"] = o.Visible;
  j["Align"] = Name(o.Align, kAlign);
  j["Locked"] = o.Locked;
  j["MoveHandle"] = o.MoveHandle;
  j["Cursor"] = o.Cursor;
  j["Left"] = o.Left;
  j["Top"] = o.Top;
  j["Width"] = o.Width;
  j["Height"] = o.Height;
  // An empty event list is left out, and ObjectFromJson then leaves that list as it is.
  for (int i = 0; i < 6; ++i) {
    Json list = ActionsToJson(*EventList(o, i));
    if (!list.empty()) j[kEventKeys[i]] = std::move(list);
  }
  // A menu with no items is omitted, which matches ObjectFromJson dropping an empty menu.
  if (o.PopupMenu && !o.PopupMenu->Items.empty()) j["PopupMenu"] = MenuItemsToJson(o.PopupMenu->Items);
  // An object without attached properties gets the type's default properties, so "Properties" is
  // always present. A type with no property class throws.
  if (ObjectProps* props = PropsOf(o)) {
    j["Properties"] = PropsToJson(*props);
  } else {
    std::unique_ptr<ObjectProps> defaults = NewObjectProps(o.ObjectType);
    if (!defaults) throw JsonFormatError("Unknown object type, maybe file version has problem.");
    j["Properties"] = PropsToJson(*defaults);
  }
  Json children = Json::array();
  for (auto& child : o.Objects) children.push_back(ObjectToJson(*child, depth + 1));
  j["Objects"] = std::move(children);
  return j;
}

// The Type member is required. Align is range-checked after reading. The new properties are built
// from the type's defaults plus any "Properties" member, then attached with the control before any
// child is read. Existing children are freed and replaced by the "Objects" array.
void ObjectFromJson(const Json& j, TVoObject& o, TVoObject* parent, TFormModel* form, int depth) {
  if (depth > NestingGuard::kMaxDepth) throw JsonFormatError("objects nested too deeply");
  if (!j.is_object()) throw JsonFormatError("an object must be a JSON object");
  JsonGet(j, "Name", o.ObjectName);
  const Json* type = JsonMember(j, "Type");
  if (!type) throw JsonFormatError("an object needs \"Type\"");
  // otPanel is only a placeholder; both branches below either set t or throw.
  TObjectType t = otPanel;
  // A string is matched by ObjectTypeFromName, so a display name, class name or enumerator all
  // work without case.
  if (type->is_string()) {
    if (!ObjectTypeFromName(FromUtf8(type->get<std::string>()), t))
      throw JsonFormatError("Unknown object type, maybe file version has problem.");
  } else {
    // A number must be one of the known type bytes (0..71) or the load fails.
    uint8_t b = 0;
    JsonGet(j, "Type", b);
    if (!ObjectTypeInfoOf(b)) throw JsonFormatError("Unknown object type, maybe file version has problem.");
    t = TObjectType(b);
  }
  o.ObjectType = t;
  JsonGet(j, "Hint", o.Hint);
  JsonGet(j, "Enable", o.Enable);
  JsonGet(j, "Visible", o.Visible);
  // Starting from the current Align keeps it when the key is absent. The check after GetEnum
  // catches a number beyond alCustom, which GetEnum lets through.
  uint8_t align = o.Align;
  GetEnum(j, "Align", align, kAlign);
  if (align > alCustom) throw JsonFormatError("\"Align\": value out of range");
  o.Align = TAlign(align);
  JsonGet(j, "Locked", o.Locked);
  JsonGet(j, "MoveHandle", o.MoveHandle);
  JsonGet(j, "Cursor", o.Cursor);
  JsonGet(j, "Left", o.Left);
  JsonGet(j, "Top", o.Top);
  JsonGet(j, "Width", o.Width);
  JsonGet(j, "Height", o.Height);
  for (int i = 0; i < 6; ++i)
    if (const Json* l = JsonMember(j, kEventKeys[i])) ActionsFromJson(*l, *EventList(o, i));
  // The old menu is dropped even when the key is absent, and an empty item list leaves no menu at
  // all.
  o.PopupMenu.reset();
  if (const Json* m = JsonMember(j, "PopupMenu")) {
    auto menu = std::make_unique<TPopupMenuData>();
    MenuItemsFromJson(*m, menu->Items);
    if (!menu->Items.empty()) o.PopupMenu = std::move(menu);
  }
  std::unique_ptr<ObjectProps> props = NewObjectProps(t);
  if (!props) throw JsonFormatError("Unknown object type, maybe file version has problem.");
  if (const Json* p = JsonMember(j, "Properties")) PropsFromJson(*p, *props);
  o.Parent = parent;
  // Without a form, the control is attached in Player mode.
  AttachObjectControl(o, parent, form, std::move(props), form ? form->Mode : ObjectMode::Player);
  FreeVoObjectChildren(o);
  if (const Json* c = JsonMember(j, "Objects")) {
    if (!c->is_array()) throw JsonFormatError("\"Objects\" must be an array");
    for (const Json& cj : *c) {
      // The child is owned by o.Objects before it is filled, so one that throws midway still
      // belongs to the tree. The reference is taken first because the unique_ptr is empty after
      // the move.
      auto child = NewVoObject();
      child->Parent = &o;
      TVoObject& ref = *child;
      o.Objects.push_back(std::move(child));
      ObjectFromJson(cj, ref, &o, form, depth + 1);
    }
  }
}

// BorderIcons is written as a name array, and the other form enumerations as names. The status bar
// groups its height, font and panels into one object, and the page panel's tree goes under
// "PagePanel".
Json FormToJson(TFormModel& f) {
  Json j;
  j["Caption"] = StringToJson(f.Caption);
  j["BorderIcons"] = Bits(f.BorderIcons, kBorderIcons);
  j["BorderStyle"] = Name(f.BorderStyle, kBorderStyles);
  j["FormPositionType"] = Name(f.FormPositionType, kPositionTypes);
  j["FormPositionMargin"] = f.FormPositionMargin;
  j["FormPosition"] = Name(f.FormPosition, kPositions);
  j["FormWindowState"] = Name(f.FormWindowState, kWindowStates);
  j["FormStyle"] = Name(f.FormStyle, kFormStyles);
  j["TransparentColor"] = f.TransparentColor;
  j["TransparentColorValue"] = ColorToJson(f.TransparentColorValue);
  j["FormAlpha"] = f.FormAlpha;
  j["FormFade"] = f.FormFade;
  j["FormFadeInStep"] = f.FormFadeInStep;
  j["FormFadeOutStep"] = f.FormFadeOutStep;
  j["FormPositionX"] = f.FormPositionX;
  j["FormPositionY"] = f.FormPositionY;
  j["Width"] = f.Width;
  j["Height"] = f.Height;
  j["Icon"] = PictureToJson(f.Icon);
  j["Variables"] = VariablesToJson(f.Variables);
  j["CustomMethods"] = GroupToJson(f.CustomMethods);
  j["CustomEvents"] = GroupToJson(f.CustomEvents);
  j["OnShowActions"] = ActionsToJson(f.OnShowActions);
  j["OnCloseActions"] = ActionsToJson(f.OnCloseActions);
  j["MainMenu"] = MenuItemsToJson(f.MainMenu);
  Json panels = Json::array();
  for (const TStatusPanelData& p : f.StatusPanels) panels.push_back(StatusPanelToJson(p));
  // The panels are nested inside "StatusBar" so the status bar reads back as one unit.
  j["StatusBar"] = Json{{"Height", f.StatusBarHeight}, {"Font", FontToJson(f.StatusBarFont)},
                        {"Panels", std::move(panels)}};
  j["PagePanel"] = ObjectToJson(*f.PanelObject);
  return j;
}

// The fields are read in document order and written straight into f. Because "PagePanel" is
// checked last, a form without it throws after f has already taken the earlier values.
void FormFromJson(const Json& j, TFormModel& f) {
  if (!j.is_object()) throw JsonFormatError("a form must be a JSON object");
  JsonGet(j, "Caption", f.Caption);
  GetBits(j, "BorderIcons", f.BorderIcons, kBorderIcons);
  GetEnum(j, "BorderStyle", f.BorderStyle, kBorderStyles);
  // These two fields are enum-typed, so they go through a uint8_t copy for GetEnum. The other
  // enumeration fields are passed to GetEnum directly.
  uint8_t v = f.FormPositionType;
  GetEnum(j, "FormPositionType", v, kPositionTypes);
  f.FormPositionType = TFormPositionType(v);
  JsonGet(j, "FormPositionMargin", f.FormPositionMargin);
  v = f.FormPosition;
  GetEnum(j, "FormPosition", v, kPositions);
  f.FormPosition = TFormPosition(v);
  GetEnum(j, "FormWindowState", f.FormWindowState, kWindowStates);
  GetEnum(j, "FormStyle", f.FormStyle, kFormStyles);
  JsonGet(j, "TransparentColor", f.TransparentColor);
  if (const Json* c = JsonMember(j, "TransparentColorValue")) f.TransparentColorValue = ColorFromJson(*c);
  JsonGet(j, "FormAlpha", f.FormAlpha);
  JsonGet(j, "FormFade", f.FormFade);
  JsonGet(j, "FormFadeInStep", f.FormFadeInStep);
  JsonGet(j, "FormFadeOutStep", f.FormFadeOutStep);
  JsonGet(j, "FormPositionX", f.FormPositionX);
  JsonGet(j, "FormPositionY", f.FormPositionY);
  JsonGet(j, "Width", f.Width);
  JsonGet(j, "Height", f.Height);
  if (const Json* m = JsonMember(j, "Icon")) f.Icon = PictureFromJson(*m);
  if (const Json* m = JsonMember(j, "Variables")) VariablesFromJson(*m, f.Variables);
  if (const Json* m = JsonMember(j, "CustomMethods")) GroupFromJson(*m, f.CustomMethods);
  if (const Json* m = JsonMember(j, "CustomEvents")) GroupFromJson(*m, f.CustomEvents);
  if (const Json* m = JsonMember(j, "OnShowActions")) ActionsFromJson(*m, f.OnShowActions);
  if (const Json* m = JsonMember(j, "OnCloseActions")) ActionsFromJson(*m, f.OnCloseActions);
  if (const Json* m = JsonMember(j, "MainMenu")) MenuItemsFromJson(*m, f.MainMenu);
  // The status panels are cleared only when "StatusBar" is present; they are then rebuilt from
  // "Panels" if given.
  if (const Json* sb = JsonMember(j, "StatusBar")) {
    JsonGet(*sb, "Height", f.StatusBarHeight);
    if (const Json* font = JsonMember(*sb, "Font")) f.StatusBarFont = FontFromJson(*font);
    f.StatusPanels.clear();
    if (const Json* p = JsonMember(*sb, "Panels")) {
      if (!p->is_array()) throw JsonFormatError("\"Panels\" must be an array");
      for (const Json& e : *p) f.StatusPanels.push_back(StatusPanelFromJson(e));
    }
  }
  const Json* page = JsonMember(j, "PagePanel");
  if (!page) throw JsonFormatError("a form needs \"PagePanel\"");
  FreeVoObjectChildren(*f.PanelObject);
  // The page panel has no parent object, and it is given the form so its controls attach in the
  // form's mode.
  ObjectFromJson(*page, *f.PanelObject, nullptr, &f);
}

// Writes the format tag and version, then the project settings under "Project", then the
// project-wide lists, and finally one entry per form. Each form's stored block is decoded through
// a temporary TFormModel before its JSON is built.
Json ProjectToJson(TZephraProject& p) {
  Json j;
  j["Format"] = kProjectJsonFormat;
  j["FormatVersion"] = kProjectJsonVersion;
  Json s;
  s["AppTitle"] = StringToJson(p.AppTitle);
  s["ApplicationType"] = Name(p.ApplicationType, kAppTypes);
  s["AppScriptType"] = Name(p.AppScriptType, kScriptTypes);
  s["ApplicationTypeDetail"] = p.ApplicationTypeDetail;
  s["AppFileDescription"] = StringToJson(p.AppFileDescription);
  s["AppCompanyName"] = StringToJson(p.AppCompanyName);
  s["AppLegalCopyright"] = StringToJson(p.AppLegalCopyright);
  s["AppFileName"] = StringToJson(p.AppFileName);
  s["AppOutputDir"] = StringToJson(p.AppOutputDir);
  // The four version numbers are written as one array in the order major, minor, release, build.
  s["AppFileVersion"] = Json::array({p.AppFileVersionMajor, p.AppFileVersionMinor,
                                     p.AppFileVersionRelease, p.AppFileVersionBuild});
  // A missing or empty icon stream is written as null, and ProjectFromJson then skips it.
  s["AppIcon"] = p.AppIconFileStream && !p.AppIconFileStream->empty()
                     ? BytesToJson(*p.AppIconFileStream)
                     : Json(nullptr);
  s["WebSessionTimeout"] = p.WebSessionTimeout;
  s["WebPort"] = p.WebPort;
  s["UserName"] = StringToJson(p.UserName);
  s["UserLabel"] = StringToJson(p.UserLabel);
  s["Password"] = StringToJson(p.Password);
  s["PasswordLabel"] = StringToJson(p.PasswordLabel);
  s["LoginErrorMessage"] = StringToJson(p.LoginErrorMessage);
  s["TerminateMessage"] = StringToJson(p.TerminateMessage);
  s["LoginTitle"] = StringToJson(p.LoginTitle);
  s["LoginButtonCaption"] = StringToJson(p.LoginButtonCaption);
  s["CancelButtonCaption"] = StringToJson(p.CancelButtonCaption);
  j["Project"] = std::move(s);
  j["Variables"] = VariablesToJson(p.Variables);
  j["CustomMethods"] = GroupToJson(p.CustomMethods);
  j["CustomEvents"] = GroupToJson(p.CustomEvents);
  Json connections = Json::array();
  for (const auto& c : p.Connections)
    connections.push_back(Json{{"Name", StringToJson(c->Name)},
                               {"ConnectionString", StringToJson(c->ConnectionString)},
                               {"ConnectionType", Name(c->ConnectionType, kConnectionTypes)},
                               {"Timeout", c->Timeout},
                               {"LoginPrompt", c->LoginPrompt},
                               {"Connected", c->Connected}});
  j["Connections"] = std::move(connections);
  j["OnStartActions"] = ActionsToJson(p.OnStartActions);
  j["OnExitActions"] = ActionsToJson(p.OnExitActions);
  Json forms = Json::array();
  for (const auto& form : p.Forms) {
    TFormModel model;
    // A block that fails to decode stops the whole export with the form's name in the message. The
    // web caption and colour come from the form's table record, not from the model.
    if (!model.LoadFromFormData(*form, false))
      throw StreamReadError("The form \"" + ToUtf8(form->FormName) + "\" could not be read.");
    Json fj;
    fj["FormName"] = StringToJson(form->FormName);
    fj["WebFormCaption"] = StringToJson(form->WebFormCaption);
    fj["WebFormColor"] = ColorToJson(form->WebFormColor);
    fj["Form"] = FormToJson(model);
    forms.push_back(std::move(fj));
  }
  j["Forms"] = std::move(forms);
  return j;
}

// The format tag and version are checked before ResetProject, so a rejected document leaves the
// current project untouched. A throw after the reset leaves it partly filled, without Modified
// set.
void ProjectFromJson(const Json& j, TZephraProject& p) {
  if (!j.is_object()) throw JsonFormatError("a project must be a JSON object");
  const Json* format = JsonMember(j, "Format");
  if (!format || !format->is_string() || format->get<std::string>() != kProjectJsonFormat)
    throw JsonFormatError("not a Kestrova project in JSON (\"Format\" is not \"kestrova-project\")");
  // version starts at 0, so the check passes only when JsonGet stores exactly kProjectJsonVersion.
  int32_t version = 0;
  JsonGet(j, "FormatVersion", version);
  if (version != kProjectJsonVersion) throw JsonFormatError("unsupported \"FormatVersion\"");
  ResetProject(false, false, apstNone, 0);
  if (const Json* s = JsonMember(j, "Project")) {
    JsonGet(*s, "AppTitle", p.AppTitle);
    uint8_t v = p.ApplicationType;
    GetEnum(*s, "ApplicationType", v, kAppTypes);
    p.ApplicationType = TApplicationType(v);
    v = p.AppScriptType;
    GetEnum(*s, "AppScriptType", v, kScriptTypes);
    p.AppScriptType = TAppScriptType(v);
    JsonGet(*s, "ApplicationTypeDetail", p.ApplicationTypeDetail);
    JsonGet(*s, "AppFileDescription", p.AppFileDescription);
    JsonGet(*s, "AppCompanyName", p.AppCompanyName);
    JsonGet(*s, "AppLegalCopyright", p.AppLegalCopyright);
    JsonGet(*s, "AppFileName", p.AppFileName);
    JsonGet(*s, "AppOutputDir", p.AppOutputDir);
    // The array must have exactly four entries. They are copied into an object keyed "0" to "3" so
    // each one passes through JsonGet into its own field type. For example, [1,2,0,15] gives major
    // 1, minor 2, release 0 and build 15.
    if (const Json* ver = JsonMember(*s, "AppFileVersion")) {
      if (!ver->is_array() || ver->size() != 4) throw JsonFormatError("\"AppFileVersion\" needs four numbers");
      Json parts = Json::object();
      for (int i = 0; i < 4; ++i) parts[std::to_string(i)] = (*ver)[i];
      JsonGet(parts, "0", p.AppFileVersionMajor);
      JsonGet(parts, "1", p.AppFileVersionMinor);
      JsonGet(parts, "2", p.AppFileVersionRelease);
      JsonGet(parts, "3", p.AppFileVersionBuild);
    }
    // An absent or null icon leaves the stream as the reset left it.
    if (const Json* icon = JsonMember(*s, "AppIcon"); icon && !icon->is_null())
      p.AppIconFileStream = std::make_unique<std::vector<uint8_t>>(BytesFromJson(*icon));
    JsonGet(*s, "WebSessionTimeout", p.WebSessionTimeout);
    JsonGet(*s, "WebPort", p.WebPort);
    JsonGet(*s, "UserName", p.UserName);
    JsonGet(*s, "UserLabel", p.UserLabel);
    JsonGet(*s, "Password", p.Password);
    JsonGet(*s, "PasswordLabel", p.PasswordLabel);
    JsonGet(*s, "LoginErrorMessage", p.LoginErrorMessage);
    JsonGet(*s, "TerminateMessage", p.TerminateMessage);
    JsonGet(*s, "LoginTitle", p.LoginTitle);
    JsonGet(*s, "LoginButtonCaption", p.LoginButtonCaption);
    JsonGet(*s, "CancelButtonCaption", p.CancelButtonCaption);
  }
  if (const Json* m = JsonMember(j, "Variables")) VariablesFromJson(*m, p.Variables);
  if (const Json* m = JsonMember(j, "CustomMethods")) GroupFromJson(*m, p.CustomMethods);
  if (const Json* m = JsonMember(j, "CustomEvents")) GroupFromJson(*m, p.CustomEvents);
  if (const Json* m = JsonMember(j, "Connections")) {
    if (!m->is_array()) throw JsonFormatError("\"Connections\" must be an array");
    // Each connection starts from a new record, so any key it omits keeps that record's default.
    // Entries are appended in document order.
    for (const Json& cj : *m) {
      auto c = std::make_unique<TConnectionData>();
      JsonGet(cj, "Name", c->Name);
      JsonGet(cj, "ConnectionString", c->ConnectionString);
      uint8_t t = c->ConnectionType;
      GetEnum(cj, "ConnectionType", t, kConnectionTypes);
      c->ConnectionType = TDBConnectionType(t);
      JsonGet(cj, "Timeout", c->Timeout);
      JsonGet(cj, "LoginPrompt", c->LoginPrompt);
      JsonGet(cj, "Connected", c->Connected);
      p.Connections.push_back(std::move(c));
    }
  }
  if (const Json* m = JsonMember(j, "OnStartActions")) ActionsFromJson(*m, p.OnStartActions);
  if (const Json* m = JsonMember(j, "OnExitActions")) ActionsFromJson(*m, p.OnExitActions);
  if (const Json* forms = JsonMember(j, "Forms")) {
    if (!forms->is_array()) throw JsonFormatError("\"Forms\" must be an array");
    // FormName is optional, but the "Form" body is required. The body is decoded into a fresh
    // model and encoded back into the form's block with SaveToFormData, and a failed encoding
    // throws StreamWriteError.
    for (const Json& fj : *forms) {
      auto form = std::make_unique<TFormData>();
      JsonGet(fj, "FormName", form->FormName);
      const Json* body = JsonMember(fj, "Form");
      if (!body) throw JsonFormatError("a form entry needs \"Form\"");
      TFormModel model;
      FormFromJson(*body, model);
      if (!model.SaveToFormData(*form)) throw StreamWriteError("A form could not be written.");
      // The table's web caption and colour are kept as exported.
      JsonGet(fj, "WebFormCaption", form->WebFormCaption);
      if (const Json* c = JsonMember(fj, "WebFormColor")) form->WebFormColor = ColorFromJson(*c);
      p.Forms.push_back(std::move(form));
    }
  }
  // Reached only when every part has loaded.
  p.Modified = true;
}

}  // namespace kv
