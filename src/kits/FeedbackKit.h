#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "FeedbackConversation.h"
#include "FeedbackMessage.h"
#include "platform/env/OperationQueue.h"

namespace kits {

// Posted on the main thread (NotificationCenter, no object) when a reply check ends.
// User info {"newReplies": list of {"id", "text", "time"}} holds the replies not seen
// before; a check that found nothing new, or failed, posts no user info. Replies that
// arrive while the conversation is on screen are seen there, so they are not new.
inline const QString kFeedbackCheckFinishedNotification = QStringLiteral("FeedbackCheckFinishedNotification");
// Posted on the main thread (no object, no user info) after every exchange of the kit
// (check, message, refresh) has ended: the conversation may have changed.
inline const QString kFeedbackExchangeEndedNotification = QStringLiteral("FeedbackExchangeEndedNotification");

// The user-feedback kit: the conversation with the maker's support, kept in the
// installation and exchanged with the services. The exchanges run one at a time on the
// kit's own queue, so overlapping checks never report a reply twice; results come back
// on the main thread. The user is the device's advertising identifier.
class FeedbackKit {
 public:
  using SendCompletion = std::function<void(bool delivered)>;
  using RepliesCompletion = std::function<void(bool ok, const QList<FeedbackMessage>& newReplies)>;

  static FeedbackKit& sharedInstance();

  // Fetches the replies and posts kFeedbackCheckFinishedNotification. Undelivered
  // messages of the user go out first.
  void checkWithAppkey(const QString& appKey);
  // Keeps the message in the conversation at once, then delivers it after any earlier
  // pending one. `completion` (may be empty) learns whether this message went out. A
  // blank text is not a message: nothing is kept and the completion hears false.
  void sendMessage(const QString& appKey, const QString& text, SendCompletion completion);
  // For the conversation screen: like the check (undelivered messages first), but the
  // new replies go to `completion` (may be empty) instead of a notification.
  void updateReplies(const QString& appKey, RepliesCompletion completion);

  // The conversation screen says when it comes into view and when it has gone.
  // REQUIRES: main thread
  void conversationWillAppear() { ++conversationsOnScreen_; }
  void conversationDidDisappear() { --conversationsOnScreen_; }

  const FeedbackConversation& conversation() const { return conversation_; }
  // Waits until every exchange started so far has ended (tests, shutdown).
  void waitUntilIdle();

 private:
  FeedbackKit();
  // Sends the pending messages in order, up to the first that fails. REQUIRES: on queue_
  void deliverUndelivered(const QString& appKey);
  // Fetches and merges; nothing when the exchange failed. REQUIRES: on queue_
  std::optional<QList<FeedbackMessage>> fetchNewReplies(const QString& appKey);

  // Tells the main thread that an exchange has ended. REQUIRES: on queue_
  static void announceExchangeEnded();

  FeedbackConversation conversation_;
  int conversationsOnScreen_ = 0;  // main thread only
  platform::OperationQueue queue_;
};

}  // namespace kits
