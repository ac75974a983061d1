#include "PushScreenshots.h"

#include <QApplication>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "config/ServiceEndpoints.h"
#include "lunchad/AdFirstLunchDownloader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "push/MPNotiWindow.h"
#include "push/PushMessage.h"

namespace PushScreenshots {
namespace {

const QString kAdvertised = QStringLiteral("1000500001");

ui::AlertView* shownAlert() {
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* alert = qobject_cast<ui::AlertView*>(widget);
    if (alert && alert->isShown()) return alert;
  }
  return nullptr;
}

MPNotiWindow* bannerShown() {
  MPNotiWindow* window = PushMessage::shared().notiWindow();
  return window && window->isVisible() && window->mpNotiV() ? window : nullptr;
}

// The demo's weather promotion as the selection makes it, with the alert's code.
ZZAppPushMessage alertMessage() {
  ZZAppPushMessage message;
  message.msgID = QStringLiteral("tour-alert");
  message.appID = kAdvertised;
  message.title = QStringLiteral("天气早知道");
  message.msg = QStringLiteral("每天早上七点准时推送当天天气，出门不再淋雨。免费下载！");
  message.msgUrl = ServiceEndpoints::storeProductPage(kAdvertised);
  message.buttonText = QStringLiteral("去看看");
  message.jailBreak = 0;
  return message;
}

}  // namespace

bool reachAlert(ScreenshotTour& tour) {
  // A start on the handset's own screen, after the launch ad's pictures on the small one.
  tour.relaunch();
  AppDelegate* app = tour.app();
  if (!app->isOpen() || !app->lunchAD()) {
    return tour.fail(QStringLiteral("no launch ad in this start (switch closed or no registered number)"));
  }
  if (!tour.waitUntil([app] { return !app->window()->viewWithTag(kLaunchAdViewTag); })) {
    return tour.fail(QStringLiteral("the launch ad never ended"));
  }
  // The fetch the ad's end started shows the demo's own message, a banner; it is sent up
  // again before the alert comes, so the picture holds the alert alone.
  tour.waitUntil([] { return bannerShown(); }, 3);
  if (MPNotiWindow* banner = bannerShown()) banner->mpNotiV()->backToTop();
  if (!tour.waitUntil([] { return !bannerShown(); }, 2)) return tour.fail(QStringLiteral("the banner did not go"));
  PushMessage::shared().pushMessage(alertMessage());
  if (!tour.waitUntil([] { return shownAlert() != nullptr; }, 2)) {
    return tour.fail(QStringLiteral("the push alert was not shown (is the push ledger usable?)"));
  }
  return true;
}

void leaveAlert(ScreenshotTour& tour) {
  if (ui::AlertView* alert = shownAlert()) ScreenshotTour::tap(alert->buttonAtIndex(alert->numberOfButtons() - 1));
  tour.pause(0.3);
}

}  // namespace PushScreenshots
