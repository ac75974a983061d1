#include "FeedbackService.h"

#include <QUrl>

#include "app/config/ServiceEndpoints.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace kits {
namespace {

constexpr double kTimeoutSeconds = 15;

// The feedback endpoints belong to the kit, not to the app, so they are built here, on
// the record service's base. Values are percent-encoded: user text goes in them.
QString messagesUrl() { return ServiceEndpoints::recordServiceBase() + QStringLiteral("/feedback/messages"); }

QString repliesUrl(const QString& appKey, const QString& user) {
  return ServiceEndpoints::recordServiceBase() + QStringLiteral("/feedback/replies?appkey=") +
         QString::fromLatin1(QUrl::toPercentEncoding(appKey)) + QStringLiteral("&user=") +
         QString::fromLatin1(QUrl::toPercentEncoding(user));
}

std::optional<FeedbackMessage> replyOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto id = entry.find("id");
  const auto text = entry.find("text");
  if (id == entry.end() || text == entry.end() || !text->is_string()) return std::nullopt;
  FeedbackMessage reply;
  if (id->is_string())
    reply.id = QString::fromStdString(id->get<std::string>());
  else if (id->is_number_integer())
    reply.id = QString::number(platform::json::integerValue(*id));
  else
    return std::nullopt;
  reply.author = FeedbackMessage::Author::Support;
  reply.text = QString::fromStdString(text->get<std::string>());
  const auto time = entry.find("time");
  if (time != entry.end()) reply.time = platform::json::stringValue(*time).value_or(QString());
  return reply;
}

}  // namespace

bool FeedbackService::postMessage(const QString& appKey, const QString& user, const QString& text) {
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = messagesUrl();
  request.body = "appkey=" + QUrl::toPercentEncoding(appKey) + "&user=" + QUrl::toPercentEncoding(user) +
                 "&text=" + QUrl::toPercentEncoding(text);
  request.timeoutSeconds = kTimeoutSeconds;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  if (!response.ok() || response.status != 200) {
    platform::log(QStringLiteral("FeedbackKit: message not delivered (%1 %2)").arg(response.error).arg(response.status));
    return false;
  }
  const std::optional<nlohmann::json> answer = platform::json::parse(response.body);
  const bool accepted = answer && answer->is_object() && answer->contains("ok") && (*answer)["ok"] == true;
  if (!accepted) platform::log(QStringLiteral("FeedbackKit: message refused by the service"));
  return accepted;
}

std::optional<QList<FeedbackMessage>> FeedbackService::fetchReplies(const QString& appKey, const QString& user) {
  const platform::HttpResponse response = platform::Http::get(repliesUrl(appKey, user), kTimeoutSeconds);
  if (!response.ok() || response.status != 200) {
    platform::log(QStringLiteral("FeedbackKit: replies not fetched (%1 %2)").arg(response.error).arg(response.status));
    return std::nullopt;
  }
  const std::optional<nlohmann::json> answer = platform::json::parse(response.body);
  if (!answer || !answer->is_array()) {
    platform::log(QStringLiteral("FeedbackKit: the replies answer is not a list"));
    return std::nullopt;
  }
  QList<FeedbackMessage> replies;
  for (const nlohmann::json& entry : *answer)
    if (const std::optional<FeedbackMessage> reply = replyOf(entry)) replies.append(*reply);
  return replies;
}

}  // namespace kits
