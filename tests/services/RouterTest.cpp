#include "services/Router.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace services_test {
namespace {

using services::Answer;
using services::Exchange;
using services::Router;
using services::textAnswer;

struct RouteCase {
  const char* method;
  std::string path;
  int status;
  std::string endpoint;  // of the handler that answered; "" when none did
  std::vector<std::string> captures;
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.method << ' ' << c.path; }

class RouterTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  RouterTest() {
    const auto answer = [](Exchange&) { return textAnswer("ok"); };
    router_.add("GET", "/missedcalls/RegisterPhoneNum\\.html", "register", answer);
    router_.add("GET", "/missedcalls/([0-9]{1,6})-([0-9]{1,3})\\.html", "page", answer);
    router_.add("GET", "/images/([^/]+)", "image", answer);
    router_.add("GET", "/hit/2-1-([^/]*)\\.html", "hit", answer);
    router_.add("GET", "/opt/(a)?(b)", "optional", answer);
    router_.add("POST", "/admin/reset", "reset", answer);
  }
  Router router_;
};

// Patterns match the whole path, byte for byte; the first route whose pattern and method
// both match answers.
TEST_P(RouterTest, MatchesWholePathsAndCapturesGroups) {
  const RouteCase& c = GetParam();
  Exchange exchange;
  exchange.method = c.method;
  exchange.path = c.path;
  const Answer answer = router_.route(exchange);
  EXPECT_EQ(answer.status, c.status);
  EXPECT_EQ(exchange.endpoint, c.endpoint);
  EXPECT_EQ(exchange.captures, c.captures);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RouterTest,
    ::testing::Values(RouteCase{"GET", "/missedcalls/RegisterPhoneNum.html", 200, "register", {}},
                      RouteCase{"GET", "/missedcalls/RegisterPhoneNumXhtml", 404, "", {}},
                      RouteCase{"GET", "/missedcalls/12-20.html", 200, "page", {"12", "20"}},
                      RouteCase{"GET", "/missedcalls/1234567-20.html", 404, "", {}},
                      RouteCase{"GET", "/missedcalls/1-20.html/", 404, "", {}},
                      RouteCase{"GET", "/x/missedcalls/1-20.html", 404, "", {}},
                      RouteCase{"GET", "/missedcalls/\xd9\xa1-20.html", 404, "", {}},  // an Arabic-Indic one
                      RouteCase{"GET", "/images/ad.png", 200, "image", {"ad.png"}},
                      RouteCase{"GET", "/images/a/b.png", 404, "", {}}, RouteCase{"GET", "/images/", 404, "", {}},
                      // Bytes that are not UTF-8, and a newline, come through unchanged.
                      RouteCase{"GET", "/images/\xff\xfe\x80.png", 200, "image", {"\xff\xfe\x80.png"}},
                      RouteCase{"GET", "/images/\xe6\xb5\x8b\n", 200, "image", {"\xe6\xb5\x8b\n"}},
                      RouteCase{"GET", std::string("/images/a\0b", 11), 200, "image", {std::string("a\0b", 3)}},
                      RouteCase{"GET", "/hit/2-1-.html", 200, "hit", {""}},
                      RouteCase{"GET", "/opt/b", 200, "optional", {"", "b"}},
                      RouteCase{"GET", "/admin/reset", 405, "", {}}, RouteCase{"POST", "/images/ad.png", 405, "", {}},
                      RouteCase{"POST", "/admin/reset", 200, "reset", {}}, RouteCase{"GET", "", 404, "", {}}));

TEST(RouterPatternTest, APatternThatDoesNotCompileIsRefused) {
  Router router;
  EXPECT_THROW(router.add("GET", "/images/([^/]+", "image", [](Exchange&) { return textAnswer("ok"); }),
               std::invalid_argument);
}

}  // namespace
}  // namespace services_test
