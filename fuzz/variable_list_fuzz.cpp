// libFuzzer target: a VariableList file (signature, value slots, nested
// sub-lists). Invariant: nothing is shown either way; a file that loads
// saves to bytes that load again and save the same; a load that fails
// keeps a list (what was read before the damage) that saves and reloads the
// same. Seeds: fuzz/corpus/variable_list.
#include "FuzzSupport.h"
#include "actions/SubVariableList.h"

using namespace kv;

namespace {
std::vector<uint8_t> Saved(const TSubVariableList& list) {
  MemoryStream out;
  FUZZ_CHECK(list.SaveToStream(out));
  return out.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CountingUi& ui = fuzz::Setup();
  MemoryStream in(std::vector<uint8_t>(data, data + size));
  TSubVariableList list;
  list.LoadFromStream(in);
  FUZZ_CHECK(ui.shown == 0);
  const std::vector<uint8_t> first = Saved(list);
  MemoryStream again(first);
  TSubVariableList reloaded;
  FUZZ_CHECK(reloaded.LoadFromStream(again));
  FUZZ_CHECK(Saved(reloaded) == first);
  return 0;
}
