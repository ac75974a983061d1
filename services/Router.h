#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Exchange.h"

namespace services {

// Method and path pattern → handler. A path that no route knows gets 404, a known path
// asked with another method 405.
class Router {
 public:
  using Handler = std::function<Answer(Exchange&)>;

  // `pattern` must match the whole path; its groups become Exchange::captures.
  void add(const std::string& method, const std::string& pattern, const std::string& endpoint, Handler handler);

  // REQUIRES: all routes added before the first call; then safe from any thread.
  Answer route(Exchange& exchange) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    std::string endpoint;
    Handler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace services
