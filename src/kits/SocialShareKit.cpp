#include "SocialShareKit.h"

#include <utility>

#include "KeyMask.h"
#include "platform/env/Log.h"

namespace kits {

SocialShareKit& SocialShareKit::sharedInstance() {
  static SocialShareKit kit;
  return kit;
}

void SocialShareKit::setLogEnabled(bool enabled) { logEnabled_ = enabled; }

void SocialShareKit::setAppKey(const QString& appKey) {
  appKey_ = appKey;
  if (logEnabled_) platform::log(QStringLiteral("SocialShareKit: app key %1").arg(maskedKey(appKey)));
}

void SocialShareKit::setWXAppId(const QString& appId, const QString& appSecret, const QString& url) {
  wechat_ = {appId, appSecret, url};
  if (logEnabled_)
    platform::log(
        QStringLiteral("SocialShareKit: WeChat handler %1, secret %2, link %3").arg(appId, maskedKey(appSecret), url));
}

void SocialShareKit::setQQWithAppId(const QString& appId, const QString& appKey, const QString& url) {
  qq_ = {appId, appKey, url};
  if (logEnabled_)
    platform::log(QStringLiteral("SocialShareKit: QQ handler %1, key %2, link %3").arg(appId, maskedKey(appKey), url));
}

void SocialShareKit::noteHandOff(const QString& target) { pendingHandOff_ = target; }

QString SocialShareKit::applicationDidBecomeActive() {
  const QString ended = std::exchange(pendingHandOff_, QString());
  if (!ended.isEmpty() && logEnabled_)
    platform::log(QStringLiteral("SocialShareKit: back from sharing to %1").arg(ended));
  return ended;
}

}  // namespace kits
