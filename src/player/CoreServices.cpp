#include "player/CoreServices.h"

#include "components/FormModel.h"
#include "methods/ScriptCatalogue.h"

namespace kv {

void InstallCoreServices() {
  InstallFormModelHooks();
  InstallScriptMethodCatalogue();
}

}  // namespace kv
