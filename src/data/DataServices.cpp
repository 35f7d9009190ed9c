/*
 * Installs the data layer's hooks first, then the DBQuery and DBTable methods.
 */
#include "data/DataServices.h"

#include "data/DataMethods.h"
#include "data/DbConnection.h"

namespace kv {

void InstallDataServices() {
  InstallDataHooks();
  InstallDataMethods();
}

}  // namespace kv
