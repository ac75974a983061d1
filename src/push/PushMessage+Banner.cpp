// The top banner: the icon downloaded on the driver's queue, the message recorded there,
// and the banner window created on the main thread.
#include <QImage>

#include "MPNotiView.h"
#include "MPNotiWindow.h"
#include "PushMessage.h"
#include "ZZPushMessage.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/env/QuitGuard.h"
#include "platform/ui/PictureReader.h"

void PushMessage::showMessageCenter(const ZZAppPushMessage& message) {
  platform::QuitGuard::watch();
  push_myQueue.addOperation([message] { shared().getLogoImageData(message); });
}

void PushMessage::getLogoImageData(const ZZAppPushMessage& message) {
  // The platform's default time-out: the banner waits for the icon, however slow.
  const platform::HttpResponse logo = platform::Http::get(message.appLogo);
  bool recorded = false;
  const bool beforeQuit = platform::QuitGuard::unlessQuitting([this, &message, &recorded] {
    if (!manager_.open() || manager_.isExistRowWithAppid(message.appID, message.msgID)) return;
    manager_.saveToMessageData(message);
    ZZPushMessage::sharedInstance().reportPresentation(push_reports::kBannerCategory, push_reports::kShown, message);
    recorded = true;
  });
  if (!beforeQuit)
    platform::log(QStringLiteral("push icon: its download ended after the quit began; the banner is not shown"));
  if (!recorded) return;
  // An error page, a body that is no picture, or one far larger than the icon's place gives
  // no icon; the banner goes without. The icon is kept at its place's size, for as long as
  // the banner window stays.
  const QImage icon = logo.succeeded() ? ui::PictureReader::fromData(logo.body, MPNotiView::kLogoSize,
                                                                     ui::PictureReader::Decode::ShrunkToPlace,
                                                                     QStringLiteral("push icon"))
                                       : QImage();
  if (!icon.isNull()) {
    const QVariantList array{icon, QVariant::fromValue(message)};
    platform::Dispatch::mainSync([this, &array] { setlogoImage(array); });
  } else {
    platform::Dispatch::mainSync([this, &message] { setKongLogo(message); });
  }
}

void PushMessage::setlogoImage(const QVariantList& array) {
  delete notiWindow_.data();
  notiWindow_ = new MPNotiWindow(notificationRect());
  notiWindow_->showithArray(array);
}

void PushMessage::setKongLogo(const ZZAppPushMessage& message) {
  delete notiWindow_.data();
  notiWindow_ = new MPNotiWindow(notificationRect());
  notiWindow_->shoWithPushMessage(message);
}

MPNotiWindow* PushMessage::notiWindow() const { return notiWindow_; }
