#include "support/TestSupport.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>


namespace kv::test {

MsgResult RecordingUi::ShowMessage(const MessageRequest& box) {
  shown.push_back({box.text, box.caption, box.icon, box.buttons, box.defaultButton, box.modality, box.desktopFlags});
  if (!answers.empty()) {
    MsgResult r = answers.front();
    answers.erase(answers.begin());
    return r;
  }
  return ButtonAnswer(box.buttons, box.defaultButton);
}

ScopedRecordingUi::ScopedRecordingUi() {
  if (!Platform().files) InstallDefaultPlatform();
  Platform().ui = &ui_;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("kv-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(p);
  path_ = p.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const {
  return (std::filesystem::path(path_) / name).string();
}

String TempDir::FileW(const std::string& name) const { return FromUtf8(File(name)); }

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kv::test
