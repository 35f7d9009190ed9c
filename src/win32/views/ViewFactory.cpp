/*
 * Builds the Windows view for each placed object from its object type and props. Every listed type
 * pairs one view class with one props class. The shared helper checks that the props really have
 * that class before building the view. A mismatch or an unlisted type gets the generic type-frame
 * view instead, so each call returns a view. Some view classes serve two types (DbEditView,
 * DbListView, DbLookupView), each with its own props class. InstallWin32Views registers a single
 * factory instance for the whole process.
 */
#include "win32/views/ViewFactory.h"

#include "win32/views/ButtonViews.h"
#include "win32/views/ColorBoxView.h"
#include "win32/views/ContainerViews.h"
#include "win32/views/DateViews.h"
#include "win32/views/DbBlobViews.h"
#include "win32/views/DbGridView.h"
#include "win32/views/DbNavigatorView.h"
#include "win32/views/DbViews.h"
#include "win32/views/EditViews.h"
#include "win32/views/GraphicViews.h"
#include "win32/views/ImageListView.h"
#include "win32/views/ListViews.h"
#include "win32/views/MaskEditView.h"
#include "win32/views/RangeViews.h"
#include "win32/views/TimerView.h"
#include "win32/views/TreeListViews.h"
#include "win32/views/TypeFrameView.h"

namespace kv::views {
namespace {

// Builds View from the props only when they are really of class Props. The view is handed to the
// caller as a unique_ptr.
template <class View, class Props>
std::unique_ptr<IObjectView> Make(TVoObject& object, ObjectProps& props, TVoObject* parent, TFormModel* form) {
  // The props arrive through their base class, and the object type alone does not prove their
  // class. For example, an otEdit object whose props are TVoMemoProps fails this cast and falls
  // through to the frame view. Without the check, a view would be built from props of the wrong
  // class.
  auto* typed = dynamic_cast<Props*>(&props);
  if (!typed) return MakeTypeFrameView(object, parent, form);
  return std::make_unique<View>(object, parent, form, *typed);
}

}  // namespace

// The object type picks the view and props classes. Make then checks the props against that class.
// Both parent and form are passed on unchanged to whichever view is built.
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
    case otMaskEdit: return Make<MaskEditView, TVoMaskEditProps>(object, props, parent, form);
    case otSpinEdit: return Make<SpinEditView, TVoSpinEditProps>(object, props, parent, form);
    case otDateTimePicker: return Make<DateTimePickerView, TVoDateTimePickerProps>(object, props, parent, form);
    case otColorBox: return Make<ColorBoxView, TVoColorBoxProps>(object, props, parent, form);
    case otTrackBar: return Make<TrackBarView, TVoTrackBarProps>(object, props, parent, form);
    case otProgressBar: return Make<ProgressBarView, TVoProgressBarProps>(object, props, parent, form);
    case otScrollBar: return Make<ScrollBarView, TVoScrollBarProps>(object, props, parent, form);
    case otMonthCalendar: return Make<MonthCalendarView, TVoMonthCalendarProps>(object, props, parent, form);
    case otDBNavigator: return Make<DbNavigatorView, TVoDBNavigatorProps>(object, props, parent, form);
    case otDBGrid: return Make<DbGridView, TVoDBGridProps>(object, props, parent, form);
    case otDBText: return Make<DbTextView, TVoDBTextProps>(object, props, parent, form);
    case otDBEdit: return Make<DbEditView, TVoDBEditProps>(object, props, parent, form);
    // A DB memo shares DbEditView with the DB edit but keeps its own props class. DbEditView must
    // therefore be constructible from TVoDBMemoProps as well as TVoDBEditProps.
    case otDBMemo: return Make<DbEditView, TVoDBMemoProps>(object, props, parent, form);
    case otDBCheckBox: return Make<DbCheckBoxView, TVoDBCheckBoxProps>(object, props, parent, form);
    case otDBListBox: return Make<DbListView, TVoDBListBoxProps>(object, props, parent, form);
    // The list box and combo box share one view class and are told apart by their props class. The
    // two lookup types below are handled the same way.
    case otDBComboBox: return Make<DbListView, TVoDBComboBoxProps>(object, props, parent, form);
    case otDBRadioGroup: return Make<DbRadioGroupView, TVoDBRadioGroupProps>(object, props, parent, form);
    case otDBLookupListBox: return Make<DbLookupView, TVoDBLookupListBoxProps>(object, props, parent, form);
    case otDBLookupComboBox: return Make<DbLookupView, TVoDBLookupComboBoxProps>(object, props, parent, form);
    case otDBImage: return Make<DbImageView, TVoDBImageProps>(object, props, parent, form);
    case otDBRichText: return Make<DbRichTextView, TVoDBRichTextProps>(object, props, parent, form);
    case otTreeView: return Make<TreeViewView, TVoTreeViewProps>(object, props, parent, form);
    case otListView: return Make<ListViewView, TVoListViewProps>(object, props, parent, form);
    case otImageList: return Make<ImageListView, TVoImageListProps>(object, props, parent, form);
    // Types without a view of their own yet show a frame with their name.
    default: return MakeTypeFrameView(object, parent, form);
  }
}

void InstallWin32Views() {
  // A function-local static is constructed on the first call only and lives until the process
  // exits. The pointer handed to SetObjectViewFactory therefore never dangles. Calling this again
  // registers the same object again.
  static Win32ViewFactory factory;
  SetObjectViewFactory(&factory);
}

}  // namespace kv::views
