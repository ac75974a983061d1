#include "FeedbackService.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <cstdint>

#include "FeedbackConversation.h"
#include "config/ServiceEndpoints.h"
#include "maker/ServiceAnswer.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/net/Json.h"

namespace kits {
namespace {

constexpr double kTimeoutSeconds = 15;
// A page of replies is a few kB; a longer answer would stall the conversation screen.
constexpr qint64 kMaximumAnswerBytes = 1024 * 1024;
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

void logFailure(const platform::HttpResponse& response, const char* what) {
  if (response.ok())
    platform::log(QStringLiteral("FeedbackKit: %1 refused (HTTP %2)").arg(QLatin1String(what)).arg(response.status));
  else
    platform::log(QStringLiteral("FeedbackKit: %1 failed: %2").arg(QLatin1String(what), response.errorText));
}

// An id the conversation can go on from: a peer's id at the top of the integers would
// leave no id above it, and no later reply would ever be asked for.
std::optional<qint64> replyIdOf(const nlohmann::json& id) {
  if (id.is_number_unsigned()) {
    const auto value = id.get<std::uint64_t>();
    if (value >= 1 && value <= static_cast<std::uint64_t>(FeedbackConversation::kLargestReplyId))
      return static_cast<qint64>(value);
  } else if (id.is_number_integer()) {
    const auto value = id.get<std::int64_t>();
    if (value >= 1 && value <= FeedbackConversation::kLargestReplyId) return value;
  }
  return std::nullopt;
}

std::optional<FeedbackMessage> replyOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto id = entry.find("id");
  const auto from = entry.find("from");
  const auto text = entry.find("text");
  if (id == entry.end() || from == entry.end() || *from != "support" || text == entry.end() || !text->is_string())
    return std::nullopt;
  const std::optional<qint64> replyId = replyIdOf(*id);
  if (!replyId) {
    platform::log(QStringLiteral("FeedbackKit: a reply with the id %1 is left out")
                      .arg(QString::fromStdString(id->dump()).left(40)));
    return std::nullopt;
  }
  FeedbackMessage reply;
  reply.id = QString::number(*replyId);
  reply.author = FeedbackMessage::Author::Support;
  reply.text = QString::fromStdString(text->get<std::string>());
  const auto time = entry.find("time");
  if (time != entry.end())
    reply.time = FeedbackService::localReplyTime(platform::json::stringValue(*time).value_or(QString()));
  return reply;
}

}  // namespace

FeedbackService::PostOutcome FeedbackService::postMessage(const QString& appKey, const QString& user,
                                                          const QString& text) {
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = messagesUrl();
  const nlohmann::json body{
      {"appkey", appKey.toStdString()}, {"user", user.toStdString()}, {"text", text.toStdString()}};
  request.body = QByteArray::fromStdString(body.dump());
  request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
  request.timeoutSeconds = kTimeoutSeconds;
  request.maximumBodyBytes = kMaximumAnswerBytes;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  if (response.ok() && platform::service_answer::successfulAnswer(response.body)) return PostOutcome::Delivered;
  logFailure(response, "sending a message");
  // Only a real refusal drops the message from delivery; a busy or failing service
  // (408, 429, 5xx) or a lost exchange leaves it pending for the next one.
  const bool refused = response.ok() && (response.status == 400 || response.status == 403);
  return refused ? PostOutcome::Refused : PostOutcome::Failed;
}

std::optional<QList<FeedbackMessage>> FeedbackService::fetchReplies(const QString& appKey, const QString& user,
                                                                    qint64 afterId) {
  platform::HttpRequest request;
  request.url = conversationUrl(appKey, user, afterId);
  request.timeoutSeconds = kTimeoutSeconds;
  request.maximumBodyBytes = kMaximumAnswerBytes;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  std::optional<QList<FeedbackMessage>> replies = response.ok() ? repliesInAnswer(response.body) : std::nullopt;
  if (!replies) logFailure(response, "fetching replies");
  return replies;
}

std::optional<QList<FeedbackMessage>> FeedbackService::repliesInAnswer(const QByteArray& body) {
  const std::optional<nlohmann::json> answer = platform::service_answer::successfulAnswer(body);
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
