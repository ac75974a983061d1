#pragma once

#include <QRegularExpression>
#include <functional>
#include <string>
#include <vector>

#include "Exchange.h"

namespace services {

// Method and path pattern → handler. A path that no route knows gets 404, a known path
// asked with another method 405.
class Router {
 public:
  using Handler = std::function<Answer(Exchange&)>;

  // `pattern` (Perl syntax, ASCII) must match the whole path, byte for byte; its groups
  // become Exchange::captures. Throws std::invalid_argument for a pattern that does not compile.
  void add(const std::string& method, const std::string& pattern, const std::string& endpoint, Handler handler);

  // REQUIRES: all routes added before the first call; then safe from any thread.
  Answer route(Exchange& exchange) const;

 private:
  struct Route {
    std::string method;
    QRegularExpression pattern;  // compiled in add(), so route() only reads it
    std::string endpoint;
    Handler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace services
