// The feedback kit's reply check ends here: new replies are added to the count that the
// about screen shows as a badge.
#include "AppDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/FeedbackReplyCount.h"

void AppDelegate::umCheck(const platform::Notification& notification) {
  if (notification.userInfo.isEmpty()) return;
  const QVariantList newReplies = notification.userInfo.value(QStringLiteral("newReplies")).toList();
  if (newReplies.isEmpty()) return;
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  const qint64 unseen = defaults.integerForKey(keyFeedbackReplyCount);
  defaults.setInteger(unseen < 1 ? newReplies.size() : unseen + newReplies.size(), keyFeedbackReplyCount);
  platform::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("GetFeedback"));
}
