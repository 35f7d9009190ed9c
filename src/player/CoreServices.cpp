#include "player/CoreServices.h"

#include "components/FormModel.h"
#include "data/DataServices.h"
#include "methods/ScriptCatalogue.h"

namespace kv {

void InstallCoreServices() {
  InstallFormModelHooks();
  InstallScriptMethodCatalogue();
  InstallDataServices();
}

}  // namespace kv
