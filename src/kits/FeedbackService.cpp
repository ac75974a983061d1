#include "FeedbackService.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include "app/config/ServiceEndpoints.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace kits {
namespace {

constexpr double kTimeoutSeconds = 15;
constexpr qint64 kSuccess = 10000;
constexpr int kServiceSecondsAheadOfUtc = 8 * 3600;
const QString kTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// The feedback endpoint belongs to the kit, not to the app's own requests, so it is
// built here, on the record service's base. Query values are percent-encoded.
QString messagesUrl() { return ServiceEndpoints::recordServiceBase() + QStringLiteral("/feedback/messages"); }

QString conversationUrl(const QString& appKey, const QString& user, qint64 afterId) {
  return messagesUrl() + QStringLiteral("?appkey=") + QString::fromLatin1(QUrl::toPercentEncoding(appKey)) +
         QStringLiteral("&user=") + QString::fromLatin1(QUrl::toPercentEncoding(user)) + QStringLiteral("&after=") +
         QString::number(afterId);
}

// The parsed answer when it carries the success code; nothing otherwise.
std::optional<nlohmann::json> successfulAnswer(const platform::HttpResponse& response, const char* what) {
  if (!response.ok()) {
    platform::log(QStringLiteral("FeedbackKit: %1 failed: %2").arg(QLatin1String(what), response.errorText));
    return std::nullopt;
  }
  std::optional<nlohmann::json> answer = platform::json::parse(response.body);
  const bool success = answer && answer->is_object() && answer->contains("ReturnCode") &&
                       platform::json::integerValue((*answer)["ReturnCode"]) == kSuccess;
  if (!success) {
    platform::log(QStringLiteral("FeedbackKit: %1 refused (HTTP %2)").arg(QLatin1String(what)).arg(response.status));
    return std::nullopt;
  }
  return answer;
}

std::optional<FeedbackMessage> replyOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto id = entry.find("id");
  const auto from = entry.find("from");
  const auto text = entry.find("text");
  if (id == entry.end() || !id->is_number_integer() || from == entry.end() || *from != "support" ||
      text == entry.end() || !text->is_string())
    return std::nullopt;
  FeedbackMessage reply;
  reply.id = QString::number(platform::json::integerValue(*id));
  reply.author = FeedbackMessage::Author::Support;
  reply.text = QString::fromStdString(text->get<std::string>());
  const auto time = entry.find("time");
  if (time != entry.end()) reply.time = FeedbackService::localReplyTime(platform::json::stringValue(*time).value_or(QString()));
  return reply;
}

}  // namespace

FeedbackService::PostOutcome FeedbackService::postMessage(const QString& appKey, const QString& user,
                                                          const QString& text) {
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = messagesUrl();
  const nlohmann::json body{{"appkey", appKey.toStdString()}, {"user", user.toStdString()}, {"text", text.toStdString()}};
  request.body = QByteArray::fromStdString(body.dump());
  request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
  request.timeoutSeconds = kTimeoutSeconds;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  if (successfulAnswer(response, "sending a message")) return PostOutcome::Delivered;
  return response.ok() && response.status >= 400 && response.status < 500 ? PostOutcome::Refused : PostOutcome::Failed;
}

std::optional<QList<FeedbackMessage>> FeedbackService::fetchReplies(const QString& appKey, const QString& user,
                                                                     qint64 afterId) {
  const std::optional<nlohmann::json> answer =
      successfulAnswer(platform::Http::get(conversationUrl(appKey, user, afterId), kTimeoutSeconds), "fetching replies");
  if (!answer) return std::nullopt;
  const auto messages = answer->find("Messages");
  if (messages == answer->end() || !messages->is_array()) {
    platform::log(QStringLiteral("FeedbackKit: the conversation answer holds no message list"));
    return std::nullopt;
  }
  QList<FeedbackMessage> replies;
  for (const nlohmann::json& entry : *messages)
    if (const std::optional<FeedbackMessage> reply = replyOf(entry)) replies.append(*reply);
  return replies;
}

QString FeedbackService::localReplyTime(const QString& serviceTime) {
  // Date and time read apart: a wall-clock time that the user's own zone skips (a summer
  // time change) is still a valid time in UTC+8.
  if (serviceTime.size() != kTimeFormat.size() || serviceTime.at(10) != u' ') return serviceTime;
  const QDate date = QDate::fromString(serviceTime.left(10), QStringLiteral("yyyy/MM/dd"));
  const QTime time = QTime::fromString(serviceTime.mid(11), QStringLiteral("HH:mm:ss"));
  if (!date.isValid() || !time.isValid()) return serviceTime;
  return QDateTime(date, time, QTimeZone(kServiceSecondsAheadOfUtc)).toLocalTime().toString(kTimeFormat);
}

}  // namespace kits
