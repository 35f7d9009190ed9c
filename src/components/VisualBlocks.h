// Nested blocks of the visual property streams: the fade block, the font
// effect, the panel background, list items, tree nodes and list columns.
#pragma once
#include "components/ObjectClass.h"
#include "components/VisualEnums.h"

namespace kv {

// Opacity and fading of the fade objects (versioned block).
struct TFadeParam {
  static constexpr int kVersion = 0;
  int32_t NormalAlpha = 100;
  bool MouseAlphaEnabled = false;
  int32_t MouseOverAlpha = 100;
  bool Fade = true;
  int32_t FadeInStep = 10;
  int32_t FadeOutStep = 10;
  int32_t MouseDownAlpha = 50;
  // Run-time state, never stored.
  int32_t FadeTarget = 100;
  int32_t FadeAlpha = 100;

  void Visit(FieldVisitor& v) {
    v.Int32("NormalAlpha", NormalAlpha);
    v.Bool("MouseAlphaEnabled", MouseAlphaEnabled);
    v.Int32("MouseOverAlpha", MouseOverAlpha);
    v.Bool("Fade", Fade);
    v.Int32("FadeInStep", FadeInStep);
    v.Int32("FadeOutStep", FadeOutStep);
    v.Int32("MouseDownAlpha", MouseDownAlpha);
    // The stream carries FadeOutStep a second time; the reader stores it
    // into FadeOutStep again.
    if (v.IsStream()) v.Int32("FadeOutStep", FadeOutStep);
    if (v.IsReading()) FadeTarget = FadeAlpha = NormalAlpha;
  }
};

// The anti-aliased text effect of fade labels and texts (no version word).
struct TFontEffect {
  int32_t Alpha = 100;
  int32_t Angle = 0;
  int32_t Blur = 0;
  bool HorzMirror = false;
  int32_t Noise = 0;
  bool Outline = false;
  int32_t Spray = 0;
  bool VertMirror = false;
  bool GradualEnabled = false;
  int32_t GradualEndColor = clWhite;
  int32_t GradualStartColor = clBlack;
  uint8_t GradualStyle = 0;
  int32_t ShadowAlpha = 70;
  int32_t ShadowBlur = 1;
  int32_t ShadowColor = clBlack;
  bool ShadowEnabled = true;
  int32_t ShadowOffsetX = 2;
  int32_t ShadowOffsetY = 2;
  bool TextureEnabled = true;
  uint8_t TextureMode = 0;
  TPicture TexturePicture;

  void Visit(FieldVisitor& v) {
    v.Int32("Alpha", Alpha);
    v.Int32("Angle", Angle);
    v.Int32("Blur", Blur);
    v.Bool("HorzMirror", HorzMirror);
    v.Int32("Noise", Noise);
    v.Bool("Outline", Outline);
    v.Int32("Spray", Spray);
    v.Bool("VertMirror", VertMirror);
    v.Bool("GradualEnabled", GradualEnabled);
    v.Color("GradualEndColor", GradualEndColor);
    v.Color("GradualStartColor", GradualStartColor);
    v.Enum("GradualStyle", GradualStyle, kGradualStyleEnum);
    v.Int32("ShadowAlpha", ShadowAlpha);
    v.Int32("ShadowBlur", ShadowBlur);
    v.Color("ShadowColor", ShadowColor);
    v.Bool("ShadowEnabled", ShadowEnabled);
    v.Int32("ShadowOffsetX", ShadowOffsetX);
    v.Int32("ShadowOffsetY", ShadowOffsetY);
    v.Bool("TextureEnabled", TextureEnabled);
    v.Enum("TextureMode", TextureMode, kTextureModeEnum);
    v.Picture("TexturePicture", TexturePicture);
  }
};

// The background of a panel (versioned block). PaintGrid is not stored.
struct TPanelBackProps {
  static constexpr int kVersion = 0;
  TPicture Picture;
  String Caption = u"Panel";
  uint8_t Alignment = taCenter;
  uint8_t Layout = tlCenter;
  uint8_t BackImageStyle = psStretch;
  uint8_t GradientStyle = 0;
  int32_t GradientColor = clBlack;
  uint8_t Border = pbbBox;
  uint8_t BorderStyle = pbbsRaised;
  int32_t HighlightColor = clBtnHighlight;
  int32_t ShadowColor = clBtnShadow;

  void Visit(FieldVisitor& v) {
    v.Picture("Picture", Picture);
    v.Str("Caption", Caption);
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Enum("Layout", Layout, kTextLayoutEnum);
    v.Enum("BackImageStyle", BackImageStyle, kPictureStyleEnum);
    v.Enum("GradientStyle", GradientStyle, kGradientStyleEnum);
    v.Color("GradientColor", GradientColor);
    v.Enum("Border", Border, kPanelBackBorderEnum);
    v.Enum("BorderStyle", BorderStyle, kPanelBackBorderStyleEnum);
    v.Color("HighlightColor", HighlightColor);
    v.Color("ShadowColor", ShadowColor);
  }
};

// One list item or tree node (versioned block, recursive through the
// node's sub-list).
struct TListViewItem {
  static constexpr int kVersion = 1;
  static constexpr int64_t kMinStoredSize = 33;
  int32_t ImageIndex = -1;
  String Name;
  String Caption;
  TPicture Icon;
  bool Selected = false;
  String SubItems;
  TVoActions OnSelectActions;
  TVoActions SelectActions;
  std::vector<TListViewItem> ListViewItems;
  // Run-time state, never stored or copied by the stream.
  TVariable Variable;           // the item's data variable (Nil after loading)
  ObjectRef TreeNode;           // built from a tree's sub-list: the node it stands for
  int32_t LiveImageIndex = -1;  // the image the view shows (see ViewItems.h)
  bool Checked = false;         // the check box of a list view with check boxes
  ObjectProps* Owner = nullptr; // the list view record that holds this item
  HandleAnchor Anchor;          // identity of ListItem values

  void Visit(FieldVisitor& v) {
    if (v.Since(1)) v.Int32("ImageIndex", ImageIndex);
    v.Str("Name", Name);
    v.Str("Caption", Caption);
    v.Picture("Icon", Icon);
    v.Bool("Selected", Selected);
    v.Lines("SubItems", SubItems);
    v.Actions("OnSelectActions", OnSelectActions);
    v.Actions("SelectActions", SelectActions);
    v.VersionedList("ListViewItems", ListViewItems, kMinStoredSize);
  }
};

// A tree node: its item record, then int32 c and c child nodes. Nodes are
// held one per allocation: TreeNode values point at them.
struct TTreeNodeRecord {
  TListViewItem Item;
  std::vector<std::unique_ptr<TTreeNodeRecord>> Children;
  // Run-time state, never stored.
  bool Expanded = false;
  TTreeNodeRecord* Parent = nullptr;  // nullptr for a top-level node
  ObjectProps* Owner = nullptr;       // the tree view record that holds this node
  HandleAnchor Anchor;                // identity of TreeNode values
  TTreeNodeRecord() = default;
  TTreeNodeRecord(const TTreeNodeRecord&) = delete;
  TTreeNodeRecord& operator=(const TTreeNodeRecord&) = delete;
  // Frees the descendants one at a time: a deep chain never recurses.
  ~TTreeNodeRecord() {
    std::vector<std::unique_ptr<TTreeNodeRecord>> pending = std::move(Children);
    while (!pending.empty()) {
      std::unique_ptr<TTreeNodeRecord> node = std::move(pending.back());
      pending.pop_back();
      for (auto& child : node->Children) pending.push_back(std::move(child));
      node->Children.clear();
    }
  }
  void Visit(FieldVisitor& v) {
    v.Versioned("Item", Item);
    v.List("Children", Children, TListViewItem::kMinStoredSize + 4);
  }
};

// A list view column (versioned block).
struct TListColumnRecord {
  static constexpr int kVersion = 0;
  uint8_t Alignment = taLeftJustify;
  bool AutoSize = false;
  String Caption;
  int32_t ImageIndex = -1;
  int32_t MaxWidth = 0;
  int32_t MinWidth = 0;
  int32_t Tag = 0;
  int32_t Width = 50;
  void Visit(FieldVisitor& v) {
    v.Enum("Alignment", Alignment, kAlignmentEnum);
    v.Bool("AutoSize", AutoSize);
    v.Str("Caption", Caption);
    v.Int32("ImageIndex", ImageIndex);
    v.Int32("MaxWidth", MaxWidth);
    v.Int32("MinWidth", MinWidth);
    v.Int32("Tag", Tag);
    v.Int32("Width", Width);
  }
};

}  // namespace kv
