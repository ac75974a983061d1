// The feedback kit's reply check ends here: new replies are added to the count that the
// about screen shows as a badge.
#include "AppDelegate.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "settings/SettingsKeys.h"

void AppDelegate::umCheck(const platform::Notification& notification) {
  if (notification.userInfo.isEmpty()) return;
  const QVariantList newReplies = notification.userInfo.value(QStringLiteral("newReplies")).toList();
  if (newReplies.isEmpty()) return;
  const qint64 unseen = SettingsKeys::feedbackReplyCount.value();
  SettingsKeys::feedbackReplyCount.setValue(unseen < 1 ? newReplies.size() : unseen + newReplies.size());
  platform::NotificationCenter::defaultCenter().postNotificationName(SettingsKeys::getFeedbackNotification);
}
