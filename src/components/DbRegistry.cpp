// Registers the database, chart and report classes with the object registry.
#include "components/ChartProps.h"
#include "components/DbControls.h"
#include "components/DbDataSets.h"
#include "components/DbGrid.h"
#include "components/ReportElements.h"
#include "components/ReportProps.h"

namespace kv {

// Registers each database control, data set, chart and report element type by pairing its object
// type tag with NewProps instantiated for the props type that reads and writes its fields.
void RegisterDataObjectClasses() {
  RegisterObjectClass(otDBQuery, &NewProps<TVoDBQueryProps>);
  RegisterObjectClass(otDBTable, &NewProps<TVoDBTableProps>);
  RegisterObjectClass(otDBNavigator, &NewProps<TVoDBNavigatorProps>);
  // The tag passed here is the one TVoDBGridProps names in its ObjectPropsOf base; keeping such
  // pairs equal lets a stored otDBGrid record be read by the grid's own Visit.
  RegisterObjectClass(otDBGrid, &NewProps<TVoDBGridProps>);
  RegisterObjectClass(otDBText, &NewProps<TVoDBTextProps>);
  RegisterObjectClass(otDBEdit, &NewProps<TVoDBEditProps>);
  RegisterObjectClass(otDBMemo, &NewProps<TVoDBMemoProps>);
  RegisterObjectClass(otDBCheckBox, &NewProps<TVoDBCheckBoxProps>);
  RegisterObjectClass(otDBListBox, &NewProps<TVoDBListBoxProps>);
  RegisterObjectClass(otDBComboBox, &NewProps<TVoDBComboBoxProps>);
  RegisterObjectClass(otDBRadioGroup, &NewProps<TVoDBRadioGroupProps>);
  RegisterObjectClass(otDBLookupListBox, &NewProps<TVoDBLookupListBoxProps>);
  RegisterObjectClass(otDBLookupComboBox, &NewProps<TVoDBLookupComboBoxProps>);
  RegisterObjectClass(otDBRichText, &NewProps<TVoDBRichTextProps>);
  RegisterObjectClass(otDBImage, &NewProps<TVoDBImageProps>);
  RegisterObjectClass(otDBChart, &NewProps<TVoDBChartProps>);
  // The report tags follow: the report itself, its bands and the elements placed on them.
  RegisterObjectClass(otReport, &NewProps<TVoReportProps>);
  RegisterObjectClass(otRepBand, &NewProps<TVoRepBandProps>);
  RegisterObjectClass(otRepSubDetailBand, &NewProps<TVoRepSubDetailBandProps>);
  RegisterObjectClass(otRepLabel, &NewProps<TVoRepLabelProps>);
  RegisterObjectClass(otRepDBText, &NewProps<TVoRepDBTextProps>);
  RegisterObjectClass(otRepSysData, &NewProps<TVoRepSysDataProps>);
  RegisterObjectClass(otRepShape, &NewProps<TVoRepShapeProps>);
  RegisterObjectClass(otRepExpr, &NewProps<TVoRepExprProps>);
  RegisterObjectClass(otRepMemo, &NewProps<TVoRepMemoProps>);
  RegisterObjectClass(otRepDBRichText, &NewProps<TVoRepDBRichTextProps>);
  RegisterObjectClass(otRepRichText, &NewProps<TVoRepRichTextProps>);
  RegisterObjectClass(otRepDBImage, &NewProps<TVoRepDBImageProps>);
  RegisterObjectClass(otRepImage, &NewProps<TVoRepImageProps>);
  RegisterObjectClass(otRepContainer, &NewProps<TVoRepContainerProps>);
}

}  // namespace kv
