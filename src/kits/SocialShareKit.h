#pragma once

#include <QString>
#include <QStringList>

namespace kits {

// Share target names, as the share sheet knows them.
inline const QString kShareToWechatSession = QStringLiteral("wxsession");
inline const QString kShareToWechatTimeline = QStringLiteral("wxtimeline");
inline const QString kShareToQQ = QStringLiteral("qq");
inline const QString kShareToSms = QStringLiteral("sms");
inline const QString kShareToSina = QStringLiteral("sina");

// The targets a share sheet offers, in the order it shows them.
using ShareTargetList = QStringList;

// What a target sends: the kit's message kinds, by their codes.
enum ShareMessageType : int {
  ShareMessageTypeText = 0,  // the text, with the link when one is set
  ShareMessageTypeApp = 3,   // a card leading to the application's page
  ShareMessageTypeWeb = 4,   // a card leading to a web page
};

struct ShareTargetConfiguration {
  QString url;    // the link the target attaches
  QString title;  // empty: the general title
  int messageType = ShareMessageTypeText;
  bool operator==(const ShareTargetConfiguration&) const = default;
};

// The extended share configuration: the general title and what each target attaches.
struct ShareExtendedConfiguration {
  QString title;
  ShareTargetConfiguration wechatSession;
  ShareTargetConfiguration wechatTimeline;
  ShareTargetConfiguration qq;
  bool operator==(const ShareExtendedConfiguration&) const = default;
};

// A handler's registration with its service; the secret never leaves the kit in a log.
struct ShareHandlerConfiguration {
  QString appId;
  QString secret;  // WeChat: the application secret; QQ: the application key
  QString url;     // the maker's web address the handler attaches
  bool operator==(const ShareHandlerConfiguration&) const = default;
};

// The social-sharing kit's configuration (the sheet is a screen of the UI kit and reads
// it from here). Kept in memory only: keys and secrets are never written anywhere.
// REQUIRES: main thread, like every use of the kit.
class SocialShareKit {
 public:
  static SocialShareKit& sharedInstance();

  void setLogEnabled(bool enabled);
  bool logEnabled() const { return logEnabled_; }
  void setAppKey(const QString& appKey);
  QString appKey() const { return appKey_; }

  void setWXAppId(const QString& appId, const QString& appSecret, const QString& url);
  void setQQWithAppId(const QString& appId, const QString& appKey, const QString& url);
  const ShareHandlerConfiguration& wechatHandler() const { return wechat_; }
  const ShareHandlerConfiguration& qqHandler() const { return qq_; }

  // Filled by the app before each share.
  ShareExtendedConfiguration& extConfig() { return extConfig_; }

  // The share sheet notes the target it handed the message to (another program now has
  // it); the user's return to the app, passed on by the app's became-active event, ends
  // that hand-off. A new hand-off replaces one still pending.
  void noteHandOff(const QString& target);
  QString pendingHandOff() const { return pendingHandOff_; }
  // The target whose hand-off this return ended; "" when none was pending.
  QString applicationDidBecomeActive();

 private:
  SocialShareKit() = default;

  bool logEnabled_ = true;
  QString appKey_;
  ShareHandlerConfiguration wechat_;
  ShareHandlerConfiguration qq_;
  ShareExtendedConfiguration extConfig_;
  QString pendingHandOff_;
};

}  // namespace kits
