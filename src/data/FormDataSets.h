// A window that keeps the data sets of its query and table objects itself
// (a web page: each browser session has its own) instead of the process-wide
// table of DataObjects.h. The DBQuery and DBTable methods called from such a
// window act on its data sets and its connections only.
#pragma once
#include "model/Project.h"

namespace kv {

class TDbDataSet;

class IFormDataSets {
 public:
  virtual ~IFormDataSets() = default;
  // The data set of a query or table object of this window; nullptr for
  // other objects and for objects that are not this window's.
  virtual TDbDataSet* OwnDataSetOf(TVoObject& object) = 0;
  // Opens (act) or closes the object's data set on the window's connections.
  virtual bool OwnDoActive(TVoObject& object, bool act) = 0;
  // Runs a query object's SQL as a command.
  virtual bool OwnExecuteSQL(TVoObject& query) = 0;
};

}  // namespace kv
