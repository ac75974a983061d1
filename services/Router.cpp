#include "Router.h"

namespace services {

void Router::add(const std::string& method, const std::string& pattern, const std::string& endpoint, Handler handler) {
  routes_.push_back({method, std::regex(pattern), endpoint, std::move(handler)});
}

Answer Router::route(Exchange& exchange) const {
  bool pathKnown = false;
  for (const Route& route : routes_) {
    std::smatch match;
    if (!std::regex_match(exchange.path, match, route.pattern)) continue;
    pathKnown = true;
    if (route.method != exchange.method) continue;
    exchange.endpoint = route.endpoint;
    exchange.captures.clear();
    for (size_t i = 1; i < match.size(); ++i) exchange.captures.push_back(match[i].str());
    return route.handler(exchange);
  }
  return pathKnown ? textAnswer("method not allowed\n", 405) : textAnswer("not found\n", 404);
}

}  // namespace services
