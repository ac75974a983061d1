#include "ShareCallManager.h"

#include <QUrl>

#include "BuildSettings.h"
#include "SocialShareSheet.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Device.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"

namespace ShareCall {

QString storeLink(double systemVersion, const QString& storeAppId) {
  if (systemVersion >= 6.0) return QStringLiteral("https://apps.apple.com/cn/app/id%1?mt=8").arg(storeAppId);
  return QStringLiteral(
             "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
             "viewContentsUserReviews?type=Purple+Software&id=%1")
      .arg(storeAppId);
}

kits::ShareTargetList shareTargets(bool qqInstalled) {
  return {kits::kShareToWechatSession, kits::kShareToWechatTimeline, qqInstalled ? kits::kShareToQQ : kits::kShareToSms,
          kits::kShareToSina};
}

bool isQQInstalled() { return platform::UrlOpener::canOpenURL(QUrl(QStringLiteral("mqqapi://"))); }

void shareCallManager(ui::Window* window) {
  const QString text = QString::fromUtf16(kShareText);
  const QString link = storeLink(platform::Device::systemVersionNumber(), ServiceEndpoints::storeAppId());

  kits::ShareExtendedConfiguration& config = kits::SocialShareKit::sharedInstance().extConfig();
  config.title = text;
  config.wechatSession = {link, QString(), kits::ShareMessageTypeWeb};
  config.wechatTimeline = {link, QString(), kits::ShareMessageTypeApp};
  config.qq = {link, text, kits::ShareMessageTypeText};

  SocialShareSheet::presentSnsIconSheetView(
      window ? window->rootViewController() : nullptr, QString::fromLatin1(build_settings::AnalyticsAppKey),
      text + link, ui::Image::named(QStringLiteral("Icon-60.png")), shareTargets(isQQInstalled()));
}

}  // namespace ShareCall
