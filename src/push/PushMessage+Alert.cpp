// The choice between the alert and the top banner, and the alert with its buttons.
#include <QEventLoop>

#include "PushMessage.h"
#include "ZZPushMessage.h"
#include "platform/env/Dispatch.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/AlertView.h"

using namespace push_reports;

namespace {

const QString kButtonEvent = QStringLiteral("-内部推送");
const QString kBackTitle = QStringLiteral("返回");

// The fetch thread's loop may hold work the banner comes after; it gets this long at most.
constexpr int kBannerLoopLimitMilliseconds = 10000;

bool isAlert(const ZZAppPushMessage& message) { return message.jailBreak == 0 || message.jailBreak == 1; }

}  // namespace

void PushMessage::receivePushMessage(const ZZAppPushMessage& message) {
  if (isAlert(message)) {
    ZZPushMessage::sharedInstance().reportPresentation(kAlertCategory, kReceived, message);
    platform::Dispatch::mainAsync([message] { shared().pushMessage(message); });
    return;
  }
  ZZPushMessage::sharedInstance().reportPresentation(kBannerCategory, kReceived, message);
  // Runs what is pending once, without waiting for more: the loop has no source left once
  // the connection has finished.
  QEventLoop().processEvents(QEventLoop::AllEvents, kBannerLoopLimitMilliseconds);
  platform::Dispatch::mainAsync([message] { shared().showMessageCenter(message); });
}

void PushMessage::pushMessage(const ZZAppPushMessage& message) {
  if (!manager_.open()) return;
  if (manager_.isExistRowWithAppid(message.appID, message.msgID)) return;
  manager_.saveToMessageData(message);
  ZZPushMessage::sharedInstance().reportPresentation(kAlertCategory, kShown, message);
  // Without a label of its own the message's action is the single button "返回", index 0.
  const bool hasAction = !message.buttonText.isEmpty();
  auto* alert = new ui::AlertView(message.title, message.msg, this, hasAction ? message.buttonText : kBackTitle,
                                  hasAction ? QStringList{kBackTitle} : QStringList{});
  alert->show();
}

void PushMessage::alertViewClickedButtonAtIndex(ui::AlertView*, int buttonIndex) {
  if (buttonIndex == 0) {
    const std::optional<ZZAppPushMessage> message = messagePush();
    platform::NotificationCenter::defaultCenter().postNotificationName(kTapMpNotiViewTuiSongNotification,
                                                                       message ? std::any(*message) : std::any());
    ZZPushMessage::sharedInstance().reportPresentation(kAlertCategory, kTapped, message.value_or(ZZAppPushMessage()));
  } else {
    ZZPushMessage::event(kButtonEvent, QStringLiteral("取消"));
  }
  ZZPushMessage::event(kButtonEvent);
}
