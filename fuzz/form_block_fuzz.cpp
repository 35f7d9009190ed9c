// libFuzzer target: a form block (every object record and class property
// stream), loaded headlessly. Invariant: a failure shows exactly one message
// (never the system's "no error" text); a block that loads shows nothing and
// saves to bytes that load again and save the same. Seeds:
// fuzz/corpus/form_block.
#include "FuzzSupport.h"
#include "components/FormModel.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CountingUi& ui = fuzz::Setup();
  MemoryStream in(std::vector<uint8_t>(data, data + size));
  TFormModel form;
  if (!form.LoadFromStream(in, false)) {
    FUZZ_CHECK(ui.shown == 1);
    FUZZ_CHECK(ui.last.find(u"Success") == String::npos);
    return 0;
  }
  FUZZ_CHECK(ui.shown == 0);
  MemoryStream first;
  FUZZ_CHECK(form.SaveToStream(first));
  first.Seek(0);
  TFormModel again;
  FUZZ_CHECK(again.LoadFromStream(first, false));
  MemoryStream second;
  FUZZ_CHECK(again.SaveToStream(second));
  FUZZ_CHECK(second.Bytes() == first.Bytes());
  return 0;
}
