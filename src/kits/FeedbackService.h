#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "FeedbackMessage.h"

namespace kits {

// The feedback exchange with the maker's services. Blocking; call off the main thread.
class FeedbackService {
 public:
  // True when the service took the message.
  static bool postMessage(const QString& appKey, const QString& user, const QString& text);
  // Every reply the service holds for the user, in its order; nothing when the exchange
  // failed or the answer is not a list of replies.
  static std::optional<QList<FeedbackMessage>> fetchReplies(const QString& appKey, const QString& user);
};

}  // namespace kits
