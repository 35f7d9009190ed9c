#include "data/DataServices.h"

#include "data/DataCommands.h"
#include "data/DataMethods.h"
#include "data/DbConnection.h"

namespace kv {

void InstallDataServices() {
  InstallDataHooks();
  InstallDataMethods();
  InstallDataActionHost();
}

}  // namespace kv
