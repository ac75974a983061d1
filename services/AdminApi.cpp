#include "AdminApi.h"

#include "ReferenceServices.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Environment.h"
#include "platform/net/Json.h"

namespace services {
namespace {

using nlohmann::json;

Answer ok() { return jsonAnswer({{"ok", true}}); }
Answer badRequest(const QString& message) { return jsonAnswer({{"error", message.toStdString()}}, 400); }

std::optional<json> bodyOf(const Exchange& exchange) {
  return platform::json::parse(QByteArray::fromStdString(exchange.body));
}

QDateTime now() { return platform::Environment::current().now(); }

Answer state(ReferenceServices& services) {
  json out = services.state().snapshot();
  out["misbehaviours"] = services.misbehaviours().pending();
  out["baseUrl"] = services.baseUrl().toStdString();
  return jsonAnswer(out);
}

Answer loadScenario(ReferenceServices& services, const Exchange& exchange) {
  QString error;
  if (!services.loadScenario(QByteArray::fromStdString(exchange.body), &error)) return badRequest(error);
  return ok();
}

Answer reset(ReferenceServices& services) {
  services.reset();
  return ok();
}

// Body: one missed-call entry of a scenario, {"user", "caller", "time" | "minutesAgo"}; now when neither.
Answer addMissedCall(ReferenceServices& services, const Exchange& exchange) {
  std::optional<json> body = bodyOf(exchange);
  if (!body || !body->is_object()) return badRequest(QStringLiteral("the body must be a JSON object"));
  if (!body->contains("time") && !body->contains("minutesAgo")) (*body)["minutesAgo"] = 0;
  QString error;
  auto call = scenario::parseMissedCall(*body, now(), &error);
  if (!call) return badRequest(error);
  services.state().addMissedCall(call->first, std::move(call->second));
  return ok();
}

// Body: {"version": "1.2.0" (default: this build's), "isOpen": true | false}.
Answer setSwitch(ReferenceServices& services, const Exchange& exchange) {
  const std::optional<json> body = bodyOf(exchange);
  if (!body || !body->is_object() || !body->contains("isOpen") || !(*body)["isOpen"].is_boolean())
    return badRequest(QStringLiteral("the body must be {\"version\": ..., \"isOpen\": true|false}"));
  QString version = ServiceEndpoints::shortVersion();
  if (body->contains("version")) {
    if (!(*body)["version"].is_string()) return badRequest(QStringLiteral("\"version\" must be a string"));
    version = QString::fromStdString((*body)["version"].get<std::string>());
  }
  const bool open = (*body)["isOpen"].get<bool>();
  services.state().change([&](ServiceData& d) { d.switchByVersion[version] = open; });
  return ok();
}

Answer setLaunchAds(ReferenceServices& services, const Exchange& exchange) {
  const std::optional<json> body = bodyOf(exchange);
  QString error = QStringLiteral("the body must be a JSON array of ad descriptions");
  const std::optional<json> ads = body ? scenario::parseLaunchAds(*body, &error) : std::nullopt;
  if (!ads) return badRequest(error);
  services.state().change([&](ServiceData& d) { d.launchAds = *ads; });
  return ok();
}

Answer setMessages(ReferenceServices& services, const Exchange& exchange) {
  const std::optional<json> body = bodyOf(exchange);
  QString error = QStringLiteral("the body must be {\"Main\", \"Supply\"} or a sentinel number");
  const std::optional<json> messages = body ? scenario::parseMessages(*body, &error) : std::nullopt;
  if (!messages) return badRequest(error);
  services.state().change([&](ServiceData& d) { d.messages = *messages; });
  return ok();
}

Answer setProducts(ReferenceServices& services, const Exchange& exchange) {
  const std::optional<json> body = bodyOf(exchange);
  QString error = QStringLiteral("the body must be a JSON array of products");
  const auto products = body ? scenario::parseProducts(*body, &error) : std::nullopt;
  if (!products) return badRequest(error);
  services.state().change([&](ServiceData& d) { d.products = *products; });
  return ok();
}

// Body: one feedback-reply entry of a scenario, {"user" (default: everyone), "text"}.
Answer addFeedbackReply(ReferenceServices& services, const Exchange& exchange) {
  const std::optional<json> body = bodyOf(exchange);
  QString error = QStringLiteral("the body must be a JSON object");
  auto reply = body ? scenario::parseFeedbackReply(*body, now(), &error) : std::nullopt;
  if (!reply) return badRequest(error);
  const qint64 id = services.state().change([&](ServiceData& d) {
    reply->id = d.nextFeedbackId++;
    d.feedback.push_back(*reply);
    return reply->id;
  });
  return jsonAnswer({{"ok", true}, {"id", id}});
}

// Query: path=PREFIX (default all), after=SEQ (default 0).
Answer listRequests(ReferenceServices& services, const Exchange& exchange) {
  std::string prefix;
  qint64 after = 0;
  if (const auto found = exchange.query.find("path"); found != exchange.query.end()) prefix = found->second;
  if (const auto found = exchange.query.find("after"); found != exchange.query.end()) {
    bool valid = false;
    after = QString::fromStdString(found->second).toLongLong(&valid);
    if (!valid) return badRequest(QStringLiteral("\"after\" must be a whole number"));
  }
  json list = json::array();
  for (const RecordedRequest& request : services.requests().list(prefix, after)) list.push_back(request.toJson());
  return jsonAnswer({{"requests", list}});
}

Answer clearRequests(ReferenceServices& services) {
  services.requests().clear();
  return ok();
}

Answer planMisbehaviour(ReferenceServices& services, const Exchange& exchange) {
  const std::optional<json> body = bodyOf(exchange);
  QString error = QStringLiteral("the body must be a JSON object");
  auto misbehaviour = body ? Misbehaviour::fromJson(*body, &error) : std::nullopt;
  if (!misbehaviour) return badRequest(error);
  services.misbehaviours().add(std::move(*misbehaviour));
  return ok();
}

Answer listMisbehaviours(ReferenceServices& services) {
  return jsonAnswer({{"misbehaviours", services.misbehaviours().pending()}});
}

Answer clearMisbehaviours(ReferenceServices& services) {
  services.misbehaviours().clear();
  return ok();
}

}  // namespace

void addAdminRoutes(Router& router, ReferenceServices& services) {
  ReferenceServices* s = &services;
  router.add("GET", "/admin/state", "admin", [s](Exchange&) { return state(*s); });
  router.add("POST", "/admin/scenario", "admin", [s](Exchange& e) { return loadScenario(*s, e); });
  router.add("POST", "/admin/reset", "admin", [s](Exchange&) { return reset(*s); });
  router.add("POST", "/admin/missed-calls", "admin", [s](Exchange& e) { return addMissedCall(*s, e); });
  router.add("POST", "/admin/switch", "admin", [s](Exchange& e) { return setSwitch(*s, e); });
  router.add("POST", "/admin/ads", "admin", [s](Exchange& e) { return setLaunchAds(*s, e); });
  router.add("POST", "/admin/messages", "admin", [s](Exchange& e) { return setMessages(*s, e); });
  router.add("POST", "/admin/products", "admin", [s](Exchange& e) { return setProducts(*s, e); });
  router.add("POST", "/admin/feedback/replies", "admin", [s](Exchange& e) { return addFeedbackReply(*s, e); });
  router.add("GET", "/admin/requests", "admin", [s](Exchange& e) { return listRequests(*s, e); });
  router.add("DELETE", "/admin/requests", "admin", [s](Exchange&) { return clearRequests(*s); });
  router.add("POST", "/admin/misbehave", "admin", [s](Exchange& e) { return planMisbehaviour(*s, e); });
  router.add("GET", "/admin/misbehave", "admin", [s](Exchange&) { return listMisbehaviours(*s); });
  router.add("DELETE", "/admin/misbehave", "admin", [s](Exchange&) { return clearMisbehaviours(*s); });
}

}  // namespace services
