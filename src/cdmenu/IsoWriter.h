// Writes the disc image of a layout in one pass: descriptors, path tables,
// directories, then each file's contents read in 1 MiB pieces while the
// image is written. A file that vanished or changed size since the layout
// ends the write with "Source File Error: ..."; a write the target refuses
// with "Output File Error: ..."; the progress callback can abort. A file
// target never keeps a partial image: the image is written beside it and
// takes its place only when complete.
#pragma once
#include <functional>
#include <string>

#include "cdmenu/IsoLayout.h"

namespace kv::iso {

struct WriteOutcome {
  enum Kind { Done, Cancelled, SourceError, OutputError } kind = Done;
  String message;  // the text the user sees for the failures
  String detail;   // the same without its "Source File Error: " or "Output File Error: "
};

class IImageSink {
 public:
  virtual ~IImageSink() = default;
  virtual bool Write(const uint8_t* data, size_t count, std::string& error) = 0;
};

// done and total in bytes of the image; answer false to abort.
using Progress = std::function<bool(uint64_t done, uint64_t total)>;

WriteOutcome WriteImage(const IsoLayout& layout, ISourceTree& tree, IImageSink& sink, const Progress& progress);
WriteOutcome WriteImageFile(const IsoLayout& layout, ISourceTree& tree, const String& path, const Progress& progress);

}  // namespace kv::iso
