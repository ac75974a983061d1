#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>

#include "FeedbackMessage.h"

namespace kits {

// The feedback conversation of this installation, in the order it happened, kept in one
// JSON file that is rewritten atomically on every change. Safe from any thread.
class FeedbackConversation {
 public:
  // The service numbers its entries from 1 in order; no real conversation comes near
  // this (the largest integer every JSON reader keeps exactly). Ids above it are a
  // peer's mistake, and taken as the last one they would leave no id to ask above.
  static constexpr qint64 kLargestReplyId = (qint64(1) << 53) - 1;

  // <installation home>/Library/Feedback/conversation.json
  static QString defaultFilePath();

  explicit FeedbackConversation(QString filePath);

  QList<FeedbackMessage> messages() const;
  // The user's messages still waiting to go out (pending), in order.
  QList<FeedbackMessage> undeliveredMessages() const;
  // The highest service id among the replies held (0 when none): the service numbers
  // its entries in order, so every reply not yet held has a higher one. Ids outside
  // 1 … kLargestReplyId (kept from an earlier version) do not count.
  qint64 lastReplyId() const;

  // Appends a message of the user, not yet delivered, written at `now`.
  FeedbackMessage addUserMessage(const QString& text, const QDateTime& now);
  void setDelivery(const QString& messageId, FeedbackMessage::Delivery delivery);
  // Nothing for an id that names no message of the user.
  std::optional<FeedbackMessage::Delivery> deliveryOf(const QString& messageId) const;
  // Appends the replies this conversation does not hold yet (by id) and returns them,
  // in the given order. Each reply is therefore returned by one call only.
  QList<FeedbackMessage> mergeReplies(const QList<FeedbackMessage>& replies);

 private:
  void load();
  void saveLocked() const;  // REQUIRES: mutex_ held

  const QString filePath_;
  mutable std::mutex mutex_;
  QList<FeedbackMessage> messages_;  // guarded by mutex_
};

}  // namespace kits
