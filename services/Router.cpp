#include "Router.h"

#include <stdexcept>

namespace services {

// Paths are matched as Latin-1, one character per byte, so any byte of a percent-decoded
// path (UTF-8 or not) is matched and captured unchanged.
void Router::add(const std::string& method, const std::string& pattern, const std::string& endpoint, Handler handler) {
  QRegularExpression compiled(QRegularExpression::anchoredPattern(QString::fromStdString(pattern)));
  if (!compiled.isValid())
    throw std::invalid_argument("route pattern " + pattern + ": " + compiled.errorString().toStdString());
  compiled.optimize();
  routes_.push_back({method, std::move(compiled), endpoint, std::move(handler)});
}

Answer Router::route(Exchange& exchange) const {
  const QString path = QString::fromLatin1(exchange.path.data(), static_cast<qsizetype>(exchange.path.size()));
  bool pathKnown = false;
  for (const Route& route : routes_) {
    const QRegularExpressionMatch match = route.pattern.match(path);
    if (!match.hasMatch()) continue;
    pathKnown = true;
    if (route.method != exchange.method) continue;
    exchange.endpoint = route.endpoint;
    exchange.captures.clear();
    // Every group of the pattern; one that took no part captures "".
    for (int i = 1; i <= route.pattern.captureCount(); ++i)
      exchange.captures.push_back(match.captured(i).toLatin1().toStdString());
    return route.handler(exchange);
  }
  return pathKnown ? textAnswer("method not allowed\n", 405) : textAnswer("not found\n", 404);
}

}  // namespace services
