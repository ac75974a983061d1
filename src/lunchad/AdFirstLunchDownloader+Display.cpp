// The shown ad: its image over the launch image, the tap that leads to the advertised
// application, and the end that removes the view and tells the host.
#include "AdFirstLunchDownloader.h"

#include "platform/env/DelayedPerform.h"
#include "platform/env/Log.h"
#include "platform/env/Registry.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/FadeTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tracking/MeasurementProtocolHit.h"

namespace {

const QString kIntegrationErrorName = QStringLiteral("mac地址统计失败");

QString adLibraryTrackingId() { return tracking::HitSource::launchAdLibrary().trackingId; }

// On a 480-point screen: a 640-wide ad of at least 960 pixels shows its top 640 x 960, any
// other its top 320 x 480; taller screens show the whole image.
QImage backgroundFor(const QImage& image) {
  if (ui::Screen::bounds().height() > 480.0) return image;
  if (image.width() == 640 && image.height() >= 960)
    return AdFirstLunchDownloader::imageWithRect(QRect(0, 0, 640, 960), image);
  return AdFirstLunchDownloader::imageWithRect(QRect(0, 0, 320, 480), image);
}

}  // namespace

void AdFirstLunchDownloader::getLunchADDict(const launchad::LaunchAd& ad, const QImage& image) {
  event(QStringLiteral("启动广告sdk展示"));
  jampUrl_ = ad.downloadPath;
  const QString imgPath = ad.imgPath.value_or(QString());
  ui::Button* button = adImageButton_;
  if (!jampUrl_.isEmpty()) {
    if (button) button->setUserInteractionEnabled(true);
    protocolGAWithTid(adLibraryTrackingId(), QStringLiteral("显示可点击广告"), imgPath, QString(), jampUrl_);
    trackEventWithCategory(QStringLiteral("显示可点击广告"), imgPath, jampUrl_, std::nullopt);
  } else {
    protocolGAWithTid(adLibraryTrackingId(), QStringLiteral("显示纯展示广告"), imgPath, QString(), QString());
    trackEventWithCategory(QStringLiteral("显示纯展示广告"), imgPath, QString(), std::nullopt);
    if (button) button->setUserInteractionEnabled(false);
  }
  AppIDStr_ = ad.appId;

  ui::Window* window = ui::Window::mainWindow();
  window->setUserInteractionEnabled(true);
  ui::FadeTransition fade(window, kFadeSeconds);
  if (button) button->setBackgroundImage(backgroundFor(image));
  fade.commit();
  scheduleEnd(kShowSeconds);
}

void AdFirstLunchDownloader::pressedLunchAD() {
  if (jampUrl_.isEmpty()) {
    platform::log(QStringLiteral("开屏广告: 没有下载地址"));
    return;
  }
  lunchAdGotoDownLoad(AppIDStr_, jampUrl_);
  adTimeDone();
  event(QStringLiteral("启动广告sdk点击"), jampUrl_);
  const QString imgPath = shownAd_.imgPath.value_or(QString());
  protocolGAWithTid(adLibraryTrackingId(), QStringLiteral("点击广告"), imgPath, QString(), jampUrl_);
  trackEventWithCategory(QStringLiteral("点击广告"), imgPath, jampUrl_, std::nullopt);
}

void AdFirstLunchDownloader::lunchAdGotoDownLoad(const QString& appId, const QString& url) {
  const auto promotion =
      platform::Registry::shared().lookUp<platform::PromotionComponent>(platform::component_names::kZOVGetMAC);
  if (!promotion) displayAlert(kIntegrationErrorName, QStringLiteral("找不到ZOVGetMAC, 请添加推广库 (promotion)"));
  const auto shared = promotion->sendMessage();
  if (!shared) displayAlert(kIntegrationErrorName, QStringLiteral("sendMessage实例获取失败"));
  shared->LunchADGotoDownLoad(appId, url);
}

void AdFirstLunchDownloader::adTimeDone() {
  ui::Window* window = ui::Window::mainWindow();
  ui::View* view = window ? window->viewWithTag(kLaunchAdViewTag) : nullptr;
  if (!view) return;
  ui::FadeTransition fade(window, kFadeSeconds);
  window->setUserInteractionEnabled(true);
  view->removeFromSuperview();
  fade.commit();
  platform::NotificationCenter::defaultCenter().postNotificationName(kLunchADFinishedNotification);
}

QImage AdFirstLunchDownloader::imageWithRect(const QRect& rect, const QImage& image) {
  return image.copy(rect.intersected(image.rect()));
}

void AdFirstLunchDownloader::displayAlert(const QString& name, const QString& reason) {
  throw LaunchAdIntegrationError(name, reason);
}
