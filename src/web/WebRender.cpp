// The HTML of a web page. Every text from the project, a variable, a user or
// a database goes through HtmlEscape (element text and attribute values) or
// JsonString (answers); styles are built from numbers and checked names
// only. The page's controls are absolutely positioned at their stored bounds
// inside the page box; the page scrolls when the window is smaller.
#include <algorithm>

#include "components/DbControls.h"
#include "components/DbGrid.h"
#include "components/ObjectFactory.h"
#include "components/PropertyFields.h"
#include "components/TypeTable.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "actions/Interpreter.h"
#include "data/DataLink.h"
#include "data/DataSet.h"
#include "web/HtmlText.h"
#include "web/WebData.h"
#include "web/WebEditing.h"
#include "web/WebForm.h"
#include "web/WebLines.h"
#include "web/WebPicture.h"
#include "web/WebSession.h"

namespace kv::web {
namespace {

std::string Px(int32_t v) { return std::to_string(v) + "px"; }

// Negative sizes become 0px. Positions are kept as they are, so a control can start left of or
// above the page box.
std::string Box(int32_t left, int32_t top, int32_t width, int32_t height) {
  return "left:" + Px(left) + ";top:" + Px(top) + ";width:" + Px(std::max(0, width)) +
         ";height:" + Px(std::max(0, height)) + ";";
}

// When CssColor returns an empty string, no background rule is written and the element shows
// whatever lies behind it.
std::string Background(int32_t color) {
  std::string c = CssColor(color);
  return c.empty() ? std::string() : "background:" + c + ";";
}

// Alignment 1 is right, 2 is centre, and any other value is left.
std::string Align(uint8_t alignment) {
  return alignment == 1 ? "text-align:right;" : alignment == 2 ? "text-align:center;" : "text-align:left;";
}

std::string Attr(const char* name, StringView value) { return std::string(" ") + name + "=\"" + HtmlEscape(value) + "\""; }

// Each option's value is its zero-based line index, and the browser sends that index back as the
// selection. With emptyFirst an empty option of value -1 comes first and is selected. For example,
// the items "a\r\nb" with selected 1 give options 0 and 1, with 1 selected.
std::string Options(StringView items, int selected, bool emptyFirst) {
  std::string html;
  if (emptyFirst) html += "<option value=\"-1\" selected></option>";
  std::vector<String> lines = SplitLines(items);
  for (size_t i = 0; i < lines.size(); ++i)
    html += "<option value=\"" + std::to_string(i) + "\"" +
            (static_cast<int>(i) == selected ? " selected" : "") + ">" + HtmlEscape(lines[i]) + "</option>";
  return html;
}

// Gives a field only when the data set is found and active, the field name is not empty, and there
// is a record. An exception from IsEmpty counts as no record. FindField may still return nullptr,
// so every caller tests the result.
TDbField* BoundField(TWebForm& page, StringView dataSetName, StringView fieldName) {
  TDbDataSet* ds = WebDataSetByName(page, dataSetName);
  if (!ds || !ds->Active() || fieldName.empty()) return nullptr;
  try {
    if (ds->IsEmpty()) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  return ds->FindField(fieldName);
}

// An exception while formatting the value gives empty text, so a failing field shows blank and the
// rest of the page still renders.
String BoundText(TWebForm& page, StringView dataSetName, StringView fieldName) {
  TDbField* f = BoundField(page, dataSetName, fieldName);
  if (!f) return {};
  try {
    return WebFieldText(page, *f);
  } catch (const std::exception&) {
    return {};
  }
}

// The bytes of the field a data-aware image shows when they are a picture
// a browser shows (nullptr: no record, no field, or anything else).
const std::string* BoundPicture(TWebForm& page, const TVoDBImageProps& p, std::string* mime = nullptr) {
  TDbField* f = BoundField(page, p.DataSetName, p.DataField);
  if (!f) return nullptr;
  try {
    const DbValue& v = f->Value();
    // Only a blob value can hold a picture. The mime out-parameter is written only when the bytes
    // have a known signature.
    if (v.kind != DbKind::Blob) return nullptr;
    // The type from the first bytes (the signatures are at most 4 long).
    std::string type = PictureMime(std::vector<uint8_t>(v.s.begin(), v.s.begin() + std::min<size_t>(v.s.size(), 8)));
    if (type.empty()) return nullptr;
    if (mime) *mime = std::move(type);
    return &v.s;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The look of a control as its type stores it: the type table names the
// fields of its items, font and colour (nullptr where the type has none).
struct TypeLook {
  const String* items = nullptr;
  const TFont* font = nullptr;
  const int32_t* color = nullptr;
};

// A type missing from the capability table gives a look whose three pointers are all null. Callers
// then fall back to an empty item list, a default font and clWindow.
TypeLook LookOf(const TVoObject& object, ObjectProps& props) {
  const TypeCapabilities* caps = CapabilitiesOf(object.ObjectType);
  if (!caps) return {};
  return {FieldAs<String>(props, caps->itemsKey), FieldAs<TFont>(props, caps->fontKey),
          FieldAs<int32_t>(props, caps->colorKey)};
}

// Only an OnChange list with at least one action counts. With an empty list no data-onchange
// attribute is written, so the browser sends nothing when the value changes.
bool HasChangeEvent(const TVoObject& object) {
  ObjectProps* props = PropsOf(object);
  TVoActionsGroup* group = props ? props->CustomEvents() : nullptr;
  if (!group) return false;
  TVoActions* list = FindActionsByName(*group, u"OnChange");
  return list && !list->Actions.empty();
}

// What a bound control shows: the text to edit when it may be edited, else
// the display text; empty without a record.
String FieldValueText(TWebForm& page, const WebDataBinding& b, bool editable) {
  // An exception while reading the field also gives empty text.
  if (!b.field) return {};
  try {
    return editable ? FieldEditText(*b.field) : WebFieldText(page, *b.field);
  } catch (const std::exception&) {
    return {};
  }
}

// The grid: a header row, then up to the row limit of records from the first
// (FromStart) or from the current record; the current row, alternate rows
// and roll-over in their colours.
std::string GridHtml(TWebForm& page, const TVoObject& object, const TVoDBGridProps& g, int tag) {
  std::string css = CssFont(g.Font) + Background(g.Color);
  // WebUseFrame adds the frame class and WebGridLines the lines class. Without WebUseSize the grid
  // may spill over its box.
  std::string html = "<div class=\"kv-grid" + std::string(g.WebUseFrame ? " kv-frame" : "") + "\" style=\"" + css +
                     (g.WebUseSize ? "" : "overflow:visible;") + "\"><table" +
                     (g.WebGridLines ? " class=\"kv-lines\"" : "") + ">";
  TDbDataSet* ds = WebDataSetByName(page, g.DataSetName);
  std::vector<std::pair<String, const TDBGridColumn*>> columns;
  // Stored columns win. Without them, every field of the active data set becomes a plain column
  // with no settings, and plain columns take the grid's FixedColor for their titles.
  if (!g.Columns.empty()) {
    for (const auto& c : g.Columns) columns.push_back({c.FieldName, &c});
  } else if (ds && ds->Active()) {
    for (TDbField* f : ds->Fields()) columns.push_back({f->FieldName, nullptr});
  }
  html += "<thead><tr>";
  for (auto& [name, column] : columns) {
    // The header caption is the column's title, or the field name when the column has no title or
    // the title is empty.
    std::string style = Background(column ? column->TitleColor : g.FixedColor);
    if (column) style += CssFont(column->TitleFont) + Align(column->TitleAlignment) + "width:" + Px(column->Width) + ";";
    html += "<th style=\"" + style + "\">" + HtmlEscape(column && !column->TitleCaption.empty() ? column->TitleCaption : name) +
            "</th>";
  }
  html += "</tr></thead><tbody>";
  if (ds && ds->Active()) {
    try {
      // Rows are read by index: the current record stays where it is, an
      // edit in progress is neither posted nor lost, and no event runs.
      const int64_t current = ds->CurrentIndex();
      // A row limit of 0 or less means 1000 rows. Rows start at the first record when WebFromStart
      // is set or there is no current record, otherwise at the current record. For example,
      // current 40 with limit 10 shows records 40 to 49 as far as they exist.
      const int64_t limit = g.WebRowLimit > 0 ? g.WebRowLimit : 1000;
      const int64_t first = g.WebFromStart || current < 0 ? 0 : current;
      // When any of the three row colours equals 0x1FFFFFFF, no colour is written for it.
      const std::string rollover = g.WebRollOverColor == 0x1FFFFFFF ? "" : CssColor(g.WebRollOverColor);
      std::vector<TDbField*> fields;
      // Fields are looked up once for each column; a column whose field is missing shows empty
      // cells.
      for (auto& [name, column] : columns) fields.push_back(ds->FindField(name));
      for (int64_t n = 0, row = first; n < limit && ds->HasRow(row); ++n, ++row) {
        std::string rowStyle;
        // The current-row colour wins over the alternate colour. Alternation counts the rows shown
        // (n), not record indexes, so the second row shown is always an alternate row.
        if (row == current && g.WebRowCurrentColor != 0x1FFFFFFF)
          rowStyle = Background(g.WebRowCurrentColor);
        else if (n % 2 == 1 && g.WebRowAlternateColor != 0x1FFFFFFF)
          rowStyle = Background(g.WebRowAlternateColor);
        html += "<tr";
        if (!rowStyle.empty()) html += " style=\"" + rowStyle + "\"";
        if (!rollover.empty()) html += " data-over=\"" + rollover + "\"";
        // data-row holds the row index plus one, so record index 2 is sent back as 3. data-tag
        // names the grid the click belongs to.
        if (g.WebRowClick)
          html += " class=\"kv-row\" data-row=\"" + std::to_string(row + 1) + "\" data-tag=\"" + std::to_string(tag) + "\"";
        html += ">";
        for (size_t c = 0; c < columns.size(); ++c) {
          const TDBGridColumn* column = columns[c].second;
          std::string style;
          if (column) style = Background(column->Color) + CssFont(column->Font) + Align(column->Alignment);
          String text = fields[c] ? ds->FieldTextAt(row, *fields[c], true) : String();
          // A column with a pick list shows its text inside a kv-link span.
          const bool link = column && !column->PickList.empty();
          html += "<td style=\"" + style + "\">" + (link ? "<span class=\"kv-link\">" : "") + HtmlEscape(text) +
                  (link ? "</span>" : "") + "</td>";
        }
        html += "</tr>";
      }
    } catch (const std::exception&) {
    }
  }
  // If the data set throws while rows are read, the rows built so far stay and the table is still
  // closed here.
  html += "</tbody></table></div>";
  (void)object;
  return html;
}

// The captions and tooltips of the navigator buttons, indexed 0 to 9 like data-nav and the button
// number of NavigatorClick. The captions are already HTML entities, so they are written without
// escaping.
const char* const kNavigatorButtons[10] = {"|&lt;", "&lt;", "&gt;", "&gt;|", "+", "&minus;", "Edit", "&#10003;",
                                           "&#10007;", "&#8635;"};
const char* const kNavigatorTitles[10] = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post",
                                          "Cancel", "Refresh"};

}  // namespace

std::string TWebForm::RenderControl(int tag) {
  // Reading records for the page runs no list of the project.
  struct Rendering {
    bool& flag;
    bool was;
    ~Rendering() { flag = was; }
  } rendering{rendering_, rendering_};
  rendering_ = true;
  // The tag is used as an index into the page's objects without a check; RenderPageBody and
  // RenderAnswer only pass 0 to count - 1.
  TVoObject& object = *WebObjects->Objects[static_cast<size_t>(tag)];
  auto* control = dynamic_cast<TVoControl*>(object.ObjectControl.get());
  // An object without a visual control produces no HTML at all, not even the positioned wrapper.
  if (control == nullptr) return {};
  ObjectProps* props = control->Props.get();
  const std::string t = std::to_string(tag);
  // A control with a change event sends its value when it changes.
  const std::string data = " data-tag=\"" + t + "\"" + (HasChangeEvent(object) ? " data-onchange=\"1\"" : "");
  // Click and change attributes are written only when the type runs click actions on the web and
  // the object has at least one, so other controls send no click events.
  const bool wired = WebClickWired(object.ObjectType) && !object.OnClickActions.Actions.empty();
  const std::string disabled = control->Enabled ? "" : " disabled";
  std::string inner;
  std::string outerStyle = Box(object.Left, object.Top, object.Width, object.Height);
  // Hidden controls, and the query and table objects, keep their wrapper in the page but are not
  // displayed, so a later answer can still replace that wrapper by its id.
  if (!control->Shown || object.ObjectType == otDBQuery || object.ObjectType == otDBTable)
    outerStyle += "display:none;";
  switch (object.ObjectType) {
    case otStandardButton: {
      auto& p = *static_cast<TVoStandardButtonProps*>(props);
      inner = "<button type=\"button\"" + data + (wired ? " data-click=\"1\"" : "") + disabled + " style=\"" +
              CssFont(p.Font) + "\">" + HtmlEscape(p.Caption) + "</button>";
      break;
    }
    case otSimpleText: {
      auto& p = *static_cast<TVoSimpleTextProps*>(props);
      inner = "<div class=\"kv-label\" style=\"" + CssFont(p.Font) + Align(p.Alignment) +
              (p.Transparent ? std::string() : Background(p.Color)) + "\">" + HtmlEscape(p.Caption) + "</div>";
      break;
    }
    case otEdit: {
      auto& p = *static_cast<TVoEditProps*>(props);
      // A non-zero password character makes a password input. A MaxLength of 0 or less writes no
      // limit.
      inner = std::string("<input type=\"") + (p.Box.PasswordChar != 0 ? "password" : "text") + "\"" + data +
              " data-in=\"t\"" + Attr("value", p.Text) +
              (p.Box.MaxLength > 0 ? " maxlength=\"" + std::to_string(p.Box.MaxLength) + "\"" : "") + disabled +
              " style=\"" + CssFont(p.Box.Font) + Background(p.Box.Color) + "\">";
      break;
    }
    case otMemo: {
      auto& p = *static_cast<TVoMemoProps*>(props);
      // ScrollBars uses its low two bits: 0 none, 1 horizontal, 2 vertical, 3 both. The choices
      // with a horizontal bar also keep lines unwrapped. BorderStyle 0 removes the border.
      const char* scroll[4] = {"overflow:hidden;", "overflow-x:scroll;overflow-y:hidden;white-space:pre;",
                               "overflow-x:hidden;overflow-y:scroll;", "overflow:scroll;white-space:pre;"};
      inner = "<textarea" + data + " data-in=\"t\"" + (p.ReadOnly ? " readonly" : "") + disabled + " style=\"" +
              CssFont(p.Font) + Background(p.Color) + Align(p.Alignment) + scroll[p.ScrollBars & 3] +
              (p.BorderStyle == 0 ? "border:none;" : "") + "\">" + HtmlEscape(TextFromLines(p.Lines)) +
              "</textarea>";
      break;
    }
    case otCheckBox:
    case otRadioButton: {
      const bool radio = object.ObjectType == otRadioButton;
      String caption;
      bool checked;
      TFont font;
      if (radio) {
        auto& p = *static_cast<TVoRadioButtonProps*>(props);
        caption = p.Caption, checked = p.Checked, font = p.Font;
      } else {
        auto& p = *static_cast<TVoCheckBoxProps*>(props);
        caption = p.Caption, checked = p.Checked, font = p.Font;
      }
      // All plain radio buttons of the page share one name, so the browser keeps just one checked,
      // as SetSelected does when it unchecks the others.
      inner = "<label class=\"kv-check\" style=\"" + CssFont(font) + "\"><input type=\"" +
              (radio ? "radio\" name=\"kv-radio\"" : "checkbox\"") + data + " data-in=\"c\"" +
              (wired ? " data-click=\"1\"" : "") + (checked ? " checked" : "") + disabled + "><span>" +
              HtmlEscape(caption) + "</span></label>";
      break;
    }
    case otListBox:
    case otComboBox: {
      const bool list = object.ObjectType == otListBox;
      String items;
      int index;
      TFont font;
      int32_t color;
      bool multi = false;
      if (list) {
        auto& p = *static_cast<TVoListBoxProps*>(props);
        items = p.Items, index = p.ItemIndex, font = p.Font, color = p.Color, multi = p.MultiSelect;
      } else {
        auto& p = *static_cast<TVoComboBoxProps*>(props);
        items = p.Items, index = p.ItemIndex, font = p.Font, color = p.Color;
      }
      // An item index past the items shows no selection; for example, 5 items with ItemIndex 7
      // give -1. A combo box without a selection gets the empty first option. A list box always
      // shows at least 2 rows.
      const int count = LineCount(items);
      if (index >= count) index = -1;
      inner = "<select" + data + " data-in=\"s\"" + (wired ? " data-change=\"1\"" : "") +
              (list ? " size=\"" + std::to_string(std::max(2, count)) + "\"" : "") + (multi ? " multiple" : "") +
              disabled + " style=\"" + CssFont(font) + Background(color) + "\">" +
              Options(items, index, !list && index < 0) + "</select>";
      break;
    }
    case otImage: {
      auto& p = *static_cast<TVoImageProps*>(props);
      if (!p.Picture.Empty()) {
        // The picture drawn into a bitmap of the object's size: stretched,
        // centred or at the top-left corner, in whole pixels.
        int32_t pw = 0, ph = 0;
        std::string fit;
        // With a readable size, PlacePicture fixes the picture in whole pixels; for example, a
        // 100x80 box centring a 60x40 picture gives left 20 and top 20. Otherwise CSS object-fit
        // gives the same three placements.
        if (PictureSize(p.Picture.Data, pw, ph)) {
          const PicturePlace at = PlacePicture(object.Width, object.Height, pw, ph, p.Stretch, p.Center);
          fit = "position:absolute;left:" + Px(at.left) + ";top:" + Px(at.top) + ";width:" + Px(at.width) +
                ";height:" + Px(at.height) + ";max-width:none;";
        } else {
          fit = p.Stretch ? "width:100%;height:100%;object-fit:fill;"
                : p.Center ? "width:100%;height:100%;object-fit:none;object-position:50% 50%;"
                           : "width:100%;height:100%;object-fit:none;object-position:0 0;";
        }
        // The version in the address goes up each time the image command sets a picture, so the
        // browser fetches the new bytes instead of its cached copy.
        inner = "<img alt=\"\"" + data + (wired ? " data-click=\"1\"" : "") + " src=\"/pic?t=" + t + "&amp;v=" +
                std::to_string(pictureVersion_) + "\" style=\"" + fit + "\">";
      } else if (wired) {
        inner = "<div class=\"kv-fill\"" + data + " data-click=\"1\"></div>";
      }
      break;
    }
    case otBevel:
      inner = "<hr class=\"kv-bevel\">";
      break;
    case otDBGrid:
      inner = GridHtml(*this, object, *static_cast<TVoDBGridProps*>(props), tag);
      break;
    case otDBText: {
      auto& p = *static_cast<TVoDBTextProps*>(props);
      inner = "<div class=\"kv-label\" style=\"" + CssFont(p.Font) + Align(p.Alignment) +
              (p.Transparent ? std::string() : Background(p.Color)) + (p.WordWrap ? "white-space:pre-wrap;" : "") +
              "\">" + HtmlEscape(BoundText(*this, p.DataSetName, p.DataField)) + "</div>";
      break;
    }
    case otDBEdit: {
      auto& p = *static_cast<TVoDBEditProps*>(props);
      const WebDataBinding b = WebBindingOf(*this, object);
      // A bound edit that cannot be modified is read only and carries no data-tag or data-in, so
      // its value is never sent back. An editable one shows the edit text, the others the display
      // text.
      const bool editable = WebCanModify(b) && control->Enabled;
      inner = "<input type=\"text\"" + (editable ? data + " data-in=\"t\"" : std::string(" readonly")) +
              Attr("value", FieldValueText(*this, b, editable)) +
              (p.MaxLength > 0 ? " maxlength=\"" + std::to_string(p.MaxLength) + "\"" : "") + disabled +
              " style=\"" + CssFont(p.Font) + Background(p.Color) + "\">";
      break;
    }
    case otDBMemo: {
      auto& p = *static_cast<TVoDBMemoProps*>(props);
      const WebDataBinding b = WebBindingOf(*this, object);
      const bool editable = WebCanModify(b) && control->Enabled;
      inner = "<textarea" + (editable ? data + " data-in=\"t\"" : std::string(" readonly")) + disabled +
              " style=\"" + CssFont(p.Font) + Background(p.Color) + "overflow-y:scroll;" +
              (p.BorderStyle == 0 ? "border:none;" : "") + "\">" + HtmlEscape(FieldValueText(*this, b, editable)) +
              "</textarea>";
      break;
    }
    case otDBCheckBox: {
      auto& p = *static_cast<TVoDBCheckBoxProps*>(props);
      const WebDataBinding b = WebBindingOf(*this, object);
      const bool editable = WebCanModify(b) && control->Enabled;
      // Checked only when the field's state matches ValueChecked. Without a field, or with any
      // other value, the box shows unchecked.
      const bool on = b.field && FieldCheckState(*b.field, p.ValueChecked, p.ValueUnchecked) == TCheckState::Checked;
      inner = "<label class=\"kv-check\" style=\"" + CssFont(p.Font) + "\"><input type=\"checkbox\"" +
              (editable ? data + " data-in=\"c\"" : std::string(" disabled")) + (on ? " checked" : "") +
              "><span>" + HtmlEscape(p.Caption) + "</span></label>";
      break;
    }
    case otDBListBox:
    case otDBComboBox:
    case otDBRadioGroup: {
      const TypeLook look = LookOf(object, *props);
      const String items = look.items ? *look.items : String();
      // RadioIndexOf chooses the radio item for the field's edit text from the items and the
      // Values list.
      const String* valuesField = FieldAs<String>(*props, u"Values");
      const String values = valuesField ? *valuesField : String();
      const TFont font = look.font ? *look.font : TFont();
      const int32_t color = look.color ? *look.color : clWindow;
      const WebDataBinding b = WebBindingOf(*this, object);
      const bool editable = WebCanModify(b) && control->Enabled;
      const String value = FieldValueText(*this, b, true);
      std::vector<String> lines = SplitLines(items);
      int selected = -1;
      if (object.ObjectType == otDBRadioGroup) {
        if (b.field) selected = RadioIndexOf(value, items, values);
      } else {
        // List and combo boxes select the last item whose text equals the field's edit text; no
        // match leaves -1.
        for (size_t i = 0; i < lines.size() && b.field; ++i)
          if (lines[i] == value) selected = static_cast<int>(i);
      }
      const std::string state = editable ? std::string() : std::string(" disabled");
      if (object.ObjectType == otDBRadioGroup) {
        inner = "<div class=\"kv-radios\" style=\"" + CssFont(font) + "\">";
        // Each radio group gets its own name from its tag, unlike plain radio buttons. Every radio
        // carries its item index as value and data-in "r".
        for (size_t i = 0; i < lines.size(); ++i)
          inner += "<label class=\"kv-check\"><input type=\"radio\" name=\"kv-rg" + t + "\" value=\"" +
                   std::to_string(i) + "\"" + (editable ? data + " data-in=\"r\"" : state) +
                   std::string(static_cast<int>(i) == selected ? " checked" : "") + "><span>" + HtmlEscape(lines[i]) +
                   "</span></label>";
        inner += "</div>";
      } else {
        const bool list = object.ObjectType == otDBListBox;
        inner = "<select" + (editable ? data + " data-in=\"s\"" : state) +
                (list ? " size=\"" + std::to_string(std::max<size_t>(2, lines.size())) + "\"" : std::string()) +
                " style=\"" + CssFont(font) + Background(color) + "\">" +
                Options(items, selected, !list && selected < 0) + "</select>";
      }
      break;
    }
    case otDBLookupListBox:
    case otDBLookupComboBox: {
      const TypeLook look = LookOf(object, *props);
      const TFont font = look.font ? *look.font : TFont();
      const int32_t color = look.color ? *look.color : clWindow;
      const WebDataBinding b = WebBindingOf(*this, object);
      const bool editable = WebCanModify(b) && control->Enabled;
      const TLookupList rows = WebLookupRows(*this, object);
      int selected = -1;
      // The field's current value is looked up among the lookup rows; an exception leaves no
      // selection.
      if (b.field) {
        try {
          selected = rows.IndexOf(b.field->Value());
        } catch (const std::exception&) {
        }
      }
      String items;
      // The lookup texts are joined into a stored line list, so Options splits them again and
      // numbers the options by row.
      for (size_t i = 0; i < rows.texts.size(); ++i) items += rows.texts[i] + u"\r\n";
      const bool list = object.ObjectType == otDBLookupListBox;
      inner = "<select" + (editable ? data + " data-in=\"s\"" : std::string(" disabled")) +
              (list ? " size=\"" + std::to_string(std::max<size_t>(2, rows.texts.size())) + "\"" : std::string()) +
              " style=\"" + CssFont(font) + Background(color) + "\">" + Options(items, selected, !list && selected < 0) +
              "</select>";
      break;
    }
    case otDBNavigator: {
      auto& p = *static_cast<TVoDBNavigatorProps*>(props);
      inner = "<div class=\"kv-nav\">";
      // VisibleButtons is a bit mask in which bit i shows button i; for example, 0x0F shows only
      // First, Prior, Next and Last. A button is disabled when the control is, or when
      // WebNavigatorEnabled refuses it for the data set's state.
      for (int i = 0; i < 10; ++i)
        if (p.VisibleButtons & (1u << i))
          inner += "<button type=\"button\"" + data + " data-nav=\"" + std::to_string(i) + "\" title=\"" +
                   kNavigatorTitles[i] + "\"" +
                   (control->Enabled && WebNavigatorEnabled(*this, object, i) ? "" : " disabled") + ">" +
                   kNavigatorButtons[i] + "</button>";
      inner += "</div>";
      break;
    }
    case otDBImage: {
      // The field's picture over the whole control (its size, no automatic
      // size); the address changes with the bytes, so a move to a record
      // with another picture loads it and one with the same does not.
      auto& p = *static_cast<TVoDBImageProps*>(props);
      std::string picture;
      if (const std::string* bytes = BoundPicture(*this, p))
        picture = "<img alt=\"\" src=\"/pic?t=" + t + "&amp;v=" + std::to_string(std::hash<std::string>()(*bytes)) +
                  "\" style=\"width:100%;height:100%;object-fit:fill;\">";
      inner = std::string("<div class=\"kv-fill\" style=\"") + (p.BorderStyle ? "border:1px solid #808080;" : "") +
              "overflow:hidden;\">" + picture + "</div>";
      break;
    }
    case otDBChart:
      // The chart is an empty box with no content.
      inner = "<div class=\"kv-fill kv-chart\"></div>";
      break;
    default:
      break;
  }
  // Every control sits in a wrapper whose id is kv-o plus the tag; the answer's set list and focus
  // address it by that id.
  return "<div class=\"kv-o\" id=\"kv-o" + t + "\" style=\"" + outerStyle + "\">" + inner + "</div>";
}

// The login form or the error text takes the place of the controls. Only the path that renders the
// controls stores their hashes in lastHtml_, and RenderAnswer compares against those hashes.
std::string TWebForm::RenderPageBody() {
  std::string html;
  if (loginShown_) {
    const TZephraProject& p = ZephraProject();
    html = "<div class=\"kv-login\"><div class=\"kv-login-title\">" + HtmlEscape(p.LoginTitle) +
           "</div><label>" + HtmlEscape(p.UserLabel) +
           "<input type=\"text\" id=\"kv-user\" autocomplete=\"username\" maxlength=\"256\"></label><label>" +
           HtmlEscape(p.PasswordLabel) +
           "<input type=\"password\" id=\"kv-pass\" autocomplete=\"current-password\" maxlength=\"256\"></label>"
           "<div class=\"kv-login-buttons\"><button type=\"button\" id=\"kv-login\">" +
           HtmlEscape(p.LoginButtonCaption) + "</button><button type=\"button\" id=\"kv-cancel\">" +
           HtmlEscape(p.CancelButtonCaption) + "</button></div></div>";
    return html;
  }
  // The session's error text is shown when this page has its error shown, or when no form is
  // loaded (FormIndex below 0) and the session has an error.
  if (errorShown_ || (FormIndex < 0 && session_.SessionError)) {
    return "<div class=\"kv-o kv-error\" style=\"left:0;top:0\">" + HtmlEscape(session_.SessionErrorMessage) + "</div>";
  }
  if (!WebObjects) return html;
  const int n = static_cast<int>(WebObjects->Objects.size());
  // lastHtml_ is sized to the object count here, so a page with fewer objects drops the hashes of
  // the tags it no longer has.
  lastHtml_.resize(static_cast<size_t>(n));
  for (int tag = 0; tag < n; ++tag) {
    std::string control = RenderControl(tag);
    lastHtml_[static_cast<size_t>(tag)] = std::hash<std::string>()(control);
    html += control;
  }
  return html;
}

namespace {

// The login page gets no page style. A form page gets its colour and a fixed width and height.
std::string PageAttributes(const TWebForm& page, bool login) {
  std::string style = login ? std::string() : Background(page.Color);
  if (!login) style += "width:" + Px(page.PageWidth) + ";height:" + Px(page.PageHeight) + ";";
  return style;
}

}  // namespace

// A full document advances seq_ so that data-seq names this rendering. It clears the page-change
// flag and drops the queued messages, because the document carries none of them.
std::string TWebForm::RenderDocument() {
  ++seq_;
  pageChanged_ = false;
  Messages.clear();
  std::string body = RenderPageBody();
  // The login page always has a white background.
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + HtmlEscape(Title) + "</title>"
         "<link rel=\"stylesheet\" href=\"/kv.css\"><script src=\"/kv.js\" defer></script></head>"
         "<body style=\"" + Background(loginShown_ ? 0xFFFFFF : Color) + "\">"
         "<div id=\"kv-page\" data-seq=\"" + std::to_string(seq_) + "\" style=\"" + PageAttributes(*this, loginShown_) +
         "\">" + body + "</div>"
         "<div id=\"kv-busy\" hidden>Loading...</div>"
         "<dialog id=\"kv-dialog\"><p id=\"kv-dialog-text\"></p>"
         "<button type=\"button\" id=\"kv-dialog-ok\">OK</button></dialog></body></html>";
}

// Every answer advances seq_. An ended session answers with its end message only. Otherwise the
// answer holds the whole body after a page change, or a set list of [wrapper id, HTML] pairs, then
// the focus and the messages.
std::string TWebForm::RenderAnswer() {
  ++seq_;
  std::string json = "{\"seq\":" + std::to_string(seq_);
  if (session_.Ended()) {
    json += ",\"end\":" + JsonString(session_.EndMessage()) + "}";
    return json;
  }
  if (pageChanged_) {
    pageChanged_ = false;
    std::string body = RenderPageBody();
    json += ",\"page\":{\"title\":" + JsonString(Title) + ",\"bg\":" +
            JsonString(loginShown_ ? std::string("#ffffff") : CssColor(Color)) + ",\"style\":" +
            JsonString(PageAttributes(*this, loginShown_)) + ",\"html\":" + JsonString(body) + "}";
  } else if (WebObjects && !loginShown_) {
    std::string set;
    const int n = static_cast<int>(WebObjects->Objects.size());
    lastHtml_.resize(static_cast<size_t>(n));
    for (int tag = 0; tag < n; ++tag) {
      std::string html = RenderControl(tag);
      const size_t hash = std::hash<std::string>()(html);
      // A control is sent again only when its HTML hash differs from the last one sent. An empty
      // set list is still written.
      if (hash == lastHtml_[static_cast<size_t>(tag)]) continue;
      if (!set.empty()) set += ",";
      set += "[" + JsonString("kv-o" + std::to_string(tag)) + "," + JsonString(html) + "]";
      lastHtml_[static_cast<size_t>(tag)] = hash;
    }
    json += ",\"set\":[" + set + "]";
  }
  // Focus goes out only while the page that asked for it is still shown, that is when focusLoads_
  // equals pageLoads_. focusTag_ is cleared either way, so a request is never carried over to a
  // later answer.
  if (focusTag_ >= 0 && focusLoads_ == pageLoads_ && !loginShown_)
    json += ",\"focus\":" + JsonString("kv-o" + std::to_string(focusTag_));
  focusTag_ = -1;
  if (!Messages.empty()) {
    json += ",\"msgs\":[";
    // Messages go out in the order they were queued and are then cleared, so each one is shown
    // once.
    for (size_t i = 0; i < Messages.size(); ++i) json += (i ? "," : "") + JsonString(Messages[i]);
    json += "]";
    Messages.clear();
  }
  return json + "}";
}

// Answers a picture request for a tag. A data-aware image gives its field's bytes and type, and a
// plain image gives its stored picture. A bad tag, any other object, no picture, or bytes of an
// unknown type give false.
bool TWebForm::Picture(int tag, std::string& mime, std::string& bytes) {
  if (!WebObjects || tag < 0 || tag >= static_cast<int>(WebObjects->Objects.size())) return false;
  TVoObject& object = *WebObjects->Objects[static_cast<size_t>(tag)];
  if (auto* db = PropsAs<TVoDBImageProps>(object)) {
    const std::string* field = BoundPicture(*this, *db, &mime);
    if (!field) return false;
    bytes = *field;
    return true;
  }
  auto* p = PropsAs<TVoImageProps>(object);
  if (!p || p->Picture.Empty()) return false;
  const std::vector<uint8_t>& d = p->Picture.Data;
  // The type from the bytes themselves; anything else is not served.
  mime = PictureMime(d);
  if (mime.empty()) return false;
  bytes.assign(d.begin(), d.end());
  return true;
}

}  // namespace kv::web
