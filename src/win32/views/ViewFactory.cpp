#include "win32/views/ViewFactory.h"

#include "win32/views/ButtonViews.h"
#include "win32/views/ContainerViews.h"
#include "win32/views/EditViews.h"
#include "win32/views/GraphicViews.h"
#include "win32/views/ImageListView.h"
#include "win32/views/ListViews.h"
#include "win32/views/TimerView.h"
#include "win32/views/TreeListViews.h"

namespace kv::views {
namespace {

template <class View, class Props>
std::unique_ptr<IObjectView> Make(TVoObject& object, ObjectProps& props, TVoObject* parent, TFormModel* form) {
  auto* typed = dynamic_cast<Props*>(&props);
  if (!typed) return std::make_unique<PlaceholderView>(object, parent, form);
  return std::make_unique<View>(object, parent, form, *typed);
}

}  // namespace

std::unique_ptr<IObjectView> Win32ViewFactory::CreateView(TVoObject& object, ObjectProps& props, TVoObject* parent,
                                                          TFormModel* form) {
  switch (object.ObjectType) {
    case otPanel: return Make<PanelView, TVoPanelProps>(object, props, parent, form);
    case otTabNotebook: return Make<TabNotebookView, TVoTabNotebookProps>(object, props, parent, form);
    case otTabSheet: return Make<TabSheetView, TVoTabSheetProps>(object, props, parent, form);
    case otGroupBox: return Make<GroupBoxView, TVoGroupBoxProps>(object, props, parent, form);
    case otScrollBox: return Make<ScrollBoxView, TVoScrollBoxProps>(object, props, parent, form);
    case otSplitter: return Make<SplitterView, TVoSplitterProps>(object, props, parent, form);
    case otStandardButton: return Make<StandardButtonView, TVoStandardButtonProps>(object, props, parent, form);
    case otImageButton: return Make<ImageButtonView, TVoImageButtonProps>(object, props, parent, form);
    case otImage: return Make<ImageView, TVoImageProps>(object, props, parent, form);
    case otSimpleText: return Make<SimpleTextView, TVoSimpleTextProps>(object, props, parent, form);
    case otMemo: return Make<MemoView, TVoMemoProps>(object, props, parent, form);
    case otRichText: return Make<RichTextView, TVoRichTextProps>(object, props, parent, form);
    case otBevel: return Make<BevelView, TVoBevelProps>(object, props, parent, form);
    case otEdit: return Make<EditView, TVoEditProps>(object, props, parent, form);
    case otCheckBox: return Make<CheckBoxView, TVoCheckBoxProps>(object, props, parent, form);
    case otRadioButton: return Make<RadioButtonView, TVoRadioButtonProps>(object, props, parent, form);
    case otListBox: return Make<ListBoxView, TVoListBoxProps>(object, props, parent, form);
    case otComboBox: return Make<ComboBoxView, TVoComboBoxProps>(object, props, parent, form);
    case otTimer: return Make<TimerView, TVoTimerProps>(object, props, parent, form);
    case otTreeView: return Make<TreeViewView, TVoTreeViewProps>(object, props, parent, form);
    case otListView: return Make<ListViewView, TVoListViewProps>(object, props, parent, form);
    case otImageList: return Make<ImageListView, TVoImageListProps>(object, props, parent, form);
    default: return std::make_unique<PlaceholderView>(object, parent, form);
  }
}

void InstallWin32Views() {
  static Win32ViewFactory factory;
  SetObjectViewFactory(&factory);
}

}  // namespace kv::views
