#include "FeedbackKit.h"

#include <QVariantList>

#include "FeedbackService.h"
#include "platform/env/Device.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Environment.h"
#include "platform/notify/NotificationCenter.h"

namespace kits {

FeedbackKit& FeedbackKit::sharedInstance() {
  static FeedbackKit kit;
  return kit;
}

FeedbackKit::FeedbackKit() : conversation_(FeedbackConversation::defaultFilePath()), queue_(1) {}

void FeedbackKit::checkWithAppkey(const QString& appKey) {
  queue_.addOperation([this, appKey] {
    deliverUndelivered(appKey);
    const std::optional<QList<FeedbackMessage>> newReplies = fetchNewReplies(appKey);
    QVariantMap userInfo;
    if (newReplies && !newReplies->isEmpty()) {
      QVariantList replies;
      for (const FeedbackMessage& reply : *newReplies) replies.append(reply.toVariantMap());
      userInfo.insert(QStringLiteral("newReplies"), replies);
    }
    platform::Dispatch::mainAsync([this, userInfo] {
      platform::NotificationCenter::defaultCenter().postNotificationName(
          kFeedbackCheckFinishedNotification, {}, conversationsOnScreen_ > 0 ? QVariantMap() : userInfo);
    });
    announceExchangeEnded();
  });
}

void FeedbackKit::sendMessage(const QString& appKey, const QString& text, SendCompletion completion) {
  if (text.trimmed().isEmpty()) {
    if (completion) platform::Dispatch::mainAsync([completion] { completion(false); });
    return;
  }
  const QString id = conversation_.addUserMessage(text, platform::Environment::current().now()).id;
  queue_.addOperation([this, appKey, id, completion = std::move(completion)] {
    deliverUndelivered(appKey);
    announceExchangeEnded();
    if (!completion) return;
    const bool delivered = conversation_.deliveryOf(id) == FeedbackMessage::Delivery::Sent;
    platform::Dispatch::mainAsync([completion, delivered] { completion(delivered); });
  });
}

void FeedbackKit::updateReplies(const QString& appKey, RepliesCompletion completion) {
  queue_.addOperation([this, appKey, completion = std::move(completion)] {
    deliverUndelivered(appKey);
    const std::optional<QList<FeedbackMessage>> newReplies = fetchNewReplies(appKey);
    announceExchangeEnded();
    if (!completion) return;
    const bool ok = newReplies.has_value();
    const QList<FeedbackMessage> replies = newReplies.value_or(QList<FeedbackMessage>());
    platform::Dispatch::mainAsync([completion, ok, replies] { completion(ok, replies); });
  });
}

void FeedbackKit::announceExchangeEnded() {
  platform::Dispatch::mainAsync(
      [] { platform::NotificationCenter::defaultCenter().postNotificationName(kFeedbackExchangeEndedNotification); });
}

void FeedbackKit::waitUntilIdle() { queue_.waitUntilAllOperationsAreFinished(); }

void FeedbackKit::deliverUndelivered(const QString& appKey) {
  const QString user = platform::Device::advertisingIdentifier();
  for (const FeedbackMessage& message : conversation_.undeliveredMessages()) {
    switch (FeedbackService::postMessage(appKey, user, message.text)) {
      case FeedbackService::PostOutcome::Delivered:
        conversation_.setDelivery(message.id, FeedbackMessage::Delivery::Sent);
        break;
      case FeedbackService::PostOutcome::Refused:
        conversation_.setDelivery(message.id, FeedbackMessage::Delivery::Refused);
        break;
      case FeedbackService::PostOutcome::Failed:
        // In order: a later message must not arrive before an earlier one.
        return;
    }
  }
}

std::optional<QList<FeedbackMessage>> FeedbackKit::fetchNewReplies(const QString& appKey) {
  const std::optional<QList<FeedbackMessage>> replies =
      FeedbackService::fetchReplies(appKey, platform::Device::advertisingIdentifier(), conversation_.lastReplyId());
  if (!replies) return std::nullopt;
  return conversation_.mergeReplies(*replies);
}

}  // namespace kits
