// Pages of a session: login, buttons, page changes and history, messages,
// lists and check boxes, data grid paging, escaping of everything shown.
#include "WebTestSupport.h"

namespace kv::web::test {
namespace {

using WebPageTest = WebProjectTest;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(WebPageTest, CountButtonChangesTheLabelThroughSessionVariables) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  const int count = Tag(*s, "Count");
  ASSERT_GE(count, 0);
  std::string answer = Post(*s, "click", count);
  EXPECT_TRUE(Has(answer, "\"kv-o1\"")) << answer;
  EXPECT_TRUE(Has(answer, "\\u003e1\\u003c/div")) << answer;
}

}  // namespace
}  // namespace kv::web::test
