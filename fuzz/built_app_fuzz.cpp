// libFuzzer target: a built application's file through the reader of the
// appended project (trailer offset at the end, trailer magic, project
// stream). Invariant: a failure shows exactly one message and leaves the
// project reset; a success shows nothing and the project read writes as a
// .ksv that reads again and writes the same. Seeds: fuzz/corpus/built_app.
#include "FuzzSupport.h"
#include "model/BuiltApplication.h"
#include "model/ProjectFile.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CountingUi& ui = fuzz::Setup();
  fuzz::ResetProjectBytes();
  MemoryStream in(std::vector<uint8_t>(data, data + size));
  const bool ok = ReadAppendedProjectFrom(in, u"Fuzz.exe", true);
  fuzz::CheckProjectRead(ok, in, ui);
  return 0;
}
