// libFuzzer target for form blocks: the whole block with every object
// record and class property stream, loaded headlessly; a block that loads
// is written again and must load again.
// Seeds: the block of any form (the FormInfoData of a saved project), for
// example from examples/all-objects.ksv.
#include <cstddef>
#include <cstdint>

#include "components/FormModel.h"
#include "platform/Platform.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Platform().ui = nullptr;  // message boxes are not shown without a user interface
  MemoryStream in(std::vector<uint8_t>(data, data + size));
  TFormModel form;
  if (!form.LoadFromStream(in, false)) return 0;
  MemoryStream out;
  if (!form.SaveToStream(out)) __builtin_trap();
  out.Seek(0);
  TFormModel again;
  if (!again.LoadFromStream(out, false)) __builtin_trap();
  return 0;
}
