// kestrova-cli iso FOLDER -o OUT.iso [--label L] [--exclude FILE]... [--date ISO8601]:
// an ISO 9660 image with Joliet names of a folder, as the disc writer
// saves it. The log goes to stderr; exit 1 when entries were left out for
// an error or the image could not be written.
#include <chrono>
#include <cstdio>

#include "cdmenu/IsoLayout.h"
#include "cdmenu/IsoWriter.h"
#include "cli/CliCommands.h"

namespace kv::cli {
namespace {

// Also used for every parse failure below, each of which exits with code 2 through UsageError.
constexpr const char* kUsage =
    "usage: kestrova-cli iso FOLDER -o OUT.iso [--label L] [--exclude FILE]... [--date YYYY-MM-DD[THH:MM[:SS]][Z|+HH:MM]]";

int Iso(const std::vector<std::string>& args) {
  // The label defaults to "CDROM". Only one positional argument is taken as the folder, and
  // --exclude may repeat.
  std::string folder, out, label = "CDROM", date;
  std::vector<std::string> excludes;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the next argument as the option's value, advancing i past it. It returns false when
    // the option is the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string one;
    if (a == "-o" || a == "--output") {
      if (!value(out)) return UsageError(kUsage);
    } else if (a == "--label") {
      if (!value(label)) return UsageError(kUsage);
    } else if (a == "--date") {
      if (!value(date)) return UsageError(kUsage);
    } else if (a == "--exclude") {
      if (!value(one)) return UsageError(kUsage);
      excludes.push_back(one);
    } else if (folder.empty() && !a.empty() && a[0] != '-') {
      folder = a;
    } else {
      return UsageError(kUsage);
    }
  }
  if (folder.empty() || out.empty()) return UsageError(kUsage);

  iso::IsoOptions options;
  options.label = FromUtf8(label);
  // The current time in whole seconds since the Unix epoch is always set. options.date is set only
  // when --date is given.
  options.now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  if (!date.empty()) {
    options.date = iso::ParseIsoDate(date);
    // A date ParseIsoDate rejects is a command-line error, with exit code 2, not a write failure.
    if (!options.date) return UsageError("--date: \"" + date + "\" is not a date such as 2026-12-14T10:30:00+01:00");
  }
  iso::DiskTree tree(FromUtf8(folder));
  for (const std::string& e : excludes) {
    // Exclusions are stored relative to the folder. Any path for which RelativeToRoot answers
    // empty is dropped without notice.
    String rel = tree.RelativeToRoot(FromUtf8(e));
    if (!rel.empty()) options.exclude.push_back(rel);
  }
  // The image being written is never part of its own layout.
  String self = tree.RelativeToRoot(FromUtf8(out));
  // When the output lies inside the folder, it is excluded together with the same name plus
  // ".part".
  if (!self.empty()) {
    options.exclude.push_back(self);
    options.exclude.push_back(self + u".part");
  }

  iso::IsoLayout layout;
  std::string error;
  auto log = [](const iso::LogLine& line) { std::fprintf(stderr, "%s\n", ToUtf8(line.text).c_str()); };
  // A failed layout ends the command with exit 1 before any file is written.
  if (!layout.Build(tree, options, log, error)) {
    std::fprintf(stderr, "kestrova-cli: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "========== SAVE IMAGE AS ISO FILE ... \nFile name: %s\n", out.c_str());
  // An empty progress callback is passed, so the write can end only by finishing or by a source or
  // output error.
  iso::WriteOutcome outcome = iso::WriteImageFile(layout, tree, FromUtf8(out), {});
  if (outcome.kind != iso::WriteOutcome::Done) {
    std::fprintf(stderr, "%s\n", ToUtf8(outcome.message).c_str());
    return 1;
  }
  std::fprintf(stderr, "Save ISO image file completed!\n");
  std::printf("%s: %zu files, %zu folders, %.2f MB (%u sectors)\n", out.c_str(), layout.FileCount,
              layout.FolderCount, double(layout.TotalSectors) * iso::kSector / 1048576.0, layout.TotalSectors);
  // Entries the layout could not add are logged and left out. The image is still written, but the
  // exit code is 1.
  if (layout.Errors > 0) {
    std::fprintf(stderr, "kestrova-cli: %zu entries could not be added (see above)\n", layout.Errors);
    return 1;
  }
  return 0;
}

// Static construction adds "iso" to the command table before main runs.
CliCommandRegistration reg({"iso", "iso FOLDER -o OUT.iso [--label L] [--exclude FILE]... [--date D]   a disc image",
                            &Iso});

}  // namespace
}  // namespace kv::cli
