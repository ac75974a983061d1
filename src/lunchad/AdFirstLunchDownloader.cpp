// Start-up of the launch ad: the cover, the fetch of the ad service's answer, its checks
// and the images, with the failure report of each way it can go wrong.
#include "AdFirstLunchDownloader.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include "LaunchAdAnswer.h"
#include "LaunchAdImageCache.h"

#include "config/ServiceEndpoints.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/env/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/accessibility/Accessibility.h"
#include "tracking/MeasurementProtocolHit.h"

namespace {

const QString kStartScreenName = QStringLiteral("开屏广告SDK启动");
const QString kFailureCategory = QStringLiteral("请求广告出错");
const QString kNoAdCategory = QStringLiteral("当前无广告");

QString adLibraryTrackingId() { return tracking::HitSource::launchAdLibrary().trackingId; }

// The platform hands out no answer without data unless the exchange failed, save for the
// statuses that carry no body by definition.
bool hasNoData(const platform::HttpResponse& response) { return response.status == 204 || response.status == 304; }

platform::HttpResponse getSynchronously(const QString& url) {
  platform::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = AdFirstLunchDownloader::kRequestTimeoutSeconds;
  return platform::Http::sendSynchronous(request);
}

// How often the cover looks again whether the window has reached the screen.
constexpr int kExposedPollMilliseconds = 10;

// Runs `fetch` on a later turn of the event loop, once the window is on the screen and the
// cover has been painted there: the fetch blocks the main thread for up to six seconds and
// nothing paints meanwhile, so the launch image must be on the screen before it starts, not
// an empty window. A window just shown reaches the screen a few turns later. Nothing runs
// once `cover` is gone, nor once the window is: the cover may have left it.
void fetchOnceCoverShown(QPointer<ui::Window> window, QWidget* cover, std::function<void()> fetch) {
  QTimer::singleShot(0, cover, [window, cover, fetch = std::move(fetch)]() mutable {
    if (!window) return;
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed()) {
      QTimer::singleShot(kExposedPollMilliseconds, cover, [window, cover, fetch = std::move(fetch)]() mutable {
        fetchOnceCoverShown(window, cover, std::move(fetch));
      });
      return;
    }
    // Painted and flushed to the screen before it returns.
    cover->repaint();
    fetch();
  });
}

std::shared_ptr<platform::LookedUpObject> defaultTracker() {
  const auto kit =
      platform::Registry::shared().lookUp<platform::TrackerKitComponent>(platform::component_names::kAnalyticsTracker);
  return kit ? kit->defaultTracker() : nullptr;
}

// The launch image for this screen: the 480-point one on a 480-point screen.
QString coverImageName(const QString& image480, const QString& image568) {
  return ui::Screen::bounds().height() > 480.0 ? image568 : image480;
}

}  // namespace

LaunchAdIntegrationError::LaunchAdIntegrationError(const QString& name, const QString& reason)
    : std::runtime_error((name + QStringLiteral(": ") + reason).toStdString()), name_(name), reason_(reason) {}

std::shared_ptr<AdFirstLunchDownloader> AdFirstLunchDownloader::create() {
  return std::shared_ptr<AdFirstLunchDownloader>(new AdFirstLunchDownloader);
}

AdFirstLunchDownloader::~AdFirstLunchDownloader() = default;

void AdFirstLunchDownloader::readCoverAhead(const QString& image480, const QString& image568) {
  ui::Image::readAhead(coverImageName(image480, image568));
}

void AdFirstLunchDownloader::getLunchAdFromAppID(const QString& appId, const QString& image480,
                                                 const QString& image568) {
  ga_ = defaultTracker();
  const QString adUrl = ServiceEndpoints::adStart(appId);
  protocolViewWithCategory(kStartScreenName);
  sendView(kStartScreenName);

  auto* button = new ui::Button(ui::Screen::bounds());
  button->setTag(kLaunchAdViewTag);
  std::weak_ptr<AdFirstLunchDownloader> weakSelf = weak_from_this();
  button->addAction(ui::Control::Event::TouchUpInside, [weakSelf](ui::Control*) {
    if (const auto self = weakSelf.lock()) self->pressedLunchAD();
  });
  button->setUserInteractionEnabled(false);
  button->setBackgroundImage(ui::Image::named(coverImageName(image480, image568)));
  // A reader cannot wait out the ad unseen: it names the cover and offers to skip it.
  button->setAccessibilityLabel(QStringLiteral("广告"));
  ui::accessibility::addAction(button, QStringLiteral("跳过"), [weakSelf] {
    if (const auto self = weakSelf.lock()) self->adTimeDone();
  });
  adImageButton_ = button;

  ui::Window* window = ui::Window::mainWindow();
  window->setUserInteractionEnabled(false);
  window->addSubview(button);
  window->bringSubviewToFront(button);

  latestEnd_ = platform::Environment::current().now().addMSecs(qint64(kLatestEndSeconds * 1000));
  scheduleEnd(kLatestEndSeconds);
  // An end that came first (the window never showed) leaves nothing to fetch for.
  fetchOnceCoverShown(window, button, [self = shared_from_this(), adUrl] {
    if (self->adImageButton_ && self->adImageButton_->superview()) self->startDownloadAdApp(adUrl);
  });
}

void AdFirstLunchDownloader::startDownloadAdApp(const QString& adUrl) {
  const platform::HttpResponse response = getSynchronously(adUrl);
  if (!response.ok()) return stopWithFailure(response.errorText);
  if (hasNoData(response)) return stopWithFailure(QStringLiteral("请求到的数据为空"), false);

  const launchad::LaunchAdAnswer answer = launchad::LaunchAdAnswer::read(response.body);
  switch (answer.kind) {
    case launchad::LaunchAdAnswer::Kind::NoAd:
      platform::log(QStringLiteral("开屏广告: 服务返回 -10000, 当前无广告"));
      protocolGAWithTid(adLibraryTrackingId(), kNoAdCategory, kNoAdCategory, QString(), QString());
      trackEventWithCategory(kNoAdCategory, kNoAdCategory, QString(), std::nullopt);
      adTimeDone();
      return;
    case launchad::LaunchAdAnswer::Kind::Malformed:
      return stopWithFailure(QStringLiteral("请求到的数据非数组"));
    case launchad::LaunchAdAnswer::Kind::EmptyList:
      return stopWithFailure(QStringLiteral("请求到的数组为空"));
    case launchad::LaunchAdAnswer::Kind::Ads:
      break;
  }
  if (answer.leftOut > 0)
    platform::log(QStringLiteral("开屏广告: 回答列出 %1 条广告, 只处理前 %2 条")
                      .arg(answer.ads.size() + answer.leftOut)
                      .arg(launchad::LaunchAdAnswer::kMostAds));
  for (const launchad::LaunchAd& ad : answer.ads) {
    // Past the latest end the ad leaves the screen as soon as the loop runs again: a later
    // ad's picture would only keep the main thread from getting there.
    if (&ad != &answer.ads.front() && platform::Environment::current().now() >= latestEnd_) {
      platform::log(QStringLiteral("开屏广告: 已到结束时间, 其余广告不再处理"));
      return;
    }
    if (!showAd(ad)) return;
  }
}

bool AdFirstLunchDownloader::showAd(const launchad::LaunchAd& ad) {
  shownAd_ = ad;
  const std::optional<QString>& imgPath = ad.imgPath;
  if (!imgPath) {
    stopWithFailure(QStringLiteral("图片地址为空"));
    return false;
  }
  const std::optional<QString> fileName = launchad::LaunchAdImageCache::fileNameOf(*imgPath);
  if (!fileName) {
    stopWithFailure(QStringLiteral("请求到的图片地址格式目录失效"));
    return false;
  }
  QImage image;
  if (launchad::LaunchAdImageCache::contains(*fileName)) {
    image = launchad::LaunchAdImageCache::load(*fileName);
  } else {
    const platform::HttpResponse response = getSynchronously(*imgPath);
    if (!response.ok()) {
      stopWithFailure(QStringLiteral("图片链接请求错误-%1").arg(response.errorText));
      return false;
    }
    if (hasNoData(response)) {
      stopWithFailure(QStringLiteral("图片链接请求到的数据为空"));
      return false;
    }
    image = launchad::LaunchAdImageCache::pictureIn(response);
    if (image.isNull()) {
      stopWithFailure(QStringLiteral("图片数据转化成图片为空"));
      return false;
    }
    launchad::LaunchAdImageCache::store(image, *fileName);
  }
  getLunchADDict(ad, image);
  return true;
}

void AdFirstLunchDownloader::stopWithFailure(const QString& reason, bool withTracker) {
  platform::log(QStringLiteral("开屏广告%1: %2").arg(kFailureCategory, reason));
  protocolGAWithTid(adLibraryTrackingId(), kFailureCategory, reason, QString(), QString());
  if (withTracker) trackEventWithCategory(kFailureCategory, reason, QString(), std::nullopt);
  adTimeDone();
}

void AdFirstLunchDownloader::scheduleEnd(double seconds) {
  // The window is the context: a window gone takes its pending ends, and this object, with it.
  platform::DelayedPerform::after(seconds, ui::Window::mainWindow(),
                                  [self = shared_from_this()] { self->adTimeDone(); });
}
