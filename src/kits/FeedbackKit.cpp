#include "FeedbackKit.h"

#include <QVariantList>

#include "FeedbackService.h"
#include "platform/Device.h"
#include "platform/Dispatch.h"
#include "platform/Environment.h"
#include "platform/NotificationCenter.h"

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
    platform::Dispatch::mainAsync([userInfo] {
      platform::NotificationCenter::defaultCenter().postNotificationName(kFeedbackCheckFinishedNotification, {},
                                                                         userInfo);
    });
  });
}

void FeedbackKit::sendMessage(const QString& appKey, const QString& text, SendCompletion completion) {
  conversation_.addUserMessage(text, platform::Environment::current().now());
  queue_.addOperation([this, appKey, completion = std::move(completion)] {
    const bool delivered = deliverUndelivered(appKey);
    if (completion) platform::Dispatch::mainAsync([completion, delivered] { completion(delivered); });
  });
}

void FeedbackKit::updateReplies(const QString& appKey, RepliesCompletion completion) {
  queue_.addOperation([this, appKey, completion = std::move(completion)] {
    const std::optional<QList<FeedbackMessage>> newReplies = fetchNewReplies(appKey);
    if (completion)
      platform::Dispatch::mainAsync([completion, ok = newReplies.has_value(), replies = newReplies.value_or(QList<FeedbackMessage>())] {
        completion(ok, replies);
      });
  });
}

void FeedbackKit::waitUntilIdle() { queue_.waitUntilAllOperationsAreFinished(); }

bool FeedbackKit::deliverUndelivered(const QString& appKey) {
  const QString user = platform::Device::advertisingIdentifier();
  for (const FeedbackMessage& message : conversation_.undeliveredMessages()) {
    // In order: a later message must not arrive before an earlier one.
    if (!FeedbackService::postMessage(appKey, user, message.text)) return false;
    conversation_.markDelivered(message.id);
  }
  return true;
}

std::optional<QList<FeedbackMessage>> FeedbackKit::fetchNewReplies(const QString& appKey) {
  const std::optional<QList<FeedbackMessage>> replies =
      FeedbackService::fetchReplies(appKey, platform::Device::advertisingIdentifier(), conversation_.lastReplyId());
  if (!replies) return std::nullopt;
  return conversation_.mergeReplies(*replies);
}

}  // namespace kits
