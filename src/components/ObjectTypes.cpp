/*
 * Holds one constant descriptor per object type. Each gives the display and class names, the size
 * of a new object (-1 keeps the current value), the non-visual, container and windowless flags,
 * the event names, the stream version, the common-property masks and the event wiring mask.
 * ObjectTypeInfoOf indexes the table by type byte while ObjectTypeFromName returns the entry's own
 * type field, so entry i must describe type i. Lookup by number is direct, and lookup by name is a
 * linear scan.
 */
#include "components/ObjectTypes.h"

#include <array>

namespace kv {
namespace {

// Short form of cpAll, used by most visual types.
constexpr uint8_t A = cpAll;
// The common properties of a tab sheet: hint, cursor, popup menu, enabled and visible, without
// cpAlign.
constexpr uint8_t kNoAlign = cpHint | cpCursor | cpPopupMenu | cpEnabled | cpVisible;
// Click, hover and mouse wiring, shared by most visual types.
constexpr uint16_t CHM = wClick | wHover | wMouse;
// EV lists event names. NONE starts the list with a null, which NewObjectProps takes as the end of
// the names.
#define EV(...) {__VA_ARGS__}
#define NONE {nullptr}

// type, name, class, new w, new h, non-visual, container, windowless,
// events, version, common, common from stream only, wiring
const std::array<ObjectTypeInfo, kObjectTypeCount> kTypes = {{
    {otPanel, "Panel", "TVoPanel", 193, 193, false, true, false, NONE, 0, A, 0, CHM},
    {otTabNotebook, "TabNotebook", "TVoTabNotebook", 289, 193, false, true, false, NONE, 0, A, 0, CHM},
    {otTabSheet, "TabSheet", "TVoTabSheet", -1, -1, false, true, false, NONE, 0, kNoAlign, 0, CHM},
    {otGroupBox, "GroupBox", "TVoGroupBox", 193, 193, false, true, false, NONE, 0, A, 0, CHM},
    {otScrollBox, "ScrollBox", "TVoScrollBox", 289, 193, false, true, false, NONE, 0, A, 0, CHM},
    {otSplitter, "Splitter", "TVoSplitter", 5, -1, false, false, true, NONE, 0,
     cpHint | cpPopupMenu | cpEnabled | cpVisible, cpAlign | cpCursor, CHM},
    {otStandardButton, "Button", "TVoStandardButton", 97, 25, false, false, false, NONE, 0, A, 0, CHM},
    {otImageButton, "ImageButton", "TVoImageButton", 129, 33, false, false, true, NONE, 0, A, 0, CHM},
    {otImage, "Image", "TVoImage", 193, 193, false, false, true, NONE, 0, A, 0, CHM},
    {otSimpleText, "Label", "TVoSimpleText", 97, 17, false, false, true, NONE, 0, A, 0, CHM},
    {otMemo, "Memo", "TVoMemo", 193, 193, false, false, false, EV("OnChange"), 2, A, 0, CHM | wChange},
    {otRichText, "RichText", "TVoRichText", 193, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otBevel, "Bevel", "TVoBevel", 193, 193, false, false, true, NONE, 0, A, 0, CHM},
    {otDBQuery, "DBQuery", "TVoDBQuery", 24, 24, true, false, false,
     EV("AfterScroll", "AfterInsert", "OnCalcFields"), 5, 0, 0, wDataSet},
    {otDBTable, "DBTable", "TVoDBTable", 24, 24, true, false, false,
     EV("AfterScroll", "AfterInsert", "OnCalcFields"), 4, 0, 0, wDataSet},
    {otDBNavigator, "DBNavigator", "TVoDBNavigator", 289, 25, false, false, false, NONE, 0, A, 0, 0},
    {otDBGrid, "DBGrid", "TVoDBGrid", 289, 193, false, false, false, NONE, 1, A, 0, wHover},
    {otDBText, "DBText", "TVoDBText", 97, 17, false, false, true, NONE, 0, A, 0, CHM},
    {otDBEdit, "DBEdit", "TVoDBEdit", 97, 21, false, false, false, EV("OnChange"), 1, A, 0, CHM | wChange},
    {otDBMemo, "DBMemo", "TVoDBMemo", 193, 193, false, false, false, EV("OnChange"), 1, A, 0, CHM | wChange},
    {otDBCheckBox, "DBCheckBox", "TVoDBCheckBox", 97, 17, false, false, false, NONE, 1, A, 0, CHM},
    {otDBListBox, "DBListBox", "TVoDBListBox", 193, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otDBComboBox, "DBComboBox", "TVoDBComboBox", 193, 193, false, false, false, EV("OnChange"), 1, A, 0,
     CHM | wChange},
    {otDBRadioGroup, "DBRadioGroup", "TVoDBRadioGroup", 193, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otDBLookupListBox, "DBLookupListBox", "TVoDBLookupListBox", 193, 193, false, false, false, NONE, 0, A,
     0, CHM},
    {otDBLookupComboBox, "DBLookupComboBox", "TVoDBLookupComboBox", 193, 193, false, false, false, NONE, 0,
     A, 0, CHM},
    {otDBRichText, "DBRichText", "TVoDBRichText", 193, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otDBImage, "DBImage", "TVoDBImage", 193, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otDBChart, "DBChart", "TVoDBChart", 361, 201, false, false, false, NONE, 0, A, 0, CHM | wSeriesClick},
    {otReport, "Report", "TVoReport", -1, -1, false, true, false, NONE, 0, cpVisible, 0, wReport},
    {otRepBand, "RepBand", "TVoRepBand", -1, -1, false, true, false, NONE, 0, 0, 0, 0},
    {otRepSubDetailBand, "RepSubDetail", "TVoRepSubDetailBand", -1, -1, false, true, false, NONE, 0, 0, 0, 0},
    {otRepLabel, "RepLabel", "TVoRepLabel", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepDBText, "RepDBText", "TVoRepDBText", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepSysData, "RepSysData", "TVoRepSysData", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepShape, "RepShape", "TVoRepShape", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepExpr, "RepSUM", "TVoRepExpr", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepMemo, "RepMemo", "TVoRepMemo", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepDBRichText, "RepDBRichText", "TVoRepDBRichText", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepRichText, "RepRichText", "TVoRepRichText", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepDBImage, "RepDBImage", "TVoRepDBImage", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otRepImage, "RepImage", "TVoRepImage", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otEdit, "Edit", "TVoEdit", 97, 21, false, false, false, EV("OnChange"), 1, A, 0, CHM | wChange},
    {otCheckBox, "CheckBox", "TVoCheckBox", 97, 17, false, false, false, NONE, 0, A, 0, CHM},
    {otRadioButton, "RadioButton", "TVoRadioButton", 97, 17, false, false, false, NONE, 0, A, 0, CHM},
    {otListBox, "ListBox", "TVoListBox", 193, 193, false, false, false, NONE, 1, A, 0, CHM},
    {otComboBox, "ComboBox", "TVoComboBox", 193, 193, false, false, false, EV("OnChange"), 1, A, 0,
     CHM | wChange},
    {otMaskEdit, "MaskEdit", "TVoMaskEdit", 97, 21, false, false, false, EV("OnChange"), 1, A, 0,
     CHM | wChange},
    {otSpinEdit, "SpinEdit", "TVoSpinEdit", 97, 22, false, false, false, EV("OnChange"), 1, A, 0,
     CHM | wChange},
    {otDateTimePicker, "DateTimePicker", "TVoDateTimePicker", 193, 193, false, false, false, EV("OnChange"),
     1, A, 0, CHM | wChange},
    {otColorBox, "ColorBox", "TVoColorBox", 193, 25, false, false, false, EV("OnChange"), 0, A, 0,
     wClick | wHover | wChange},
    {otTrackBar, "TrackBar", "TVoTrackBar", 193, 33, false, false, false, EV("OnChange"), 0, A, 0, wChange},
    {otProgressBar, "ProgressBar", "TVoProgressBar", 193, 17, false, false, false, NONE, 0, A, 0,
     wHover | wMouse},
    {otTreeView, "TreeView", "TVoTreeView", 193, 193, false, false, false, EV("OnChange"), 1, A, 0,
     CHM | wTreeChange},
    {otListView, "ListView", "TVoListView", 193, 193, false, false, false, EV("OnChange"), 1, A, 0,
     CHM | wListChange | wListKey},
    {otWebBrowser, "WebBrowser", "TVoWebBrowser", 289, 193, false, false, false, NONE, 0,
     cpHint | cpCursor | cpPopupMenu | cpEnabled | cpAlign | cpVisible, 0, 0},
    {otMediaPlayer, "MediaPlayer", "TVoMediaPlayer", 289, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otImageList, "ImageList", "TVoImageList", 24, 24, true, false, false, NONE, 1,
     cpHint | cpCursor | cpPopupMenu | cpEnabled | cpAlign, 0, CHM},
    {otTimer, "Timer", "TVoTimer", 24, 24, true, false, false, EV("OnTimer"), 0, 0, 0, wTimer},
    {otScrollBar, "ScrollBar", "TVoScrollBar", 193, 17, false, false, false, EV("OnChange"), 0, A, 0,
     wHover | wChange},
    {otMonthCalendar, "MonthCalendar", "TVoMonthCalendar", 193, 193, false, false, false, NONE, 0, A, 0,
     wClick | wHover},
    {otLabel, "FadeLabel", "TVoLabel", 97, 17, false, false, true, NONE, 0, A, 0, CHM | wFadeOver},
    {otText, "Text", "TVoText", 193, 193, false, false, true, NONE, 0, A, 0, CHM | wFadeOver},
    {otFadeButton, "FadeButton", "TVoFadeButton", 193, 49, false, false, true, NONE, 0, A, 0, CHM | wFadeOver},
    {otShape, "Shape", "TVoShape", 193, 193, false, false, true, NONE, 0, A, 0, CHM | wFadeOver},
    {otBalloon, "Balloon", "TVoBalloon", 193, 65, false, false, true, NONE, 0, A, 0, CHM | wFadeOver},
    {otNote, "Note", "TVoNote", 193, 193, false, false, true, NONE, 0, A, 0, CHM | wFadeOver},
    {otRepContainer, "RepContainer", "TVoRepContainer", 97, 17, false, false, false, NONE, 0, 0, 0, 0},
    {otFlashPlayer, "FlashPlayer", "TVoFlashPlayer", 289, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otPDFReader, "PDFReader", "TVoPDFReader", 289, 193, false, false, false, NONE, 0, A, 0, CHM},
    {otSlideShow, "SlideShow", "TVoSlideShow", 193, 193, false, false, true, EV("OnChange"), 0, A, 0,
     CHM | wFadeOver | wChange},
    {otVariableList, "VariableList", "TVoVariableList", 24, 24, true, false, false, NONE, 0, 0, 0, 0},
}};

#undef EV
#undef NONE

}  // namespace

const ObjectTypeInfo* ObjectTypeInfoOf(uint8_t type) {
  // Gives null for any byte at or past kObjectTypeCount.
  return type < kObjectTypeCount ? &kTypes[type] : nullptr;
}

String ObjectTypeName(uint8_t type) {
  const ObjectTypeInfo* info = ObjectTypeInfoOf(type);
  // An unknown type gives the text "Unknow" as spelled here, not an empty string.
  return info ? FromUtf8(info->typeName) : String(u"Unknow");
}

String ObjectClassName(uint8_t type) {
  const ObjectTypeInfo* info = ObjectTypeInfoOf(type);
  // An unknown type gives an empty string.
  return info ? FromUtf8(info->className) : String();
}

// Matches four spellings without regard to ASCII case: the type name, the class name, the class
// name less its first three characters, and "ot" plus that. The first entry in table order wins.
// "Label" therefore gives otSimpleText, whose type name it is, even though "Label" is also the
// shortened class name of otLabel further down.
bool ObjectTypeFromName(StringView text, TObjectType& type) {
  for (const ObjectTypeInfo& info : kTypes) {
    String cls = FromUtf8(info.className);
    // The first three characters of every class name here are "TVo", so for TVoSimpleText this
    // leaves SimpleText.
    String bare = cls.substr(3);
    if (SameTextAscii(text, FromUtf8(info.typeName)) || SameTextAscii(text, cls) ||
        SameTextAscii(text, bare) || SameTextAscii(text, u"ot" + bare)) {
      type = info.type;
      return true;
    }
  }
  return false;
}

bool ObjectControlVisible(const TVoObject& object, ObjectMode mode) {
  // The designer shows every object. At run time, non-visual types such as Timer or DBQuery stay
  // hidden whatever their Visible says, and a type missing from the table follows Visible.
  if (mode == ObjectMode::Designer) return true;
  const ObjectTypeInfo* info = ObjectTypeInfoOf(object.ObjectType);
  if (info && info->nonVisual) return false;
  return object.Visible;
}

void ApplyNewObjectSize(TVoObject& object) {
  const ObjectTypeInfo* info = ObjectTypeInfoOf(object.ObjectType);
  if (!info) return;
  // A -1 leaves that side unchanged. A TabSheet keeps both sides, and a Splitter is set to width 5
  // while keeping its height.
  if (info->newWidth >= 0) object.Width = info->newWidth;
  if (info->newHeight >= 0) object.Height = info->newHeight;
}

}  // namespace kv
