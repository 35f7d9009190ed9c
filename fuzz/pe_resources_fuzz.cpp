// libFuzzer target: an executable image through the PE reader, the resource
// tree reader and the stamping of a built application. Invariant: a refused
// image or tree gives its reason and reads nothing; a tree that reads is
// written back into the image and reads again the same; stamping either
// fails with a reason leaving the image untouched, or gives an image whose
// version information reads back as stamped. Seeds: fuzz/corpus/pe_resources.
#include <algorithm>

#include "FuzzSupport.h"
#include "model/PeResources.h"

using namespace kv;

namespace {
// The same entries, whatever their order (written back, they come in
// directory order).
bool SameResources(std::vector<pe::Resource> a, std::vector<pe::Resource> b) {
  auto order = [](const pe::Resource& x, const pe::Resource& y) {
    if (!(x.type == y.type)) return x.type < y.type;
    if (!(x.name == y.name)) return x.name < y.name;
    if (x.language != y.language) return x.language < y.language;
    return x.data < y.data;
  };
  std::stable_sort(a.begin(), a.end(), order);
  std::stable_sort(b.begin(), b.end(), order);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i].type == b[i].type) || !(a[i].name == b[i].name) || a[i].language != b[i].language ||
        a[i].data != b[i].data)
      return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::vector<uint8_t> bytes(data, data + size);
  pe::Image image;
  String error;
  if (!image.Parse(bytes, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  std::vector<pe::Resource> resources;
  if (!pe::ReadResources(image, resources, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(resources.empty());
  } else {
    std::vector<uint8_t> rewritten = bytes;
    String writeError;
    if (ReplaceResources(rewritten, resources, writeError)) {
      pe::Image again;
      FUZZ_CHECK(again.Parse(rewritten, writeError));
      std::vector<pe::Resource> back;
      FUZZ_CHECK(pe::ReadResources(again, back, writeError));
      FUZZ_CHECK(SameResources(back, resources));
    } else {
      FUZZ_CHECK(!writeError.empty());
      FUZZ_CHECK(rewritten == bytes);
    }
  }
  std::vector<uint8_t> stamped = bytes;
  const VersionStamp stamp{2, 7, 1, 8, u"Company", u"Description", u"Copyright", u"Fuzz.exe"};
  if (StampExecutable(stamped, nullptr, stamp, error)) {
    FileVersionInfo info = ReadFileVersionInfo(stamped);
    FUZZ_CHECK(info.FileVersion == u"2.7.1.8");
    FUZZ_CHECK(info.OriginalFilename == u"Fuzz.exe");
  } else {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(stamped == bytes);
  }
  return 0;
}
