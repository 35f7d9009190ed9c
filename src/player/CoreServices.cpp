/*
 * Runs each layer's installer in a fixed order: form-model hooks, script catalogue, data services,
 * object methods, then the dispatcher.
 */
#include "player/CoreServices.h"

#include "components/FormModel.h"
#include "data/DataServices.h"
#include "methods/MethodDispatcher.h"
#include "methods/ScriptCatalogue.h"
#include "objmethods/ObjectMethods.h"

namespace kv {

void InstallCoreServices() {
  InstallFormModelHooks();
  InstallScriptMethodCatalogue();
  InstallDataServices();
  RegisterObjectMethods();
  InstallMethodDispatcher();
}

}  // namespace kv
