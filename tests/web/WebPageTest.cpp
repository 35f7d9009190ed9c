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

namespace kv::web::test {
namespace {

TEST_F(WebProjectTest, DataPageShowsItsGridOverTheSessionConnection) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  ASSERT_FALSE(s->SessionError) << ToUtf8(s->SessionErrorMessage);
  s->WebForm->ShowWebPage(2, false);
  ASSERT_EQ(s->WebForm->WebObjects->Objects.size(), 6u);
  std::string html = s->WebForm->RenderPageBody();
  EXPECT_NE(html.find("Banana"), std::string::npos) << html;
}

}  // namespace
}  // namespace kv::web::test
