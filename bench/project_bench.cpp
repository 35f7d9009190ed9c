// Speed of the project file with 500 forms:
//   save without edited forms (blocks copied by range from the previous
//   file, temporary file and atomic replace)  vs  a plain copy of the file;
//   open for design (settings, form table, object-info trees; no blocks)
//   vs  reading the whole file.
// Prints the median times and both ratios (targets: <= 1.5 and <= 0.2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "../tests/model/ModelSamples.h"
#include "model/Global.h"
#include "model/ProjectFile.h"

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {
double MedianMs(int runs, const std::function<void()>& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    body();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Reads every byte of the file through a reused 1 MB buffer.
int64_t ReadAll(const String& path) {
  static std::vector<uint8_t> buffer(1 << 20);
  auto in = Platform().files->Open(path, FileOpen::Read);
  int64_t total = 0;
  while (size_t n = in->Read(buffer.data(), buffer.size())) total += static_cast<int64_t>(n);
  return total;
}
}  // namespace

int main(int argc, char** argv) {
  const int forms = argc > 1 ? std::atoi(argv[1]) : 500;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
  InstallDefaultPlatform();
  Process().DesignerMode = true;
  const auto dir = std::filesystem::temp_directory_path() / "kv-project-bench";
  std::filesystem::create_directories(dir);
  const String project = FromUtf8((dir / "big.ksv").string());
  const String copy = FromUtf8((dir / "copy.ksv").string());

  test::FillRichProject(forms, 24);
  Process().ProjectFileName.clear();
  if (!SaveProjectFile(project)) return 1;
  const auto size = std::filesystem::file_size(dir / "big.ksv");

  const double save = MedianMs(runs, [&] {
    if (!SaveProjectFile(project)) std::abort();
  });
  const String temp = FromUtf8((dir / "direct.ksv").string());
  const double writeOnly = MedianMs(runs, [&] {
    if (!WriteProjectFile(temp, project)) std::abort();
  });
  const double plainCopy = MedianMs(runs, [&] {
    if (!Platform().files->Copy(project, copy, true)) std::abort();
  });
  // The same copy made durable the way a save is (flushed, renamed into place).
  const String copyTemp = FromUtf8((dir / "copy.tmp").string());
  const double durableCopy = MedianMs(runs, [&] {
    if (!Platform().files->Copy(project, copyTemp, true) || !Platform().files->ReplaceAtomically(copyTemp, copy))
      std::abort();
  });
  const double open = MedianMs(runs, [&] {
    if (!ReadProjectFile(project, true)) std::abort();
  });
  Process().ProjectFileName = project;
  const double readAll = MedianMs(runs, [&] {
    if (ReadAll(project) != static_cast<int64_t>(size)) std::abort();
  });
  std::printf("project: %d forms, %.1f MB\n", forms, static_cast<double>(size) / 1e6);
  std::printf("save without edits  %8.2f ms   plain copy   %8.2f ms   ratio %.2f (target <= 1.5)\n", save,
              plainCopy, save / plainCopy);
  std::printf("  writing the temporary file alone %8.2f ms vs plain copy: ratio %.2f\n", writeOnly,
              writeOnly / plainCopy);
  std::printf("  durable copy (copy, flush, replace) %8.2f ms: save ratio %.2f\n", durableCopy,
              save / durableCopy);
  std::printf("open for design     %8.2f ms   read whole   %8.2f ms   ratio %.3f (target <= 0.2)\n", open,
              readAll, open / readAll);
  std::filesystem::remove_all(dir);
  return 0;
}
