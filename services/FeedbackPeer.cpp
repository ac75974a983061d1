#include "OutsidePeers.h"
#include "ResultCodes.h"
#include "ServiceTime.h"
#include "platform/env/Environment.h"
#include "platform/net/Json.h"

namespace services {
namespace {

using nlohmann::json;

constexpr qsizetype maximumUserLength = 128;
constexpr qsizetype maximumTextLength = 4000;

Answer failure(int code, int status) { return jsonAnswer({{"ReturnCode", code}}, status); }

QString queryValue(const Exchange& exchange, const char* name) {
  const auto found = exchange.query.find(name);
  return found == exchange.query.end() ? QString() : QString::fromStdString(found->second);
}

bool validUser(const QString& user) { return !user.isEmpty() && user.size() <= maximumUserLength; }

// Body {"appkey", "user", "text"}.
Answer postMessage(ServiceState& state, Exchange& exchange) {
  const std::optional<json> body = platform::json::parse(QByteArray::fromStdString(exchange.body));
  if (!body || !body->is_object()) return failure(codes::BadRequest, 400);
  const auto field = [&](const char* name) {
    return QString::fromStdString(body->contains(name) && (*body)[name].is_string() ? (*body)[name].get<std::string>()
                                                                                    : std::string());
  };
  const QString appKey = field("appkey");
  const QString user = field("user");
  const QString text = field("text");
  exchange.parameters = {{"appkey", appKey.toStdString()}, {"user", user.toStdString()}, {"text", text.toStdString()}};
  if (!validUser(user) || text.isEmpty() || text.size() > maximumTextLength) return failure(codes::BadRequest, 400);
  const auto id = state.change([&](ServiceData& d) -> std::optional<qint64> {
    if (appKey != d.feedbackAppKey) return std::nullopt;
    d.feedback.push_back({d.nextFeedbackId, user, false, text, platform::Environment::current().now()});
    return d.nextFeedbackId++;
  });
  if (!id) return failure(codes::UnknownApplication, 403);
  return jsonAnswer({{"ReturnCode", codes::Success}, {"id", *id}});
}

// The user's conversation: his messages and the replies to him or to everyone, oldest first,
// only those with an id above `after` (the kit's last seen id).
Answer conversation(ServiceState& state, Exchange& exchange) {
  const QString appKey = queryValue(exchange, "appkey");
  const QString user = queryValue(exchange, "user");
  bool afterValid = true;
  const QString afterText = queryValue(exchange, "after");
  const qint64 after = afterText.isEmpty() ? 0 : afterText.toLongLong(&afterValid);
  exchange.parameters = {{"appkey", appKey.toStdString()}, {"user", user.toStdString()}, {"after", after}};
  if (!validUser(user) || !afterValid) return failure(codes::BadRequest, 400);
  const auto messages = state.read([&](const ServiceData& d) -> std::optional<json> {
    if (appKey != d.feedbackAppKey) return std::nullopt;
    json list = json::array();
    for (const FeedbackEntry& entry : d.feedback) {
      const bool forUser = entry.user == user || (entry.fromSupport && entry.user.isEmpty());
      if (!forUser || entry.id <= after) continue;
      list.push_back({{"id", entry.id},
                      {"from", entry.fromSupport ? "support" : "user"},
                      {"text", entry.text.toStdString()},
                      {"time", service_time::callTimeText(entry.time).toStdString()}});
    }
    return list;
  });
  if (!messages) return failure(codes::UnknownApplication, 403);
  return jsonAnswer({{"ReturnCode", codes::Success}, {"Messages", *messages}});
}

}  // namespace

void addFeedbackRoutes(Router& router, ServiceState& state) {
  router.add("POST", "/feedback/messages", "feedbackPost", [&state](Exchange& e) { return postMessage(state, e); });
  router.add("GET", "/feedback/messages", "feedbackConversation",
             [&state](Exchange& e) { return conversation(state, e); });
}

}  // namespace services
