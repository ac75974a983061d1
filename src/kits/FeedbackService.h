#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "FeedbackMessage.h"

namespace kits {

// The feedback exchange with the maker's services (the reference services' feedback
// peer): POST {base}/feedback/messages with {"appkey", "user", "text"}; GET
// {base}/feedback/messages?appkey=&user=&after= answers {"ReturnCode": 10000,
// "Messages": [{"id", "from": "user"|"support", "text", "time"}]}, oldest first.
// Blocking; call off the main thread.
class FeedbackService {
 public:
  enum class PostOutcome {
    Delivered,
    Refused,  // answered 400 or 403: the service will not take it (bad text, wrong key)
    Failed,   // anything else (not reached, time-out, 408, 429, 5xx, …): worth another try
  };
  static PostOutcome postMessage(const QString& appKey, const QString& user, const QString& text);
  // The replies to the user with an id above `afterId`, in the service's order; nothing
  // when the exchange failed or the answer is not the expected form.
  static std::optional<QList<FeedbackMessage>> fetchReplies(const QString& appKey, const QString& user, qint64 afterId);
  // The replies in a conversation answer's body; nothing when it is not a successful
  // answer of the expected form. Entries that are no reply to read (a message of the user,
  // an id outside 1 … FeedbackConversation::kLargestReplyId, no text) are left out.
  static std::optional<QList<FeedbackMessage>> repliesInAnswer(const QByteArray& body);

  // The service writes reply times as "yyyy/MM/dd HH:mm:ss" in UTC+8 whatever the user's
  // zone; the conversation shows the user's own wall-clock time. A text of another form is
  // kept as it came: a reply is worth more than its time.
  static QString localReplyTime(const QString& serviceTime);
};

}  // namespace kits
