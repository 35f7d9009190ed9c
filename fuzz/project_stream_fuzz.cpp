// libFuzzer target: a whole .ksv file through the project reader.
// Invariant: a failure shows exactly one message (never the system's "no
// error" text) and leaves the project reset; a success shows nothing and
// writes back (blocks copied from the input) to bytes that read again and
// write back the same. Seeds: fuzz/corpus/project_stream.
#include "FuzzSupport.h"
#include "model/ProjectFile.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CountingUi& ui = fuzz::Setup();
  fuzz::ResetProjectBytes();
  MemoryStream in(std::vector<uint8_t>(data, data + size));
  const bool ok = ReadProjectFrom(in, u"fuzz.ksv", true);
  fuzz::CheckProjectRead(ok, in, ui);
  return 0;
}
