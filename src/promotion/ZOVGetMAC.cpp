// The tap entry points, the kinds of link and the store sheet.
#include "ZOVGetMAC.h"

#include <QUrl>
#include <algorithm>

#include "PromotionLinks.h"
#include "config/ServiceEndpoints.h"
#include "maker/LookedUpComponents.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Log.h"
#include "platform/env/Registry.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/notify/NotificationCenter.h"

namespace {

const QString kMissingAppIdTitle = QStringLiteral("下载应用失败，找不到自身的appid");
const QString kMissingAppIdMessage =
    QStringLiteral("请在应用启动时调用 [ZOVGetMAC sendMessage] startWithAppID:@\"xxx\"] 方法设置 appid");
const QString kAlertButton = QStringLiteral("确定");
const QString kEnterpriseInstallPrefix = QStringLiteral("itms-services://");
// The delayed sheet gives the store this long to warm up after its pre-load.
constexpr double kSheetDelaySeconds = 1.0;
// Store web links lead to the sheet only from this system version on.
constexpr double kStoreSheetSystemVersion = 6.0;

enum LinkKind { StoreLink = 0, EnterpriseLink = 1, OtherLink = 2 };

}  // namespace

ZOVGetMAC& ZOVGetMAC::sendMessage() {
  // Never destroyed: background reports may still reach it while static objects go.
  static ZOVGetMAC* const shared = new ZOVGetMAC;
  return *shared;
}

ZOVGetMAC::ZOVGetMAC() {
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kApplicationDidEnterBackgroundNotification, [this](const platform::Notification&) { cancelOpenStatus(); });
}

ZOVGetMAC::~ZOVGetMAC() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

bool ZOVGetMAC::refuseWithoutOwnId() {
  if (!_MyAppId.isEmpty()) return false;
  if (const auto alerts = platform::Registry::shared().lookUp<platform::AlertPresenterComponent>(
          platform::component_names::kAlertPresenter))
    alerts->displayAlert(kMissingAppIdTitle, kMissingAppIdMessage, kAlertButton);
  else
    platform::log(kMissingAppIdTitle + u' ' + kMissingAppIdMessage);
  return true;
}

void ZOVGetMAC::pushMessageClick(const QString& appId, const QString& url) {
  if (refuseWithoutOwnId()) return;
  reportAndOpen(appId, PromotionLinks::withoutSpaces(url), false);
}

void ZOVGetMAC::gotoDownLoad(const QString& appId, const QString& url) {
  if (refuseWithoutOwnId()) return;
  reportAndOpen(appId, PromotionLinks::withoutSpaces(url), true);
}

void ZOVGetMAC::LunchADGotoDownLoad(const QString& appId, const QString& url) {
  if (refuseWithoutOwnId()) return;
  const QString link = PromotionLinks::withoutSpaces(url);
  if (appId != QLatin1String("0")) {
    reportAndOpen(appId, link, true);
    return;
  }
  AssainDownLoadLink(link);
  openUrl(link);
}

void ZOVGetMAC::qiYeBanGotoDownLoad(const QString& appId, const QString& url) {
  if (refuseWithoutOwnId()) return;
  const QString link = PromotionLinks::withoutSpaces(url);
  AssainDownLoad(appId, false);
  openUrl(link);
}

// The push and delayed entry points: "0" names no application, so the id comes from a
// store link's "/id…?mt=8" if it has one.
void ZOVGetMAC::reportAndOpen(const QString& appId, const QString& link, bool delayedSheet) {
  if (appId == QLatin1String("0")) {
    const QString found = findAppidFromStr(link);
    if (!found.isEmpty() && PromotionLinks::leadingIntegerValue(found) > 0) AssainDownLoad(found, false);
    openUrl(link);
    return;
  }
  AssainDownLoad(appId, false);
  switch (convertPushUrlTypeByUrl(link)) {
    case StoreLink:
      openAppStore(appId, link, delayedSheet);
      break;
    case EnterpriseLink:
      openInSystem(link);
      break;
    default:
      openUrl(link);
  }
}

int ZOVGetMAC::convertPushUrlTypeByUrl(const QString& url) const {
  const QString store = ServiceEndpoints::storeWebAddress();
  const bool storeLink =
      url.startsWith(QStringLiteral("http://") + store) || url.startsWith(QStringLiteral("https://") + store);
  if (storeLink && platform::Device::systemVersionNumber() >= kStoreSheetSystemVersion) return StoreLink;
  if (url.startsWith(kEnterpriseInstallPrefix)) return EnterpriseLink;
  return OtherLink;
}

QString ZOVGetMAC::findAppidFromStr(const QString& url) const {
  return PromotionLinks::findAppidFromStr(url).value_or(QString());
}

void ZOVGetMAC::openUrl(const QString& url) {
  if (_cType != 1) {
    openInSystem(url);
    return;
  }
  // The host shows the page in a web view of its own: the same rule as for the system.
  if (!PromotionLinks::isSafeToOpen(url)) {
    platform::log(QStringLiteral("ZOVGetMAC: a \"%1:\" link was not handed to the host").arg(QUrl(url).scheme()));
    return;
  }
  platform::NotificationCenter::defaultCenter().postNotificationName(kZovPushUrlBrowserNotification, url);
}

void ZOVGetMAC::openInSystem(const QString& url) {
  if (!PromotionLinks::isSafeToOpen(url)) {
    // The scheme only: the rest may carry a script or a person's data.
    platform::log(QStringLiteral("ZOVGetMAC: a \"%1:\" link was not opened").arg(QUrl(url).scheme()));
    return;
  }
  platform::UrlOpener::openURL(QUrl(url));
}

void ZOVGetMAC::openAppStore(const QString& appId, const QString& url, bool isDelay) {
  // The sheet builds its look-up address from the id.
  if (!PromotionLinks::isStoreId(appId)) {
    openInSystem(url);
    return;
  }
  const QStringList pair{appId, url};
  if (!isDelay) {
    platform::Dispatch::mainAsync([this, pair] { goDownload(pair); });
    return;
  }
  // A sheet that loads the product and is dropped at once, so the store has it ready
  // when the real one opens.
  if (std::unique_ptr<platform::StoreProductViewController> preload = platform::StoreProductViewController::create()) {
    preload->setDelegate(this);
    preload->loadProductWithParameters(appId, {});
    preload->dismiss(false);
  }
  platform::DelayedPerform::after(kSheetDelaySeconds, nullptr, [this, pair] { goDownload(pair); });
}

void ZOVGetMAC::goDownload(const QStringList& pair) {
  const QString appId = pair.value(0);
  const QString url = pair.value(1);
  std::unique_ptr<platform::StoreProductViewController> sheet = platform::StoreProductViewController::create();
  if (!sheet) {
    // No store sheet on this system: the store page opens instead, as for a failed load.
    openInSystem(url);
    return;
  }
  sheet->setDelegate(this);
  sheet->loadProductWithParameters(appId, [this, url](bool loaded) {
    if (!loaded) openInSystem(url);
  });
  if (isOpen_) return;
  if (!sheet->present(true)) {
    // No screen to show it over: the store page opens instead, and later links still get a sheet.
    openInSystem(url);
    return;
  }
  isOpen_ = true;
  shownSheets_.push_back(std::move(sheet));
}

void ZOVGetMAC::productViewControllerDidFinish(platform::StoreProductViewController* controller) {
  isOpen_ = false;
  controller->dismiss(true);
  const auto shown = std::find_if(shownSheets_.begin(), shownSheets_.end(),
                                  [controller](const auto& sheet) { return sheet.get() == controller; });
  if (shown == shownSheets_.end()) return;
  // The sheet is still inside its own call to this delegate: it goes once that returned.
  std::shared_ptr<platform::StoreProductViewController> closing(std::move(*shown));
  shownSheets_.erase(shown);
  platform::Dispatch::mainAsync([closing] {});
}

void ZOVGetMAC::cancelOpenStatus() { isOpen_ = false; }
