// libFuzzer target: a project's JSON form through the importer. Invariant:
// text that is not JSON, or JSON that does not describe a project, fails
// with an exception carrying a message (and at most the one box of a form
// block that failed); a project that
// imports exports to JSON that imports again and exports the same, and its
// .ksv image reads back. Seeds: fuzz/corpus/json_import.
#include "FuzzSupport.h"
#include "components/ProjectJson.h"
#include "model/ProjectFile.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CountingUi& ui = fuzz::Setup();
  Json j = Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  try {
    ProjectFromJson(j, ZephraProject());
  } catch (const std::exception& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
    FUZZ_CHECK(ui.shown <= 1);  // a form block that fails to load reports itself once
    ResetProject(false, false, apstNone, 0);
    return 0;
  }
  FUZZ_CHECK(ui.shown == 0);
  const std::string first = ProjectToJson(ZephraProject()).dump();
  ProjectFromJson(Json::parse(first), ZephraProject());
  FUZZ_CHECK(ProjectToJson(ZephraProject()).dump() == first);
  MemoryStream file(fuzz::ProjectFileBytes(nullptr));
  FUZZ_CHECK(ReadProjectFrom(file, u"fuzz.ksv", true));
  FUZZ_CHECK(ui.shown == 0);
  ResetProject(false, false, apstNone, 0);
  return 0;
}
