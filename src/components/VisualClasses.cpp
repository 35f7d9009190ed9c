// Registration of the visual and non-database object classes.
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "components/VisualFades.h"
#include "components/VisualViews.h"
#include "components/ObjectStreams.h"

namespace kv {
namespace {

// Forward declaration: CollectItem and CollectItemLists call each other to reach sub-lists nested
// inside sub-lists.
void CollectItemLists(const String& prefix, std::vector<TListViewItem>& items,
                      std::vector<std::pair<String, TVoActions*>>& out, int depth);

void CollectItem(const String& path, TListViewItem& item,
                 std::vector<std::pair<String, TVoActions*>>& out, int depth) {
  // Each item adds two entries whose keys extend its path: the item at node:0 gives node:0/select
  // and node:0/selectactions, and entry 1 of its sub-list gives node:0/item:1/select.
  out.emplace_back(path + u"/select", &item.OnSelectActions);
  out.emplace_back(path + u"/selectactions", &item.SelectActions);
  CollectItemLists(path + u"/", item.ListViewItems, out, depth + 1);
}

void CollectItemLists(const String& prefix, std::vector<TListViewItem>& items,
                      std::vector<std::pair<String, TVoActions*>>& out, int depth) {
  // Depth rises by one per nesting level; lists deeper than kMaxRecordNesting are skipped without
  // error, so their actions are not listed.
  if (depth > kMaxRecordNesting) return;
  for (size_t i = 0; i < items.size(); ++i)
    CollectItem(prefix + u"item:" + IntToStr(static_cast<long long>(i)), items[i], out, depth);
}

void CollectNodes(const String& prefix, std::vector<std::unique_ptr<TTreeNodeRecord>>& nodes,
                  std::vector<std::pair<String, TVoActions*>>& out, int depth) {
  if (depth > kMaxRecordNesting) return;
  for (size_t i = 0; i < nodes.size(); ++i) {
    String path = prefix + u"node:" + IntToStr(static_cast<long long>(i));
    CollectItem(path, nodes[i]->Item, out, depth);
    // Child nodes extend the path the same way: child 2 of node:0 has the key prefix
    // node:0/node:2.
    CollectNodes(path + u"/", nodes[i]->Children, out, depth + 1);
  }
}

}  // namespace

void TVoTreeViewProps::NamedActionLists(std::vector<std::pair<String, TVoActions*>>& out) {
  // Top-level nodes start with an empty prefix at depth 0, so their keys begin with node:.
  CollectNodes(u"", Nodes, out, 0);
}

void TVoListViewProps::NamedActionLists(std::vector<std::pair<String, TVoActions*>>& out) {
  for (size_t i = 0; i < Items.size(); ++i)
    CollectItem(u"item:" + IntToStr(static_cast<long long>(i)), *Items[i], out, 0);
}

template <class T>
static void Reg() {
  // Registers the factory NewProps<T> under the type constant the record declares as kObjectType.
  RegisterObjectClass(T::kObjectType, &NewProps<T>);
}

void RegisterVisualObjectClasses() {
  Reg<TVoPanelProps>();
  Reg<TVoTabNotebookProps>();
  Reg<TVoTabSheetProps>();
  Reg<TVoGroupBoxProps>();
  Reg<TVoScrollBoxProps>();
  Reg<TVoSplitterProps>();
  Reg<TVoStandardButtonProps>();
  Reg<TVoImageButtonProps>();
  Reg<TVoImageProps>();
  Reg<TVoSimpleTextProps>();
  Reg<TVoMemoProps>();
  Reg<TVoRichTextProps>();
  Reg<TVoBevelProps>();
  Reg<TVoEditProps>();
  Reg<TVoCheckBoxProps>();
  Reg<TVoRadioButtonProps>();
  Reg<TVoListBoxProps>();
  Reg<TVoComboBoxProps>();
  Reg<TVoMaskEditProps>();
  Reg<TVoSpinEditProps>();
  Reg<TVoDateTimePickerProps>();
  Reg<TVoColorBoxProps>();
  Reg<TVoTrackBarProps>();
  Reg<TVoProgressBarProps>();
  Reg<TVoTreeViewProps>();
  Reg<TVoListViewProps>();
  Reg<TVoWebBrowserProps>();
  Reg<TVoMediaPlayerProps>();
  Reg<TVoImageListProps>();
  Reg<TVoTimerProps>();
  Reg<TVoScrollBarProps>();
  Reg<TVoMonthCalendarProps>();
  Reg<TVoLabelProps>();
  Reg<TVoTextProps>();
  Reg<TVoFadeButtonProps>();
  Reg<TVoShapeProps>();
  Reg<TVoBalloonProps>();
  Reg<TVoNoteProps>();
  Reg<TVoFlashPlayerProps>();
  Reg<TVoPDFReaderProps>();
  Reg<TVoSlideShowProps>();
  Reg<TVoVariableListProps>();
}

}  // namespace kv
