/*
 * Holds the process's single project, built on first call and shared.
 */
#include "model/Project.h"

namespace kv {

TZephraProject& ZephraProject() {
  static TZephraProject project;
  return project;
}

}  // namespace kv
