// The start-up refuses systems of major version 7 and above, and works on
// Windows 8 to 11 only because they report 6.2 to a program whose manifest
// declares no supported systems. The manifest (and the manifest resource of
// the built product, when it has been built) must keep it that way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/PeImage.h"
#include "support/TestSupport.h"

namespace kv {
namespace {

// The manifest without its XML comments (which explain the rule by name).
std::string WithoutComments(std::string xml) {
  for (size_t open; (open = xml.find("<!--")) != std::string::npos;) {
    size_t close = xml.find("-->", open);
    xml.erase(open, close == std::string::npos ? std::string::npos : close + 3 - open);
  }
  return xml;
}

void ExpectNoSupportedOs(const std::string& manifest) {
  const std::string xml = WithoutComments(manifest);
  EXPECT_NE(xml.find("Microsoft.Windows.Common-Controls"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("supportedOS"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("compatibility"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("maxversiontested"), std::string::npos) << xml;
}

TEST(ManifestTest, DeclaresNoSupportedSystems) {
  const std::string path = std::string(KV_SOURCE_DIR) + "/res/Kestrova.manifest";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "source tree not reachable: " << path;
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  ExpectNoSupportedOs(std::string(bytes.begin(), bytes.end()));
  // The rule is written down beside the entries nobody may add.
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("supportedOS entries"), std::string::npos);
}

TEST(ManifestTest, TheBuiltProductCarriesTheSameManifest) {
  const std::string exe = std::string(KV_BINARY_DIR) + "/../win32/Kestrova.exe";
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "the 32-bit product is not built beside this tree";
  std::vector<uint8_t> bytes = test::ReadFileBytes(exe);
  pe::Image image;
  String error;
  ASSERT_TRUE(image.Parse(bytes, error));
  std::vector<pe::Resource> resources;
  ASSERT_TRUE(pe::ReadResources(image, resources, error));
  auto manifest = std::find_if(resources.begin(), resources.end(),
                               [](const pe::Resource& r) { return r.type == pe::ResourceId::Number(24); });
  ASSERT_NE(manifest, resources.end());
  ExpectNoSupportedOs(std::string(manifest->data.begin(), manifest->data.end()));
}

}  // namespace
}  // namespace kv
