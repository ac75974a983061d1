#include "PushBannerScreenshots.h"

#include <QPointer>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/TabBarController.h"
#include "push/MPNotiWindow.h"
#include "records/screens/RecordViewController.h"

namespace PushBannerScreenshots {
namespace {

// The tour's banner window; the push driver keeps its own.
QPointer<MPNotiWindow>& shownWindow() {
  static QPointer<MPNotiWindow> window;
  return window;
}

ZZAppPushMessage demoMessage() {
  ZZAppPushMessage message;
  message.appID = QStringLiteral("1000500001");
  message.msgID = QStringLiteral("tour");
  message.title = QStringLiteral("天气预报：本周末全国大范围降温");
  message.msg = QStringLiteral("寒潮来袭，点击查看未来七天的详细天气和穿衣建议");
  message.jailBreak = 2;
  return message;
}

bool reachBanner(ScreenshotTour& tour, const QImage& icon) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  if (!tabs) return tour.fail(QStringLiteral("the main tabs are not shown"));
  tabs->setSelectedIndex(0);
  tour.pause(0.1);
  if (!qobject_cast<RecordViewController*>(tour.topViewController())) {
    return tour.fail(QStringLiteral("the records screen is not shown"));
  }
  delete shownWindow();
  shownWindow() = new MPNotiWindow(notificationRect());
  shownWindow()->showithArray({icon, QVariant::fromValue(demoMessage())});
  if (!shownWindow()->isVisible()) return tour.fail(QStringLiteral("the banner did not show"));
  return true;
}

}  // namespace

bool reachBannerWithIcon(ScreenshotTour& tour) {
  return reachBanner(tour, ui::Image::named(QStringLiteral("Icon-60.png")));
}

bool reachBannerWithoutIcon(ScreenshotTour& tour) { return reachBanner(tour, QImage()); }

void leaveBanner(ScreenshotTour& tour) {
  delete shownWindow();
  tour.pause(0.1);
}

}  // namespace PushBannerScreenshots
