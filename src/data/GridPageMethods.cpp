// DBGrid.NextPage and PriorPage (web pages only): when the grid's data set
// is open, the grid does not show its rows from the start and its row
// limit is greater than 0, the data set moves forward or back by the row
// limit; otherwise nothing, without a message (the commands of the same
// names say why, the methods do not).
#include "actions/ActionError.h"
#include "actions/Handles.h"
#include "components/DbGrid.h"
#include "components/ObjectFactory.h"
#include "data/DataMethods.h"
#include "data/DataSet.h"
#include "data/DbConnection.h"
#include "data/FormDataSets.h"
#include "methods/MethodDispatch.h"

namespace kv {
namespace {

void GridPageMethod(MethodCall& call) {
  if (!call.isWeb || call.context == nullptr || call.context->form == nullptr) return;
  TVariable* self = call.Arg(0);
  TVoObject* grid = self ? ResolveControlHandle(self->PointerValue) : nullptr;
  auto* p = grid ? PropsAs<TVoDBGridProps>(*grid) : nullptr;
  if (p == nullptr || p->WebFromStart || p->WebRowLimit <= 0) return;
  // The page's own data set of the object the grid names.
  auto* owner = dynamic_cast<IFormDataSets*>(call.context->form);
  if (owner == nullptr) return;
  int family = -1;
  TVoObject* source = ResolveControlHandle(call.context->form->FindObject(p->DataSetName, family));
  TDbDataSet* ds = source ? owner->OwnDataSetOf(*source) : nullptr;
  if (ds == nullptr || !ds->Active()) return;
  try {
    ds->MoveBy(call.method == u"NextPage" ? p->WebRowLimit : -int64_t{p->WebRowLimit});
  } catch (const DbError& e) {
    RaiseActionError(e.Message());
  }
}

}  // namespace

void InstallGridPageMethods() {
  AttachMethodHandler(otDBGrid, u"NextPage", &GridPageMethod);
  AttachMethodHandler(otDBGrid, u"PriorPage", &GridPageMethod);
}

}  // namespace kv
