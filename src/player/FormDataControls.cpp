/*
 * Hands each data-source or list-source binding's data set to its object's control view when that
 * view is data-aware. Other kinds, missing objects and non-data views are skipped.
 */
#include "player/FormDataControls.h"

#include "components/ObjectFactory.h"
#include "data/DataLink.h"

namespace kv {

void BindDataControls(const std::vector<TDataBinding>& plan) {
  for (const TDataBinding& b : plan) {
    if (b.kind != TBindingKind::DataSource && b.kind != TBindingKind::ListSource) continue;
    if (!b.object) continue;
    auto* control = dynamic_cast<TVoControl*>(b.object->ObjectControl.get());
    auto* view = control ? dynamic_cast<IDataControl*>(control->View.get()) : nullptr;
    if (!view) continue;
    if (b.kind == TBindingKind::DataSource) view->BindDataSet(b.dataSet);
    else view->BindListDataSet(b.dataSet);
  }
}

}  // namespace kv
